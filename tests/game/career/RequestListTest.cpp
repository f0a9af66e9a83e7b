// The goals tab's request list over a quest script of the test's own: its
// panel's geometry, the tutorial's task row, one row per country whose
// first request is accepted (with its reminder and ticked steps, a long
// step pushing the next one down), no row without a reminder, a quest
// table or a quest script, the scrolling (limit, steps, easing, snap) and a
// scroll position that survives a refresh; and the hint named after the
// current step of those requests.
#include "HudFixture.h"

#include "state/GameText.h"
#include "career/GoalsAdvice.h"
#include "career/TInfoGoalsWindow.h"
#include "career/TRequestListDisplay.h"
#include "core/base/TMessage.h"
#include "core/windows/TButton.h"
#include "core/windows/TImage.h"
#include "shell/widgets/CTabGroup.h"
#include "state/TPlayerState.h"
#include "state/settings/TSettings.h"

#include <string>

namespace {

// "corks" has a step done once gCorks is set; "long" a step whose text
// takes two lines; "untitled" no reminder; "titleonly" no steps.
constexpr const char* kQuests = R"(
corks = {
	getReminderText = function() SetReminderTxt( "Corks for Italy" ) end,
	steps = {
		{ condition = function() return gCorks end, text = function() return "Buy corks" end,
		  hint = function() return "The supplier sells corks" end },
		{ condition = function() return false end,
		  text = function() return "Bottle a great many wines of the finest quality for the guild's feast" end,
		  hint = function() return "Make wine" end },
		{ text = function() return "Deliver" end },
	},
}
long = {
	getReminderText = function() SetReminderTxt( "A long request" ) end,
	steps = {
		{ condition = function() return 1 end, text = function() return "One" end, hint = function() return "" end },
		{ condition = function() return nil end, text = function() return "Two" end, hint = function() return "" end },
	},
}
untitled = {
	getReminderText = function() SetReminderTxt( "" ) end,
	steps = { { text = function() return "Unseen" end } },
}
titleonly = {
	getReminderText = function() SetReminderTxt( "Just a title" ) end,
}
secret = {
	getReminderText = function() SetReminderTxt( "A secret" ) end,
	steps = { { condition = function() return false end, hint = function() return gSecretHint end } },
}
)";

class RequestListTest : public HudTest {
protected:
    RequestListTest() { ReplaceAsset("scripts/quests.lua", kQuests); }

    static TRequestListDisplay* List()
    {
        TCarreerGUI* hud = TCarreer::GetInstance()->GetGUI();
        auto* page = WindowCast<TInfoGoalsWindow>(hud->GetTabGroup()->GetPage(0));
        return page ? page->GetRequestList() : nullptr;
    }
    static std::vector<TRequestDisplay*> Rows(TRequestListDisplay* list)
    {
        std::vector<TRequestDisplay*> rows;
        for (auto child = list->GetContent()->GetChildren().rbegin(); child != list->GetContent()->GetChildren().rend();
             ++child)
            if (auto* row = WindowCast<TRequestDisplay>(*child))
                rows.push_back(row);
        return rows;
    }
    static std::string Title(TRequestDisplay* row) { return row->GetTitle()->GetText().CStr(); }
    static void Press(TRequestListDisplay* list, const char* button)
    {
        list->FindChild(button, -1)->SendMessage(new TMessage(kButtonPress, button));
    }
};

TEST_F(RequestListTest, ThePanelHoldsItsViewportAndScrollButtons)
{
    RunCareer([&] {
        MakeProfile("Ann");
        ASSERT_NE(StartHud(), nullptr);
        TRequestListDisplay* list = List();
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(GetPlayerState()->GetRequestListDisplay(), list);
        EXPECT_EQ(list->GetWidth(), 420);
        EXPECT_EQ(list->GetHeight(), 150);
        EXPECT_EQ(list->GetViewport()->GetRect(), TRect(42, 10, 42 + 335, 160));
        EXPECT_EQ(list->GetContent()->GetParent(), list->GetViewport());
        auto* up = WindowCast<TButton>(list->FindChild("scrollUp", -1));
        auto* down = WindowCast<TButton>(list->FindChild("scrollDown", -1));
        ASSERT_NE(up, nullptr);
        ASSERT_NE(down, nullptr);
        EXPECT_EQ(up->GetRect().left, 376);
        EXPECT_EQ(up->GetRect().top, 7);
        EXPECT_EQ(down->GetRect().top, 130);
        EXPECT_EQ(up->GetWidth(), 30) << "fitted to its picture";
    });
}

