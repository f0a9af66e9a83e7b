// The production screen's states: a play request starts the game at the
// next tick, the game's end message ends it, the result is applied a tick
// later; the results as they change the winery; the script functions gone
// with the screen.
#include "WineryFixture.h"

#include "core/scripthost/TScript.h"
#include "state/BlendCatalog.h"
#include "state/saves/TProfileManager.h"

namespace {

// One game passes through kStartVineyard, kVineyardRunning, kVineyardOver and kApplyVineyard
// before kIdle. The end message causes the step to kVineyardOver, and ticks cause the steps into
// running, applying and idle.
TEST_F(WineryTest, AVineyardGameStartsAtTheNextTickEndsOnItsMessageAndIsAppliedATickLater)
{
    RunCareer([&] {
        TWineryWindow* screen = OpenWinery();
        // Mini-game 1 already played: the get-ready dialog, not the tutorial.
        GetProfileManager()->SetPlayedMinigame(kVineyardGame);
        Build("PlayViniculture()");
        EXPECT_EQ(screen->GetState(), TWineryWindow::kStartVineyard);
        EXPECT_EQ(screen->GetRunningGame(), nullptr) << "nothing before the tick";

        screen->OnTimer();
        ASSERT_NE(Game(screen), nullptr);
        EXPECT_EQ(Game(screen)->GetParent(), screen);
        EXPECT_EQ(screen->GetInfoPanel(), nullptr);
        EXPECT_FALSE(screen->IsInfoPanelShown());
        // The game is attached before it is given its scene and lot, and there is no start yet,
        // because that waits for the dialog. The 0 is the blend of the default lot.
        EXPECT_EQ(TakeCalls(), (Strings{"1 attach", "1 scene italy", "1 setup 0"}));
        EXPECT_EQ(Messages(), Strings{"1013"});
        EXPECT_TRUE(Playing());
        EXPECT_EQ(screen->GetState(), TWineryWindow::kVineyardRunning);
        EXPECT_EQ(TopDialog(), "scripts/ok.lua");
        EXPECT_EQ(Eval("gDialogTable.body"), "getready_viniculture");

        // The dialog's OK starts the game through the bound global.
        Answer("ok");
        EXPECT_EQ(TakeCalls(), Strings{"1 start"});
        screen->OnTimer();
        screen->OnTimer();
        // While the game runs, each tick of the screen is passed on to it once.
        EXPECT_EQ(TakeCalls(), (Strings{"1 tick", "1 tick"}));

        // The double reports whatever the log holds when asked, so the result has to be set before
        // the screen collects it.
        mGames.result = 12;
        Game(screen)->End();
        EXPECT_EQ(screen->GetState(), TWineryWindow::kVineyardOver) << "the message moves the state at once";
        EXPECT_EQ(Messages(), Strings{}) << "the screen consumes the end";
        screen->OnTimer();
        EXPECT_EQ(screen->GetState(), TWineryWindow::kApplyVineyard);
        EXPECT_EQ(screen->GetRunningGame(), nullptr);
        EXPECT_FALSE(Playing());
        EXPECT_EQ(screen->GetVinicultureResult(), 12);
        // The screen has let go of the game by now, but its deletion is still queued, and flushing
        // runs the destructor that notes it. The absence of a tick in the log also shows that the
        // tick which ends a game does not run it again.
        TWindowManager::GetInstance()->FlushDeletes();
        EXPECT_EQ(TakeCalls(), Strings{"1 deleted"}) << "deleted later, not in its own message";

        screen->OnTimer();
        EXPECT_EQ(screen->GetState(), TWineryWindow::kIdle);
        EXPECT_EQ(Messages(), Strings{"1012"});
        EXPECT_EQ(screen->GetWinery()->GetGrapesProduction(), 12);
        EXPECT_TRUE(screen->IsInfoPanelShown());

        // The kept start global now raises a script error, and no call.
        EXPECT_NE(TWindowManager::GetInstance()->GetScript()->DoLuaString("minigame_start1()"), 0);
        EXPECT_EQ(TakeCalls(), Strings{});
    });
}

// When the attach fails, the screen must undo the start completely: no scene or setup call, no
// running game, no playing item, no message and no dialog, with the game already deleted.
TEST_F(WineryTest, AGameThatTheScreenCannotHoldLeavesItIdleWithNothingAnnounced)
{
    RunCareer([&] {
        TWineryWindow* screen = OpenWinery(Lot(1, 0, 5), 1);
        mGames.refuseAttach = true;
        Build("PlaySelecting()");
        screen->OnTimer();
        EXPECT_EQ(screen->GetState(), TWineryWindow::kIdle);
        EXPECT_EQ(screen->GetRunningGame(), nullptr);
        EXPECT_EQ(TakeCalls(), (Strings{"2 attach", "2 deleted"}));
        EXPECT_EQ(Messages(), Strings{});
        EXPECT_FALSE(Playing());
        EXPECT_EQ(TopDialog(), "");

        // A game that is not built: nothing starts and the display stays.
        SetMiniGameFactory(kCombiningGame, {});
        // An empty factory takes the same way out, so the play request is dropped at the tick and
        // the state does not stay at the start of a game.
        Build("PlayCombining()");
        screen->OnTimer();
        EXPECT_EQ(screen->GetState(), TWineryWindow::kIdle);
        EXPECT_EQ(Messages(), Strings{});
    });
}

// The tutorial is decided for each game by itself, from whether the profile has played that game,
// the tutorial flag and the game mode.
TEST_F(WineryTest, TheTutorialOfAGameRunsInACareerThatHasNotPlayedItAndNeverInFreePlay)
{
    RunCareer([&] {
        TWineryWindow* screen = OpenWinery(Lot(1, 0, 5), 1);
        GetPlayerState()->SetTutorialCompletedFlag(0);
        EXPECT_EQ(Eval("tostring(getTutorialMode(2))"), "true");
        Build("PlaySelecting()");
        screen->OnTimer();
        EXPECT_EQ(TakeCalls(), (Strings{"2 attach", "2 scene italy", "2 setup 1 tutorial", "2 tutorial"}));
        EXPECT_EQ(TopDialog(), "") << "the tutorial starts the game itself";
        // The double still has its default result of 0, which for selecting is a finished game and
        // not an abandoned one.
        Game(screen)->End();
        screen->OnTimer();
        mGames.calls.clear();

        // Played once (a result of 0 stars counts), or a completed tutorial:
        // the get-ready dialog instead.
        screen->OnTimer();
        EXPECT_TRUE(GetProfileManager()->AlreadyPlayedMinigame(kSelectingGame));
        EXPECT_EQ(Eval("tostring(getTutorialMode(2))"), "false");
        // Only game 2 has been played, so game 1 still gets its tutorial.
        EXPECT_EQ(Eval("tostring(getTutorialMode(1))"), "true") << "even with the tutorial going";
        SetGameMode(kFreeMode);
        EXPECT_EQ(Eval("tostring(getTutorialMode(1))"), "false");
    });
}

// Each row plays one game to its end and checks everything the result may touch: grapes, seeds,
// class, bottles, stored wine, the played mark, the save, the dialog and the messages.
TEST_F(WineryTest, ResultsChangeTheWineryAsTheyCome)
{
    struct Case {
        const char* what;
        int game;
        int result;
        TWineLot lot;
        int grapes;                     // the vineyard's production before
        const char* dialog;             // body of the dialog that opens, "" none
        int expectedGrapes;             // after
        int seedsAdded;                 // of sangiovese
        uint8_t expectedClass;
        uint32_t expectedBottles;
        bool played;
        bool produced;                  // the bottling of one day, and a save
        Strings messages;
    };
    // An abandoned game is 0 for the vineyard and -1 for the other two. A result equal to the
    // present value counts as played but improves nothing. In the first row production rises from
    // 2 to 3 and 3 seeds arrive, so the seeds follow the whole result and not the gain. Combining
    // bottles a day's wine even at an equal result.
    const Case cases[] = {
        {"vineyard above", kVineyardGame, 3, Lot(1, 0, 5), 2, "", 3, 3, 0, 5, true, false, {"1012"}},
        {"vineyard abandoned", kVineyardGame, 0, Lot(1, 0, 5), 2, "grapesnotplanted", 2, 0, 0, 5, false, false,
         {"1012"}},
        {"vineyard equal", kVineyardGame, 2, Lot(1, 0, 5), 2, "", 2, 0, 0, 5, true, false, {"1012"}},
        {"selecting above", kSelectingGame, 3, Lot(1, 1, 5), 0, "", 0, 0, 3, 5, true, false, {"1012"}},
        {"selecting equal", kSelectingGame, 2, Lot(1, 2, 5), 0, "", 0, 0, 2, 5, true, false, {"1012"}},
        {"selecting abandoned", kSelectingGame, -1, Lot(1, 2, 5), 0, "", 0, 0, 2, 5, false, false, {"1012"}},
        {"combining equal", kCombiningGame, 5, Lot(1, 0, 5), 0, "prodnotchanged", 0, 0, 0, 5, true, true,
         {"1012", "1021"}},
        {"combining fewer", kCombiningGame, -1, Lot(1, 0, 5), 0, "prodnotchanged", 0, 0, 0, 5, false, false,
         {"1012", "1021"}},
        {"combining greater", kCombiningGame, 9, Lot(1, 0, 5), 0, "", 0, 0, 0, 9, true, true, {"1012", "1021"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RunCareer([&] {
            // A profile of its own, that has played nothing yet.
            const std::string profile = std::string("P") + std::to_string(&c - cases);
            TWineryWindow* screen = OpenWinery(c.lot, 1, profile.c_str());
            TPlayerState* player = GetPlayerState();
            // With the tutorial marked complete, the get-ready dialog opens, and the Answer below
            // needs its OK button.
            player->SetTutorialCompletedFlag(1);
            TWinery* winery = screen->GetWinery();
            winery->SetGrapesProduction(c.grapes);
            // The record starts at 1, so a class offered to it shows as a change, while an
            // abandoned game leaves the 1.
            player->GetQualityRecords()[1] = 1;
            // One bottle's stock, and a known best setting.
            const TBlend* chianti = GetBlend(1);
            for (const auto& [supply, amount] : chianti->mMaintenance)
                player->AddSupply(supply, amount * 20);
            // The seeds must cover the largest bottling: nine bottles take 18 of these 40
            // sangiovese.
            player->AddSeed("sangiovese", 40);
            player->AddSeed("trebbiano", 20);
            // Counted after stocking, so the later difference holds just what the game did. For
            // nine bottles it is -18, and adding back 2 * 9 gives the expected 0.
            const int seeds = player->GetInventory().GetSeedQuantity("sangiovese");
            const int wineBefore = player->GetInventory().GetWineQuantity(WineKind{c.lot.mKind.mClassification, 1});
            const int slot = GetProfileManager()->FindProfile(profile.c_str());
            // This marker stands in the profile's save slot, so a save shows itself by overwriting
            // it.
            GetSettings()->GetPrefs().SetString("SAVE", "unsaved", slot, false);

            Build(c.game == kVineyardGame ? "PlayViniculture()"
                                          : c.game == kSelectingGame ? "PlaySelecting()" : "PlayCombining()");
            screen->OnTimer();
            Answer("ok");
            // The messages of the game's start are dropped here, which leaves just those of the
            // result for the comparison.
            Messages();
            mGames.result = c.result;
            Game(screen)->End();
            // This tick ends the game and stores its result, and the next one applies it.
            screen->OnTimer();
            screen->OnTimer();

            EXPECT_EQ(screen->GetState(), TWineryWindow::kIdle);
            EXPECT_EQ(Messages(), c.messages);
            EXPECT_EQ(TopDialog(), *c.dialog ? "scripts/ok.lua" : "");
            if (*c.dialog)
                EXPECT_EQ(Eval("gDialogTable.body"), c.dialog);
            EXPECT_EQ(winery->GetGrapesProduction(), c.expectedGrapes);
            // A bottle of chianti takes two sangiovese.
            EXPECT_EQ(player->GetInventory().GetSeedQuantity("sangiovese") - seeds +
                          (c.produced ? 2 * int(c.expectedBottles) : 0),
                      c.seedsAdded);
            EXPECT_EQ(winery->GetLot().mKind.mClassification, c.expectedClass);
            EXPECT_EQ(winery->GetLot().mQuantity, c.expectedBottles);
            EXPECT_EQ(GetProfileManager()->AlreadyPlayedMinigame(c.game), c.played);
            const int wineAfter = player->GetInventory().GetWineQuantity(WineKind{c.expectedClass, 1});
            // Bottling adds the winery's whole quantity, so an equal combining result of 5 stores
            // 5 bottles although the rate has not changed.
            EXPECT_EQ(wineAfter - wineBefore, c.produced ? int(c.expectedBottles) : 0);
            EXPECT_EQ(GetSettings()->GetPrefs().GetString("SAVE", "", slot) != "unsaved", c.produced);
            if (c.game == kSelectingGame) {
                // The record is offered the class, raised or not; an
                // abandoned game offers nothing.
                EXPECT_EQ(player->GetQualityRecords()[1], c.result >= 0 ? c.expectedClass : 1);
                const ProductionSetting setting = player->GetProductionSetting("italy", 1);
                // A quality is stored as the best setting when the result beats the lot's class: 3
                // over class 1 stores 3, while 2 over class 2 leaves 0.
                EXPECT_EQ(setting.mQuality, c.result > c.lot.mKind.mClassification ? c.result : 0);
            }
            if (c.game == kCombiningGame)
                EXPECT_EQ(player->GetProductionSetting("italy", 1).mQuantity, c.result > 5 ? c.result : 5);
        });
    }
}

// A hire leaves its result waiting for the next tick. A rebuild in between sets the state back to
// idle, so that tick finds nothing to apply and the grapes stay at 0.
TEST_F(WineryTest, ARebuildWhileAResultWaitsDropsIt)
{
    RunCareer([&] {
        TWineryWindow* screen = OpenWinery(Lot(1, 0, 5), 1);
        GetPlayerState()->SetMoney(5000);
        Build("HireViniculture()");
        EXPECT_EQ(screen->GetState(), TWineryWindow::kApplyVineyard);
        Build("refreshWineryWindow()");
        EXPECT_EQ(screen->GetState(), TWineryWindow::kIdle);
        Messages();
        screen->OnTimer();
        EXPECT_EQ(screen->GetWinery()->GetGrapesProduction(), 0);
        EXPECT_EQ(Messages(), Strings{});
    });
}

// The named button is remembered and pressed by the tick, not inside the script call that asks for
// it, and it is forgotten after one press.
TEST_F(WineryTest, ARedisplayRepeatsTheButtonAtTheNextTickAndTheGlobalsGoWithTheScreen)
{
    RunCareer([&] {
        TWineryWindow* screen = OpenWinery(Lot(1, 0, 5), 1);
        Build("redisplayWindow('close')");
        EXPECT_EQ(Messages(), Strings{});
        screen->OnTimer();
        EXPECT_EQ(Messages(), Strings{"1001"});
        screen->OnTimer();
        EXPECT_EQ(Messages(), Strings{}) << "once";

        // A second Lua variable holds the function itself, so it outlives the removal of the
        // screen's globals.
        Build("kept = HireViniculture");
        // Taking the screen out of its host comes first, so that the host does not keep a pointer
        // to a deleted child.
        mHost->RemoveChild(screen);
        delete screen;
        for (const char* global : {"PlayViniculture", "refreshWineryWindow", "selectBlend", "StartChangeBlend"})
            EXPECT_EQ(Eval(std::string("type(") + global + ")"), "nil") << global;
        // A non-zero return is a script error. The function must notice that its screen is gone
        // instead of calling into the deleted object.
        EXPECT_NE(TWindowManager::GetInstance()->GetScript()->DoLuaString("kept()"), 0)
            << "a kept function raises a script error";
    });
}

}  // namespace
