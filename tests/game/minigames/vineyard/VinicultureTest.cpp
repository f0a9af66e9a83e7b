// The vineyard's window: its rating of the play time, the rows' places, the
// row counts it takes, the tool that one pick gives to one task, the right
// click that takes back the waiting tasks, the worker's way to a row, the
// pause, and the globals gone with the game.
#include "VineyardFixture.h"

#include "core/scripthost/TScript.h"
#include "game/GameScreenshot.h"

namespace {

// Drives whole vineyard games through the fixture and checks what a player or a script could see
// of them. Apart from the two pure calculations, the rating and the row places, a test works
// inside RunCareer: it opens a game, steps its clock and reads rows, queue, worker and messages
// back. A pick selects a tool, a click on a row turns tool and need into a queued task, and a
// later tick hands that task to the worker. Needs() spells a row's needs as letters, small while
// the need waits to be served and capital once its task is queued or under way. Files a game reads
// are written before RunCareer starts.
TEST_F(VineyardTest, ThePlayTimeIsRatedByTheFirstLimitItDoesNotPass)
{
    VineyardResultConfig config;
    config.grapes1Day = 30;
    config.grapes2Day = 20;
    config.grapes3Day = 10;
    config.grapesNDay = 5;
    const struct {
        int elapsed;
        // The limits are inclusive: 120000 still earns the first day's 30, and 120032, one 32 ms
        // tick later, falls to 20. Past the last limit the rating stays at grapesNDay, however
        // long the game took.
        int grapes;
    } cases[] = {{0, 30}, {120000, 30}, {120032, 20}, {150000, 20}, {150032, 10}, {180000, 10}, {180032, 5},
                 {10000000, 5}};
    for (const auto& c : cases)
        EXPECT_EQ(config.GrapesFor(c.elapsed), c.grapes) << c.elapsed;
    // The defaults, and the game's file which keeps them.
    EXPECT_EQ(VineyardResultConfig().GrapesFor(120000), 3);
    EXPECT_EQ(VineyardResultConfig::Read("minigame1/none.xml").GrapesFor(180032), 1);
}

TEST_F(VineyardTest, RowsStandAcrossTheMiddleByTheirCount)
{
    const struct {
        int count;
        // Neighbours stand 144 apart and the group is centred on 498. Four rows therefore start
        // one and a half gaps to the left, at 498 - 216 = 282, and five rows two gaps to the left,
        // at 210.
        std::vector<int> xs;
    } cases[] = {{3, {354, 498, 642}}, {4, {282, 426, 570, 714}}, {5, {210, 354, 498, 642, 786}}};
    for (const auto& c : cases)
        for (int i = 0; i < c.count; ++i)
            EXPECT_EQ(TViniculture::RowX(i, c.count), c.xs[size_t(i)]) << c.count << " " << i;
    const std::string wineries = Wineries("four", "<france seedbed_rows=\"4\" grape=\"merlot\"/>");
    RunCareer([&] {
        TViniculture* game = Open("france", wineries);
        EXPECT_EQ(game->GetRowCount(), 4);
        EXPECT_EQ(game->GetGrape(), "merlot");
        EXPECT_EQ(game->GetRow(3)->GetRoot()->mDrawSpec.mMatrix.m[2][0], 714.0f);
        // The worker's place for a row lies to the left of it, here 714 - 140 = 574.
        EXPECT_EQ(game->GetRow(3)->GetWalkTargetX(), 574);
        EXPECT_EQ(game->FindChild("abandon_viniculture", -1)->GetRect().left, 924);
    });
}

TEST_F(VineyardTest, RowCountsOutsideNoneToFiveAreClampedAndNoRowsEndTheGameOnTheSecondTick)
{
    const struct {
        const char* attributes;
        int rows;
        bool logged;
    } cases[] = {{"seedbed_rows=\"7\"", 5, true}, {"seedbed_rows=\"-2\"", 0, true}, {"", 0, false},
                 {"seedbed_rows=\"5\"", 5, false}};
    // The log keeps growing over the cases, so the lines are counted and the count from before a
    // case is subtracted, instead of searching the log for one match.
    auto logLines = [&] {
        const std::string log = LogText();
        size_t count = 0;
        for (size_t at = log.find("seedbed rows"); at != std::string::npos; at = log.find("seedbed rows", at + 1))
            ++count;
        return count;
    };
    std::vector<std::string> files;
    // The number in the name keeps the files apart, and files[i] belongs to cases[i].
    for (const auto& c : cases)
        files.push_back(Wineries("rows" + std::to_string(files.size()), std::string("<italy ") + c.attributes + "/>"));
    RunCareer([&] {
        for (size_t i = 0; i < std::size(cases); ++i) {
            const auto& c = cases[i];
            SCOPED_TRACE(c.attributes);
            const size_t before = logLines();
            TViniculture* game = Open("italy", files[i]);
            EXPECT_EQ(game->GetRowCount(), c.rows);
            // A missing attribute gives no rows without a log line, while -2 gives the same count
            // and is logged: the line is for a number that had to be clamped.
            EXPECT_EQ(logLines() - before, c.logged ? 1u : 0u) << LogText();
            if (c.rows == 5)
                EXPECT_EQ(game->FindChild("abandon_viniculture", -1)->GetRect().left, 110)
                    << "the board's last card stands at the right end";
            if (c.rows == 0) {
                // The end takes two ticks: the first marks the empty game finished without telling
                // anyone, the second sends 1009. The result is 3, the default rating for a play
                // time below the first limit.
                Step(game);
                EXPECT_TRUE(game->IsFinished());
                EXPECT_EQ(Messages(), Strings{});
                Step(game);
                EXPECT_EQ(Messages(), Strings{"1009"});
                EXPECT_EQ(game->GetResult(), 3);
                Answer("finish_ok");
            }
            Destroy(game);
        }
    });
}

TEST_F(VineyardTest, OnePickOfAToolQueuesOneTaskAndAClickElsewhereDropsIt)
{
    RunCareer([&] {
        TViniculture* game = Open();
        // The rows ask for seed at the first tick. The clock then stands still for the rest of the
        // test, so no task leaves the queue for the worker and its size counts just what the
        // clicks added.
        Step(game);
        ASSERT_EQ(Needs(*game->GetRow(0)), "s");
        Pick(game, "grapeseeds");
        EXPECT_EQ(game->GetSelectedTool(), kNeedSeed);
        ClickRow(game, 0);
        EXPECT_EQ(game->GetQueue().size(), 1u);
        EXPECT_EQ(Needs(*game->GetRow(0)), "S");
        EXPECT_EQ(game->GetSelectedTool(), kNeedNone);
        ClickRow(game, 1);
        EXPECT_EQ(game->GetQueue().size(), 1u) << "the tool went with the first click";
        // Row 0 already shows S, so this click adds nothing, yet the pick is spent all the same. A
        // tool is used up by the click and not by its success.
        Pick(game, "grapeseeds");
        ClickRow(game, 0);
        EXPECT_EQ(game->GetQueue().size(), 1u) << "a queued need is not queued twice";
        EXPECT_EQ(game->GetSelectedTool(), kNeedNone);
        Pick(game, "water");
        ClickRow(game, 1);
        EXPECT_EQ(game->GetQueue().size(), 1u) << "the row does not need water";
        EXPECT_EQ(Needs(*game->GetRow(1)), "s");
        Pick(game, "grapeseeds");
        // The point lies far to the left of the first row, which stands at 354 in a vineyard of
        // three.
        game->OnMouseDown(TPoint{60, 600});
        EXPECT_EQ(game->GetQueue().size(), 1u) << "no row there";
        EXPECT_EQ(game->GetSelectedTool(), kNeedNone);
    });
}

TEST_F(VineyardTest, ARightClickTakesBackTheWaitingTasksButNotTheOneUnderWay)
{
    RunCareer([&] {
        TViniculture* game = Open();
        Step(game);
        // Three tasks are queued before the clock moves. The next tick makes the first one
        // current, which takes it out of the queue and leaves two waiting.
        for (int row : {0, 1, 2}) {
            Pick(game, "grapeseeds");
            ClickRow(game, row);
        }
        Step(game);
        ASSERT_NE(game->GetCurrentTask(), nullptr);
        EXPECT_EQ(game->GetCurrentTask()->row, 0);
        EXPECT_EQ(game->GetQueue().size(), 2u);
        EXPECT_FALSE(game->OnMouseButton(TPoint{500, 400}, 0)) << "a right button going up is not taken";
        EXPECT_TRUE(game->OnMouseButton(TPoint{500, 400}, 1));
        EXPECT_TRUE(game->GetQueue().empty());
        EXPECT_EQ(Needs(*game->GetRow(1)), "s");
        EXPECT_EQ(Needs(*game->GetRow(2)), "s");
        // The task under way keeps its capital letter, while the two dropped needs went back to
        // small ones and can be queued again.
        EXPECT_EQ(Needs(*game->GetRow(0)), "S");
        // Row 0 has to be sown first. Looking at row 1 any earlier would not show whether the
        // worker still went on to it.
        ASSERT_TRUE(StepUntil(game, [&] { return game->GetRow(0)->GetStage() >= kStageSown; }, 2000));
        EXPECT_EQ(Needs(*game->GetRow(1)), "s") << "the taken-back task was not worked";
    });
}

TEST_F(VineyardTest, TheFirstWaterGoesStraightToTheRowAndTheFirstSeedByWayOfTheShed)
{
    const struct {
        const char* tool;
        const char* need;
        int step;
        // Otherwise the distance from the row's walk target to where the worker heads. He starts
        // with the watering can in hand, so water needs no trip to the shed, while seed does.
        int targetFromWalkTarget;  // -1: the shed
    } cases[] = {{"water", "water", kTaskToRow, 107}, {"grapeseeds", "seed", kTaskToShed, -1}};
    RunCareer([&] {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.tool);
            TViniculture* game = Open();
            game->GetRow(0)->SetTutorial(true);
            // The call names no row: the need appears on row 0, which was just marked as the
            // lesson's.
            game->CreateNeed(c.need);
            Pick(game, c.tool);
            ClickRow(game, 0);
            Step(game, 2);
            ASSERT_NE(game->GetCurrentTask(), nullptr);
            EXPECT_EQ(game->GetCurrentTask()->step, c.step);
            const float target = c.targetFromWalkTarget < 0
                                     ? float(TViniculture::kShedX)
                                     : float(game->GetRow(0)->GetWalkTargetX() + c.targetFromWalkTarget);
            EXPECT_EQ(game->GetWorker()->GetTargetX(), target);
            // Served in the end: the need goes and the worker is free again.
            ASSERT_TRUE(StepUntil(game, [&] { return game->GetCurrentTask() == nullptr; }, 3000));
            EXPECT_EQ(game->GetRow(0)->GetNeedState(NeedKindByName(c.need)), kNeedAbsent);
            EXPECT_EQ(game->GetWorker()->GetState(), kWorkerIdle);
            Destroy(game);
        }
    });
}