TEST_F(RequestListTest, EachAcceptedFirstRequestWithAReminderShowsItsStepsTicked)
{
    RunCareer([&] {
        MakeProfile("Ann");
        ASSERT_NE(StartHud(), nullptr);
        TPlayerState* player = GetPlayerState();
        ASSERT_NE(TCarreer::GetInstance()->GetQuestScript(), nullptr);
        player->GetCountries().clear();
        Build("gCorks = true");
        player->UnlockAcceptedQuest("italy", "corks");
        player->UnlockQuest("france", "corks");            // available: no row
        player->UnlockAcceptedQuest("france", "corks");    // a later request: no row either
        player->UnlockAcceptedQuest("germany", "untitled");  // no reminder
        player->UnlockAcceptedQuest("portugal", "missing");  // no quest table
        player->UnlockAcceptedQuest("south_africa", "titleonly");
        TRequestListDisplay* list = List();
        const std::vector<TRequestDisplay*> rows = Rows(list);
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(Title(rows[0]), "Corks for Italy");
        EXPECT_EQ(Title(rows[1]), "Just a title");
        EXPECT_EQ(rows[0]->GetRect().top, 0) << "no task row";

        // Title line, then the steps 20 apart; the second step's two lines
        // push the third down by 20 more.
        std::vector<int> stepTops;
        int ticks = 0;
        for (auto child = rows[0]->GetChildren().rbegin(); child != rows[0]->GetChildren().rend(); ++child) {
            if (auto* text = WindowCast<TText>(*child); text && text != rows[0]->GetTitle())
                stepTops.push_back(text->GetRect().top);
            if (auto* image = WindowCast<TImage>(*child); image && image->GetScale() == 0.4f)
                ++ticks;
        }
        EXPECT_EQ(stepTops, (std::vector<int>{20, 40, 80}));
        EXPECT_EQ(ticks, 1) << "only the first step is done";
        EXPECT_EQ(rows[1]->GetRect().top, 20 + 20 + 60 + 10);
        KeepScreenshot("career-hud-requests.png");
    });
}

TEST_F(RequestListTest, TheTasksRowComesFirstAndTheRowsFollowIt)
{
    RunCareer([&] {
        MakeProfile("Ann");
        ASSERT_NE(StartHud(), nullptr);
        TPlayerState* player = GetPlayerState();
        player->GetCountries().clear();
        TCarreer::GetInstance()->SetTaskText("tab_goals");
        player->RefreshRequests();
        TRequestListDisplay* list = List();
        ASSERT_EQ(list->GetContent()->GetChildren().size(), 1u);
        auto* task = WindowCast<TText>(list->GetContent()->GetChildren().front());
        ASSERT_NE(task, nullptr);
        EXPECT_EQ(std::string(task->GetText().CStr()), std::string("-<b>") + GameText("tab_goals").CStr() + "</b>");
        EXPECT_EQ(list->GetScrollLimit(), 0);
        Press(list, "scrollDown");
        EXPECT_EQ(list->GetScrollIndex(), 0) << "nothing to scroll to";

        const int taskLines = task->GetLineCount();
        player->UnlockAcceptedQuest("italy", "titleonly");
        ASSERT_EQ(Rows(list).size(), 1u);
        EXPECT_EQ(Rows(list)[0]->GetRect().top, taskLines * 20 + 10);
    });
}

