// The credits roll in the running window system, in a dialog of the test's
// own that records the messages reaching it: the panel rises by its speed
// each 32 ms tick, counted in ticks whatever the clock did, and the window
// closes its dialog exactly once when the panel has passed the top edge; a
// roll that cannot move never closes, and a dialog without a panel closes
// at once.
#include "core/windows/ScriptedWindowFixture.h"

#include "shell/GameMain.h"
#include "shell/TCreditsWindow.h"

#include <string>

namespace {

class CreditsWindowTest : public ScriptedWindowTest {
protected:
    // The credits with the keys, in a new recording dialog, their panel at
    // the top and of the height given; null when the script built none.
    TCreditsWindow* OpenCredits(const std::string& keys, int top, int height)
    {
        RegisterGameWindowTypes();
        mDialog = new TestModal("dialog");
        TWindowManager::GetInstance()->PushModal(mDialog);
        Build("CreditsWindow{ " + keys + " Bitmap{ name = 'credits_bg', image = 'buttons/up.png' }," +
                  " Window{ name = 'credits_content', x = 30, y = " + std::to_string(top) +
                  ", w = 200, h = " + std::to_string(height) + " } }()",
              mDialog);
        return Find<TCreditsWindow>("credits_window");
    }
    static void Tick()
    {
        Advance(TCreditsWindow::kTick);
        Idle();
    }
    bool DialogOpen() const { return TWindowManager::GetInstance()->GetTopModal() == mDialog; }
    std::vector<std::string> CloseMessages() const { return Messages(); }

    TestModal* mDialog = nullptr;
};

TEST_F(CreditsWindowTest, ThePanelRisesByItsSpeedEachTickAndTheDialogClosesOnceWhenItHasPassedTheTop)
{
    struct Case {
        const char* keys;
        int top;
        int height;
        int speed;
        int closingTick;
    };
    const Case cases[] = {
        {"speed = 2,", 768, 2000, 2, 1386},
        // The default speed: a panel of height h from y0 closes on tick y0 + h + 2.
        {"", 100, 50, 1, 152},
        {"speed = 5,", 0, 10, 5, 4},
        // A panel without height is gone after one step.
        {"speed = 1,", 0, 0, 1, 2},
    };
    RunWindows([&](TWindowManager*) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.keys + std::to_string(c.top));
            WindowLog().clear();
            TCreditsWindow* credits = OpenCredits(c.keys, c.top, c.height);
            ASSERT_NE(credits, nullptr);
            ASSERT_NE(credits->GetContent(), nullptr);
            EXPECT_EQ(credits->GetSpeed(), c.speed);
            TWindow* panel = credits->GetContent();
            const std::string id = mDialog->GetIdString().CStr();
            for (int tick = 1; tick < c.closingTick; ++tick) {
                Tick();
                ASSERT_TRUE(DialogOpen()) << "closed early on tick " << tick;
                ASSERT_EQ(panel->GetRect().top, c.top - c.speed * tick) << "tick " << tick;
                ASSERT_EQ(panel->GetRect().left, 30);
            }
            Tick();
            EXPECT_FALSE(DialogOpen()) << "tick " << c.closingTick;
            for (int more = 0; more < 5; ++more)
                Tick();
            EXPECT_EQ(Messages(), std::vector<std::string>{"dialog:Message 1 " + id}) << "one close, by the modal's id";
        }
    });
}

TEST_F(CreditsWindowTest, TheRollCountsTicksNotTheClock)
{
    RunWindows([&](TWindowManager*) {
        TCreditsWindow* credits = OpenCredits("speed = 3,", 300, 100);
        ASSERT_NE(credits, nullptr);
        // A machine that stalled for ten seconds rolls one step, not three hundred.
        Advance(10000);
        Idle();
        EXPECT_EQ(credits->GetContent()->GetRect().top, 297);
        Tick();
        EXPECT_EQ(credits->GetContent()->GetRect().top, 294);
    });
}

TEST_F(CreditsWindowTest, ARollThatCannotRiseNeverClosesItsDialog)
{
    RunWindows([&](TWindowManager*) {
        for (const char* keys : {"speed = 0,", "speed = -2,"}) {
            SCOPED_TRACE(keys);
            WindowLog().clear();
            TCreditsWindow* credits = OpenCredits(keys, 10, 20);
            ASSERT_NE(credits, nullptr);
            for (int tick = 0; tick < 3000; ++tick)
                Tick();
            EXPECT_TRUE(DialogOpen());
            EXPECT_TRUE(Messages().empty());
            EXPECT_GE(credits->GetContent()->GetRect().top, 10);
            TWindowManager::GetInstance()->DoPopModal(mDialog->GetIdString());
            Idle();
        }
    });
}

TEST_F(CreditsWindowTest, TheWindowKeepsItsOwnPlaceAndADialogWithoutAPanelClosesAtOnce)
{
    RunWindows([&](TWindowManager*) {
        RegisterGameWindowTypes();
        mDialog = new TestModal("dialog");
        TWindowManager::GetInstance()->PushModal(mDialog);
        Build("CreditsWindow{ x = 40, y = 50, w = 10, h = 10, speed = 4 }()", mDialog);
        TCreditsWindow* credits = Find<TCreditsWindow>("credits_window");
        ASSERT_NE(credits, nullptr);
        EXPECT_EQ(credits->GetRect(), TRect(0, 0, 1024, 768));
        EXPECT_EQ(credits->GetSpeed(), 4);
        EXPECT_EQ(credits->GetContent(), nullptr);
        EXPECT_TRUE(LogHas("The credits have no panel 'credits_content'"));
        Tick();
        EXPECT_FALSE(DialogOpen());
        EXPECT_EQ(Messages().size(), 1u);
    });
}

TEST_F(CreditsWindowTest, APanelTheScriptTookAwayIsNotMovedAgain)
{
    RunWindows([&](TWindowManager*) {
        TCreditsWindow* credits = OpenCredits("", 100, 40);
        ASSERT_NE(credits, nullptr);
        Tick();
        Build("DestroyWindow('credits_content')", mDialog);
        Idle();
        Tick();
        EXPECT_FALSE(DialogOpen()) << "nothing left to roll";
        EXPECT_EQ(Messages().size(), 1u);
    });
}

}  // namespace
