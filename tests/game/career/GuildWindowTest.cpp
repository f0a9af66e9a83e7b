// The guild window in a running career, on the game's own pictures, string
// table and close-button script: the request tab for each state of the
// country's first request (and the pointer to another country's guild when
// there is none), the buttons' places, accepting with its confirmation
// shown once, delivering (the goods taken or not, a stale complete flag),
// the request badge on both tabs, and leaving.
#include "CareerFixture.h"
#include "GameAssetLinks.h"

#include "career/TGuildWindow.h"
#include "career/TQuestText.h"
#include "core/windows/TButton.h"
#include "core/windows/TImage.h"
#include "core/windows/TText.h"
#include "platform/app/TStringTable.h"
#include "platform/renderer/TTexture.h"
#include "platform/sound/TSound.h"
#include "shell/widgets/TShadowedButton.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Quests whose texts say which function set them. "condition" names the
// deliver label in gCondition; "complete" takes the goods while gTakes.
constexpr const char kQuests[] = R"(
function TestQuest( name )
	return {
		getAvailableText = function() SetAvailableTxt( name .. ' available' ) end,
		getPendingText = function() SetPendingTxt( name .. ' pending' ) end,
		getConfirmationText = function() SetPendingTxt( name .. ' confirmed' ) end,
		getFulfilledText = function() SetFulfilledTxt( name .. ' fulfilled' ) end,
		condition = function() SetCondition( gCondition ) end,
		accept = function() gAccepted = ( gAccepted or 0 ) + 1 end,
		complete = function() gCompleted = ( gCompleted or 0 ) + 1; if gTakes then SetComplete( true ) end end,
	}
end
first_quest = TestQuest( 'first' )
second_quest = TestQuest( 'second' )
gCondition = ''
)";

// The buttons' expected places are worked out from this width, which is also that of the panel's
// expected rectangle: 921 - 450 = 471.
constexpr int kTabPageWidth = 471;
constexpr int kButtonTop = 410;

// The tests share one path: StartGuildCareer fills the player's country map, OpenGuild opens a
// guild on one entry of it inside a recording window, and Press hands the guild a button's
// message. Body, Label and Badge then read what the guild shows, while the requests themselves are
// read from the player state, which the guild changes directly.
class GuildWindowTest : public CareerTest {
protected:
    GuildWindowTest()
    {
        // The quests are the test's own: the game's are left out.
        std::filesystem::create_directories(mTemp / "wd/assets/scripts");
        // The scripts folder has to be a real folder of the test by now: if it were a link to the
        // build's folder, removing quests.lua through it would delete the build's own file.
        LinkGameAssets(VL_ASSET_DIR, mTemp / "wd/assets");
        std::filesystem::remove(mTemp / "wd/assets/scripts/quests.lua");
    }

    // Expected texts come from the same string table that the guild uses, so the tests hold
    // whatever the wording is. Arguments left out are empty strings.
    static TString Text(const char* label, const TString& a = TString(), const TString& b = TString())
    {
        return TPlatform::GetInstance()->GetStringTable()->GetString(label, a, b);
    }

    // A career in Italy with the test's quests; every country's list as given.
    TCarreer* StartGuildCareer(const std::map<TString, std::vector<QuestStatus>>& requests)
    {
        MakeProfile("Ann");
        TCarreer* career = StartCareer();
        // This defines the quest tables again and resets gCondition, so a test must set its own
        // condition after this call. gTakes, gAccepted and gCompleted keep their values from an
        // earlier case unless the test sets them.
        Build(kQuests);
        auto& countries = GetPlayerState()->GetCountries();
        // Only the countries a test names are left, so no request from the career's own start can
        // turn up in the search for another guild.
        countries.clear();
        for (const auto& [country, list] : requests)
            countries[country].mRequests.assign(list.begin(), list.end());
        return career;
    }

    // The guild of the country inside a window that records what reaches it.
    TGuildWindow* OpenGuild(const TString& country)
    {
        // The holder is the guild's parent, so a message the guild passes up is logged under the
        // name "holder". Each call makes a new holder, and mHolder points to the latest.
        mHolder = new TestWindow("holder", TRect(0, 0, 1024, 768));
        TWindowManager::GetInstance()->GetTopModal()->AddChild(mHolder, true);
        auto* guild = new TGuildWindow();
        // The country must be among those given to StartGuildCareer; for any other name find
        // returns the end of the map, which must not be dereferenced.
        guild->SetCountry(&*GetPlayerState()->GetCountries().find(country));
        mHolder->AddChild(guild, true);
        return guild;
    }

