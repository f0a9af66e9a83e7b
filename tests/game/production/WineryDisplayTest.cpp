// What the production screen shows, the change of blend, the stock checks
// the career asks through the whole game, and the tutorial's guide held
// back while a game runs.
#include "WineryFixture.h"

#include "game/GameScreenshot.h"

#include "core/animation/TAnimatedSprite.h"
#include "core/windows/TImage.h"
#include "production/BlendChecks.h"
#include "production/CBlendInfoDisplay.h"
#include "production/TWineTooltipWindow.h"
#include "state/BlendCatalog.h"
#include "state/GameText.h"
#include "state/GrapeCatalog.h"
#include "state/ProductionChecks.h"

namespace {

// One screen is taken through three states: a blend at several classes, no blend, and games made
// unavailable. The test writes straight into the winery's lot or the career, so each change is
// followed by refreshWineryWindow() before the windows are read.
TEST_F(WineryTest, TheDisplayShowsTheBlendItsStarsAndTheProduction)
{
    // The stars are a five-letter string with one b for each step of the class and a for the rest,
    // so class 3 gives "bbbaa". Class 0 expects "(none)" and not five a's.
    const struct {
        uint8_t classification;
        const char* stars;
    } cases[] = {{0, "(none)"}, {1, "baaaa"}, {3, "bbbaa"}, {5, "bbbbb"}};
    RunCareer([&] {
        UseGameScreen();
        TWineryWindow* screen = OpenWinery(Lot(1, 0, 7), 1);
        TPlayerState* player = GetPlayerState();
        // WineKind takes the class first and the blend second, so this price belongs to blend 1 at
        // class 0 only.
        player->SetPriceRecord(WineKind{0, 1}, "france", 31);
        for (const auto& c : cases) {
            SCOPED_TRACE(int(c.classification));
            screen->GetWinery()->GetLot().mKind.mClassification = c.classification;
            Build("refreshWineryWindow()");
            EXPECT_EQ(TextOf(screen, "winery_stars"), c.stars);
        }
        // The loop ends at class 5, but the price was recorded for class 0. Without this step back
        // the tooltip would be asked about a different kind of wine and the $31 below would not be
        // its price.
        screen->GetWinery()->GetLot().mKind.mClassification = 0;
        Build("refreshWineryWindow()");
        EXPECT_EQ(TextOf(screen, "winery_bottles_per_day"), "7");
        EXPECT_EQ(TextOf(screen, "winery_blend_name"), GameText("outline_wooden", "Chianti").CStr());
        auto* bottle = WindowCast<TImage>(screen->FindChild("winery_bottle", -1));
        ASSERT_NE(bottle, nullptr);
        EXPECT_EQ(bottle->GetRect().left, 134);
        EXPECT_EQ(bottle->GetRect().top, 142);
        TWineTooltipWindow* tooltip = nullptr;
        // The tooltip is looked up by type among the panel's direct children, as the test has no
        // name for it.
        for (TWindow* child : screen->GetInfoPanel()->GetChildren())
            if (auto* wine = WindowCast<TWineTooltipWindow>(child))
                tooltip = wine;
        ASSERT_NE(tooltip, nullptr) << "the bottle's tooltip";
        // The tooltip lies over the bottle: it starts at the same corner, 134, 142, and is 100
        // wide and 150 high.
        EXPECT_EQ(tooltip->GetRect(), TRect(134, 142, 234, 292));
        EXPECT_EQ(TextOf(tooltip->GetContent(), "best_price"), "Best price: $31");
        screen->GetWinery()->GetLot().mKind.mClassification = 3;
        Build("refreshWineryWindow()");
        KeepGameScreenshot("winery-chianti.png", 1024);
        // The grape display: the vineyard's grape with its outline closed.
        EXPECT_EQ(TextOf(screen, "grape_name"), "<outline color='ffffff' size='2'>Sangiovese</outline>");
        EXPECT_EQ(TextOf(screen, "grape_production"), "Grapes per day: 0");
        for (const char* button : {"viniculturing", "selecting", "combining", "close", "customlogo"})
            EXPECT_TRUE(Shown(screen, button)) << button;

        // Without a blend: the empty bottle and no tooltip, stars or rate.
        screen->GetWinery()->GetLot() = Lot(0, 0, 0);
        Build("refreshWineryWindow()");
        EXPECT_EQ(TextOf(screen, "winery_blend_name"), GameText("outline_wooden", "No blend chosen").CStr());
        EXPECT_EQ(TextOf(screen, "winery_bottles_per_day"), "0");
        EXPECT_EQ(TextOf(screen, "winery_stars"), "(none)");
        // The panel is searched by type again, so a tooltip left over from the previous blend
        // would be caught here.
        for (TWindow* child : screen->GetInfoPanel()->GetChildren())
            EXPECT_EQ(WindowCast<TWineTooltipWindow>(child), nullptr);
        ASSERT_NE(screen->FindChild("winery_bottle", -1), nullptr);

        // A game made unavailable: its button and its parts go.
        TCarreer::GetInstance()->SetMinigameAvailable(kSelectingGame, false);
        // Turning off the vineyard game takes away the grape display as well as the button, which
        // is why grape_name is looked for below. Combining was left available and has to stay.
        TCarreer::GetInstance()->SetMinigameAvailable(kVineyardGame, false);
        Build("refreshWineryWindow()");
        EXPECT_FALSE(Shown(screen, "selecting"));
        EXPECT_FALSE(Shown(screen, "viniculturing"));
        EXPECT_TRUE(Shown(screen, "combining"));
        EXPECT_EQ(screen->FindChild("grape_name", -1), nullptr);
    });
    EXPECT_FALSE(LogHas("#####"));
}

// The screen is hosted with a null winery. It must still open and offer "close", and each way into
// a game has to be refused, by script as well as by button.
TEST_F(WineryTest, AScreenWithoutAWineryOffersNothing)
{
    RunCareer([&] {
        MakeProfile("Ann");
        StartCareer();
        StartMessageLoop();
        TWineryWindow* screen = HostScreen(nullptr);
        EXPECT_TRUE(screen->IsInfoPanelShown());
        EXPECT_EQ(TextOf(screen, "winery_bottles_per_day"), "0");
        for (const char* button : {"viniculturing", "selecting", "combining", "change_blend"})
            EXPECT_FALSE(Shown(screen, button)) << button;
        EXPECT_TRUE(Shown(screen, "close"));
        // With this much money a refusal can't be put down to the price, so an unchanged balance
        // shows that none of the calls below charged anything.
        GetPlayerState()->SetMoney(100000);
        Build("HireViniculture() HireSelecting(3) HireCombining(10, 10) selectBlend(2) FinishBlend()");
        EXPECT_EQ(GetPlayerState()->GetMoney(), 100000);
        EXPECT_EQ(screen->GetState(), TWineryWindow::kIdle);
        // The button is hidden, so its press is sent as a message to reach the handler anyway. No
        // dialog may open.
        screen->SendMessage(new TMessage(kButtonPress, "viniculturing"));
        Idle();
        EXPECT_EQ(TopDialog(), "");
    });
}

TEST_F(WineryTest, ABlendStartsAtTheCountrysBestSettingAndTheSameBlendChangesNothing)
{
    RunCareer([&] {
        UseGameScreen();
        TWineryWindow* screen = OpenWinery();
        TPlayerState* player = GetPlayerState();
        TWinery* winery = screen->GetWinery();
        // Italy has no setting for this blend yet, so production starts at class 0 with 5 bottles
        // a day.
        Build("selectBlend(1)");
        EXPECT_EQ(winery->GetLot().mKind.mBlend, 1);
        EXPECT_EQ(winery->GetLot().mKind.mClassification, 0) << "first time in this country";
        EXPECT_EQ(winery->GetLot().mQuantity, 5u);
        EXPECT_EQ(winery->GetStage(), 1);
        EXPECT_EQ(Messages(), Strings{"1021"});
        EXPECT_NE(screen->GetHighlight()->GetTexture(), nullptr) << "the call to select the grapes";
        KeepGameScreenshot("winery-new-blend.png", 1024);
        EXPECT_EQ(Eval("getBlendInProduction()"), "1");

        // Settings are kept by country and blend. Choosing blend 2 in Italy must pick up class 3
        // and 15 bottles, not the higher figures stored for France.
        player->SetProductionSetting("italy", 2, 3, 15);
        player->SetProductionSetting("france", 1, 5, 40);
        Build("selectBlend(2)");
        EXPECT_EQ(winery->GetLot().mKind.mClassification, 3);
        EXPECT_EQ(winery->GetLot().mQuantity, 15u);
        // A blend id is held in eight bits, so 258 - 256 = 2, the blend already in production. The
        // lot stays as it is and the player gets the "sameblend" dialog.
        Build("selectBlend(258)");
        EXPECT_EQ(winery->GetLot().mKind.mBlend, 2) << "258 is blend 2 again";
        EXPECT_EQ(TopDialog(), "scripts/ok.lua");
        EXPECT_EQ(Eval("gDialogTable.body"), "sameblend");
        Answer("ok");
        // Reads off the messages gathered so far, so that the check after selectBlend(0) sees only
        // the one that call sends.
        Messages();

        // Blend 0 means none: the stage, the quantity and the class all go back to zero, and the
        // change is still announced.
        Build("selectBlend(0)");
        EXPECT_EQ(winery->GetStage(), 0);
        EXPECT_EQ(winery->GetLot().mQuantity, 0u);
        EXPECT_EQ(winery->GetLot().mKind.mClassification, 0);
        EXPECT_EQ(Messages(), Strings{"1021"});

        // The chooser opens once, and goes with a choice or without one.
        Press(screen, "change_blend");
        ASSERT_NE(screen->GetBlendChooser(), nullptr);
        TWindow* chooser = screen->GetBlendChooser();
        Press(screen, "change_blend");
        // The same pointer shows that the second press neither replaced the chooser nor closed it.
        EXPECT_EQ(screen->GetBlendChooser(), chooser);
        Build("selectBlend(1)");
        EXPECT_EQ(screen->GetBlendChooser(), nullptr);
        EXPECT_EQ(winery->GetLot().mKind.mBlend, 1);
        Press(screen, "change_blend");
        Build("closeBlendSelector()");
        EXPECT_EQ(screen->GetBlendChooser(), nullptr);
        // Back to no blend, because both presses below expect the "noblenddlg" answer.
        Build("selectBlend(0)");
        Messages();

        // The buttons that need a producing winery or a blend.
        Press(screen, "selecting");
        EXPECT_EQ(Eval("gDialogTable.body"), "noblenddlg");
        Answer("ok");
        Press(screen, "combining");
        EXPECT_EQ(Eval("gDialogTable.body"), "noblenddlg");
        Answer("ok");
    });
}

TEST_F(WineryTest, ABlendsPageProducesItsBlendOnTheProductionScreenTheCareerShows)
{
    RunCareer([&] {
        TWineryWindow* screen = EnterItalysWinery();
        ASSERT_NE(screen, nullptr);
        CBlendInfoDisplay* page = AddBlendPage();
        // The page has to be showing a blend before the press, since "produce_wine" itself carries
        // no blend name.
        SendGameMessage(page, kGameShowBlend, "chianti");
        page->SendMessage(new TMessage(kButtonPress, "produce_wine"));
        EXPECT_EQ(screen->GetWinery()->GetLot().mKind.mBlend, 1);
        EXPECT_EQ(screen->GetWinery()->GetStage(), 1);
    });
}

// The grape and supply checks answer yes or no and also put the name of each short item into the
// caller's set. The test clears that set between stages so that it holds only the latest check's
// names.
TEST_F(WineryTest, TheStockChecksCollectEveryShortNameAndServeTheCareer)
{
    RunCareer([&] {
        TCarreer* career = StartInItaly();
        EXPECT_EQ(GetProductionChecks(), GetBlendChecks()) << "registered with the career";
        TPlayerState* player = GetPlayerState();
        player->GetInventory().ClearSeeds();
        player->GetInventory().ClearSupplies();
        // Chianti lists sangiovese twice.
        const TBlend* chianti = GetBlend(1);
        ASSERT_EQ(chianti->mName, "chianti");
        std::set<TString> missing;
        // One sangiovese does not cover the two that are listed. The set holds its name once, next
        // to trebbiano, of which there is none.
        player->AddSeed("sangiovese", 1);
        EXPECT_FALSE(HasBlendGrapes(*chianti, missing));
        EXPECT_EQ(missing, (std::set<TString>{"sangiovese", "trebbiano"}));
        player->AddSeed("sangiovese", 1);
        player->AddSeed("trebbiano", 1);
        missing.clear();
        EXPECT_TRUE(HasBlendGrapes(*chianti, missing));
        EXPECT_TRUE(missing.empty());
        EXPECT_FALSE(HasBlendSupplies(*chianti, missing));
        EXPECT_EQ(missing.size(), chianti->mMaintenance.size()) << "every short supply";
        // Stocks exactly the listed amount of each supply, which must count as enough.
        for (const auto& [supply, amount] : chianti->mMaintenance)
            player->AddSupply(supply, amount);
        missing.clear();
        EXPECT_TRUE(HasBlendSupplies(*chianti, missing));

        // The stuck player's question: the scene's winery can make chianti.
        EXPECT_FALSE(player->CanProduceHere()) << "no winery yet";
        // Grapes and supplies are already in stock from the steps above, so the winery is the one
        // thing that changes the answer.
        player->LoadWineryDefinition("italy", new TWinery());
        EXPECT_TRUE(player->CanProduceHere());
        EndCareer(career);
        // Ending the career also takes the checks out of the registration, so nothing may count on
        // them outside a career.
        EXPECT_EQ(GetProductionChecks(), nullptr);
    });
}

TEST_F(WineryTest, TheTutorialsArrowAndNoteWaitWhileAGameRuns)
{
    RunCareer([&] {
        TCarreer* career = StartInItaly();
        StartMessageLoop();
        ToScene(career);
        career->SetTurorialPointer("down", 100, 100);
        career->DrawTutorialWindow("scripts/tutorial/enter_winery.lua");
        // Both windows must exist before the game starts, so that "not shown" below means hidden
        // and not absent.
        ASSERT_NE(career->GetTutorialPointer(), nullptr);
        ASSERT_NE(career->GetTutorialWindow(), nullptr);
        // The playing item in the player's inventory is the sign that a game is running. The
        // career acts on it in Update(), so the guide changes only after that call, both here and
        // when the item is removed.
        GetPlayerState()->GiveItem(TWineryWindow::kPlayingItem);
        career->Update();
        EXPECT_FALSE(career->GetTutorialPointer()->IsShown());
        EXPECT_FALSE(career->GetTutorialWindow()->IsShown());
        // Placed again by the script meanwhile: still hidden.
        career->SetTurorialPointer("left", 220, 238);
        EXPECT_FALSE(career->GetTutorialPointer()->IsShown());

        GetPlayerState()->RemoveItem(TWineryWindow::kPlayingItem);
        // The note is not drawn again by the test: the same Update() that hid it brings it back,
        // along with the pointer.
        career->Update();
        EXPECT_TRUE(career->GetTutorialPointer()->IsShown());
        EXPECT_TRUE(career->GetTutorialWindow()->IsShown());
    });
}

}  // namespace
