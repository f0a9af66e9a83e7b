// The career controller's life in the running engine: what its creation
// reports, loads and binds, what a saved game gives it, what its end
// reports and frees, the accessors other screens call, a second career
// replacing the first, and a career still running when the game ends.
#include "CareerFixture.h"

#include "career/SceneTextures.h"
#include "career/TCarreerGUI.h"
#include "core/windows/TModalWindow.h"
#include "platform/app/Settings.h"
#include "shell/HelpPages.h"
#include "state/DataFile.h"
#include "state/BlendCatalog.h"
#include "state/GrapeCatalog.h"
#include "state/SupplierCatalog.h"
#include "state/TGameCalendar.h"

#include <algorithm>

namespace {

// Ann's saved career: in France, at state 7, mini-games 1 and 3 offered,
// the game over.
void AnnInFrance(std::string& save)
{
    ReplaceOnce(save, "<current_scene>italy</current_scene>", "<current_scene>france</current_scene>");
    ReplaceOnce(save, "<current_screen>0</current_screen>", "<current_screen>7</current_screen>");
    ReplaceOnce(save, "<minigame2>1</minigame2>", "<minigame2>0</minigame2>");
    ReplaceOnce(save, "<game_over_flag>0</game_over_flag>", "<game_over_flag>1</game_over_flag>");
}

int HelpPagesInData()
{
    TDataFile pages(kHelpPagesFile, "data");
    int count = 0;
    ForEachDataElement(pages.GetTop(), [&](TXmlNode&) { ++count; });
    return count;
}

bool GameDataLoaded()
{
    return GetGrapeKindCount() > 0 && GetGarbageKindCount() > 0 && GetBlendCount() > 0 &&
           !GetSupplierCatalog().empty() && GetGameCalendar() != nullptr;
}

bool RecipesKnowTheirGrapes()
{
    for (int id = 1; id <= GetBlendCount(); ++id) {
        const TBlend* blend = GetBlend(uint8_t(id));
        if (!blend || std::count(blend->mRecipe.begin(), blend->mRecipe.end(), kNoGrapeKind) != 0)
            return false;
    }
    return GetBlendCount() > 0;
}

bool GameDataFreed()
{
    return GetGrapeKindCount() == 0 && GetGarbageKindCount() == 0 && GetBlendCount() == 0 &&
           GetSupplierCatalog().empty() && GetGameCalendar() == nullptr;
}

TEST_F(CareerTest, ACareerReportsItselfLoadsTheGameDataAndTheSavedGameAndBindsItsFunctions)
{
    RunCareer([&] {
        MakeProfile("Ann", AnnInFrance);
        ASSERT_FALSE(GetProfileManager()->HasPlayed());
        ASSERT_TRUE(GameDataFreed());
        TCarreer* career = StartCareer();
        ASSERT_NE(career, nullptr);
        EXPECT_EQ(GetCareerController(), career);

        EXPECT_EQ(std::string(TGameState::GetInstance()->GetState("PlayedSimpleGame").CStr()), "1");
        EXPECT_EQ(std::string(GetSetting("vsync", "").CStr()), "1");
        EXPECT_TRUE(GameDataLoaded());
        // Blends name their grapes by kind: the grape kinds were there first.
        EXPECT_TRUE(RecipesKnowTheirGrapes());
        EXPECT_TRUE(GetProfileManager()->HasPlayed());

        EXPECT_EQ(std::string(career->GetScene().CStr()), "france");
        EXPECT_EQ(career->GetStateIndex(), 7);
        EXPECT_TRUE(career->IsMinigameAvailable(1));
        EXPECT_FALSE(career->IsMinigameAvailable(2));
        EXPECT_TRUE(career->IsMinigameAvailable(3));
        EXPECT_TRUE(career->IsGameOver());
        EXPECT_EQ(GetPlayerState()->GetMoney(), 2500);

        EXPECT_GE(GetHelpPageCount(), 7);
        EXPECT_EQ(GetHelpPageCount(), HelpPagesInData());
        const std::vector<TString> held = HeldBackgrounds();
        EXPECT_NE(std::find(held.begin(), held.end(), TString("backgrounds/dialog")), held.end());

        for (const char* name : {"SaveBeforeQuit", "CompleteVinoUltimae", "AlreadyPlayedMinigame"})
            EXPECT_EQ(Eval(std::string("type(") + name + ")"), "function") << name;
        GetProfileManager()->SetPlayedMinigame(2);
        EXPECT_EQ(Eval("AlreadyPlayedMinigame(2.9)"), "true");
        EXPECT_EQ(Eval("AlreadyPlayedMinigame(3)"), "false");

        // The controller listens for keys in its layer.
        EXPECT_EQ(career->GetModal()->GetFocusWindow(), career);
    });
}

TEST_F(CareerTest, APlayerWithoutAnyCountryStartsAtTheOpening)
{
    RunCareer([&] {
        // No profile: nothing is loaded into the reset player state.
        TCarreer* career = StartCareer();
        ASSERT_NE(career, nullptr);
        EXPECT_TRUE(GetPlayerState()->GetCountries().empty());
        EXPECT_EQ(career->GetStateIndex(), 0);
    });
}

TEST_F(CareerTest, TheEndReportsTheSessionFreesTheGameDataAndTakesTheCareersFunctions)
{
    WritePicture("scenes/france/bg.png", 8, 6, 0x336633);
    RunCareer([&] {
        MakeProfile("Ann");
        TCarreer* career = StartCareer();
        // A journey's destination held meanwhile, and a quest's function bound.
        LoadSceneTextures("france");
        ASSERT_FALSE(HeldSceneTextures().empty());
        Build("QueuePopUp = function() end SetAvailableTxt = function() end");
        mChanges.clear();
        EndCareer(career);

        const TStateChanges session = {{"begin-status", "SimpleGameComplete"},
                                       {"add-state", "LastGameHiScore"},
                                       {"end-status", "SimpleGameComplete"}};
        EXPECT_EQ(SessionChanges(), session);
        EXPECT_EQ(TCarreer::GetInstance(), nullptr);
        EXPECT_EQ(GetCareerController(), nullptr);
        EXPECT_TRUE(GameDataFreed());
        EXPECT_EQ(GetHelpPageCount(), 0);
        EXPECT_TRUE(HeldBackgrounds().empty());
        EXPECT_TRUE(HeldSceneTextures().empty());
        for (const char* name : {"SaveBeforeQuit", "AlreadyPlayedMinigame", "QueuePopUp", "SetAvailableTxt"})
            EXPECT_EQ(Eval(std::string("type(") + name + ")"), "nil") << name;
        // The player state outlives the career, and so does its function.
        EXPECT_EQ(Eval("type(CompleteVinoUltimae)"), "function");
        Build("CompleteVinoUltimae()");
        EXPECT_TRUE(GetPlayerState()->IsVinoUltimaeComplete());
    });
}

TEST_F(CareerTest, OnlyMiniGamesOneToThreeCanBeWithdrawn)
{
    RunCareer([&] {
        TCarreer* career = StartCareer();
        const struct {
            int number;
            bool set;
            bool available;  // afterwards
        } cases[] = {
            {0, false, true}, {4, false, true}, {-1, false, true}, {2, true, true},
            {2, false, false}, {1, false, false}, {3, true, true},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.number);
            career->SetMinigameAvailable(c.number, c.set);
            EXPECT_EQ(career->IsMinigameAvailable(c.number), c.available);
        }
    });
}

