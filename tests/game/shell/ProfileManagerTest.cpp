// The players' screen in the running window system, over the game's string
// table and start document and a question of the test's own that answers
// yes at once: the list's entries and their labels, scrolling, the
// selected profile's panel, new, rename and delete with their refusals,
// and presses of buttons that a profile's name does not take over.
#include "core/windows/ScriptedWindowFixture.h"

#include "BuiltAssets.h"

#include "core/prefs/TPrefs.h"
#include "core/text/TTextLayout.h"
#include "core/windows/TButton.h"
#include "core/windows/TImage.h"
#include "core/windows/TText.h"
#include "platform/app/TStringTable.h"
#include "shell/GameMain.h"
#include "shell/TProfileManagerWnd.h"
#include "state/TPlayerState.h"
#include "state/saves/TProfileManager.h"
#include "state/settings/TSettings.h"

#include <string>
#include <vector>

namespace {

// Each test runs inside RunPlayers and compares the window with the profile manager and the player
// state, which have to follow its changes. Two script counters watch from outside: gAsked counts
// the questions before a delete, gRefreshes the calls to refreshInfo.
class ProfileManagerTest : public ScriptedWindowTest {
protected:
    ProfileManagerTest()
    {
        CopyBuiltAsset(mTemp, "strings.xml");
        CopyBuiltAsset(mTemp, "data/default_profile.xml");
        // The question before a delete, answered yes.
        mTemp.Write("wd/assets/scripts/deleteprofileverify.lua", "gAsked = (gAsked or 0) + 1 deleteProfile()\n");
    }
    // The body runs with the game settings, the player state and the
    // profiles of those names; the title screen's refreshInfo counts.
    void RunPlayers(const std::vector<std::string>& names, const std::function<void()>& body)
    {
        RunWindows([&](TWindowManager*) {
            CreateSettings();
            RegisterGameWindowTypes();
            CreatePlayerState();
            // The profiles are made in the given order, which is also the order the list shows
            // them in.
            for (const std::string& name : names)
                GetProfileManager()->CreateProfile(name.c_str());
            // The counting function must exist before the window opens, since opening can already
            // select a profile and call it.
            Build("gRefreshes = 0 function refreshInfo() gRefreshes = gRefreshes + 1 end");
            body();
            EndGameShell();
        });
    }
    static TProfileManagerWnd* Open()
    {
        auto* modal = new TestModal("layer");
        TWindowManager::GetInstance()->PushModal(modal);
        Build("ProfileWindow{ name = 'players', x = 0, y = 0 }()", modal);
        return Find<TProfileManagerWnd>("players");
    }
    // Looks only in the list, so a button of the panel with the same name cannot be returned.
    static TButton* Entry(TProfileManagerWnd* window, const char* name)
    {
        return WindowCast<TButton>(window->GetList()->FindChild(name, -1));
    }
    static std::vector<std::string> Names(TProfileManagerWnd* window)
    {
        std::vector<std::string> names;
        for (const TString& name : window->GetNames())
            names.push_back(name.CStr());
        return names;
    }
    // Asks the profile manager and not the window, so a test can tell a change that reached the
    // store from one that only the list shows.
    static std::vector<std::string> StoredNames()
    {
        std::vector<TString> names;
        GetProfileManager()->GetProfileNames(names);
        std::vector<std::string> out;
        for (const TString& name : names)
            out.push_back(name.CStr());
        return out;
    }
    // A missing text or layout gives (none), which keeps it apart from a text that is there but
    // empty.
    static std::string Shown(TText* text) { return text && text->GetLayout() ? text->GetLayout()->GetText().CStr() : "(none)"; }
    // Wraps the text with the string table's outline_golden entry, so the expected strings follow
    // the table and no markup is written into the tests.
    static std::string Golden(const char* text)
    {
        return TPlatform::GetInstance()->GetStringTable()->GetString("outline_golden", text).CStr();
    }
    // A press of the window's button, delivered.
    static void Press(TProfileManagerWnd* window, const char* name, TWindow* under = nullptr)
    {
        // The panel, or the window given in under, is searched first, and the whole window only
        // when that finds nothing. The order matters when a profile has a button's name: its list
        // entry could otherwise be found in the button's place.
        TButton* button = WindowCast<TButton>((under ? under : window->GetInfoPanel())->FindChild(name, -1));
        if (!button)
            button = WindowCast<TButton>(window->FindChild(name, -1));
        // ASSERT_NE leaves only this helper, so the calling test goes on after a missing button.
        ASSERT_NE(button, nullptr) << name;
        button->Press();
        Idle();
    }
    static void Visible(TWindow* window, bool shown, const char* what)
    {
        ASSERT_NE(window, nullptr) << what;
        EXPECT_EQ((window->GetFlags() & kWindowVisible) != 0, shown) << what;
    }
    static void StoreCareer(const char* profile, const std::string& branch)
    {
        // The profile must exist already, as its index is looked up by name. The branch goes in as
        // raw XML, so it must be well formed, and it has to be written before the panel reads the
        // profile.
        const int index = GetProfileManager()->FindProfile(profile);
        GetSettingsPrefs()->SetString("SAVE", ("<profile><carreer_mode>" + branch + "</carreer_mode></profile>").c_str(),
                                      index, true);
    }
};

TEST_F(ProfileManagerTest, EachProfileIsAToggleEntryWithOneLabelPerLayer)
{
    RunPlayers({"Anna", "Bruno", "Chiara"}, [] {
        TProfileManagerWnd* window = Open();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(Names(window), (std::vector<std::string>{"Anna", "Bruno", "Chiara"}));
        // The components are 137, 101 and 47 over 255, given to enough digits for the exact
        // comparison below.
        const TColor plain(0.5372549f, 0.39607844f, 0.18431373f, 1.0f);
        for (int i = 0; i < 3; ++i) {
            const char* name = window->GetNames()[size_t(i)].CStr();
            SCOPED_TRACE(name);
            TButton* entry = Entry(window, name);
            ASSERT_NE(entry, nullptr);
            EXPECT_EQ(entry->GetType(), TButton::kToggleButton);
            // Rows are 40 apart and 30 high below a margin of 10: the third entry, i = 2, runs
            // from 90 to 120.
            EXPECT_EQ(entry->GetRect(), TRect(0, 10 + 40 * i, 175, 40 + 40 * i));
            // Layer 0 carries the bare name in the plain colour, the other three the golden text
            // in black. The size is asserted before front is called, which needs a layer that is
            // not empty.
            for (uint32_t layer = 0; layer < 4; ++layer) {
                ASSERT_EQ(entry->GetLayer(layer).size(), 1u) << layer;
                auto* label = WindowCast<TText>(entry->GetLayer(layer).front());
                ASSERT_NE(label, nullptr);
                EXPECT_STREQ(label->GetName().CStr(), (std::string(name) + "_text").c_str());
                EXPECT_EQ(label->GetRect(), TRect(0, 0, 175, 30));
                EXPECT_EQ(label->GetLayout()->GetAlignment(), 1);
                EXPECT_EQ(label->GetLayout()->GetSize(), 20);
                EXPECT_EQ(Shown(label), layer == 0 ? std::string(name) : Golden(name));
                const TColor& colour = label->GetLayout()->GetColor();
                // The conditional makes a temporary, and binding it to a const reference keeps it
                // alive to the end of the loop body.
                const TColor& expected = layer == 0 ? plain : TColor(0.0f, 0.0f, 0.0f, 1.0f);
                EXPECT_EQ(colour.r, expected.r);
                EXPECT_EQ(colour.g, expected.g);
                EXPECT_EQ(colour.b, expected.b);
                EXPECT_EQ(colour.a, 1.0f);
            }
        }
        // The player state had no profile: the first is selected and active.
        EXPECT_STREQ(window->GetSelectedName().CStr(), "Anna");
        EXPECT_TRUE(Entry(window, "Anna")->IsChecked());
        EXPECT_FALSE(Entry(window, "Bruno")->IsChecked());
        EXPECT_STREQ(GetPlayerState()->GetProfileName().CStr(), "Anna");
        EXPECT_STREQ(GetProfileManager()->GetActiveProfileName().CStr(), "Anna");
        EXPECT_EQ(Eval("gRefreshes"), "1") << "the title screen follows";

        // A click on another entry selects it; a click on the selected one keeps it.
        Entry(window, "Chiara")->Press();
        Idle();
        EXPECT_STREQ(window->GetSelectedName().CStr(), "Chiara");
        EXPECT_FALSE(Entry(window, "Anna")->IsChecked());
        EXPECT_TRUE(Entry(window, "Chiara")->IsChecked());
        EXPECT_STREQ(GetProfileManager()->GetActiveProfileName().CStr(), "Chiara");
        // Clears the mark by hand before the press, so that finding the entry checked afterwards
        // proves the window set it again.
        Entry(window, "Chiara")->ToggleChecked();
        Entry(window, "Chiara")->Press();
        Idle();
        EXPECT_TRUE(Entry(window, "Chiara")->IsChecked());
        // One call came from opening and one from choosing Chiara; pressing the selected entry
        // adds none.
        EXPECT_EQ(Eval("gRefreshes"), "2");
    });
}

TEST_F(ProfileManagerTest, TheScrollButtonsShowBeyondFiveNamesAndTheListGlidesToItsRow)
{
    for (int count : {5, 6, 8}) {
        SCOPED_TRACE(count);
        std::vector<std::string> names;
        for (int i = 0; i < count; ++i)
            names.push_back("Player " + std::to_string(i + 1));
        RunPlayers(names, [&] {
            TProfileManagerWnd* window = Open();
            ASSERT_NE(window, nullptr);
            Visible(window->FindChild("scroll_names_up", -1), count > 5, "up");
            Visible(window->FindChild("scroll_names_down", -1), count > 5, "down");
            // Four presses are more than any of the counts allows, the most being 8 - 5 = 3, so
            // the index has to stop at its limit.
            for (int press = 0; press < 4; ++press)
                Press(window, "scroll_names_down", window);
            EXPECT_EQ(window->GetScrollIndex(), std::max(count - 5, 0)) << "at most n - 5 rows";
            if (count == 5)
                return;
            // Each tick covers 60 % of the way left and the last pixel snaps.
            const int target = -40 * (count - 5);
            std::vector<int> tops;
            // The bound of 12 ends the loop if the list never arrives. The longest way here, 120
            // pixels, needs 7 ticks.
            for (int tick = 0; tick < 12 && window->GetList()->GetRect().top != target; ++tick) {
                Advance(TProfileManagerWnd::kTick);
                Idle();
                tops.push_back(window->GetList()->GetRect().top);
            }
            std::vector<int> expected;
            // Works out the glide independently of the window. For six names the target is -40 and
            // the tops are -24, -33, -37, -38, -39 and -40, as the cast drops the fraction of each
            // step. Without the snap the last pixel would never be covered, since int(-0.6) is 0.
            for (int top = 0; top != target;) {
                const int left = target - top;
                top = std::abs(left) <= 1 ? target : top + int(float(left) * 0.6f);
                expected.push_back(top);
            }
            EXPECT_EQ(tops, expected);
            EXPECT_EQ(window->GetList()->GetRect().top, target);
            // Back up again; the scroll buttons' presses go on to the script.
            Press(window, "scroll_names_up", window);
            EXPECT_EQ(window->GetScrollIndex(), count - 6);
            EXPECT_NE(ScriptQueue().find("3 scroll_names_up"), std::string::npos);
        });
    }
}

TEST_F(ProfileManagerTest, ThePanelShowsTheCareerWithTheDayAndWeeksEachAfterABlank)
{
    RunPlayers({"Anna", "Bruno"}, [] {
        // The blends have no stored number: the panel counts the children of wine_blends, here
        // two.
        StoreCareer("Anna", "<money>1250</money><game_days>3</game_days><game_weeks>5</game_weeks>"
                            "<vinoultimae_pieces>4</vinoultimae_pieces><wine_blends><a/><b/></wine_blends>");
        // Writes an empty branch, so each of Bruno's values is missing and not stored as 0.
        StoreCareer("Bruno", "");
        GetPlayerState()->SetProfileName("Anna");
        TProfileManagerWnd* window = Open();
        ASSERT_NE(window, nullptr);
        TStringTable* strings = TPlatform::GetInstance()->GetStringTable();
        // Fills in the table's entry first and wraps the finished line afterwards, the order the
        // panel's texts are expected in. The values include the leading blank.
        auto line = [&](const char* label, const char* a1, const char* a2 = "") {
            return Golden(strings->GetString(label, a1, a2).CStr());
        };
        EXPECT_EQ(Shown(window->GetTitleText()), Golden("Anna"));
        EXPECT_EQ(Shown(window->GetElapsedText()), line("elapsed_time", " 5", " 3")) << "the day, then the weeks";
        EXPECT_EQ(Shown(window->GetMoneyText()), line("money_count", " 1250"));
        EXPECT_EQ(Shown(window->GetPiecesText()), line("vino_ultimae_pieces", " 4"));
        EXPECT_EQ(Shown(window->GetBlendsText()), line("blends_owned", " 2"));
        EXPECT_NE(Shown(window->GetElapsedText()).find("Played: 3 wk, 5 d"), std::string::npos);
        ASSERT_NE(window->GetLogoImage(), nullptr);
        EXPECT_EQ(window->GetLogoImage()->GetTexture(), GetPlayerState()->GetLogoTextureHandle());
        EXPECT_EQ(window->GetLogoImage()->GetWidth(), 264);

        // A profile without a career branch shows zeros.
        Entry(window, "Bruno")->Press();
        Idle();
        EXPECT_EQ(Shown(window->GetElapsedText()), line("elapsed_time", " 0", " 0"));
        EXPECT_EQ(Shown(window->GetMoneyText()), line("money_count", " 0"));
        EXPECT_EQ(Shown(window->GetPiecesText()), line("vino_ultimae_pieces", " 0"));
        EXPECT_EQ(Shown(window->GetBlendsText()), line("blends_owned", " 0"));
    });
}

TEST_F(ProfileManagerTest, ANewProfileIsListedAndSelectedAndAnExactDuplicateSelectsTheOldOne)
{
    RunPlayers({}, [] {
        TProfileManagerWnd* window = Open();
        ASSERT_NE(window, nullptr);
        Visible(window->GetInfoPanel()->FindChild("profile_edit", -1), false, "edit without profiles");
        Visible(window->GetInfoPanel()->FindChild("profile_delete", -1), false, "delete without profiles");
        // With no profile the panel's title text has not been made at all, whereas deleting the
        // last profile leaves the texts in place and empty.
        EXPECT_EQ(window->GetTitleText(), nullptr);
        window->SetProfileNew("Vintner");
        EXPECT_EQ(Names(window), std::vector<std::string>{"Vintner"});
        EXPECT_STREQ(window->GetSelectedName().CStr(), "Vintner");
        EXPECT_TRUE(Entry(window, "Vintner")->IsChecked());
        EXPECT_EQ(Shown(window->GetTitleText()), Golden("Vintner"));
        Visible(window->GetInfoPanel()->FindChild("profile_edit", -1), true, "edit");
        Visible(window->GetInfoPanel()->FindChild("profile_delete", -1), true, "delete");
        window->SetProfileNew("Anna");
        // Names that differ only in case count as taken, so this adds nothing and leaves Anna
        // selected. The list keeps the order of creation and is not sorted.
        window->SetProfileNew("VINTNER");
        EXPECT_EQ(Names(window), (std::vector<std::string>{"Vintner", "Anna"}));
        EXPECT_STREQ(window->GetSelectedName().CStr(), "Anna") << "a name in another case changes nothing";
        window->SetProfileNew("Vintner");
        EXPECT_STREQ(window->GetSelectedName().CStr(), "Vintner") << "the exact name selects its profile";
    });
}

TEST_F(ProfileManagerTest, ARenameRelabelsTheEntryInPlaceUnlessAnotherProfileHasTheNameInAnyCase)
{
    RunPlayers({"Alice", "Bob", "Carla"}, [] {
        // Selecting the middle profile before opening leaves one neighbour on each side, so a
        // rename that reached the wrong entry or moved it would show.
        GetPlayerState()->SetProfileName("Bob");
        TProfileManagerWnd* window = Open();
        ASSERT_NE(window, nullptr);
        const TRect place = Entry(window, "Bob")->GetRect();
        struct Case {
            const char* name;
            const char* after;  // the selected name afterwards
        };
        // The cases are its own unchanged name, another's exact name and two that match another
        // only without regard to case. None may alter the selection or the store.
        const Case refused[] = {{"Bob", "Bob"}, {"Alice", "Bob"}, {"ALICE", "Bob"}, {"carla", "Bob"}};
        for (const Case& c : refused) {
            SCOPED_TRACE(c.name);
            window->SetProfileEdit(c.name);
            EXPECT_STREQ(window->GetSelectedName().CStr(), c.after);
            EXPECT_EQ(StoredNames(), (std::vector<std::string>{"Alice", "Bob", "Carla"}));
            EXPECT_NE(Entry(window, "Bob"), nullptr);
        }
        // The selected profile may change its own case, and take a new name.
        for (const char* name : {"BOB", "Bernard"}) {
            SCOPED_TRACE(name);
            window->SetProfileEdit(name);
            EXPECT_STREQ(window->GetSelectedName().CStr(), name);
            EXPECT_EQ(StoredNames()[1], name);
            TButton* entry = Entry(window, name);
            ASSERT_NE(entry, nullptr);
            EXPECT_EQ(entry->GetRect(), place) << "in place";
            // After a rename layer 0 holds the golden text too, unlike a freshly built entry.
            for (uint32_t layer = 0; layer < 4; ++layer) {
                auto* label = WindowCast<TText>(entry->GetLayer(layer).front());
                EXPECT_STREQ(label->GetName().CStr(), (std::string(name) + "_text").c_str());
                EXPECT_EQ(Shown(label), Golden(name));
            }
            // The player state refers to its profile by name, so a rename has to reach it as well.
            EXPECT_STREQ(GetPlayerState()->GetProfileName().CStr(), name);
        }
        EXPECT_EQ(Names(window), (std::vector<std::string>{"Alice", "Bernard", "Carla"}));
        // A later delete reaches the renamed profile and no other.
        Press(window, "profile_delete");
        EXPECT_EQ(StoredNames(), (std::vector<std::string>{"Alice", "Carla"}));
    });
}

TEST_F(ProfileManagerTest, DeletingTheLastProfileEmptiesThePanelAndHidesEditAndDelete)
{
    RunPlayers({"Anna", "Bruno"}, [] {
        GetPlayerState()->SetProfileName("Bruno");
        TProfileManagerWnd* window = Open();
        ASSERT_NE(window, nullptr);
        // The test's script calls deleteProfile at once, so the profile is gone when Press
        // returns.
        Press(window, "profile_delete");
        EXPECT_EQ(Eval("gAsked"), "1");
        EXPECT_EQ(StoredNames(), std::vector<std::string>{"Anna"});
        EXPECT_STREQ(window->GetSelectedName().CStr(), "Anna") << "the first left is selected";
        EXPECT_TRUE(Entry(window, "Anna")->IsChecked());
        Press(window, "profile_delete");
        EXPECT_TRUE(StoredNames().empty());
        EXPECT_STREQ(window->GetSelectedName().CStr(), "");
        for (TText* text : {window->GetTitleText(), window->GetElapsedText(), window->GetMoneyText(),
                            window->GetPiecesText(), window->GetBlendsText()})
            EXPECT_EQ(Shown(text), "");
        EXPECT_EQ(window->GetLogoImage(), nullptr);
        EXPECT_STREQ(GetPlayerState()->GetProfileName().CStr(), "");
        EXPECT_TRUE(GetPlayerState()->GetLogo().mCompanyName.IsEmpty());
        Visible(window->GetInfoPanel()->FindChild("profile_edit", -1), false, "edit");
        Visible(window->GetInfoPanel()->FindChild("profile_delete", -1), false, "delete");
        // Delete now asks nothing.
        Press(window, "profile_delete");
        // The button is hidden but Press reaches it directly, so the counter staying at 2 shows
        // that the window itself declines without a selection.
        EXPECT_EQ(Eval("gAsked"), "2");
    });
}

TEST_F(ProfileManagerTest, AProfileNamedLikeAButtonDoesNotTakeThatButtonsPresses)
{
    // Two profiles take the names of real buttons, so a window that went by name alone would mix
    // up list entries and buttons.
    RunPlayers({"profile_delete", "profile_ok", "Anna"}, [] {
        GetPlayerState()->SetProfileName("Anna");
        TProfileManagerWnd* window = Open();
        ASSERT_NE(window, nullptr);
        // The panel's delete button deletes the selected profile.
        Press(window, "profile_delete");
        // The profile called profile_delete is still there and Anna is gone, so the press was
        // taken as the button's. The first profile left becomes the selection.
        EXPECT_EQ(StoredNames(), (std::vector<std::string>{"profile_delete", "profile_ok"}));
        EXPECT_STREQ(window->GetSelectedName().CStr(), "profile_delete");
        // The entries still select their profiles.
        Entry(window, "profile_ok")->Press();
        Idle();
        EXPECT_STREQ(window->GetSelectedName().CStr(), "profile_ok");
        EXPECT_EQ(StoredNames().size(), 2u);
        // OK closes the screen with the selection active.
        Press(window, "profile_ok");
        // The window can no longer be found, so its pointer must not be used from here on.
        EXPECT_EQ(Find<TProfileManagerWnd>("players"), nullptr);
        EXPECT_STREQ(GetPlayerState()->GetProfileName().CStr(), "profile_ok");
    });
}

}  // namespace