    // The message goes straight to the guild, not through a button, so a test can also send a
    // press for which the guild shows no button at the moment.
    static void Press(TGuildWindow* guild, const char* name)
    {
        TMessage message(kButtonPress, name);
        guild->OnMessage(&message);
    }

    // A missing text window reads "(none)", which keeps it apart from a text window that is there
    // but empty.
    static TString Body(TGuildWindow* guild)
    {
        return guild->GetRequestText() ? guild->GetRequestText()->GetText() : TString("(none)");
    }

    // The label of a shadowed button (the text on its face).
    static TString Label(TWindow* window)
    {
        // A missing button gives "(none)" as well, so a comparison with the expected label fails
        // instead of crashing the test.
        if (!window)
            return "(none)";
        if (auto* text = WindowCast<TText>(window))
            return text->GetText();
        // The search goes depth first and stops at the first text found; "(none)" from a child
        // means that its whole branch holds no text.
        for (TWindow* child : window->GetChildren()) {
            TString found = Label(child);
            if (found != "(none)")
                return found;
        }
        return "(none)";
    }

    // The badge picture on the tab page, if any.
    static std::string Badge(TGuildWindow* guild)
    {
        // Only direct children of the page count, and only a picture whose left edge is at 420, so
        // other images on the page are not taken for the badge. Comparing texture pointers works
        // because TTexture::Get gives the same texture for the same name.
        for (TWindow* child : guild->GetTabPage()->GetChildren())
            if (auto* image = WindowCast<TImage>(child))
                if (image->GetTexture() && child->GetRect().left == 420)
                    for (const char* badge : {"gui/worldmap/new", "gui/worldmap/accepted"})
                        if (image->GetTexture() == TTexture::Get(badge, 0))
                            return badge;
        return "";
    }

    // The tests write states as plain numbers: 0 is a request on offer and 1 an accepted one. A
    // request in state 2 counts as neither, gets no badge and is passed over by the hints.
    static QuestStatus Request(const char* quest, int state) { return QuestStatus{quest, state}; }

    TestWindow* mHolder = nullptr;
};

// The label and args are names in the string table, not finished texts. For "guild_hint_text" with
// "germany" and "germany_guild_name", both arguments are looked up first and then put into the
// hint; an empty argument stays empty.
struct THintCase {
    const char* title;
    std::map<TString, std::vector<QuestStatus>> requests;
    const char* label;
    TString args[2];
};

TEST_F(GuildWindowTest, AGuildWithoutARequestPointsToAnotherGuildOrIdlesWithOneButtonThatLeaves)
{
    RunCareer([&] {
        // In the first case France is passed over because its request is already accepted, and
        // Germany comes before Portugal by name. In the second Germany's state 2 does not count,
        // which leaves Portugal ahead of South Africa. In the third the only request belongs to a
        // hidden country, so the guild idles.
        const THintCase cases[] = {
            {"an available request elsewhere, the first by name, hidden ones skipped",
             {{"italy", {}},
              {"_secret", {Request("first_quest", 0)}},
              {"france", {Request("first_quest", 1)}},
              {"germany", {Request("first_quest", 0)}},
              {"portugal", {Request("second_quest", 0)}}},
             "guild_hint_text",
             {"germany", "germany_guild_name"}},
            {"only accepted requests elsewhere",
             {{"italy", {}}, {"germany", {Request("first_quest", 2)}}, {"portugal", {Request("first_quest", 1)}},
              {"south_africa", {Request("second_quest", 1)}}},
             "guild_hint_text2",
             {"portugal", ""}},
            {"no request anywhere", {{"italy", {}}, {"_secret", {Request("first_quest", 0)}}}, "italy_idle", {"", ""}},
        };
        for (const THintCase& c : cases) {
            SCOPED_TRACE(c.title);
            TCarreer* career = StartGuildCareer(c.requests);
            TGuildWindow* guild = OpenGuild("italy");
            const TString expected =
                Text(c.label, c.args[0].IsEmpty() ? TString() : Text(c.args[0].CStr()),
                     c.args[1].IsEmpty() ? TString() : Text(c.args[1].CStr()));
            EXPECT_EQ(Body(guild), expected);
            ASSERT_NE(guild->GetMainButton(), nullptr);
            EXPECT_EQ(guild->GetMainButton()->GetName(), TString("close"));
            EXPECT_EQ(Label(guild->GetMainButton()), Text("guild_ok"));
            EXPECT_EQ(guild->GetLaterButton(), nullptr);
            const int width = guild->GetMainButton()->GetWidth();
            // A lone button stands in the middle of the page, moved 10 to the right: one 171 wide
            // would start at (471 - 171) / 2 + 10 = 160. The width is read from the button, so
            // only the rule is fixed here.
            EXPECT_EQ(guild->GetMainButton()->GetRect().left, (kTabPageWidth - width) / 2 + 10);
            EXPECT_EQ(guild->GetMainButton()->GetRect().top, kButtonTop);
            EXPECT_EQ(Badge(guild), "");
            // Each case needs a career of its own, so this one ends before the next iteration
            // starts another.
            EndCareer(career);
        }
    });
}