TEST_F(VineyardTest, EscapeOrPPausesTheGameAndTheDialogResumesItOrLeavesForTheWinery)
{
    RunCareer([&] {
        TViniculture* game = Open();
        game->Start();
        Step(game, 3);
        // The count before any pause is the measure: a resumed game must leave no layer behind,
        // and the second key shows that it can be paused again.
        const int layers = TWindowManager::GetInstance()->ModalCount();
        EXPECT_FALSE(game->OnKeyDown('A', 0));
        for (uint8_t key : {uint8_t(27), uint8_t('P')}) {
            EXPECT_TRUE(game->OnKeyDown(key, 0));
            Idle();
            ASSERT_NE(TWindowManager::GetInstance()->GetTopModal()->FindChild("pause_panel", -1), nullptr);
            Answer("pause_resume");
            EXPECT_EQ(TWindowManager::GetInstance()->ModalCount(), layers)
                << Tree(TWindowManager::GetInstance()->GetTopModal()) << LogText();
        }
        // The career's pause opens it at the tick, which does not step.
        TGameState::GetInstance()->SetState("pause", "1");
        // Tick is called directly and the time must not move, so the tick that finds the flag set
        // opens the dialog and does nothing else.
        const int elapsed = game->GetElapsed();
        game->Tick();
        EXPECT_EQ(game->GetElapsed(), elapsed);
        ASSERT_NE(TWindowManager::GetInstance()->GetTopModal()->FindChild("pause_panel", -1), nullptr);
        // The flag goes down before the answer, so that it cannot ask for another pause. Reading
        // the messages once here clears away the earlier ones, and the count below is about the
        // leaving alone.
        TGameState::GetInstance()->SetState("pause", "0");
        Messages();
        Answer("pause_quit");
        const Strings messages = Messages();
        EXPECT_EQ(std::count(messages.begin(), messages.end(), "1009"), 1) << "the end, and once";
        // Leaving is not the same as finishing: 1009 is sent, but without grapes and without the
        // finished mark.
        EXPECT_EQ(game->GetResult(), 0);
        EXPECT_FALSE(game->IsFinished());
    });
}

