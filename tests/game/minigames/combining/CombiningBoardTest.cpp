// The press board's rules in the engine: the tuning file and its bad
// values, the recipe test, the wait between lines, combos and their lamps,
// the player's clicks, skipping a line, the end of the minute and the
// game's end, the piston's stroke, the gauge, the grid and the tutorial's
// interface.
#include "CombiningFixture.h"

#include "core/windows/TButton.h"
#include "minigames/combining/TPressureGauge.h"
#include "platform/renderer/TTexture.h"

#include <cmath>

namespace {

// Plays the press board without a user or real time: a test makes a board for a small recipe, puts
// known lines into its rows, jumps to a state where that saves time and advances the board in
// steps of 32. The outcome is read from the board's getters and from the host double, which
// collects bottles, bonuses, clock values and summaries. Boards live inside the RunBoard body,
// because the host and the grape kinds they use are gone once it returns. The combos and waits
// checked here rest on the default tuning of 5 lines a combo and a longest wait of 3500.
TEST_F(CombiningTest, TheTuningFileKeepsItsDefaultsWhenMissingAndMendsAComboOfZero)
{
    // A null file means that none is written, so the load meets a missing path; the numbers are
    // what the load must then give.
    struct Case {
        const char* file;
        int combo;
        int initialLines;
        int maxWait;
    };
    // A missing config gives all three defaults, but a config that is present does not borrow
    // single ones: an absent value reads as 0. The lower limits apply on top of that, so a combo
    // of -3 or 0 becomes 1 and a line count of -4 becomes 0.
    const Case cases[] = {
        {nullptr, 5, 8, 3500},                                           // no file: the defaults
        {"<other/>", 5, 8, 3500},                                        // no "config"
        {"<config><maxwaittime>3000</maxwaittime></config>", 1, 0, 3000},  // the rest read 0; combo 0 -> 1
        {"<config><combo>-3</combo><initialgrapelines>-4</initialgrapelines></config>", 1, 0, 0},
        {"<config><combo>4</combo><initialgrapelines>6</initialgrapelines></config>", 4, 6, 0},
    };
    // The asset index is read at start-up: every file is there before.
    for (size_t i = 0; i < std::size(cases); ++i)
        if (cases[i].file)
            mTemp.Write("wd/assets/minigame3/config" + std::to_string(i) + ".xml", cases[i].file);
    RunWindows([&](TWindowManager*) {
        for (size_t i = 0; i < std::size(cases); ++i) {
            const Case& c = cases[i];
            SCOPED_TRACE(c.file ? c.file : "none");
            const TCombiningConfig config = LoadCombiningConfig(("minigame3/config" + std::to_string(i) + ".xml").c_str());
            EXPECT_EQ(config.combo, c.combo);
            EXPECT_EQ(config.initialgrapelines, c.initialLines);
            EXPECT_EQ(config.maxwaittime, c.maxWait);
        }
    });
}

// The match depends on how many grapes of each kind the line has, not on their places. With the
// recipe a, a, b the line a, b, b fails although both kinds belong to the recipe, because it has
// one a where two are needed.
TEST_F(CombiningTest, ALineHoldsTheRecipeInAnyOrderWithEveryRepeatedKind)
{
    RunBoard([&](CombiningHostDouble& host) {
        auto board = MakeBoard(host, {kA, kA, kB});
        const struct {
            std::vector<uint8_t> line;
            bool pressed;
        } cases[] = {
            {{kA, kA, kB}, true}, {{kA, kB, kA}, true}, {{kB, kA, kA}, true},
            {{kA, kB, kB}, false}, {{kA, kA, kA}, false}, {{kC, kA, kB}, false},
        };
        for (const auto& c : cases) {
            // PutLine replaces the line of the case before, so row 5 holds just the line under
            // test.
            PutLine(*board, 5, c.line);
            EXPECT_EQ(board->IsRecipeLine(board->GetRow(5)), c.pressed)
                << int(c.line[0]) << int(c.line[1]) << int(c.line[2]);
        }
        EXPECT_FALSE(board->IsRecipeLine(nullptr)) << "an empty row";
    });
}

// Follows a fresh board until a line stands in the press row, noting the wait that each check
// leaves on the way.
TEST_F(CombiningTest, TheFirstLinesComeQuicklyThenTheWaitSettlesAndTheEleventhDropReachesThePress)
{
    RunBoard([&](CombiningHostDouble& host) {
        auto board = MakeBoard(host, {kA, kA, kB});
        // The wait after the checks that follow 0 to 9 dropped lines.
        const float expected[] = {0, 175, 376.25f, 609.65625f, 882.8969f, 1206.0863f, 1592.7389f, 2061.188f, 3500, 3500};
        std::vector<float> waits;
        int firstPressAt = -1;
        ASSERT_TRUE(StepUntil(*board, [&] {
            if (board->GetState() == kCombiningCheck) {
                // The press row is read before the step, since the check run by that step can
                // already move the board on.
                if (board->GetRow(TCombiningBoard::kPressRow) && firstPressAt < 0)
                    firstPressAt = board->GetLinesDropped();
                // Let the check run, then note its wait.
                const int dropped = board->GetLinesDropped();
                board->Step(32);
                if (dropped < 10)
                    waits.push_back(board->GetWait());
            }
            return firstPressAt >= 0;
        }));
        ASSERT_EQ(waits.size(), 10u);
        // The rising values fit n * 175 + 0.075 * n * the wait before, where 175 is 5% of the
        // longest wait: after 2 drops 350 + 0.15 * 175 = 376.25, after 3 drops 525 + 0.225 *
        // 376.25 = 609.65625. From the 8th drop on, 8 being the default number of initial lines,
        // the wait is the full 3500.
        for (size_t i = 0; i < waits.size(); ++i)
            EXPECT_NEAR(waits[i], expected[i], 0.01f) << "after " << i << " drops";
        // One drop brings a line in at the top and each later drop moves it a row down, so the
        // first line needs ten more to reach the press.
        EXPECT_EQ(firstPressAt, 11);
        EXPECT_EQ(board->GetQueueCount(), TCombiningBoard::kQueueSize - 1) << "filled before each drop";
    });
}

// The shuffle may trade grapes between lines, so a single line can break the recipe while the
// queue and the rows together still hold two a for each b. The grapes in play can therefore still
// be sorted into whole recipes.
TEST_F(CombiningTest, LinesEnterAsWholeRecipesAndOnlyChangePlaces)
{
    RunBoard([&](CombiningHostDouble& host) {
        auto board = MakeBoard(host, {kA, kA, kB});
        // The fixed seed makes the shuffle repeatable; without it the check for a mixed line could
        // fail by chance.
        CombiningBoardGenerator().Seed(7);
        bool mixed = false;
        // Fourteen drops go past the eleven that bring a line to the press, so lines also leave
        // the board at its lower end.
        for (int drop = 0; drop < 14; ++drop) {
            board->ShiftRowsDown();  // the press row goes back to the queue
            board->FillQueue();
            board->DropLine();
            int lines = 0;
            int a = 0;
            int b = 0;
            // Empty rows come as null and count for nothing. The recipe has just a and b, so what
            // is not a counts as b.
            const auto count = [&](const TGrapeLine* line) {
                if (!line)
                    return;
                ++lines;
                for (uint8_t kind : Kinds(line))
                    (kind == kA ? a : b) += 1;
                mixed |= !board->IsRecipeLine(line);
            };
            for (int slot = 0; slot < board->GetQueueCount(); ++slot)
                count(board->GetQueued(slot));
            for (int row = 0; row < TCombiningBoard::kRows; ++row)
                count(board->GetRow(row));
            EXPECT_EQ(a, 2 * lines);
            EXPECT_EQ(b, lines);
        }
        EXPECT_TRUE(mixed) << "the shuffle mixes the lines";
    });
}

// Ten lines in one order make two full combos of 5. Each takes 1000 off the wait (3500, 2500,
// 1500) and brings one bottle more than the combo before, so the lot holds 10 + 1 + 2 = 13.
TEST_F(CombiningTest, ARunInOneOrderAddsBonusBottlesAndShortensTheWait)
{
    RunBoard([&](CombiningHostDouble& host) {
        auto board = MakeBoard(host, {kA, kA, kB});
        for (int press = 1; press <= 10; ++press) {
            Press(*board, {kA, kB, kA});
            EXPECT_EQ(board->GetComboCount(), press);
            if (press == 5)
                EXPECT_EQ(board->GetWait(), 2500.0f);
        }
        EXPECT_EQ(host.lot.mQuantity, 13u) << "10 lines, 1 bonus at the 5th and 2 at the 10th";
        EXPECT_EQ(board->GetWait(), 1500.0f);
        EXPECT_EQ(host.bonuses, (std::vector<int>{1, 2}));
        // The multiplier is one more than the number of full combos: 1 + 10 / 5 = 3.
        EXPECT_EQ(board->GetMultiplierText(), "3");
    });
}

// A run needs the same order as the line before it: a, b, a twice counts 1 and 2, then b, a, a
// starts again at 1 although it also fits the recipe.
TEST_F(CombiningTest, ALineInAnotherOrderStartsANewRunAndARejectEndsIt)
{
    RunBoard([&](CombiningHostDouble& host) {
        auto board = MakeBoard(host, {kA, kA, kB});
        std::vector<int> counts;
        for (const auto& line : {std::vector<uint8_t>{kA, kB, kA}, {kA, kB, kA}, {kB, kA, kA}}) {
            Press(*board, line);
            counts.push_back(board->GetComboCount());
        }
        EXPECT_EQ(counts, (std::vector<int>{1, 2, 1}));

        // Six more lines in the same order take the run from 1 to 7. The full combo at 5 lies
        // behind it, so the lamps have started over and show 7 - 5 = 2.
        for (int press = 0; press < 6; ++press)
            Press(*board, {kB, kA, kA});
        ASSERT_EQ(board->GetComboCount(), 7);
        EXPECT_TRUE(board->IsLampOn(0));
        EXPECT_TRUE(board->IsLampOn(1));
        EXPECT_FALSE(board->IsLampOn(2)) << "lamps 2 to 5 went off at the 6th";
        EXPECT_EQ(board->GetMultiplierText(), "2");
        // With two b and one a the line is rejected, which clears the count, the lamps and the
        // multiplier together and adds no bottle.
        Press(*board, {kB, kB, kA});
        EXPECT_EQ(board->GetComboCount(), 0);
        for (int lamp = 0; lamp < TCombiningBoard::kLamps; ++lamp)
            EXPECT_FALSE(board->IsLampOn(lamp)) << lamp;
        EXPECT_EQ(board->GetMultiplierText(), "1");
        EXPECT_EQ(host.lot.mQuantity, 3u + 6u + 1u) << "the 5th of the second run's line brought 1";
    });
}

// The stroke grows by 100 with each grape beyond three. Entry m[2][0] of a matrix is the
// horizontal shift, here of the piston, and m[0][1] holds the sine of the pointer's turn, which
// asin changes back to an angle.
TEST_F(CombiningTest, ThePistonRunsFartherForMoreGrapesAndTheGaugeFallsAsItAdvances)
{
    RunBoard([&](CombiningHostDouble& host) {
        const struct {
            std::vector<uint8_t> recipe;
            float travel;
        } cases[] = {{{kA, kA, kB}, 250}, {{kA, kA, kB, kC}, 350}, {{kA, kA, kB, kC, kC}, 450}};
        for (const auto& c : cases) {
            SCOPED_TRACE(c.recipe.size());
            auto board = MakeBoard(host, c.recipe);
            const float start = board->GetPistonSquasher()->mDrawSpec.mMatrix.m[2][0];
            float furthest = start;
            // No result of asin is above about 1.57, so the first sample replaces this start
            // value.
            float lowestGauge = 2;
            PutLine(*board, TCombiningBoard::kPressRow, c.recipe);
            board->SetCombiningState(kCombiningCheck);
            board->Step(32);
            // The single step must have accepted the line; otherwise the loop below would end at
            // its first test, with no stroke measured.
            ASSERT_EQ(board->GetState(), kCombiningPress);
            ASSERT_TRUE(StepUntil(*board, [&] {
                furthest = std::max(furthest, board->GetPistonSquasher()->mDrawSpec.mMatrix.m[2][0]);
                lowestGauge = std::min(lowestGauge, std::asin(board->GetGauge()->GetPointer()->mDrawSpec.mMatrix.m[0][1]));
                return board->GetState() != kCombiningPress;
            }));
            EXPECT_EQ(furthest - start, c.travel);
            EXPECT_EQ(board->GetPistonSquasher()->mDrawSpec.mMatrix.m[2][0], start) << "and back";
            EXPECT_LT(lowestGauge, -0.52f) << "slightly below 0 as the stroke end is passed";
            EXPECT_EQ(board->GetRow(TCombiningBoard::kPressRow), nullptr);
        }
    });
}

// Values from 0 to 1 map onto the range in a straight line, -0.52 + value * 1.04, which simply
// goes on outside it: 1.5 gives 1.04 and -0.5 gives -1.04.
TEST_F(CombiningTest, TheGaugeTurnsUnclampedAndShowsFullWhileThereIsNoWait)
{
    RunBoard([&](CombiningHostDouble& host) {
        TPressureGauge gauge(0, 0);
        EXPECT_EQ(gauge.GetPointer()->mDrawSpec.mMatrix.m[0][1], 0.0f) << "unturned before the first value";
        // The halving is done in whole numbers: 21 / 2 gives 10, not 10.5.
        EXPECT_EQ(gauge.GetPointer()->mDrawSpec.mOrigin.x, 10.0f) << "half the 21 px width";
        EXPECT_EQ(gauge.GetPointer()->mDrawSpec.mOrigin.y, 116.0f);
        gauge.SetRange(-0.52f, 0.52f);
        const float cases[][2] = {{0.5f, 0.0f}, {0.0f, -0.52f}, {1.0f, 0.52f}, {1.5f, 1.04f}, {-0.5f, -1.04f}};
        for (const auto& c : cases) {
            gauge.SetValue(c[0]);
            EXPECT_NEAR(std::atan2(gauge.GetPointer()->mDrawSpec.mMatrix.m[0][1],
                                   gauge.GetPointer()->mDrawSpec.mMatrix.m[0][0]),
                        c[1], 1e-5f)
                << c[0];
        }

        // Every start waits 0 before its first lines: the gauge shows full.
        auto board = MakeBoard(host, {kA, kA, kB});
        ASSERT_TRUE(StepUntil(*board, [&] { return board->GetState() == kCombiningNextCycle; }));
        board->Step(32);
        // With a wait of 0, a share of the wait would be 0 divided by 0. The NaN check covers that
        // case, and a full gauge stands at the upper end of the range, 0.52.
        const TMat3& pointer = board->GetGauge()->GetPointer()->mDrawSpec.mMatrix;
        EXPECT_EQ(board->GetWait(), 0.0f);
        EXPECT_FALSE(std::isnan(pointer.m[0][0]));
        EXPECT_NEAR(std::asin(pointer.m[0][1]), 0.52f, 1e-5f);
    });
}

// A first click selects a grape; a second click on another one swaps the two and clears the
// selection.
TEST_F(CombiningTest, ClicksSelectAndSwapGrapesOfRowsOneToNineOnly)
{
    RunBoard([&](CombiningHostDouble& host) {
        auto board = MakeBoard(host, {kA, kA, kB});
        board->SetCombiningState(kCombiningOver);  // nothing moves by itself
        // Row 0 and the press row get lines too, so a click there fails because of the row and not
        // for want of a grape. Row 5 stays empty to cover a click that finds nothing.
        for (int row : {0, 3, 7, TCombiningBoard::kPressRow})
            PutLine(*board, row, {kA, kB, kA});
        const auto click = [&](int row, int column) {
            const TRect cell = board->GetCellRect(row, column);
            board->OnClick(TPoint{(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2});
        };
        for (int row : {0, 5, TCombiningBoard::kPressRow}) {
            click(row, 1);
            EXPECT_EQ(board->GetSelected(), nullptr) << "row " << row;
        }
        click(3, 1);
        ASSERT_EQ(board->GetSelected(), board->GetRow(3)->Get(1));
        // The b of row 3 trades with the first a of row 7, so a, b, a becomes a, a, a above and b,
        // b, a below. The rows hold the new kinds at once, before the grapes have moved on screen.
        click(7, 0);
        EXPECT_EQ(board->GetSelected(), nullptr);
        EXPECT_EQ(Kinds(board->GetRow(3)), (std::vector<uint8_t>{kA, kA, kA}));
        EXPECT_EQ(Kinds(board->GetRow(7)), (std::vector<uint8_t>{kB, kB, kA}));
        board->Step(32);
        EXPECT_TRUE(board->IsMoving()) << "the two glide to their new cells";
        StepUntil(*board, [&] { return !board->IsMoving(); });
        const TGrapePiece* moved = board->GetRow(7)->Get(0);
        EXPECT_EQ(moved->GetPosition().x, board->CellPosition(7, 0).x);
        EXPECT_EQ(moved->GetPosition().y, board->CellPosition(7, 0).y);

        // A line that has just appeared above the top row does not shift
        // the cells that clicks find.
        PutLine(*board, 1, {kB, kB, kA});
        board->GetRow(1)->Get(0)->SetPosition(TVec2(0, -60));
        click(1, 2);
        EXPECT_EQ(board->GetSelected(), board->GetRow(1)->Get(2));
    });
}

// A line owns its grapes and the selection is only a pointer to one of them, so it must be cleared
// when the grape goes out of the player's reach or off the board.
TEST_F(CombiningTest, TheSelectedGrapeIsLetGoWhenItsRowReachesThePressOrLeavesTheBoard)
{
    RunBoard([&](CombiningHostDouble& host) {
        auto board = MakeBoard(host, {kA, kA, kB});
        PutLine(*board, 9, {kA, kB, kA});
        board->SelectPiece(9, 2);
        board->SetCombiningState(kCombiningDrop);
        board->Step(32);
        EXPECT_EQ(board->GetSelected(), nullptr);
        PutLine(*board, 4, {kA, kB, kA});
        board->SelectPiece(4, 0);
        board->RemoveRow(4);
        EXPECT_EQ(board->GetSelected(), nullptr);
    });
}

// A skip moves the elapsed time on by 1300 and makes the next step drop a line. Both refusals, in
// another state and during a glide, are tried before the skip that works.
TEST_F(CombiningTest, SkippingDropsTheNextLineAtOnceForOnePointThreeSecondsOnlyWhileWaiting)
{
    RunBoard([&](CombiningHostDouble& host) {
        auto board = MakeBoard(host, {kA, kA, kB});
        Press(*board, {kA, kA, kB});  // a wait of 3500 ms follows once lines have dropped
        board->SkipGrapeLine();
        EXPECT_EQ(board->GetState(), kCombiningNextCycle) << "only while waiting";
        ASSERT_TRUE(StepUntil(*board, [&] { return board->GetState() == kCombiningWait && !board->IsMoving(); }));
        board->Step(32);
        PutLine(*board, 2, {kA, kB, kA});
        // A target away from its cell keeps the grape moving, and the step that follows lets the
        // board take note of it.
        board->GetRow(2)->Get(0)->SetTarget(TVec2(0, 600));
        board->Step(32);
        board->SkipGrapeLine();
        EXPECT_EQ(board->GetState(), kCombiningWait) << "not while a grape moves";
        // Position and target are both put back, since either alone would leave the grape some way
        // to go. The step comes before the elapsed time is read, so that the difference is the
        // 1300 alone.
        board->GetRow(2)->Get(0)->SetPosition(board->CellPosition(2, 0));
        board->GetRow(2)->Get(0)->SetTarget(board->CellPosition(2, 0));
        board->Step(32);
        const float elapsed = board->GetElapsed();
        const int dropped = board->GetLinesDropped();
        board->SkipGrapeLine();
        EXPECT_EQ(board->GetElapsed(), elapsed + 1300);
        board->Step(32);
        EXPECT_EQ(board->GetLinesDropped(), dropped + 1);
    });
}

// Past kRefillTime the queue gets no new lines, so a drop can only lower its count, until queue
// and rows are empty and the board asks for the summary.
TEST_F(CombiningTest, AfterTheMinuteTheBoardEmptiesAndTheSummaryShowsOnce)
{
    RunBoard([&](CombiningHostDouble& host) {
        auto board = MakeBoard(host, {kA, kA, kB});
        ASSERT_TRUE(StepUntil(*board, [&] { return board->GetElapsed() > TCombiningBoard::kRefillTime; }));
        // From now on lines taken off are destroyed and the queue drains.
        int queued = board->GetQueueCount();
        int drops = 0;
        ASSERT_TRUE(StepUntil(*board, [&] {
            if (board->GetState() == kCombiningDrop) {
                // Stepping inside the condition allows the queue to be read right after the drop.
                board->Step(32);
                ++drops;
                EXPECT_LE(board->GetQueueCount(), queued);
                queued = board->GetQueueCount();
            }
            return board->GetState() == kCombiningOver;
        }));
        EXPECT_LE(drops, TCombiningBoard::kQueueSize + TCombiningBoard::kRows);
        EXPECT_EQ(board->GetQueueCount(), 0);
        EXPECT_EQ(host.summaries, 1);
        // The board's own time may pass the minute while the last lines leave, but the value sent
        // to the host's clock is held at kPlayTime.
        EXPECT_GE(board->GetElapsed(), TCombiningBoard::kPlayTime);
        EXPECT_EQ(board->GetRow(9), nullptr);
        EXPECT_EQ(host.clock.back(), TCombiningBoard::kPlayTime) << "the dial stays at the minute";
        for (int i = 0; i < 50; ++i)
            board->Step(32);
        EXPECT_EQ(host.summaries, 1);
    });
}

// Reads the texture back pixel by pixel. Eleven rows of 60 would need a height of 660, one more
// than the 659 compared here.
TEST_F(CombiningTest, TheGridTextureHoldsASquareInEveryCell)
{
    RunBoard([&](CombiningHostDouble& host) {
        // The grid is drawn through the game's screen, which is taller.
        TPlatform::GetInstance()->SetDisplay(1024, 768, false);
        for (int count : {3, 5}) {
            std::vector<uint8_t> recipe(size_t(count), kA);
            auto board = MakeBoard(host, recipe);
            const std::shared_ptr<TTexture>& grid = board->GetGridTexture();
            ASSERT_TRUE(grid);
            ASSERT_EQ(grid->GetWidth(), unsigned(60 * count));
            TColor32* pixels = nullptr;
            int pitch = 0;
            ASSERT_TRUE(grid->Lock(&pixels, &pitch));
            int wrong = 0;
            for (int y = 0; y < 659; ++y)
                for (int x = 0; x < 60 * count; ++x) {
                    // The pointer moves by whole pixels, so the pitch is used as a count of
                    // pixels, not bytes. Misses are summed, as one check per pixel would mean 659
                    // * 180 = 118620 checks for three columns alone.
                    const uint32_t pixel = pixels[size_t(y) * size_t(pitch) + size_t(x)];
                    // 11 rows of squares, the last cut at the texture's edge.
                    wrong += pixel != (0xFF000000u | kSquareColour);
                }
            grid->Unlock();
            EXPECT_EQ(wrong, 0) << count;
        }
    });
}

// CreateGrapeLine takes three names whatever the width of the board; further columns get the
// recipe's own 4th and 5th grapes. On five columns b, a, a becomes b, a, a, c, c.
TEST_F(CombiningTest, TheTutorialsLinesHoldAGrapePerColumnAndTheHandGlidesFivePixelsAStep)
{
    RunBoard([&](CombiningHostDouble& host) {
        for (int count : {3, 4, 5}) {
            std::vector<uint8_t> recipe = {kA, kA, kB, kC, kC};
            recipe.resize(size_t(count));
            auto board = MakeBoard(host, recipe, true);
            EXPECT_EQ(board->GetState(), kCombiningScript);
            board->CreateGrapeLine("b", "a", "a", 4);
            ASSERT_NE(board->GetRow(4), nullptr);
            std::vector<uint8_t> wanted = {kB, kA, kA, kC, kC};
            wanted.resize(size_t(count));
            EXPECT_EQ(Kinds(board->GetRow(4)), wanted);
            EXPECT_TRUE(board->IsRecipeLine(board->GetRow(4)));
            board->CreateGrapeLine("a", "a", "a", 4);
            EXPECT_EQ(Kinds(board->GetRow(4))[0], kA) << "a line in the row is replaced";
            // Lines are counted as they are created, so the one that was replaced still counts.
            EXPECT_EQ(board->GetLinesDropped(), 2);
        }
        auto board = MakeBoard(host, {kA, kA, kB}, true);
        board->InitSpriteCursor();
        board->SetHandPosition(TVec2(0, 0));
        board->GlideHandTo(TVec2(12, 0));
        int steps = 0;
        // The limit of 10 ends the loop even if the hand does not arrive.
        while (board->GetState() == kCombiningHandMove && steps < 10) {
            board->Step(32);
            ++steps;
        }
        EXPECT_EQ(steps, 3) << "5, 5, then the last 2";
        EXPECT_EQ(board->GetHandPosition().x, 12.0f);
        board->GlideHandTo(TVec2(12, 5));
        board->Step(32);
        EXPECT_EQ(board->GetState(), kCombiningScript) << "5 px snap at once";
        EXPECT_TRUE(host.clock.empty()) << "the tutorial's clock stands still";
    });
}

// Both calls take the column first, then the row. SelectGrape(1, 2) picks the middle b of row 2
// and SwapGrapes(2, 3) trades it for the last a of row 3, which leaves a, a, b in row 2.
TEST_F(CombiningTest, TheTutorialSelectsAndSwapsAfterAPauseAndLeavesTheMouseAlone)
{
    RunBoard([&](CombiningHostDouble& host) {
        std::vector<uint32_t> sleeps;
        TPlatform::GetInstance()->SetSleeper([&](uint32_t ms) { sleeps.push_back(ms); });
        auto board = MakeBoard(host, {kA, kA, kB}, true);
        board->InitSpriteCursor();
        board->CreateGrapeLine("a", "b", "b", 2);
        board->CreateGrapeLine("a", "a", "a", 3);
        board->SelectGrape(1, 2);
        EXPECT_EQ(board->GetSelected(), board->GetRow(2)->Get(1));
        board->SwapGrapes(2, 3);
        EXPECT_EQ(board->GetSelected(), nullptr);
        EXPECT_EQ(Kinds(board->GetRow(2)), (std::vector<uint8_t>{kA, kA, kB}));
        EXPECT_EQ(sleeps, (std::vector<uint32_t>{500, 500}));
        // The sleeper refers to the local list and the platform outlives this body, so it is
        // removed before the list goes.
        TPlatform::GetInstance()->SetSleeper({});
    });
}

// Skipping takes several steps: the flush shifts the tutorial's lines out, a dialog announces the
// end, and the step after it resets the board and lets the host end the script and start the
// music.
TEST_F(CombiningTest, SkippingTheTutorialFlushesItsLinesThenResetsAndStartsTheGame)
{
    RunBoard([&](CombiningHostDouble& host) {
        // This global has to exist before the flush ends, as the board then calls it; it keeps the
        // body text for the check below.
        Build("function DisplayDialog(t) gShownDialog = t.body end");
        auto board = MakeBoard(host, {kA, kA, kB}, true);
        board->InitSpriteCursor();
        board->CreateGrapeLine("a", "b", "a", 3);
        board->CreateGrapeLine("a", "b", "a", 6);
        board->SkipTutorial();
        EXPECT_FALSE(board->IsTutorial());
        EXPECT_EQ(host.windowsDestroyed, 1);
        EXPECT_EQ(board->GetState(), kCombiningFlush);
        int shifts = 0;
        while (board->GetState() == kCombiningFlush && shifts < 20) {
            board->Step(32);
            ++shifts;
        }
        EXPECT_EQ(shifts, 2 + 1 + 1) << "lines dropped + 1 moves, then the dialog";
        EXPECT_EQ(Eval("gShownDialog"), "tutorial_combining_finish");
        board->Step(32);
        EXPECT_EQ(board->GetState(), kCombiningSettle);
        EXPECT_EQ(host.tutorialEnds, 1);
        EXPECT_EQ(host.music, 1);
        // The count of dropped lines also sets the early waits, so a count left over from the
        // tutorial would start the game part of the way up to the full wait.
        EXPECT_EQ(board->GetLinesDropped(), 0);
        EXPECT_EQ(board->GetElapsed(), 0.0f);
        for (int row = 0; row < TCombiningBoard::kRows; ++row)
            EXPECT_EQ(board->GetRow(row), nullptr) << row;
        EXPECT_FALSE(board->GetHand());
        ASSERT_TRUE(StepUntil(*board, [&] { return board->GetLinesDropped() == 1; }));
        EXPECT_FALSE(host.clock.empty()) << "the clock runs";
    });
}

// The board binds SkipGrapeLine for scripts while it lives. If the name stayed bound, a later call
// from a script would reach a destroyed board.
TEST_F(CombiningTest, TheBoardUnbindsItsGlobalsWhenDestroyed)
{
    RunBoard([&](CombiningHostDouble& host) {
        auto board = MakeBoard(host, {kA, kA, kB});
        EXPECT_EQ(Eval("type(SkipGrapeLine)"), "function");
        board.reset();
        EXPECT_EQ(Eval("type(SkipGrapeLine)"), "nil");
    });
}

}  // namespace