TEST_F(CareerTest, TheHudIsMadeOnceAndDeletedOnce)
{
    RunCareer([&] {
        TCarreer* career = StartCareer();
        EXPECT_EQ(career->GetGUI(), nullptr);
        EXPECT_EQ(career->GetHud(), nullptr);
        // Without a HUD the tabs are nobody's.
        career->SetTab("blends");
        EXPECT_EQ(std::string(career->GetTab().CStr()), "");

        career->ShowGUI();
        TCarreerGUI* gui = career->GetGUI();
        ASSERT_NE(gui, nullptr);
        EXPECT_EQ(career->GetHud(), gui);
        EXPECT_EQ(career->GetChildren().front(), gui);
        career->ShowGUI();
        EXPECT_EQ(career->GetGUI(), gui);
        EXPECT_EQ(career->GetChildren().size(), 1u);

        career->HideGUI();
        career->HideGUI();
        EXPECT_EQ(career->GetGUI(), nullptr);
        EXPECT_TRUE(career->GetChildren().empty());
        Idle();
        EXPECT_FALSE(LogHas("deleted twice"));
    });
}

TEST_F(CareerTest, TheWinerySafetyMarginIsReadFromTheTableAndOutlivesTheCareer)
{
    RunCareer([&] {
        TCarreer* career = StartCareer("WinerySafeCycles = 7");
        EXPECT_EQ(TCarreer::GetWinerySafeCycles(), 7);
        // The controller's frame is the screen from the corner: the tree
        // draws and hits its screens only inside it.
        EXPECT_EQ(career->GetRect(), TRect(0, 0, 1024, 768));
        EndCareer(career);
        EXPECT_EQ(TCarreer::GetWinerySafeCycles(), 7);
        StartCareer();
        EXPECT_EQ(TCarreer::GetWinerySafeCycles(), 4);
    });
}

TEST_F(CareerTest, ASecondCareerDeletesTheFirstBeforeItLoadsAndKeepsWhatItLoaded)
{
    RunCareer([&] {
        MakeProfile("Ann", AnnInFrance);
        TCarreer* first = StartCareer();
        ASSERT_NE(first, nullptr);
        TWindow* layer = first->GetParent();
        mChanges.clear();
        TCarreer* second = StartCareer();
        ASSERT_NE(second, first);
        EXPECT_EQ(TCarreer::GetInstance(), second);
        EXPECT_EQ(GetCareerController(), second);
        // The first reported its end once, and is out of the tree.
        EXPECT_EQ(SessionChanges().size(), 3u);
        EXPECT_EQ(std::count(layer->GetChildren().begin(), layer->GetChildren().end(), second), 1);
        EXPECT_EQ(layer->GetChildren().size(), 1u);
        EXPECT_EQ(std::string(TGameState::GetInstance()->GetState("PlayedSimpleGame").CStr()), "2");

        // What the second loaded stays loaded.
        EXPECT_TRUE(GameDataLoaded());
        EXPECT_EQ(GetHelpPageCount(), HelpPagesInData());
        EXPECT_FALSE(HeldBackgrounds().empty());
        EXPECT_EQ(std::string(second->GetScene().CStr()), "france");
        EXPECT_EQ(Eval("type(SaveBeforeQuit)"), "function");
        Idle();
        EXPECT_FALSE(LogHas("deleted twice"));
    });
}

TEST_F(CareerTest, ACareerRunningWhenTheGameEndsGoesAfterThePlayerStateAndSettings)
{
    RunCareer([&] {
        MakeProfile("Ann");
        StartCareer()->ShowGUI();
        mChanges.clear();
    });
    // The game's main function deleted the player state, the settings and
    // the profile store; the window tree went afterwards, with the career.
    EXPECT_EQ(GetPlayerState(), nullptr);
    EXPECT_EQ(GetSettings(), nullptr);
    EXPECT_EQ(TCarreer::GetInstance(), nullptr);
    EXPECT_EQ(SessionChanges().size(), 3u);
    EXPECT_TRUE(GameDataFreed());
}

}  // namespace
