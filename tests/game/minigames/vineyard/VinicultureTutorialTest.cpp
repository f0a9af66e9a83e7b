// The vineyard's lesson as the game paces it: the hand's glide of 7 pixels
// a tick, a script's sleep, the skip and the clean-up that starts the timed
// round, a vineyard of fewer rows than the lesson holds, and the game's own
// lesson played through.
#include "VineyardFixture.h"

#include "core/scripthost/LuaBinding.h"
#include "core/scripthost/TScript.h"
#include "core/windows/TWindowScript.h"
#include "core/windows/TButton.h"

namespace {

// Runs the vineyard's lesson as a script that the game resumes from its tick, and checks the
// pacing and the hand-over to the timed round. Most tests write a tiny lesson with WriteLesson
// before RunCareer and start it with RunLesson once a game is open; the last one plays the game's
// own. A lesson ends by returning or by the skip button. Either way a tick then drops the script,
// frees the held rows and starts the round's time again, so the checks depend on which side of
// that tick they stand.
class VinicultureTutorialTest : public VineyardTest {
protected:
    // A lesson of the test's: the script text as a file, written before
    // the run; then run as the game's.
    void WriteLesson(const std::string& text) { mTemp.Write("wd/assets/test/lesson.lua", text); }
    static void RunLesson(TViniculture* game)
    {
        game->EnableTutorial(true);
        // The same file WriteLesson wrote, named from the assets folder.
        game->RunTutorialScript("test/lesson.lua");
    }
};

TEST_F(VinicultureTutorialTest, TheHandGlidesSevenPixelsATickAndSnapsWithinFive)
{
    const struct {
        int toX, toY;
        // A tick snaps when 5 pixels or fewer are left and otherwise moves 7. For 100 pixels, 14
        // ticks cover 98 and the 15th snaps over the last 2. For 70, the tenth tick arrives
        // exactly and the 11th ends the glide, just as a glide of no length still takes one tick.
        int ticks;
    } cases[] = {{104, 100, 1}, {200, 100, 15}, {100, 170, 11}, {100, 100, 1}};
    RunCareer([&] {
        TViniculture* game = Open();
        game->EnableTutorial(true);
        for (const auto& c : cases) {
            SCOPED_TRACE(c.toX * 1000 + c.toY);
            // Puts the hand back at the start, so that each case counts its ticks from the same
            // place.
            game->InitSpriteCursor(100, 100);
            game->MoveMouseTo(c.toX, c.toY);
            int ticks = 0;
            // The bound makes a glide that never ends a wrong count instead of a hang.
            while (game->IsGliding() && ticks < 100) {
                Step(game);
                ++ticks;
            }
            EXPECT_EQ(ticks, c.ticks);
            EXPECT_EQ(game->GetCursorPosition().x, float(c.toX));
            EXPECT_EQ(game->GetCursorPosition().y, float(c.toY));
            EXPECT_EQ(game->GetHandCursor()->mDrawSpec.mMatrix.m[2][0], float(c.toX));
        }
    });
}

TEST_F(VinicultureTutorialTest, ASleepingLessonResumesTheTickAfterItsSleepIsOver)
{
    // Sleep only sets the wait; it is the yield after it that hands control back to the game.
    WriteLesson("return function()\n"
                "  gSlice = 1 Sleep(3) coroutine.yield()\n"
                "  gSlice = 2 Sleep(0) coroutine.yield()\n"
                "  gSlice = 3 coroutine.yield()\n"
                "  gSlice = 4\n"
                "end\n");
    RunCareer([&] {
        TViniculture* game = Open();
        RunLesson(game);
        EXPECT_EQ(Eval("gSlice"), "1") << "run up to its first yield";
        std::string slices;
        for (int tick = 1; tick <= 7; ++tick) {
            Step(game);
            slices += Eval("gSlice");
        }
        // Sleep(3): resumed 4 ticks later; Sleep(0): the next tick.
        EXPECT_EQ(slices, "1112344");
        EXPECT_EQ(game->GetWaitTicks(), 0);
    });
}

TEST_F(VinicultureTutorialTest, SkippingHidesTheButtonAndTheNextTickStartsTheRoundWithSeedsOnTheOtherRows)
{
    // The loop never ends by itself, so what ends this lesson is the skip alone.
    WriteLesson("return function()\n"
                "  CreateWindow('scripts/tutorial_minigames/viniculture_window.lua')\n"
                "  while true do coroutine.yield() end\n"
                "end\n");
    RunCareer([&] {
        TViniculture* game = Open();
        RunLesson(game);
        Step(game, 40);
        // Time runs during the lesson too, to 1280 here. That makes the 32 after the clean-up
        // telling: without the restart it would be 1312.
        EXPECT_EQ(game->GetElapsed(), 40 * 32);
        ASSERT_NE(game->FindChild("tutorial_minigame1", -1), nullptr);
        TButton* skip = game->GetSkipButton();
        ASSERT_NE(skip, nullptr);
        EXPECT_TRUE(skip->GetFlags() & kWindowVisible);
        Pick(game, "grapeseeds");
        EXPECT_EQ(game->GetSelectedTool(), kNeedNone) << "the rack waits for the lesson";
        for (int row = 0; row < 3; ++row)
            EXPECT_EQ(Needs(*game->GetRow(row)), "") << row;

        Pick(game, "skip_tutorial");
        EXPECT_FALSE(skip->GetFlags() & kWindowVisible) << "hidden at once";
        Idle();
        // The skip works in two steps: the tutorial mark goes at once, but the script and its
        // window stay until the tick after the dialog is answered.
        EXPECT_FALSE(game->IsTutorial());
        EXPECT_EQ(TopDialog(), "scripts/tutorialmodalh.lua");
        EXPECT_EQ(Eval("gDialogTable.body"), "tutorial_viniculture_finish");
        EXPECT_NE(game->GetTutorialScript(), nullptr) << "until the next tick";
        Answer("ok");

        Step(game);
        EXPECT_EQ(game->GetTutorialScript(), nullptr);
        EXPECT_EQ(game->FindChild("tutorial_minigame1", -1), nullptr);
        EXPECT_EQ(game->GetElapsed(), 32) << "the round's time starts again at the clean-up";
        EXPECT_EQ(Needs(*game->GetRow(0)), "s") << "left bare by the lesson: the round could not end";
        EXPECT_EQ(Needs(*game->GetRow(1)), "s");
        EXPECT_EQ(Needs(*game->GetRow(2)), "s");
        // The same pick that was refused during the lesson now selects the tool.
        Pick(game, "grapeseeds");
        EXPECT_EQ(game->GetSelectedTool(), kNeedSeed);
    });
}

// A vineyard of two rows: the lesson holds and frees only the rows there are.
TEST_F(VinicultureTutorialTest, ALessonOnFewerRowsThanItHoldsActsOnTheRowsThereAre)
{
    WriteLesson("return function() while true do coroutine.yield() end end\n");
    const std::string wineries = Wineries("two", "<italy seedbed_rows=\"2\" grape=\"sangiovese\"/>");
    RunCareer([&] {
        TViniculture* game = Open("italy", wineries);
        ASSERT_EQ(game->GetRowCount(), 2);
        RunLesson(game);
        // Both existing rows are held. In a vineyard of three the lesson has a third row to act
        // on, which is not there in this one.
        EXPECT_TRUE(game->GetRow(0)->IsTutorial());
        EXPECT_TRUE(game->GetRow(1)->IsTutorial());
        Step(game, 3);
        Pick(game, "skip_tutorial");
        Answer("ok");
        Step(game);
        EXPECT_FALSE(game->GetRow(1)->IsTutorial());
        EXPECT_EQ(Needs(*game->GetRow(1)), "s");
    });
}

// The game's lesson, from its start to the round: it ends by itself, the
// worker has sown the first row, whose grapes are ripe, and the round
// starts on the other rows.
TEST_F(VinicultureTutorialTest, TheGamesLessonRunsThroughAndStartsTheRound)
{
    RunCareer([&] {
        TViniculture* game = Open();
        // Gives scripts a global that calls Start on this very game, so it must be bound before
        // the lesson runs. The cast matches the object to the class whose method is bound.
        LuaBindMember(MainScriptState(), "minigame_start1", static_cast<TMiniGame*>(game), &TMiniGame::Start);
        game->EnableTutorial(true);
        game->RunTutorial();
        ASSERT_NE(game->GetTutorialScript(), nullptr) << LogText();
        EXPECT_NE(game->FindChild("tutorial_minigame1", -1), nullptr);
        bool handShown = false;
        bool sown = false;
        int notes = 0;
        int ticks = 0;
        // Each note read for a second before its Next.
        const bool ended = StepUntil(game,
                                     [&] {
                                         // Both flags are kept once set, because the hand comes
                                         // and goes during the lesson and its end is too late to
                                         // look for it.
                                         handShown = handShown || game->GetHandCursor() != nullptr;
                                         sown = sown || game->GetRow(0)->GetStage() >= kStageSown;
                                         auto* next = WindowCast<TButton>(game->FindChild("tutorial_next", -1));
                                         // The counter moves only while a Next button exists. At
                                         // 32 ms a tick, 30 ticks are 960 ms, and the button is
                                         // pressed only if the lesson is still waiting for it;
                                         // otherwise another 30 ticks pass.
                                         if (next && ++ticks % 30 == 0 && Eval("tostring(gTutorialNext)") == "false") {
                                             next->Press();
                                             Idle();
                                             ++notes;
                                         }
                                         return game->GetTutorialScript() == nullptr;
                                     },
                                     3000);
        ASSERT_TRUE(ended) << LogText();
        EXPECT_TRUE(handShown);
        EXPECT_EQ(notes, 8);
        EXPECT_TRUE(sown) << "the worker sowed the first row";
        EXPECT_TRUE(game->GetRow(0)->IsComplete());
        EXPECT_FALSE(game->IsTutorial());
        EXPECT_EQ(Needs(*game->GetRow(1)), "s");
        EXPECT_EQ(Needs(*game->GetRow(2)), "s");
        // At most two ticks of the new round. The whole lesson's time would be far above this if
        // the clean-up had not reset it.
        EXPECT_LE(game->GetElapsed(), 64);
        EXPECT_EQ(LogText().find("ERROR"), std::string::npos) << LogText();
        // Matches both "Error" and "error"; the capitals need the search above.
        EXPECT_EQ(LogText().find("rror"), std::string::npos) << LogText();
    });
}

}  // namespace
