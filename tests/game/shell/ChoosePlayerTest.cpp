// The player chooser in the running window system, over users the test
// stores in the preferences: the script's UpdatePlayerChoices receives the
// current user, the number of users and the first ten names (each name
// unchanged whatever quotes, backslashes or line breaks it holds), and the
// script reads back the checked radio button and its user's name.
#include "core/windows/ScriptedWindowFixture.h"

#include "core/prefs/TPrefs.h"
#include "core/windows/TButton.h"
#include "shell/GameMain.h"
#include "shell/TChoosePlayer.h"
#include "state/settings/TSettings.h"

#include <string>
#include <vector>

namespace {

// Records every call of the callback; the ten radio buttons in one group,
// "button1" also named by a plain window in front that the chooser skips.
std::string ChooserScript()
{
    std::string script =
        "gCalls = 0 "
        "function UpdatePlayerChoices( current, count, names ) "
        "  gCalls = gCalls + 1 gCurrent = current gCount = count gNames = names end "
        "MakeDialog{ ChoosePlayerWindow{ name = 'chooser', x = 0, y = 0, w = 300, h = 220, BeginGroup(), ";
    for (int i = 0; i < 10; ++i)
        script += "Button{ name = 'button" + std::to_string(i) + "', type = kRadio, x = 0, y = " +
                  std::to_string(i * 20) + ", graphics = { 'buttons/up.png', 'buttons/pressed.png', " +
                  "'buttons/rollover.png', 'buttons/checked.png' } }, ";
    return script + "} }";
}

class ChoosePlayerTest : public ScriptedWindowTest {
protected:
    void RunChooser(const std::vector<std::string>& users, int current, const std::function<void()>& body)
    {
        RunWindows([&](TWindowManager*) {
            CreateSettings();
            TPrefs& prefs = GetSettings()->GetPrefs();
            while (prefs.GetUserCount() > 0)
                prefs.DeleteUser(0);
            for (size_t i = 0; i < users.size(); ++i)
                prefs.SetString("name", users[i].c_str(), int(i), false);
            GetSettings()->SetCurrentUser(current);
            RegisterGameWindowTypes();
            body();
            EndGameShell();
        });
    }
    static TChoosePlayer* OpenChooser()
    {
        Build(ChooserScript());
        return Find<TChoosePlayer>("chooser");
    }
    // The names the script received, read back byte for byte.
    static std::vector<std::string> ReceivedNames()
    {
        std::vector<std::string> names;
        const int count = std::stoi(Eval("table.getn( gNames )"));
        for (int i = 1; i <= count; ++i) {
            names.push_back(Eval("gNames[" + std::to_string(i) + "]"));
            EXPECT_EQ(Eval("string.len( gNames[" + std::to_string(i) + "] )"), std::to_string(names.back().size()));
        }
        return names;
    }
};

TEST_F(ChoosePlayerTest, TheScriptReceivesTheCurrentUserTheCountAndTheFirstTenNames)
{
    std::vector<std::string> twelve;
    for (int i = 1; i <= 12; ++i)
        twelve.push_back("Player " + std::to_string(i));
    RunChooser(twelve, 4, [&] {
        ASSERT_NE(OpenChooser(), nullptr);
        EXPECT_EQ(Eval("gCalls"), "1");
        EXPECT_EQ(Eval("gCurrent"), "4");
        EXPECT_EQ(Eval("gCount"), "12");
        EXPECT_EQ(ReceivedNames(), std::vector<std::string>(twelve.begin(), twelve.begin() + 10));
        // The script may ask again.
        Build("SetPlayerChoices()");
        EXPECT_EQ(Eval("gCalls"), "2");
    });
    RunChooser({}, -1, [&] {
        ASSERT_NE(OpenChooser(), nullptr);
        EXPECT_EQ(Eval("gCurrent"), "-1");
        EXPECT_EQ(Eval("gCount"), "0");
        EXPECT_EQ(Eval("type( gNames ) .. table.getn( gNames )"), "table0");
    });
}

TEST_F(ChoosePlayerTest, NamesWithQuotesBackslashesAndLineBreaksArriveUnchanged)
{
    std::string controls = "ctl";
    for (int c = 1; c < 0x20; ++c)
        controls += char(c);
    controls += "\x7F" "9";
    const std::vector<std::string> users = {
        "O'Brien", "back\\slash", "two\nlines", "cr\rlf", "a\n1", "]]'\"", "Dvo\xC5\x99\xC3\xA1k", "ends\\", "''",
        controls,
    };
    RunChooser(users, 0, [&] {
        ASSERT_NE(OpenChooser(), nullptr);
        EXPECT_EQ(Eval("gCount"), "10");
        EXPECT_EQ(ReceivedNames(), users);
        for (size_t i = 0; i < users.size(); ++i) {
            Build("SetButtonToggleState( 'button" + std::to_string(i) + "', true )");
            EXPECT_EQ(Eval("GetSelectedPlayerName()"), users[i]) << i;
        }
    });
    EXPECT_FALSE(LogHas("Lua error"));
}

TEST_F(ChoosePlayerTest, TheCheckedButtonNamesTheUserAndNoneCheckedMeansTheFirst)
{
    RunChooser({"Anna", "Bruno", "Carla", "Dario"}, 1, [&] {
        TChoosePlayer* chooser = OpenChooser();
        ASSERT_NE(chooser, nullptr);
        EXPECT_EQ(Eval("GetCurrentSelectedUser()"), "0");
        EXPECT_EQ(Eval("GetSelectedPlayerName()"), "Anna");
        Build("SetButtonToggleState( 'button2', true )");
        EXPECT_EQ(Eval("GetCurrentSelectedUser()"), "2");
        EXPECT_EQ(Eval("GetSelectedPlayerName()"), "Carla");
        // A radio button releases the others of its group.
        Build("SetButtonToggleState( 'button3', true )");
        EXPECT_EQ(Eval("GetCurrentSelectedUser() .. GetSelectedPlayerName()"), "3Dario");
        // A checked button past the stored users names nobody.
        Build("SetButtonToggleState( 'button7', true )");
        EXPECT_EQ(Eval("GetCurrentSelectedUser()"), "7");
        EXPECT_EQ(Eval("GetSelectedPlayerName()"), "");
    });
}

TEST_F(ChoosePlayerTest, OnlyRadioButtonsCountAndTheFunctionsLeaveWithTheWindow)
{
    RunChooser({"Anna", "Bruno"}, 0, [&] {
        // A picture in front of the buttons has the second button's name.
        Build("MakeDialog{ ChoosePlayerWindow{ name = 'chooser', x = 0, y = 0, w = 100, h = 100, "
              "Button{ name = 'button1', type = kRadio, x = 0, y = 0, on = true, graphics = { 'buttons/up.png' } }, "
              "Bitmap{ name = 'button1', image = 'buttons/up.png' } } }");
        ASSERT_NE(Find<TChoosePlayer>("chooser"), nullptr);
        EXPECT_TRUE(LogHas("UpdatePlayerChoices")) << "a dialog without the callback is logged";
        EXPECT_EQ(Eval("GetCurrentSelectedUser()"), "0") << "the first window of the name is no button";
        Build("DestroyWindow( 'chooser' )");
        Idle();
        EXPECT_EQ(Eval("type( SetPlayerChoices ) .. type( GetCurrentSelectedUser ) .. type( GetSelectedPlayerName )"),
                  "nilnilnil");
    });
}

}  // namespace
