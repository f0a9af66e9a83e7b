// The selecting game's window: its result, the swap counter and the swaps
// the tuning gives, the figure of garbage still needed, the globals it
// unbinds when it goes; and the tutorial's script interface: the table it
// lays, the hand's glide, its sleeps and a skip in the middle of a path.
#include "SelectingFixture.h"

#include "game/GameScreenshot.h"

#include "core/scripthost/LuaBinding.h"
#include "shell/GameStrings.h"

namespace {

using Cells = std::vector<std::pair<int, int>>;

// Three litter pieces side by side in row 5, columns 1 to 3, so that one straight drag takes them
// all. That is exactly the first star's goal of 3 in the tests that lay them.
const std::vector<Put>& ThreeTwigs()
{
    static const std::vector<Put> puts{{5, 1, "x1"}, {5, 2, "x1"}, {5, 3, "x1"}};
    return puts;
}

TEST_F(SelectingTest, TheResultIsMinusOneAfterQuittingEvenWithStarsElseTheStars)
{
    // The first goal equals the three twigs laid below, so one drag earns a star, while the goal
    // of 50 keeps the second star out of reach.
    WriteConfig("<garbage_to_remove_1>3</garbage_to_remove_1><garbage_to_remove_2>50</garbage_to_remove_2>"
                "<total_game_time>120000</total_game_time>");
    RunCareer([&] {
        NewGame();
        EXPECT_EQ(mGame->GetResult(), 0);
        Lay(Layout(ThreeTwigs()));
        Step();
        Drag({{5, 1}, {5, 2}, {5, 3}});
        ASSERT_TRUE(StepUntil(TSelectingBoard::kIdle, 20));
        EXPECT_EQ(mGame->GetResult(), 1);
        // Quits through the script global rather than a C++ call. The star just earned stays on
        // the board, yet the result must turn from 1 to -1, so abandonment takes precedence over
        // stars.
        Build("QuitToWinery()");
        EXPECT_TRUE(mGame->IsAbandoned());
        EXPECT_EQ(mGame->GetResult(), -1);
    });
}

TEST_F(SelectingTest, TheSwapCounterShowsTheSwapsLeftAndAStarRefillsThem)
{
    WriteConfig("<garbage_to_remove_1>3</garbage_to_remove_1><garbage_to_remove_2>50</garbage_to_remove_2>"
                "<total_game_time>120000</total_game_time><total_swap_items>3</total_swap_items>");
    RunCareer([&] {
        NewGame();
        EXPECT_EQ(Text("swap_count"), "x 3");
        Lay(Layout(ThreeTwigs()));
        Step();
        PressButton("swap");
        ASSERT_TRUE(mGame->IsSwapMode());
        mGame->OnMouseDown(At(2, 2));
        // A second click on the cell already chosen must neither complete the swap nor cancel it;
        // the board goes on waiting for a different cell.
        mGame->OnMouseDown(At(2, 2));
        EXPECT_EQ(Board()->GetState(), TSelectingBoard::kSwapSelected) << "the chosen cell again keeps the choice";
        mGame->OnMouseDown(At(6, 3));
        // The swap is counted once its second cell is chosen, not when the button is pressed: 3
        // becomes 2, and swap mode ends in the same click.
        EXPECT_EQ(Text("swap_count"), "x 2");
        EXPECT_FALSE(mGame->IsSwapMode());
        Step();
        Drag({{5, 1}, {5, 2}, {5, 3}});
        ASSERT_TRUE(StepUntil(TSelectingBoard::kIdle, 20));
        EXPECT_EQ(Board()->GetStars(), 1);
        // The star puts the counter back to the tuning's total of 3, so the swap spent before it
        // costs nothing afterwards.
        EXPECT_EQ(Text("swap_count"), "x 3");
    });
}

TEST_F(SelectingTest, WithoutATuningFileThePlayerHasTwoSwapsAndTwoMinutes)
{
    RunCareer([&] {
        NewGame();
        EXPECT_EQ(mGame->GetSwapsLeft(), 2);
        EXPECT_EQ(Text("swap_count"), "x 2");
        EXPECT_EQ(Board()->GetTotalGameTime(), 120000);
    });
}

TEST_F(SelectingTest, ATuningWithoutTheSwapsKeyGivesNoneAndTheSwapButtonDoesNothing)
{
    // The file exists but lacks total_swap_items. The default of two swaps belongs to a missing
    // file, so a missing key counts as 0, while the time given here is still read.
    WriteConfig("<total_game_time>60000</total_game_time>");
    RunCareer([&] {
        NewGame();
        EXPECT_EQ(mGame->GetSwapsLeft(), 0);
        EXPECT_EQ(Text("swap_count"), "x 0");
        Step();
        PressButton("swap");
        EXPECT_FALSE(mGame->IsSwapMode());
        EXPECT_EQ(Board()->GetTotalGameTime(), 60000);
    });
}

TEST_F(SelectingTest, TheRemainingFigureNeverShowsANegativeNumber)
{
    RunCareer([&] {
        NewGame();
        Cells path;
        std::vector<Put> puts;
        // Eight pieces in one row against a first goal of 5, so a single path overshoots it by
        // three.
        for (int column = 0; column <= 7; ++column) {
            path.push_back({4, column});
            puts.push_back({4, column, "x0"});
        }
        Lay(Layout(puts));
        Step();
        EXPECT_EQ(Text("remaining"), "<outline color='ffffff' size='1'>5</outline>");
        Drag(path);
        Step();
        // The board keeps the true figure, 5 - 8 = -3, because the surplus counts towards the next
        // star; the label alone stops at 0. Once the star is settled the figure is 10 - 3 = 7.
        EXPECT_EQ(Board()->GetRemaining(), -3);
        EXPECT_EQ(Text("remaining"), "<outline color='ffffff' size='1'>0</outline>");
        ASSERT_TRUE(StepUntil(TSelectingBoard::kIdle, 20));
        EXPECT_EQ(Text("remaining"), "<outline color='ffffff' size='1'>7</outline>") << "10 for star 2, 3 carried";
    });
}

TEST_F(SelectingTest, TheGameAndItsBoardTakeTheirGlobalsWithThemAndGiveBackTheEnginesDestroyWindow)
{
    RunCareer([&] {
        // Lua prints a function as its address, so comparing these texts tells whether the name is
        // still bound to the very same function, which a check of its type could not.
        const std::string engineDestroy = Eval("tostring(DestroyWindow)");
        NewGame(true);
        mGame->RunTutorial();
        Step();
        mGame->ShowPause();
        for (const char* name : {"QuitToWinery", "Resume", "getBonusX", "getBonusY", "InitTable", "Sleep",
                                 "CreateWindow", "EnableTutorial", "RemixButton"})
            EXPECT_EQ(Eval(std::string("type(") + name + ")"), "function") << name;
        // While the game lives, its own function stands in for the engine's under the same name.
        // It therefore has to be restored at the end, not set to nil like the others.
        EXPECT_NE(Eval("tostring(DestroyWindow)"), engineDestroy);
        // Gone as the production screen lets it go.
        mGame->GetParent()->RemoveChild(mGame);
        TWindowManager::GetInstance()->DeleteLater(mGame);
        // DeleteLater merely queues the window. The flush makes the deletion happen now, so the
        // globals below are looked at after the game has gone.
        TWindowManager::GetInstance()->FlushDeletes();
        for (const char* name : {"QuitToWinery", "Resume", "getBonusX", "getBonusY", "InitTable", "Sleep",
                                 "CreateWindow", "EnableTutorial", "RemixButton", "SetSelectingState"})
            EXPECT_EQ(Eval(std::string("type(") + name + ")"), "nil") << name;
        EXPECT_EQ(Eval("tostring(DestroyWindow)"), engineDestroy);
    });
}

TEST_F(SelectingTest, TheTutorialsTableReadsGrapesGarbageAndMissingEntries)
{
    RunCareer([&] {
        NewGame(true);
        // Index 0 lands in column 2 of row 0, and each further index one column to the right. Here
        // -2 gives x0, while -1 and -7.5 both give x1; index 4 is left out on purpose.
        Build("sT = { [0] = 4, [1] = -2, [2] = -1, [3] = -7.5, [5] = 2.9 }");
        Board()->InitTable();
        EXPECT_EQ(Word(0, 2), "g4");
        EXPECT_EQ(Word(0, 3), "x0");
        EXPECT_EQ(Word(0, 4), "x1");
        EXPECT_EQ(Word(0, 5), "x1");
        EXPECT_EQ(Word(0, 6), "g0") << "missing";
        EXPECT_EQ(Word(0, 7), "g2") << "truncated";
        EXPECT_EQ(Word(1, 1), "g0");
        // With no table to read, the cells checked fall back to g0 instead of keeping the previous
        // layout. Position (0, 0) holds no cell and stays a dot.
        Build("sT = 'not a table'");
        Board()->InitTable();
        EXPECT_EQ(Word(0, 3), "g0");
        EXPECT_EQ(Word(9, 8), "g0");
        EXPECT_EQ(Word(0, 0), ".");
    });
}

TEST_F(SelectingTest, TheHandGlidesSevenPixelsAStepAndSnapsToItsTarget)
{
    RunCareer([&] {
        NewGame(true);
        Board()->InitSpriteCursor(277, 50);
        ASSERT_NE(mGame->GetCursorSprite(), nullptr);
        Board()->MoveMouseTo(0, 2);
        EXPECT_EQ(Board()->GetState(), TSelectingBoard::kTutorialCursor);
        std::vector<float> ys;
        // The limit of 40 ends the loop if the hand never arrives. Each position is noted after
        // its step, so the snapping step is counted too.
        while (Board()->GetState() == TSelectingBoard::kTutorialCursor && ys.size() < 40) {
            Step();
            ys.push_back(Board()->GetCursorPos().y);
        }
        // 93 px: thirteen steps of 7 to 141, then a snap from 2 px away.
        ASSERT_EQ(ys.size(), 14u);
        EXPECT_FLOAT_EQ(ys[0], 57.0f);
        EXPECT_FLOAT_EQ(ys[12], 141.0f);
        EXPECT_FLOAT_EQ(ys[13], 143.0f);
        EXPECT_FLOAT_EQ(Board()->GetCursorPos().x, 277.0f);
        EXPECT_EQ(Board()->GetState(), TSelectingBoard::kTutorialScript);
        // Row 2 of the matrix holds the translation, so this checks that the drawn sprite follows
        // the board's cursor position and does not lag behind it.
        EXPECT_FLOAT_EQ(mGame->GetCursorSprite()->mDrawSpec.mMatrix.m[2][1], 143.0f);
    });
}

TEST_F(SelectingTest, ASleepOfThreeResumesTheScriptOnTheFourthStepAndTheTutorialKeepsTheTime)
{
    // The script runs as a coroutine and yields by itself after calling Sleep. The global gResumed
    // is set after that yield, so it shows the step on which the script was continued.
    mTemp.Write("wd/assets/sleeping.lua", "return function() InitTable() Sleep(3) coroutine.yield() gResumed = 1 "
                                          "coroutine.yield() end");
    RunCareer([&] {
        NewGame(true);
        mGame->RunTutorialScript("sleeping.lua");
        ASSERT_NE(mGame->GetTutorialScript(), nullptr);
        EXPECT_EQ(Board()->GetState(), TSelectingBoard::kScan);
        Step();
        EXPECT_EQ(Board()->GetState(), TSelectingBoard::kTutorialScript) << "the scan leads to the script";
        // The step that ended the scan does not count towards the sleep. These three use it up,
        // and the script goes on with the next one.
        for (int step = 1; step <= 3; ++step) {
            Step();
            EXPECT_EQ(Eval("tostring(gResumed)"), "nil") << step;
        }
        Step();
        EXPECT_EQ(Eval("tostring(gResumed)"), "1");
        EXPECT_EQ(Board()->GetElapsed(), 0) << "no game time in the tutorial";
    });
}

TEST_F(SelectingTest, SkippingTheTutorialInAPathClearsItAndTheGameStartsWithAFullClock)
{
    RunCareer([&] {
        NewGame(true);
        mGame->RunTutorial();
        ASSERT_NE(mGame->GetTutorialWindow(), nullptr) << "the tutorial's note";
        ASSERT_TRUE(StepUntil(TSelectingBoard::kDragging, 2000)) << "the tutorial draws its path";
        // Lets the hand draw some of the path, so that the skip meets a chain that is already
        // begun.
        Step(30);
        ASSERT_FALSE(Board()->GetChain().empty());
        PressButton("skip_tutorial");
        // Checked before any further step: the press itself has to clear the chain, hide the hand
        // and empty the note.
        EXPECT_TRUE(Board()->GetChain().empty());
        EXPECT_FALSE(mGame->IsTutorial());
        EXPECT_FALSE(mGame->GetCursorSprite()->IsVisible());
        EXPECT_TRUE(mGame->GetTutorialWindow()->GetChildren().empty());
        EXPECT_EQ(TopDialog(), "scripts/tutorialmodalh.lua");
        EXPECT_EQ(Eval("gDialogTable.body"), "tutorial_selecting_finish");
        Answer("ok");
        // The step after the answer drops the script and leaves the clock at 0. The following one
        // scans the table and counts the first kStep of play.
        Step();
        EXPECT_EQ(mGame->GetTutorialScript(), nullptr);
        EXPECT_EQ(Board()->GetElapsed(), 0);
        EXPECT_EQ(Board()->GetState(), TSelectingBoard::kScan);
        EXPECT_FALSE(mGame->GetSkipButton()->GetFlags() & kWindowVisible);
        Step();
        EXPECT_EQ(Board()->GetState(), TSelectingBoard::kIdle);
        EXPECT_EQ(Board()->GetElapsed(), kStep);
        // A cell left highlighted by the interrupted path would carry over into the player's game,
        // so every position is looked at.
        for (int row = 0; row < TSelectingBoard::kRows; ++row)
            for (int column = 0; column < TSelectingBoard::kColumns; ++column)
                EXPECT_FALSE(Board()->CellAt(row, column)->IsHighlighted());
    });
}

TEST_F(SelectingTest, TheTutorialShowsAPathASwapAndARemixAndHandsOverToTheGame)
{
    RunCareer([&] {
        UseGameScreen();
        NewGame(true);
        mGame->RunTutorial();
        bool swapped = false, remixed = false, removed = false;
        int steps = 0;
        // The limit makes a tutorial that gets stuck fail the test instead of hanging it. The
        // flags are latched because each of these conditions may hold for just a few steps.
        while (mGame->IsTutorial() && steps < 4000) {
            Step();
            ++steps;
            // Without a tuning file there are two swaps, so fewer than two means the tutorial has
            // made its own. The count must be back at 2 after the handover.
            swapped = swapped || mGame->GetSwapsLeft() < 2;
            remixed = remixed || Board()->GetShuffleRounds() > 0;
            removed = removed || Board()->GetState() == TSelectingBoard::kRemoving;
            if (steps == 200)
                KeepGameScreenshot("selecting-tutorial.png", 1024);
        }
        EXPECT_TRUE(removed);
        EXPECT_TRUE(swapped);
        EXPECT_TRUE(remixed);
        EXPECT_FALSE(mGame->IsTutorial()) << "the tutorial hands over by itself";
        Step(2);
        EXPECT_EQ(mGame->GetTutorialScript(), nullptr);
        EXPECT_EQ(mGame->GetSwapsLeft(), 2) << "the tutorial's swap is not the player's";
        EXPECT_EQ(Board()->GetState(), TSelectingBoard::kIdle);
        // lua_resume is the Lua call that continues a coroutine; the log must not mention it after
        // a whole tutorial.
        EXPECT_FALSE(LogHas("lua_resume")) << LogText();
    });
}

TEST_F(SelectingTest, AGameShowsItsPathItsStarsAndItsFinish)
{
    // The goals fit the nine pieces laid in row 6. The first path takes six, 6 - 4 = 2 are carried
    // over, and the second star then needs 5 - 2 = 3, just what the second path takes. The goal of
    // 20 keeps the third star away.
    WriteConfig("<garbage_to_remove_1>4</garbage_to_remove_1><garbage_to_remove_2>5</garbage_to_remove_2>"
                "<garbage_to_remove_3>20</garbage_to_remove_3><garbage_to_remove_4>20</garbage_to_remove_4>"
                "<garbage_to_remove_5>20</garbage_to_remove_5><total_game_time>12000</total_game_time>"
                "<total_swap_items>3</total_swap_items>");
    RunCareer([&] {
        UseGameScreen();
        NewGame();
        Step();
        std::vector<Put> puts;
        Cells path;
        for (int column = 1; column <= 9; ++column) {
            puts.push_back({6, column, "x0"});
            path.push_back({6, column});
        }
        Lay(Layout(puts, "x1"));
        // Sends the newly laid table through the scan again; the step after it leaves the board
        // idle and ready for a drag.
        Board()->SetState(TSelectingBoard::kScan);
        Step();
        // The drag stops with the button still held, so the picture shows the path before it is
        // removed. The release over its last cell then completes it.
        Drag(Cells(path.begin(), path.begin() + 6), false);
        KeepGameScreenshot("selecting-path.png", 1024);
        mGame->OnMouseUp(At(6, 6));
        ASSERT_TRUE(StepUntil(TSelectingBoard::kIdle, 40));
        EXPECT_EQ(Board()->GetStars(), 1);
        Drag({{6, 7}, {6, 8}, {6, 9}});
        ASSERT_TRUE(StepUntil(TSelectingBoard::kIdle, 40));
        EXPECT_EQ(Board()->GetStars(), 2);
        KeepGameScreenshot("selecting-stars.png", 1024);
        ASSERT_TRUE(StepUntil(TSelectingBoard::kFinished, 400));
        KeepGameScreenshot("selecting-finish.png", 1024);
        auto* ok = WindowCast<TButton>(mGame->FindChild("finish_selecting", -1));
        ASSERT_NE(ok, nullptr);
        const TRect panel = ok->GetParent()->GetScreenRect();
        // The panel of 411 by 310 is centred on a screen of 1024 by 768. Integer division rounds
        // the left edge down, 613 / 2 = 306, and the top is 229.
        EXPECT_EQ(panel.left, (1024 - 411) / 2);
        EXPECT_EQ(panel.top, (768 - 310) / 2);
        // A round that runs to its finish reports its stars, unlike one that is quit.
        EXPECT_EQ(mGame->GetResult(), 2);
    });
}

}  // namespace