TEST_F(GuildWindowTest, TheMemberStandsBesideThePanelWithItsTabsAndTheCloseButtonLeaves)
{
    RunCareer([&] {
        StartGuildCareer({{"france", {Request("first_quest", 0)}}});
        TGuildWindow* guild = OpenGuild("france");
        ASSERT_NE(guild->GetPortrait(), nullptr);
        EXPECT_EQ(guild->GetPortrait()->GetName(), Text("france_guild_name"));
        EXPECT_EQ(guild->GetPortrait()->GetTexture(), TTexture::Get("guildmembers/france", 0));
        EXPECT_EQ(guild->GetPortrait()->GetRect().left, 0);
        EXPECT_EQ(guild->GetPortrait()->GetRect().top, 30);
        ASSERT_NE(guild->GetPanel(), nullptr);
        EXPECT_EQ(guild->GetPanel()->GetRect(), TRect(450, 10, 921, 502));
        EXPECT_EQ(Label(guild->GetDescriptionTab()), Text("france_guild_name"));
        EXPECT_EQ(Label(guild->GetRequestTab()), Text("guild_request_button"));
        ASSERT_NE(guild->GetCloseButton(), nullptr);
        EXPECT_EQ(guild->GetCloseButton()->GetName(), TString("close"));

        Press(guild, "close");
        // The guild does not close itself in this test; it asks its parent to, and one press must
        // bring the holder that message exactly once.
        EXPECT_EQ(Count("holder:Message 1001 "), 1);
    });
}

TEST_F(GuildWindowTest, AnAvailableRequestOffersAcceptAndMaybeLaterAndItsConfirmationIsShownOnce)
{
    RunCareer([&] {
        TCarreer* career = StartGuildCareer({{"italy", {Request("first_quest", 0)}}});
        // The condition is set before accepting, so the request has something to deliver the
        // moment it is accepted and the guild shows the deliver button instead of a single
        // "close".
        Build("gCondition = 'deliver_label'");
        TGuildWindow* guild = OpenGuild("italy");
        EXPECT_EQ(Body(guild), TString("first available"));
        ASSERT_NE(guild->GetMainButton(), nullptr);
        ASSERT_NE(guild->GetLaterButton(), nullptr);
        EXPECT_EQ(guild->GetMainButton()->GetName(), TString("accept_quest"));
        EXPECT_EQ(Label(guild->GetMainButton()), Text("guild_accept"));
        EXPECT_EQ(guild->GetLaterButton()->GetName(), TString("close"));
        EXPECT_EQ(Label(guild->GetLaterButton()), Text("guild_maybe_later"));
        const int width = guild->GetMainButton()->GetWidth();
        // Two buttons of equal width leave three equal gaps. With a width of 150 the gap is (471 -
        // 300) / 3 = 57, so the buttons start at 57 and at 2 * 57 + 150 = 264.
        const int gap = (kTabPageWidth - 2 * width) / 3;
        EXPECT_EQ(guild->GetMainButton()->GetRect().left, gap);
        EXPECT_EQ(guild->GetLaterButton()->GetRect().left, 2 * gap + width);
        EXPECT_EQ(guild->GetMainButton()->GetRect().top, kButtonTop);
        EXPECT_EQ(guild->GetLaterButton()->GetRect().top, kButtonTop);
        EXPECT_EQ(Badge(guild), "gui/worldmap/new");

        Press(guild, "accept_quest");
        EXPECT_EQ(GetPlayerState()->GetCountries()["italy"].mRequests.front().mState, kRequestAccepted);
        EXPECT_EQ(Eval("gAccepted"), "1");
        // The quest writes its confirmation through SetPendingTxt, the same function that its
        // pending text uses, so only the words tell which of the two was asked for.
        EXPECT_EQ(Body(guild), TString("first confirmed"));
        EXPECT_EQ(guild->GetMainButton()->GetName(), TString("deliver_wine"));
        EXPECT_EQ(Label(guild->GetMainButton()), Text("deliver_label"));
        EXPECT_NE(guild->GetLaterButton(), nullptr);
        EXPECT_EQ(Badge(guild), "gui/worldmap/accepted");

        // Going back to the request tab asks the quest for its text again, and this time the
        // pending text takes the confirmation's place.
        Press(guild, "request_btn");
        EXPECT_EQ(Body(guild), TString("first pending"));
        (void)career;
    });
}

