// The selecting board: its fill, the cell under a point, paths drawn and
// dropped, how a removed path's items flow and a grape comes in, the stars
// of a long path, hints, the remix, the end of the game, and the requests
// that must not break into a drag, a removal or the end.
#include "SelectingFixture.h"

#include "core/scripthost/TScript.h"
#include "shell/GameStrings.h"
#include "state/BlendCatalog.h"

#include <map>
#include <sstream>

namespace {

using Cells = std::vector<std::pair<int, int>>;

// The fill is random, so five seeds are tried and the rules are checked over the whole table:
// masked cells and no others are empty, grapes stay within ten and belong to the recipe, and
// garbage takes the rest.
TEST_F(SelectingTest, AFillHoldsAtMostTenGrapesOfTheRecipeAndGarbageElsewhere)
{
    RunCareer([&] {
        for (uint32_t seed : {1u, 2u, 3u, 77u, 20261218u}) {
            SCOPED_TRACE(seed);
            // The source has to be set before NewGame, because the new board is already filled
            // when the loops below read it.
            TSelectingBoard::SetSeedSource([seed] { return seed; });
            NewGame();
            // Blend 1 is the blend of Chianti(), the lot that NewGame takes when it is given none,
            // so this is the recipe the grapes must come from.
            const TBlend* blend = GetBlend(1);
            int grapes = 0, garbage = 0, empty = 0;
            for (int row = 0; row < TSelectingBoard::kRows; ++row)
                for (int column = 0; column < TSelectingBoard::kColumns; ++column) {
                    const TSelectingCell* cell = Board()->CellAt(row, column);
                    ASSERT_NE(cell, nullptr);
                    // Comparing the two truth values checks both directions: an item in a masked
                    // cell fails, and so does a playable cell left empty.
                    EXPECT_EQ(cell->GetKind() == TSelectingCell::kEmpty, TSelectingBoard::IsMasked(row, column));
                    if (cell->GetKind() == TSelectingCell::kGrape) {
                        ++grapes;
                        EXPECT_NE(std::find(blend->mRecipe.begin(), blend->mRecipe.end(), cell->GetGrape()),
                                  blend->mRecipe.end());
                    }
                    garbage += cell->GetKind() == TSelectingCell::kGarbage;
                    empty += cell->GetKind() == TSelectingCell::kEmpty;
                    if (cell->GetKind() != TSelectingCell::kEmpty)
                        EXPECT_NE(cell->GetSprite(), nullptr);
                }
            EXPECT_LE(grapes, 10);
            EXPECT_EQ(grapes + garbage, TSelectingBoard::kPlayable);
            EXPECT_EQ(empty, 12);
            // NewGame keeps a running career, so the old game has to be detached, queued and
            // deleted here or the next one would be added beside it. After the flush mGame points
            // to a deleted window until NewGame sets it again.
            mGame->GetParent()->RemoveChild(mGame);
            TWindowManager::GetInstance()->DeleteLater(mGame);
            TWindowManager::GetInstance()->FlushDeletes();
        }
    });
}

TEST_F(SelectingTest, APointFindsItsCellTruncatedTowardZero)
{
    // The expected cells follow (x - 100) / 59 and (y - 84) / 59 in whole numbers. Since division
    // truncates toward zero, the first column and row also take the points up to 58 px before the
    // grid: x 42 gives -58 / 59 = 0, a hit, while 41 gives -1, a miss. At the other end 748 gives
    // column 10 and 749 gives 11, outside. Points such as (130, 100) fall in the grid but on a
    // masked cell, which is a miss too.
    const struct {
        int x, y;
        bool hit;
        int row, column;
    } cases[] = {
        {42, 220, true, 2, 0},   {99, 220, true, 2, 0},    {100, 220, true, 2, 0}, {158, 220, true, 2, 0},
        {159, 220, true, 2, 1},  {41, 220, false, 0, 0},   {99, 200, false, 0, 0},   {748, 320, true, 4, 10}, {749, 320, false, 0, 0},
        {130, 100, false, 0, 0}, {230, 100, true, 0, 2},   {300, 30, true, 0, 3},   {300, 25, false, 0, 0},
        {300, 673, true, 9, 3},  {300, 674, false, 0, 0},
    };
    RunCareer([&] {
        NewGame();
        for (const auto& c : cases) {
            SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
            // The preset -1 matches no expected row or column, so a hit that leaves the cell
            // unwritten fails. On a miss just the return value is checked.
            CellPos cell{-1, -1};
            EXPECT_EQ(Board()->PointToCell(TPoint{c.x, c.y}, cell), c.hit);
            if (c.hit) {
                EXPECT_EQ(cell.row, c.row);
                EXPECT_EQ(cell.column, c.column);
            }
        }
    });
}

TEST_F(SelectingTest, APathTakesOnlyNeighboursOfItsKindShortensWhenDrawnBackAndIsDroppedBelowThree)
{
    RunCareer([&] {
        NewGame();
        // Around (4, 3) lie leaves of the same kind to the left, right, above and diagonally, so
        // that a refused move can be put down to one rule at a time. The cells not named are grape
        // 0.
        Lay(Layout({{4, 2, "x0"}, {4, 3, "x0"}, {4, 4, "x0"}, {4, 5, "x1"}, {5, 4, "x0"}, {3, 3, "x0"}}));
        // InitTable leaves the board to scan the new table; one tick brings it to kIdle, where a
        // drag can start.
        Step();
        ASSERT_EQ(Board()->GetState(), TSelectingBoard::kIdle);

        Drag({{4, 2}, {4, 3}}, false);
        EXPECT_EQ(Board()->GetState(), TSelectingBoard::kDragging);
        EXPECT_EQ(Board()->GetChain().size(), 2u);
        // A diagonal cell, garbage of another kind, a grape, a cell two away.
        for (const auto& [row, column] : Cells{{5, 4}, {4, 5}, {2, 3}, {4, 5}, {6, 3}})
            mGame->OnMouseMove(At(row, column));
        EXPECT_EQ(Board()->GetChain().size(), 2u);
        // The leaf above is a straight neighbour of the same kind, so the path grows to three.
        // Moving back to (4, 3) cuts off what was drawn after that cell, which gives two again.
        mGame->OnMouseMove(At(3, 3));
        mGame->OnMouseMove(At(4, 3));
        EXPECT_EQ(Board()->GetChain().size(), 2u) << "back on the path: shortened to that cell";
        EXPECT_TRUE(Board()->CellAt(4, 3)->IsHighlighted());
        EXPECT_FALSE(Board()->CellAt(3, 3)->IsHighlighted());

        // Two cells are below the minimum of three, so the release must undo the highlight and
        // leave both the items and the removed count as they were.
        mGame->OnMouseUp(At(4, 3));
        EXPECT_EQ(Board()->GetState(), TSelectingBoard::kScan) << "two are dropped and the board scans";
        EXPECT_TRUE(Board()->GetChain().empty());
        EXPECT_FALSE(Board()->CellAt(4, 2)->IsHighlighted());
        EXPECT_EQ(Board()->GetRemoved(), 0);
        EXPECT_EQ(Word(4, 2), "x0");

        // Clicks on a grape start nothing.
        Step();
        // Cell (2, 3) is a filler grape. Outside swap mode a path starts on garbage, so the board
        // stays idle.
        mGame->OnMouseDown(At(2, 3));
        EXPECT_EQ(Board()->GetState(), TSelectingBoard::kIdle);
    });
}

TEST_F(SelectingTest, ItemsFlowToTheCellDrawnLastAndGrapesComeInAtTheFarEnd)
{
    RunCareer([&] {
        NewGame();
        // Row 4 from column 3: the path's three leaves, then grapes of five
        // kinds that slide; twigs elsewhere.
        Lay(Layout({{4, 3, "x0"}, {4, 4, "x0"}, {4, 5, "x0"}, {4, 6, "g1"}, {4, 7, "g2"}, {4, 8, "g3"},
                    {4, 9, "g4"}, {4, 10, "g5"}, {4, 2, "g6"}},
                   "x1"));
        Step();
        // Drawn from right to left: the items flow left, the row slides after them.
        Drag({{4, 5}, {4, 4}, {4, 3}});
        // The release counts the whole path at once, before its items have moved: the first star
        // needs 5, so 5 - 3 leaves 2. The bonus position is taken from column 3, the cell drawn
        // last.
        ASSERT_EQ(Board()->GetState(), TSelectingBoard::kRemoving);
        EXPECT_EQ(Board()->GetRemoved(), 3);
        EXPECT_EQ(Board()->GetRemaining(), 2) << "counted on release";
        EXPECT_EQ(Board()->GetBonusX(), 59 * 3 + 65);
        EXPECT_EQ(Board()->GetBonusY(), 59 * 4 + 49);
        // One tick moves the row by one cell toward column 3. The leaf there is gone, the other
        // two move up to columns 3 and 4, g1 goes from 6 to 5, and column 10 is free for a new
        // item.
        Step();
        EXPECT_EQ(Word(4, 3), "x0");
        EXPECT_EQ(Word(4, 4), "x0");
        EXPECT_EQ(Word(4, 5), "g1") << "the first item behind the path has entered it";
        EXPECT_TRUE(Board()->CellAt(4, 5)->IsHighlighted());
        EXPECT_EQ(Word(4, 9), "g5");
        EXPECT_EQ(Board()->CellAt(4, 10)->GetKind(), TSelectingCell::kGrape) << "a grape at the table's edge";
        // Three leaves need three ticks in all. By then g1 has gone from column 6 to 3 and g5 from
        // 10 to 7, and the last three columns hold new items. Column 2 lies beyond the path's end
        // and keeps g6.
        Step(2);
        const std::vector<std::string> row{Word(4, 2), Word(4, 3), Word(4, 4), Word(4, 5), Word(4, 6), Word(4, 7)};
        EXPECT_EQ(row, (std::vector<std::string>{"g6", "g1", "g2", "g3", "g4", "g5"}));
        EXPECT_EQ(Word(3, 4), "x1") << "the rows around stay";
        for (int column : {8, 9, 10})
            EXPECT_EQ(Board()->CellAt(4, column)->GetKind(), TSelectingCell::kGrape) << column;
        // A further tick after the last shift ends the removal: it hands out stars that are due,
        // clears the highlights and returns to the scan.
        Step();
        EXPECT_EQ(Board()->GetState(), TSelectingBoard::kScan) << "no star is due";
        for (int column = 0; column < TSelectingBoard::kColumns; ++column)
            EXPECT_FALSE(Board()->CellAt(4, column)->IsHighlighted()) << column;
        // Each picture stands in its cell.
        const TSpriteRef& moved = Board()->CellAt(4, 4)->GetSprite();
        // The third matrix row holds the offset, measured from the grid and not from the window.
        // The picture of g2 came from column 7, so this also shows that it moved along with its
        // item.
        EXPECT_EQ(moved->mDrawSpec.mMatrix.m[2][0], 59.0f * 4);
        EXPECT_EQ(moved->mDrawSpec.mMatrix.m[2][1], 59.0f * 4);
    });
}

TEST_F(SelectingTest, APathOfSixteenGivesStarOneQuietlyThenStarTwoWithItsEffectAndScript)
{
    RunCareer([&] {
        NewGame();
        Cells snake;
        std::vector<Put> puts;
        for (int column = 0; column <= 10; ++column)
            snake.push_back({3, column});
        // The path turns at the edge: (4, 10) lies right below (3, 10), so the 11 cells of row 3
        // and these 5 make one unbroken path of 16.
        for (int column = 10; column >= 6; --column)
            snake.push_back({4, column});
        for (const auto& [row, column] : snake)
            puts.push_back({row, column, "x0"});
        Lay(Layout(puts));
        Step();
        const int swapsBefore = mGame->GetSwapsLeft();
        Drag(snake);
        ASSERT_EQ(Board()->GetChain().size(), 16u);
        // One tick for each of the 16 cells. The stars follow one a tick, so that each can be
        // looked at by itself below.
        Step(16);
        EXPECT_EQ(Board()->GetStars(), 0) << "stars come once the path is gone";
        Step();
        EXPECT_EQ(Board()->GetStars(), 1);
        EXPECT_EQ(CountWindows("starcheer"), 0) << "no script for a star the excess passes";
        // The first star takes 5 of the 16 and leaves 11. The second needs 10, so 10 - 11 is -1: a
        // negative value means that the next star is already earned.
        EXPECT_EQ(Board()->GetRemaining(), -1);
        EXPECT_EQ(Text("body"), GameString("selecting_timebonus", "0").CStr()) << "15 ms are 0 whole seconds";
        EXPECT_EQ(Board()->GetTotalGameTime(), 120000 + 15) << "1 x (16 - 6) + 5 ms for the long path";
        Step();
        EXPECT_EQ(Board()->GetStars(), 2);
        // The second star takes its 10 from the 11 and leaves 1. The third needs 15, which makes
        // 14 remaining.
        EXPECT_EQ(Board()->GetRemoved(), 1);
        EXPECT_EQ(Board()->GetRemaining(), 14);
        EXPECT_EQ(Text("starcheer_text"), GameString("star_selecting_2").CStr());
        EXPECT_NE(Board()->GetStarSprite(0), nullptr);
        EXPECT_NE(Board()->GetStarSprite(1), nullptr);
        // Sprite indices start at 0, so index 1 is the second star, one slot of 38 px to the
        // right. Its effect sits 1 px further on.
        EXPECT_EQ(Board()->GetStarSprite(1)->mDrawSpec.mMatrix.m[2][0], 834.0f + 38);
        const TFxSpriteRef& effect = Board()->GetNewStarFx();
        EXPECT_EQ(effect->mDrawSpec.mMatrix.m[2][0], 835.0f + 38);
        TScript* script = effect->GetParticleSystem().GetScript();
        ASSERT_NE(script, nullptr);
        // The global is read in the effect's own script, not the main one. The call leaves one
        // result on the Lua stack, which PopNumber takes off.
        ASSERT_EQ(script->DoLuaString("return gQuantity", -1, 1), 0);
        EXPECT_EQ(script->PopNumber(), 40.0);
        EXPECT_EQ(mGame->GetSwapsLeft(), swapsBefore);
        EXPECT_EQ(Board()->GetState(), TSelectingBoard::kRemoving);
        // With no further star due, the removal needs one more tick to hand over to the scan.
        Step();
        EXPECT_EQ(Board()->GetState(), TSelectingBoard::kScan);
        EXPECT_EQ(Board()->GetStars(), 2);
    });
}

TEST_F(SelectingTest, AHintComesAfterThreeIdleSecondsLastsElevenStepsAndCyclesTheGroups)
{
    RunCareer([&] {
        NewGame();
        Lay(Layout({{2, 2, "x0"}, {2, 3, "x0"}, {2, 4, "x0"}, {6, 6, "x1"}, {7, 6, "x1"}, {8, 6, "x1"}}));
        Step();
        ASSERT_EQ(Board()->GetGroups().size(), 2u);
        int steps = 0;
        // The limit keeps a hint that fails to come from hanging the test; the count below then
        // fails instead.
        while (!Board()->IsHintShown() && steps < 200) {
            Step();
            ++steps;
        }
        // 3000 / 32 is 93 in whole numbers, and 93 ticks are 2976 ms, still too early. The 94th
        // makes 3008 ms.
        EXPECT_EQ(steps, 3000 / kStep + 1) << "more than 3000 ms after the scan";
        EXPECT_EQ(Board()->CellAt(2, 2)->GetSprite()->mDrawSpec.mAlpha, 0.5f);
        EXPECT_EQ(Board()->CellAt(6, 6)->GetSprite()->mDrawSpec.mAlpha, 1.0f);
        int shown = 0;
        while (Board()->IsHintShown() && shown < 50) {
            Step();
            ++shown;
        }
        EXPECT_EQ(shown, 11);
        EXPECT_EQ(Board()->CellAt(2, 2)->GetSprite()->mDrawSpec.mAlpha, 1.0f);
        // The idle time starts again when a hint ends, so the same 94 ticks bring the next one.
        Step(3000 / kStep + 1);
        EXPECT_TRUE(Board()->IsHintShown());
        EXPECT_EQ(Board()->CellAt(6, 6)->GetSprite()->mDrawSpec.mAlpha, 0.5f) << "the next group";

        // Clicks while a hint shows are ignored.
        mGame->OnMouseDown(At(2, 2));
        EXPECT_EQ(Board()->GetState(), TSelectingBoard::kHint);
    });
}

TEST_F(SelectingTest, ARemixSwingsShufflesThreeTimesKeepsEveryItemAndPutsTheTableBack)
{
    RunCareer([&] {
        NewGame();
        Step();
        const std::string before = Board()->Describe();
        // Counts each word of the table's text regardless of its place, so that two tables with
        // the same items in another order compare equal.
        auto counts = [](const std::string& text) {
            std::map<std::string, int> seen;
            std::istringstream words(text);
            std::string word;
            while (words >> word)
                ++seen[word];
            return seen;
        };
        PressButton("remix");
        // The button changes the state at once, without a tick. This matters for StepUntil below,
        // which would return immediately if the board were still idle.
        EXPECT_EQ(Board()->GetState(), TSelectingBoard::kRemixNext);
        ASSERT_TRUE(StepUntil(TSelectingBoard::kIdle, 600));
        EXPECT_EQ(Board()->GetShuffleRounds(), 3);
        // The fixture's fixed seed makes the shuffle the same on each run, so this cannot fail by
        // a chance return to the old order.
        EXPECT_NE(Board()->Describe(), before);
        EXPECT_EQ(counts(Board()->Describe()), counts(before));
        EXPECT_EQ(Board()->GetGridSprite()->mDrawSpec.mMatrix.m[2][0], 100.0f);
        const TMat3& table = Board()->GetTableSprite()->mDrawSpec.mMatrix;
        // A 1 and a 0 in the first row mean no turn or scaling is left over from the swing.
        EXPECT_EQ(table.m[0][0], 1.0f);
        EXPECT_EQ(table.m[0][1], 0.0f);
        EXPECT_EQ(table.m[2][0], 400.0f) << "half the table's width";
        // The shuffles move items between cells, so the pictures are checked against their new
        // columns. Masked cells have no picture and are passed over.
        for (int row = 0; row < TSelectingBoard::kRows; ++row)
            for (int column = 0; column < TSelectingBoard::kColumns; ++column)
                if (const TSpriteRef& sprite = Board()->CellAt(row, column)->GetSprite())
                    EXPECT_EQ(sprite->mDrawSpec.mMatrix.m[2][0], 59.0f * column);
    });
}

TEST_F(SelectingTest, TheFifthStarEndsTheGameOnceAndNoSixthStarFollows)
{
    WriteConfig("<garbage_to_remove_1>1</garbage_to_remove_1><garbage_to_remove_2>1</garbage_to_remove_2>"
                "<garbage_to_remove_3>1</garbage_to_remove_3><garbage_to_remove_4>1</garbage_to_remove_4>"
                "<garbage_to_remove_5>1</garbage_to_remove_5><total_game_time>120000</total_game_time>");
    RunCareer([&] {
        NewGame();
        // Six leaves at one a star pay for five stars and leave one over, just enough for a sixth
        // if the board went on counting.
        Lay(Layout({{5, 1, "x1"}, {5, 2, "x1"}, {5, 3, "x1"}, {5, 4, "x1"}, {5, 5, "x1"}, {5, 6, "x1"}}));
        Step();
        Drag({{5, 1}, {5, 2}, {5, 3}, {5, 4}, {5, 5}, {5, 6}});
        ASSERT_TRUE(StepUntil(TSelectingBoard::kFinished, 40));
        EXPECT_EQ(Board()->GetStars(), 5);
        EXPECT_EQ(CountWindows("finish_selecting"), 1);
        // Time runs out later, the tutorial's release is asked for, a remix
        // is pressed: nothing more happens.
        Board()->FinishSelection();
        PressButton("remix");
        // 3750 ticks make up the 120000 ms and ten more go past it, so the clock gets its chance
        // to end the game a second time.
        Step(120000 / kStep + 10);
        EXPECT_EQ(Board()->GetState(), TSelectingBoard::kFinished);
        EXPECT_EQ(Board()->GetStars(), 5);
        EXPECT_EQ(CountWindows("finish_selecting"), 1) << "the end is announced once";
        EXPECT_EQ(mGame->GetResult(), 5);
    });
}

TEST_F(SelectingTest, TimeRunningOutDuringARemovalEndsTheGameThereWithoutItsStars)
{
    WriteConfig("<garbage_to_remove_1>3</garbage_to_remove_1><garbage_to_remove_2>10</garbage_to_remove_2>"
                "<garbage_to_remove_3>10</garbage_to_remove_3><garbage_to_remove_4>10</garbage_to_remove_4>"
                "<garbage_to_remove_5>10</garbage_to_remove_5><total_game_time>3200</total_game_time>");
    RunCareer([&] {
        NewGame();
        Lay(Layout({{5, 1, "x1"}, {5, 2, "x1"}, {5, 3, "x1"}, {5, 4, "x1"}}));
        Step();
        // The time allows 100 ticks of 32 ms. One was spent above and 96 pass here, so the third
        // tick after the drag is the hundredth, at 3200 ms.
        Step(3200 / kStep - 4);
        Drag({{5, 1}, {5, 2}, {5, 3}, {5, 4}});
        Step(3);
        EXPECT_EQ(Board()->GetState(), TSelectingBoard::kFinished);
        EXPECT_EQ(Board()->GetStars(), 0);
        EXPECT_EQ(CountWindows("finish_selecting"), 1);
        // Ticks after the end must neither add a star nor open a second closing window.
        Step(5);
        EXPECT_EQ(Board()->GetStars(), 0);
        EXPECT_EQ(CountWindows("finish_selecting"), 1);
    });
}

TEST_F(SelectingTest, RemixSwapAndCancelRequestsWaitForTheDragAndTheRemovalAndAreRefusedAfterTheEnd)
{
    RunCareer([&] {
        NewGame();
        Lay(Layout({{5, 1, "x1"}, {5, 2, "x1"}, {5, 3, "x1"}, {5, 4, "x1"}}));
        Step();
        // The button stays down, so the three requests below meet a path in progress and must
        // leave its state and its three cells alone.
        Drag({{5, 1}, {5, 2}, {5, 3}}, false);
        PressButton("remix");
        PressButton("swap");
        mGame->OnMouseButton(At(5, 3), kRightButtonDown);
        EXPECT_EQ(Board()->GetState(), TSelectingBoard::kDragging);
        EXPECT_FALSE(mGame->IsSwapMode());
        EXPECT_EQ(Board()->GetChain().size(), 3u);
        // The release starts the removal of three cells, which takes more than the one tick below,
        // so the remix is pressed in the middle of it.
        mGame->OnMouseUp(At(5, 3));
        Step();
        PressButton("remix");
        EXPECT_EQ(Board()->GetState(), TSelectingBoard::kRemoving);
        ASSERT_TRUE(StepUntil(TSelectingBoard::kIdle, 20));
        for (int column = 0; column < TSelectingBoard::kColumns; ++column)
            EXPECT_FALSE(Board()->CellAt(5, column)->IsHighlighted()) << "nothing left highlighted";

        // A cell chosen for a swap is put down before a remix.
        PressButton("swap");
        ASSERT_TRUE(mGame->IsSwapMode());
        // In swap mode a click chooses a cell, here a grape, which could not start a path.
        mGame->OnMouseDown(At(2, 2));
        ASSERT_EQ(Board()->GetState(), TSelectingBoard::kSwapSelected);
        PressButton("remix");
        EXPECT_EQ(Board()->GetState(), TSelectingBoard::kRemixNext);
        ASSERT_TRUE(StepUntil(TSelectingBoard::kIdle, 600));
        // The shuffle may carry an item away from (2, 2), so the whole table is searched for a
        // highlight left behind.
        int highlighted = 0;
        for (int row = 0; row < TSelectingBoard::kRows; ++row)
            for (int column = 0; column < TSelectingBoard::kColumns; ++column)
                highlighted += Board()->CellAt(row, column)->IsHighlighted();
        EXPECT_EQ(highlighted, 0);
    });
}

TEST_F(SelectingTest, AThresholdOfZeroLeavesTheProgressIndicatorWhereItIs)
{
    WriteConfig("<garbage_to_remove_1>0</garbage_to_remove_1><total_game_time>120000</total_game_time>");
    RunCareer([&] {
        NewGame();
        // The indicator moves by removed / threshold, which has no value for a threshold of 0. It
        // has to stay at 772, its starting place.
        EXPECT_EQ(Board()->GetProgressSprite()->mDrawSpec.mMatrix.m[2][0], 772.0f);
    });
}

TEST_F(SelectingTest, TheProgressIndicatorCrossesItsStarsSlotAsTheGarbageIsRemoved)
{
    RunCareer([&] {
        NewGame();
        Lay(Layout({{5, 1, "x1"}, {5, 2, "x1"}, {5, 3, "x1"}}));
        Step();
        Drag({{5, 1}, {5, 2}, {5, 3}});
        // Three ticks move the three leaves out. The indicator is read before the fourth, which
        // ends the removal.
        Step(3);
        // 3 of 5: 60 % of the 30 px that the indicator crosses.
        EXPECT_EQ(Board()->GetProgressSprite()->mDrawSpec.mMatrix.m[2][0], 772.0f + 18.0f);
        EXPECT_EQ(Board()->GetProgressSprite()->mDrawSpec.mMatrix.m[2][1], 39.0f);
    });
}

TEST_F(SelectingTest, AGrapeOfAKindThatDoesNotExistHasNoPictureAndWithoutARecipeNewCellsAreGarbage)
{
    RunCareer([&] {
        // An empty lot names no blend, so there is no recipe to draw grapes from, neither for the
        // fill nor for the cells that come in later.
        NewGame(false, TWineLot());
        int grapes = 0;
        for (int row = 0; row < TSelectingBoard::kRows; ++row)
            for (int column = 0; column < TSelectingBoard::kColumns; ++column)
                grapes += Board()->CellAt(row, column)->GetKind() == TSelectingCell::kGrape;
        EXPECT_EQ(grapes, 0) << "no blend, no grapes";
        // A laid table is taken as written, without the recipe, so it can hold grape 0 as filler
        // and the unknown kind 200.
        Lay(Layout({{5, 1, "x1"}, {5, 2, "x1"}, {5, 3, "x1"}, {2, 2, "g200"}}));
        EXPECT_EQ(Board()->CellAt(2, 2)->GetKind(), TSelectingCell::kGrape);
        // The cell keeps its kind and goes without a picture, so code that draws or moves pictures
        // has to expect a null one on a grape too.
        EXPECT_EQ(Board()->CellAt(2, 2)->GetSprite(), nullptr);
        EXPECT_TRUE(LogHas("grape kind 200 does not exist")) << LogText();
        Step();
        Drag({{5, 3}, {5, 2}, {5, 1}});
        // Three ticks shift row 5 toward column 1 and the fourth ends the removal. Columns 8 to 10
        // held filler grapes before, so garbage found there has to be new.
        Step(4);
        EXPECT_EQ(Board()->CellAt(5, 8)->GetKind(), TSelectingCell::kGarbage) << "removed garbage brings garbage";
        EXPECT_EQ(Board()->CellAt(5, 9)->GetKind(), TSelectingCell::kGarbage);
        EXPECT_EQ(Board()->CellAt(5, 10)->GetKind(), TSelectingCell::kGarbage);
    });
}

}  // namespace
