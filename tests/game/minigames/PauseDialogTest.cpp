// The mini-games' pause dialog over the built content: each of its two
// buttons closes it and calls its game's global; the Escape that paused the
// game, typed once the dialog is open, leaves it open.
#include "game/career/SceneFixture.h"

namespace {

class PauseDialogTest : public SceneTest {
protected:
    // The dialog opened as a game opens it, with both globals noting their calls.
    static void OpenPause()
    {
        Build("gCalls = '' "
              "Resume = function() gCalls = gCalls .. 'resume ' end "
              "QuitToWinery = function() gCalls = gCalls .. 'quit ' end");
        TWindowManager::GetInstance()->DoDialog("scripts/pause.lua", TString(), TString(), TString());
        Idle();
    }
    static bool PauseOpen()
    {
        return TWindowManager::GetInstance()->GetTopModal()->FindChild("pause_panel", -1) != nullptr;
    }
};

TEST_F(PauseDialogTest, EachButtonClosesTheDialogAndCallsItsGlobal)
{
    const struct {
        const char* button;
        const char* calls;
    } cases[] = {{"pause_resume", "resume "}, {"pause_quit", "quit "}};
    RunCareer([&] {
        StartMessageLoop();
        for (const auto& c : cases) {
            SCOPED_TRACE(c.button);
            OpenPause();
            ASSERT_TRUE(PauseOpen());
            EXPECT_EQ(TWindowManager::GetInstance()->ModalCount(), 2);
            Answer(c.button);
            EXPECT_FALSE(PauseOpen());
            EXPECT_EQ(TWindowManager::GetInstance()->ModalCount(), 1);
            EXPECT_EQ(Eval("gCalls"), c.calls);
        }
    });
}

TEST_F(PauseDialogTest, TheEscapeThatPausedTheGameDoesNotCloseItButReturnResumes)
{
    RunCareer([&] {
        StartMessageLoop();
        OpenPause();
        Send(kEventChar, 0, 0, 27);
        Idle();
        EXPECT_TRUE(PauseOpen());
        EXPECT_EQ(Eval("gCalls"), "");
        Send(kEventChar, 0, 0, 13);
        Idle();
        Idle();
        EXPECT_FALSE(PauseOpen());
        EXPECT_EQ(Eval("gCalls"), "resume ");
    });
}

}  // namespace