TEST_F(GuildWindowTest, AnAcceptedRequestWithNothingToDeliverHasOneButtonThatLeaves)
{
    RunCareer([&] {
        // gCondition stays as kQuests sets it, naming no label, and so the accepted request offers
        // no delivery.
        StartGuildCareer({{"italy", {Request("first_quest", 1)}}});
        TGuildWindow* guild = OpenGuild("italy");
        EXPECT_EQ(Body(guild), TString("first pending"));
        ASSERT_NE(guild->GetMainButton(), nullptr);
        EXPECT_EQ(guild->GetMainButton()->GetName(), TString("close"));
        EXPECT_EQ(Label(guild->GetMainButton()), Text("guild_ok"));
        EXPECT_EQ(guild->GetLaterButton(), nullptr);
    });
}

TEST_F(GuildWindowTest, TheBadgeShowsTheFirstRequestsStateOnBothTabs)
{
    RunCareer([&] {
        const std::pair<int, const char*> cases[] = {
            {0, "gui/worldmap/new"}, {1, "gui/worldmap/accepted"}, {2, ""}};
        for (const auto& [state, badge] : cases) {
            SCOPED_TRACE(state);
            TCarreer* career = StartGuildCareer({{"italy", {Request("first_quest", state)}}});
            TGuildWindow* guild = OpenGuild("italy");
            EXPECT_EQ(Badge(guild), badge);
            Press(guild, "description_btn");
            EXPECT_EQ(Badge(guild), badge);
            // The missing request text shows that the tab really changed; without this check the
            // badge could have been read twice from the same page.
            EXPECT_EQ(guild->GetRequestText(), nullptr);
            EndCareer(career);
        }
    });
}

// What the saved game holds of the country's requests.
std::string SavedGame()
{
    // The slot is looked up by the profile's name at each call, and the save is returned as text,
    // so a test can search it for a quest's name.
    const int slot = GetProfileManager()->FindProfile("Ann");
    return GetSettings()->GetPrefs().GetString("SAVE", "", slot).CStr();
}

// The expected result follows "takes" alone; a flag left over from before must make no difference
// to it.
struct TDeliveryCase {
    const char* title;
    bool takes;       // the quest's complete sets the flag
    bool staleFlag;   // the flag was left set before
    bool fulfilled;
};

