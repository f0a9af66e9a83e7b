// Dialogs that native code opens: the texts they hand their script, the wait
// for their close that they give the window script, and their web-address
// buttons.
#include "RecordingOpener.h"
#include "ScriptedWindowFixture.h"

#include "core/windows/TDialog.h"

#include <string>

namespace {

class DialogTest : public ScriptedWindowTest {
protected:
    DialogTest()
    {
        // The dialog's script keeps what it was given and builds two buttons.
        mTemp.Write("wd/assets/scripts/echo.lua",
                    "gSeenTitle = gDialogTable.title\n"
                    "gSeenBody = gDialogTable.body\n"
                    "Button{ name = 'http=', x = 10, y = 10, graphics = { 'buttons/up.png' } }()\n"
                    "Button{ name = 'http=https://example.invalid/shop', x = 40, y = 10, "
                    "graphics = { 'buttons/up.png' } }()\n");
    }

    static TDialog* Open(const char* body, const char* title, const char* name = "echo")
    {
        return TWindowManager::GetInstance()->DoDialog("scripts/echo.lua", body, title, name);
    }
    // The script notes each wait for a close and its end in gWaits.
    static void RecordWaits()
    {
        Build("gWaits = {}\n"
              "local wait = WaitForCloseMessage\n"
              "function WaitForCloseMessage(id)\n"
              "  table.insert(gWaits, 'wait ' .. id)\n"
              "  wait(id)\n"
              "  table.insert(gWaits, 'done ' .. id)\n"
              "end");
    }
    static std::string Waits() { return Eval("table.concat(gWaits, ', ')"); }
    // Pops the top modal and lets its close reach the script.
    static void CloseTop()
    {
        TWindowManager::GetInstance()->PopModal();
        Idle();
        Idle();
    }

    TRecordingOpener mOpener{mTemp};
};

TEST_F(DialogTest, TheScriptReadsTheTextsAsGivenInsideTheDialog)
{
    const struct {
        const char* body;
        const char* title;
    } cases[] = {
        {"Sell the harvest?", "Market"},
        {"a]]b", "]] os.exit(1) --[["},
        {"line one\nline two \"quoted\" [[inner]]", ""},
    };
    RunWindows([&](TWindowManager* manager) {
        StartMessageLoop();
        for (const auto& c : cases) {
            TDialog* dialog = Open(c.body, c.title);
            EXPECT_EQ(manager->GetTopModal(), dialog);
            EXPECT_EQ(dialog->GetName(), TString("echo"));
            EXPECT_EQ(Eval("gSeenTitle"), c.title);
            EXPECT_EQ(Eval("gSeenBody"), c.body);
            // The script built its windows inside the dialog.
            EXPECT_EQ(dialog->GetChildren().size(), 2u);
            CloseTop();
        }
        EXPECT_FALSE(LogHas("Lua error")) << LogText();
    });
}

// The dialog's script runs before its modal has its size: what it centres or
// places from the far edges stands there once the dialog is shown, as in a
// dialog that a script opens.
TEST_F(DialogTest, WindowsPlacedAgainstTheDialogsSizeStandWhereTheScriptAsks)
{
    mTemp.Write("wd/assets/scripts/placed.lua",
                "MakeDialog{ Window{ name = 'centred', x = kCenter, y = kCenter, w = 200, h = 100 },"
                "  Window{ name = 'corner', x = -60, y = -30, w = 50, h = 20 },"
                "  Bitmap{ name = 'picture', image = 'buttons/up.png', x = kCenter + 10, y = kCenter },"
                "  Window{ name = 'plain', x = 5, y = 6, w = 7, h = 8 } }");
    RunWindows([&](TWindowManager* manager) {
        StartMessageLoop();
        TDialog* dialog = manager->DoDialog("scripts/placed.lua", "", "", "placed");
        ASSERT_EQ(dialog->GetWidth(), kWidth);
        const struct {
            const char* name;
            TRect rect;
        } cases[] = {
            {"centred", TRect(kWidth / 2 - 100, kHeight / 2 - 50, kWidth / 2 + 100, kHeight / 2 + 50)},
            {"corner", TRect(kWidth - 60, kHeight - 30, kWidth - 10, kHeight - 10)},
            {"picture", TRect(kWidth / 2, kHeight / 2 - 5, kWidth / 2 + 20, kHeight / 2 + 5)},
            {"plain", TRect(5, 6, 12, 14)},
        };
        for (const auto& c : cases) {
            TWindow* window = Find<TWindow>(c.name);
            ASSERT_NE(window, nullptr) << c.name;
            EXPECT_EQ(window->GetRect(), c.rect) << c.name;
        }
        CloseTop();
        EXPECT_FALSE(LogHas("Lua error")) << LogText();
    });
}

TEST_F(DialogTest, AWebAddressButtonOpensItsAddressAndAnEmptyOneNothing)
{
    RunWindows([&](TWindowManager* manager) {
        StartMessageLoop();
        TDialog* dialog = Open("", "");
        // Pressed first, the empty address; then the shop's.
        Click(15, 15);
        Click(45, 15);
        EXPECT_EQ(mOpener.Opened(), "xdg-open\n1\n[https://example.invalid/shop]\n");
        EXPECT_EQ(mOpener.Opened(300), "");
        EXPECT_FALSE(LogHas("Address not opened")) << LogText();
        // The presses stopped at the dialog: the script saw neither.
        EXPECT_EQ(ScriptQueue(), "");
        EXPECT_EQ(manager->GetTopModal(), dialog);
        // Other messages are the modal layer's: a close names the dialog.
        dialog->SendMessage(new TMessage(kCloseWindow, dialog->GetIdString()));
        Idle();
        EXPECT_EQ(manager->GetTopModal(), manager->GetScreen());
    });
}

TEST_F(DialogTest, WhileTheScriptRunsTheWaitIsQueuedAsACommand)
{
    RunWindows([](TWindowManager*) {
        // No coroutine waits: the script counts as busy.
        Build("gCommandQueue = {}");
        Open("", "");
        EXPECT_EQ(Eval("table.getn(gCommandQueue)"), "1");
        EXPECT_EQ(Eval("gCommandQueue[1] == gDialogFunction"), "true");
    });
}

TEST_F(DialogTest, TwoDialogsEachWaitForTheirOwnClose)
{
    RunWindows([](TWindowManager*) {
        RecordWaits();
        StartMessageLoop();
        std::string first = Open("", "", "first")->GetIdString().CStr();
        EXPECT_EQ(Waits(), "wait " + first);
        std::string second = Open("", "", "second")->GetIdString().CStr();
        EXPECT_EQ(Waits(), "wait " + first + ", wait " + second);
        CloseTop();
        EXPECT_EQ(Waits(), "wait " + first + ", wait " + second + ", done " + second);
        CloseTop();
        EXPECT_EQ(Waits(), "wait " + first + ", wait " + second + ", done " + second + ", done " + first);
    });
}

TEST_F(DialogTest, AScriptThatCannotRunLeavesTheDialogOnTheStack)
{
    RunWindows([](TWindowManager* manager) {
        StartMessageLoop();
        TDialog* dialog = manager->DoDialog("scripts/missing.lua", "", "", "lost");
        EXPECT_EQ(manager->GetTopModal(), dialog);
        EXPECT_TRUE(dialog->GetChildren().empty());
        CloseTop();
        EXPECT_EQ(manager->GetTopModal(), manager->GetScreen());
    });
}

}  // namespace