TEST_F(RequestListTest, ScrollingStepsFiftyPixelsEasingAFifthOfTheWayAndKeepsItsPlaceOverARefresh)
{
    RunCareer([&] {
        MakeProfile("Ann");
        ASSERT_NE(StartHud(), nullptr);
        TPlayerState* player = GetPlayerState();
        // The scene stands, so that the career's steps build nothing more.
        player->SetTutorialCompleted();
        TCarreer* career = TCarreer::GetInstance();
        for (int step = 0; step < 5 && career->GetStateIndex() != TCarreer::kViewingScene; ++step)
            career->Update();
        player->GetCountries().clear();
        // Two rows of 110 pixels and one of 70: 290 / 60 gives 4 steps.
        player->UnlockAcceptedQuest("france", "corks");
        player->UnlockAcceptedQuest("germany", "corks");
        player->UnlockAcceptedQuest("italy", "long");
        TRequestListDisplay* list = List();
        EXPECT_EQ(list->GetScrollLimit(), (110 + 110 + 70) / 60);
        Press(list, "scrollUp");
        EXPECT_EQ(list->GetScrollIndex(), 0);
        Press(list, "scrollDown");
        Press(list, "scrollDown");
        EXPECT_EQ(list->GetScrollIndex(), 2);
        // Nothing changes meanwhile, so the page is not built again.
        career->ClearRefreshFlag();
        TWindow* content = list->GetContent();
        Tick();
        EXPECT_FLOAT_EQ(list->GetScrollOffset(), -20.0f);
        EXPECT_EQ(content->GetRect().top, -20);
        Tick();
        EXPECT_FLOAT_EQ(list->GetScrollOffset(), -36.0f);
        // 100 x 0.8^n falls to 0.1 after 31 ticks; the next one snaps.
        Tick(29);
        EXPECT_NE(content->GetRect().top, -100);
        Tick();
        EXPECT_EQ(content->GetRect().top, -100);
        EXPECT_EQ(list->GetScrollOffset(), -100.0f);

        // A refresh rebuilds the rows but keeps the place.
        ASSERT_EQ(List(), list);
        player->RefreshRequests();
        EXPECT_EQ(list->GetScrollIndex(), 2);
        Press(list, "scrollDown");
        Press(list, "scrollDown");
        Press(list, "scrollDown");
        EXPECT_EQ(list->GetScrollIndex(), 4) << "not past the limit";
    });
}

TEST_F(RequestListTest, WithoutAQuestScriptAnAcceptedRequestShowsNothing)
{
    RunCareer([&] {
        MakeProfile("Ann");
        GetSettings()->SetCurrentGameMode(kFreeMode);
        ASSERT_NE(StartHud(), nullptr);
        EXPECT_EQ(TCarreer::GetInstance()->GetQuestScript(), nullptr);
        auto* list = new TRequestListDisplay();
        TCarreer::GetInstance()->GetGUI()->AddChild(list, true);
        GetPlayerState()->UnlockAcceptedQuest("italy", "corks");
        list->Refresh();
        EXPECT_TRUE(list->GetContent()->GetChildren().empty());
        EXPECT_EQ(std::string(HintText().CStr()), std::string(AdviceText().CStr()));
        GetSettings()->SetCurrentGameMode(kCareerMode);
    });
}

TEST_F(RequestListTest, TheHintNamesTheCurrentStepOfTheLastCountryWithOne)
{
    RunCareer([&] {
        MakeProfile("Ann");
        ASSERT_NE(StartHud(), nullptr);
        TPlayerState* player = GetPlayerState();
        player->GetCountries().clear();
        player->GetInventory().ClearWines();
        const std::string advice = AdviceText().CStr();
        auto hint = [] { return std::string(HintText().CStr()); };
        auto in = [](const char* country, const char* text) {
            return std::string(GameText(country).CStr()) + ":<br>- " + text;
        };

        player->UnlockAcceptedQuest("italy", "corks");
        EXPECT_EQ(hint(), in("italy", "The supplier sells corks"));
        Build("gCorks = true");
        EXPECT_EQ(hint(), in("italy", "Make wine")) << "the first step not done";
        // A later country's step replaces an earlier one's.
        player->UnlockAcceptedQuest("portugal", "corks");
        EXPECT_EQ(hint(), in("portugal", "Make wine"));
        // A request with every step done, or none, gives no hint.
        player->GetCountries().clear();
        player->UnlockAcceptedQuest("italy", "titleonly");
        EXPECT_EQ(hint(), advice);
        // A place whose name begins with "_" gives its hint alone; an empty
        // one falls back to the idle advice.
        Build("gSecretHint = \"Look behind the barrels\"");
        player->UnlockAcceptedQuest("_cellar", "secret");
        EXPECT_EQ(hint(), "Look behind the barrels");
        Build("gSecretHint = \"\"");
        EXPECT_EQ(hint(), std::string(GameText("giusepe_idle_hint").CStr()));
    });
}

}  // namespace