// A script that kept a global of a game gone gets a script error, and the
// main script's own DestroyWindow, which the lesson took over, is back.
TEST_F(VineyardTest, TheGamesGlobalsGoWithItAndTheScriptsOwnAreBack)
{
    RunCareer([&] {
        TWindowScript* script = TWindowManager::GetInstance()->GetScript();
        TViniculture* game = Open();
        game->EnableTutorial(true);
        // Saved after the game opens and before the lesson runs, so gBefore holds the main
        // script's own function. The check for "false" proves the lesson did replace it; without
        // that, the "true" at the end would prove nothing.
        Build("gBefore = DestroyWindow");
        game->RunTutorialScript("scripts/tutorial_minigames/viniculture.lua");
        EXPECT_EQ(Eval("tostring(DestroyWindow == gBefore)"), "false");
        // The copies have names the game knows nothing of, so they outlive its globals. Calling
        // them shows that the functions themselves are cut off from the destroyed game, and not
        // just their names removed.
        Build("gKept = QuitToWinery gSleep = Sleep");
        Destroy(game);
        EXPECT_NE(script->DoLuaString("gKept()"), 0);
        EXPECT_NE(script->DoLuaString("gSleep(3)"), 0);
        EXPECT_EQ(Eval("tostring(DestroyWindow == gBefore)"), "true");
    });
}

}  // namespace