TEST_F(GuildWindowTest, ADeliveryHandsTheGoodsOverOnlyWhenTheQuestTakesThem)
{
    const TDeliveryCase cases[] = {
        {"the quest takes the goods", true, false, true},
        {"the quest does not take them", false, false, false},
        {"a flag left set by an earlier quest", false, true, false},
    };
    RunCareer([&] {
        for (const TDeliveryCase& c : cases) {
            SCOPED_TRACE(c.title);
            TCarreer* career = StartGuildCareer(
                {{"italy", {Request("first_quest", 1), Request("second_quest", 0)}}});
            // gCompleted goes back to 0 for each case, since the Lua function adds to whatever
            // value it finds and the test expects exactly 1.
            Build(std::string("gCondition = 'deliver_label'; gCompleted = 0; gTakes = ") +
                  (c.takes ? "true" : "false"));
            // The save made here holds first_quest. If that name is gone from it after the
            // delivery, the guild must have saved the game itself.
            GetProfileManager()->SaveGame("Ann");
            // The quest's complete only ever sets the flag and never clears it. With a stale true
            // and a quest that takes nothing, the delivery would look done unless the guild clears
            // the flag before it asks.
            career->GetQuestText().SetComplete(c.staleFlag);
            TGuildWindow* guild = OpenGuild("italy");
            // The jingle must be silent before the press, or finding it playing afterwards would
            // prove nothing.
            ASSERT_FALSE(career->IsJinglePlaying());
            Press(guild, "deliver_wine");
            EXPECT_EQ(Eval("gCompleted"), "1");
            // The jingle starts in every case, also when the quest does not take the goods, so it
            // is no sign that the request was fulfilled.
            EXPECT_TRUE(career->IsJinglePlaying());
            ASSERT_NE(career->GetJingleSound(), nullptr);
            EXPECT_EQ(career->GetJingleSound()->GetName(), TString("audio/music/event_quest_resolved.ogg"));
            // This refers to the player's own list, read after the press: a fulfilled request has
            // been taken out, and the second one has moved to the front.
            const auto& list = GetPlayerState()->GetCountries()["italy"].mRequests;
            if (c.fulfilled) {
                ASSERT_EQ(list.size(), 1u);
                EXPECT_EQ(list.front().mQuest, TString("second_quest"));
                // The text still belongs to the first quest although its request has already left
                // the list.
                EXPECT_EQ(Body(guild), TString("first fulfilled"));
                EXPECT_EQ(guild->GetMainButton()->GetName(), TString("check_quest_list"));
                EXPECT_EQ(SavedGame().find("first_quest"), std::string::npos);
                EXPECT_NE(SavedGame().find("second_quest"), std::string::npos);
                // The fulfilled text's button shows the next request.
                Press(guild, "check_quest_list");
                EXPECT_EQ(Body(guild), TString("second available"));
            } else {
                // A refused delivery leaves both requests in the list and the deliver button in
                // place, so the player can try again.
                ASSERT_EQ(list.size(), 2u);
                EXPECT_EQ(list.front().mState, kRequestAccepted);
                EXPECT_EQ(Body(guild), TString("first pending"));
                EXPECT_EQ(guild->GetMainButton()->GetName(), TString("deliver_wine"));
                EXPECT_NE(SavedGame().find("first_quest"), std::string::npos);
            }
            EndCareer(career);
        }
    });
}

TEST_F(GuildWindowTest, TheLastFulfilledRequestsButtonLeavesTheGuild)
{
    RunCareer([&] {
        StartGuildCareer({{"italy", {Request("first_quest", 1)}}});
        Build("gCondition = 'deliver_label'; gTakes = true");
        TGuildWindow* guild = OpenGuild("italy");
        Press(guild, "deliver_wine");
        EXPECT_TRUE(GetPlayerState()->GetCountries()["italy"].mRequests.empty());
        // With no request left, the same button that would show the next one makes the guild ask
        // to be closed.
        Press(guild, "check_quest_list");
        EXPECT_EQ(Count("holder:Message 1001 "), 1);
    });
}

TEST_F(GuildWindowTest, WithoutAQuestTableOrQuestScriptEveryQuestFunctionIsMissing)
{
    const std::pair<const char*, const char*> cases[] = {
        {"a request whose quest has no table", "no_such_quest"},
        {"a free game, which has no quest script", "first_quest"},
    };
    RunCareer([&] {
        for (const auto& [title, quest] : cases) {
            SCOPED_TRACE(title);
            const bool free = std::string(quest) == "first_quest";
            // The mode is set before the career starts, because the career of a free game has to
            // come up without a quest script.
            Build(free ? "SetCurrentGameMode(1)" : "SetCurrentGameMode(0)");
            TCarreer* career = StartGuildCareer({{"italy", {Request(quest, 0)}}});
            EXPECT_EQ(career->GetQuestScript() == nullptr, free);
            // The counters start at 0 since Lua would otherwise have no value for them. In the
            // free game first_quest does exist as a Lua table, so counters that stay at 0 show
            // that the mode, and not a missing table, keeps its functions from being called.
            Build("gCondition = 'deliver_label'; gTakes = true; gAccepted = 0; gCompleted = 0");
            TGuildWindow* guild = OpenGuild("italy");
            EXPECT_EQ(Body(guild), TString(""));
            Press(guild, "accept_quest");
            // Accepting changes the request's state even when there is no quest function to call.
            EXPECT_EQ(GetPlayerState()->GetCountries()["italy"].mRequests.front().mState, kRequestAccepted);
            EXPECT_EQ(Eval("gAccepted"), "0");
            EXPECT_EQ(guild->GetMainButton()->GetName(), TString("close"));
            // The guild shows only "close" here, so this press comes from the test alone; as no
            // quest sets the complete flag, the request stays accepted.
            Press(guild, "deliver_wine");
            EXPECT_EQ(Eval("gCompleted"), "0");
            EXPECT_EQ(GetPlayerState()->GetCountries()["italy"].mRequests.front().mState, kRequestAccepted);
            EndCareer(career);
        }
    });
}

}  // namespace