namespace {

// A round under way as a player sees it: the rows sown and growing, the
// worker at work, needs over the rows, a ripening card on the board.
TEST_F(VineyardTest, ARoundUnderWayIsKeptAsAScreenshot)
{
    RunCareer([&] {
        UseGameScreen();
        TViniculture* game = Open();
        game->Start();
        Step(game);
        // Every need served as soon as it shows, each with its tool.
        const char* buttons[] = {"", "water", "grapeseeds", "fertilizer", "hoe", "trim"};
        // Gives out one task a call and returns at once, since a click spends the tool and changes
        // the need states the loops are reading. Needs already queued are passed over, and the
        // next tick's call takes the next pending one.
        auto serve = [&] {
            for (int row = 0; row < game->GetRowCount(); ++row)
                for (int kind : game->GetRow(row)->GetNeedList())
                    if (game->GetRow(row)->GetNeedState(kind) == kNeedPending) {
                        Pick(game, buttons[kind]);
                        ClickRow(game, row);
                        return;
                    }
        };
        ASSERT_TRUE(StepUntil(game,
                              [&] {
                                  serve();
                                  // The picture needs both at one moment, a ripening text on the
                                  // board and a need over row 1. A need that serve() has just
                                  // queued may count, as the worker still has to get there.
                                  return game->GetRipeningText(0) && game->GetRow(1)->GetShownNeedCount() > 0;
                              },
                              8000));
        Step(game, 20);
        // Looked up again because the 20 ticks in between could have taken the text off the board.
        EXPECT_NE(game->GetRipeningText(0), nullptr);
        KeepGameScreenshot("vineyard-round.png", 1024);
    });
}

}  // namespace
