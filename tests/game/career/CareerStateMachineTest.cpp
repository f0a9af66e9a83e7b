// The career's state machine in the running engine: the states' names,
// messages that set the next state and the steps that build the screens,
// the arrival's save, one pop-up per step with the scripts held meanwhile,
// the quests' check, and the stuck player's hints.
#include "SceneFixture.h"

#include "career/TGuildWindow.h"
#include "career/TWorldMapWindow.h"
#include "core/base/TMessage.h"
#include "production/cellar/TCellarWindow.h"
#include "production/TSupplierWindow.h"
#include "production/TWineryWindow.h"
#include "state/BlendCatalog.h"
#include "state/GameMessages.h"
#include "state/GrapeCatalog.h"
#include "state/TPlayerState.h"
#include "state/TWinery.h"

#include <map>

namespace {

// Adds two kinds of help to the scene fixture: reading single values back from Ann's saved game,
// and planting a quest whose script counts how often the career calls it.
class CareerStateMachineTest : public SceneTest {
protected:
    // Ann's saved text as the preferences keep it now.
    static std::string SavedGame()
    {
        // The slot is looked up by name at each call, so Ann's profile has to exist by then. The
        // text comes from the preferences, and changes in the player state show up here only after
        // a save.
        const int slot = GetProfileManager()->FindProfile("Ann");
        return GetSettings()->GetPrefs().GetString("SAVE", "", slot).CStr();
    }
    // The text of the first element of that name in Ann's saved game.
    static std::string Saved(const std::string& element)
    {
        const std::string text = SavedGame();
        const size_t open = text.find("<" + element + ">");
        if (open == std::string::npos)
            return "(none)";
        // The 2 stands for the tag's angle brackets: "current_screen" has 14 letters, so the
        // search for the value starts 16 characters after the tag's beginning. Blanks and line
        // feeds are skipped, and the value ends at the next blank, line feed or "<", so just the
        // first word of a longer text is returned.
        const size_t from = text.find_first_not_of(" \n", open + element.size() + 2);
        const size_t to = text.find_first_of(" \n<", from);
        return text.substr(from, to - from);
    }
    // A request of Italy, accepted, whose quest's update counts its calls
    // and answers `met`.
    static void AcceptedQuest(const char* met)
    {
        GetPlayerState()->UnlockAcceptedQuest("italy", "test_quest");
        // `met` is pasted in as Lua source after "return", so "nil" makes an update that reports
        // no goal met and "1" one that does. Both counters start again at 0 with each call.
        Build(std::string("gUpdates = 0 gCompleted = 0 test_quest = { update = function() gUpdates = gUpdates + 1 "
                          "return ") + met + " end, complete = function() gCompleted = gCompleted + 1 end }");
    }
};

TEST_F(CareerStateMachineTest, EachStateHasItsName)
{
    // The position in the list is the state's number. Saved games hold these numbers, as the
    // arrival test shows with 3 for view_scene and 9 for view_guild, so a state put in between
    // would change what older saves mean.
    const char* const names[] = {
        "viewing_opening_cutscene", "view_closing_cutscene", "view_closing_cutscene", "view_scene", "viewing_scene",
        "view_winery", "viewing_winery", "view_cellar", "viewing_cellar", "view_guild", "viewing_guild",
        "view_supplier", "viewing_supplier", "view_worldmap", "viewing_worldmap",
    };
    for (int state = 0; state < 15; ++state)
        EXPECT_STREQ(TCarreer::StateName(state).CStr(), names[state]) << state;
    // Numbers just outside the range on either side give an empty name instead of reading past the
    // table.
    EXPECT_STREQ(TCarreer::StateName(-1).CStr(), "");
    EXPECT_STREQ(TCarreer::StateName(15).CStr(), "");
}

TEST_F(CareerStateMachineTest, MessagesSetTheStateAndTheNextStepBuildsTheScreen)
{
    RunCareer([&] {
        TCarreer* career = StartInItaly();
        // The winery's screen shows the winery of the current country, so Italy needs one before
        // that screen is opened. The end of the test checks that it is this very object.
        GetPlayerState()->LoadWineryDefinition("italy", new TWinery());
        ToScene(career);
        ASSERT_NE(career->GetSceneWindow(), nullptr);
        EXPECT_EQ(career->GetCurrentScreen(), career->GetSceneWindow());
        EXPECT_NE(career->GetGUI(), nullptr);

        // `viewing` is the state once the screen stands. The view state that asks for the screen
        // is the number just before it, so one column is enough for both checks.
        const struct {
            int message;
            int viewing;
            TClassId screen;
        } cases[] = {
            {kGameOpenWinery, TCarreer::kViewingWinery, TWineryWindow::ClassId()},
            {kGameOpenCellar, TCarreer::kViewingCellar, TCellarWindow::ClassId()},
            {kGameOpenGuild, TCarreer::kViewingGuild, TGuildWindow::ClassId()},
            {kGameOpenSupplier, TCarreer::kViewingSupplier, TSupplierWindow::ClassId()},
            {kGameOpenWorldMap, TCarreer::kViewingWorldMap, TWorldMapWindow::ClassId()},
            // A second 1003 builds the winery's screen again.
            {kGameOpenWinery, TCarreer::kViewingWinery, TWineryWindow::ClassId()},
            {kGameOpenWinery, TCarreer::kViewingWinery, TWineryWindow::ClassId()},
        };
        // Kept just to compare addresses. The window it points to may be deleted by the step that
        // builds the next screen, so it must not be dereferenced.
        TWindow* previous = nullptr;
        for (const auto& c : cases) {
            SCOPED_TRACE(c.message);
            career->SendMessage(new TMessage(c.message, TString()));
            // For the winery, viewing is 6, so the message has to leave the career at 5; building
            // the screen in the following Update moves it to 6.
            EXPECT_EQ(career->GetStateIndex(), c.viewing - 1) << "the message only sets the state";
            career->Update();
            EXPECT_EQ(career->GetStateIndex(), c.viewing);
            ASSERT_NE(career->GetCurrentScreen(), nullptr);
            EXPECT_TRUE(career->GetCurrentScreen()->IsKindOf(c.screen));
            EXPECT_NE(career->GetCurrentScreen(), previous);
            // The screen and the HUD make two children, the map stands alone. The count also shows
            // that the previous screen has left the tree, since a leftover would make it one too
            // many.
            EXPECT_EQ(career->GetChildren().size(), c.message == kGameOpenWorldMap ? 1u : 2u);
            EXPECT_EQ(career->GetGUI() != nullptr, c.message != kGameOpenWorldMap) << "no HUD on the map";
            previous = career->GetCurrentScreen();
        }
        // The last case was the winery, so its window is the current screen here and the cast
        // succeeds.
        auto* winery = WindowCast<TWineryWindow>(career->GetCurrentScreen());
        EXPECT_EQ(winery->GetWinery(), GetPlayerState()->FindWinery("italy"));

        // The screens' way back.
        SendGameMessage(career->GetCurrentScreen(), kGameCloseScreen);
        EXPECT_EQ(career->GetStateIndex(), TCarreer::kViewScene);
        career->Update();
        EXPECT_EQ(career->GetStateIndex(), TCarreer::kViewingScene);
        EXPECT_EQ(career->GetSceneWindow(), career->GetCurrentScreen());
    });
}

TEST_F(CareerStateMachineTest, ArrivingSavesTheGameAtTheSceneAndGoesOnUp)
{
    RunCareer([&] {
        TCarreer* career = StartInItaly();
        ToScene(career);
        // The state is set by hand, without building the map, so the arrival is tested by its
        // message alone.
        career->SetStateIndex(TCarreer::kViewingWorldMap);
        career->SendMessage(new TMessage(kGameArrived, "france"));
        EXPECT_EQ(career->GetStateIndex(), TCarreer::kViewScene);
        // No step has run since the message, so the save happens while the message is handled. The
        // new scene and state must be set before it, or the old country would be written.
        EXPECT_EQ(Saved("current_scene"), "france");
        EXPECT_EQ(Saved("current_screen"), "3");
        EXPECT_EQ(ScriptQueue(), "1002 france") << "not consumed";
        EXPECT_TRUE(career->NeedsRefresh());

        // A viewing state is kept as its view state.
        career->Update();
        ASSERT_EQ(career->GetStateIndex(), TCarreer::kViewingScene);
        // The mark lasts from the message to the step that builds the scene, which uses it to show
        // the arrival's hints.
        EXPECT_FALSE(career->HasArrived());
        EXPECT_TRUE(career->GetSceneWindow()->GetBackground()->FindChild("guild_tooltip", -1) != nullptr)
            << "the arrival's hints";
        GetProfileManager()->SaveGame("Ann");
        // The career is now at 4, viewing_scene, yet 3 is saved; viewing_guild, 10, is likewise
        // saved as 9 below. A loaded game has no windows yet, so it has to start in a state that
        // builds its screen.
        EXPECT_EQ(Saved("current_screen"), "3");
        career->SetStateIndex(TCarreer::kViewingGuild);
        GetProfileManager()->SaveGame("Ann");
        EXPECT_EQ(Saved("current_screen"), "9");

        // A name that is no country's does not form file names.
        career->SendMessage(new TMessage(kGameArrived, "../secret"));
        // The scene was "france" until now, so "italy" shows that an unknown name falls back to
        // the default country and does not simply leave the old one.
        EXPECT_STREQ(career->GetScene().CStr(), "italy");
        EXPECT_TRUE(LogHas("the scene \"../secret\" is no country's name"));
    });
}

TEST_F(CareerStateMachineTest, PopUpsShowOnePerStepAndTheScriptsWaitMeanwhile)
{
    RunCareer([&] {
        TCarreer* career = StartInItaly();
        StartMessageLoop();
        // The quest is planted before the scene is reached, since the checks of the quests call
        // its update from then on.
        AcceptedQuest("nil");
        ToScene(career);
        for (const char* body : {"#one", "#two", "#three"})
            career->QueuePopUp(TString("scripts/tutorialmodalh.lua', body='") + body);
        // Steps on the way to the scene may already have run the quest check, so later counts are
        // compared with this one and not with 0.
        const std::string updatesBefore = Eval("gUpdates");
        for (const char* body : {"#one", "#two", "#three"}) {
            // One step takes one pop-up from the queue, in the order they were queued. The dialog
            // has to be answered before the next step, and no second one opens by itself.
            career->Update();
            EXPECT_EQ(TopDialog(), "scripts/tutorialmodalh.lua");
            EXPECT_EQ(Eval("gDialogTable.body"), body);
            EXPECT_EQ(Eval("gUpdates"), updatesBefore) << "no quest check in a pop-up's step";
            Answer("ok");
            EXPECT_EQ(TopDialog(), "");
        }
        career->Update();
        // With the queue empty, the fourth step is the first to reach the quest check again, and
        // it calls the update exactly once.
        EXPECT_EQ(Eval("gUpdates"), std::to_string(std::stoi(updatesBefore) + 1));
        EXPECT_EQ(Eval("gCompleted"), "0") << "nil is no goal met";
        // The unmet quest stays open beside the country's other request. When the goal is met, as
        // in the next test, one request is left.
        EXPECT_EQ(GetPlayerState()->GetCountries().at("italy").mRequests.size(), 2u);

        // Pop-ups wait while another screen shows.
        career->QueuePopUp("scripts/tutorialmodalh.lua', body='#later");
        career->SendMessage(new TMessage(kGameOpenCellar, TString()));
        career->Update();
        // The step before built the cellar. This second one runs with the cellar already showing,
        // which is where a pop-up that did not wait for the scene would appear.
        career->Update();
        EXPECT_EQ(TopDialog(), "");
        EXPECT_EQ(career->GetPopUps().size(), 1u);
    });
    // "rror" matches both "Error" and "error". The check stands after RunCareer so that messages
    // from the game's shutdown count too.
    EXPECT_FALSE(LogHas("rror"));
}

TEST_F(CareerStateMachineTest, AMetGoalCompletesTheQuestAndClosesTheRequest)
{
    RunCareer([&] {
        TCarreer* career = StartInItaly();
        // Any value but nil and false is true in Lua, so 1 reports the goal as met.
        AcceptedQuest("1");
        ToScene(career);
        career->Update();
        EXPECT_EQ(Eval("gCompleted"), "1");
        const auto& requests = GetPlayerState()->GetCountries().at("italy").mRequests;
        ASSERT_EQ(requests.size(), 1u);
        // One request is left, and it must be another one: the size alone would also fit if the
        // wrong request had been closed.
        EXPECT_STRNE(requests.front().mQuest.CStr(), "test_quest");
    });
}

// Ann is stuck: the game is over, no winery produces and no money pays a
// ticket out.
void Stuck(std::string& save)
{
    ReplaceOnce(save, "<game_over_flag>0</game_over_flag>", "<game_over_flag>1</game_over_flag>");
    const size_t from = save.find("<money>");
    ASSERT_NE(from, std::string::npos);
    // The range stops just before the closing tag, which therefore stays: "<money>250</money>"
    // becomes "<money>0</money>" whatever amount the start document holds.
    save.replace(from, save.find("</money>") - from, "<money>0");
}

TEST_F(CareerStateMachineTest, AStuckPlayerWithoutTheWineryIsSentToTravel)
{
    RunCareer([&] {
        TCarreer* career = StartInItaly(Stuck);
        StartMessageLoop();
        // Seeds or supplies in stock would still give the player a way on, so they are cleared
        // too. The check below makes sure that Ann is really stuck before the hints are tested.
        GetPlayerState()->ClearSeedsAndSupplies();
        ASSERT_FALSE(GetPlayerState()->CanContinue());
        career->Update();
        career->Update();
        EXPECT_EQ(TopDialog(), "scripts/tutorialmodalh.lua");
        EXPECT_EQ(Eval("gDialogTable.body"), "helptraveltoitaly") << LogText();
        // The hint sets the state while its dialog is still open, but the map is built by the step
        // after the answer.
        EXPECT_EQ(career->GetStateIndex(), TCarreer::kViewWorldMap);
        // The career remembers the hint until the map exists. Building the map hands it over and
        // clears the mark, so a later visit to the map does not show it again.
        EXPECT_TRUE(career->IsTravelHintPending());
        Answer("ok");
        career->Update();
        auto* map = WindowCast<TWorldMapWindow>(career->GetCurrentScreen());
        ASSERT_NE(map, nullptr);
        EXPECT_TRUE(map->HasTravelHint());
        EXPECT_STREQ(map->GetCurrentPlace().CStr(), "italy");
        EXPECT_FALSE(career->IsTravelHintPending());
    });
}

TEST_F(CareerStateMachineTest, AStuckPlayerWithAnIdleWineryGetsFiveBottlesOfTheFirstBlend)
{
    RunCareer([&] {
        TCarreer* career = StartInItaly(Stuck);
        StartMessageLoop();
        TPlayerState* player = GetPlayerState();
        player->ClearSeedsAndSupplies();
        // The winery is what sets this case apart from the one before. It exists but cannot
        // produce, so the player is given supplies here and is not sent travelling.
        player->LoadWineryDefinition("italy", new TWinery());
        ASSERT_FALSE(player->CanProduceHere());
        career->Update();
        career->Update();
        EXPECT_EQ(Eval("gDialogTable.body"), "givehelpsupplies");
        // The help comes without a change of screen, so the career is still at the scene.
        EXPECT_EQ(career->GetStateIndex(), TCarreer::kViewingScene);

        const TBlend* blend = GetBlend(1);
        ASSERT_NE(blend, nullptr);
        // A recipe names a grape once for each unit it needs, so the repeats are counted. A recipe
        // of grapes 4, 4 and 7 gives 2 and 1, and five bottles then take 10 and 5 seeds.
        std::map<uint8_t, int> times;
        for (uint8_t grape : blend->mRecipe)
            ++times[grape];
        // An empty recipe would let the loop below pass without checking a single grape.
        ASSERT_FALSE(times.empty());
        for (const auto& [grape, k] : times)
            EXPECT_EQ(player->GetSeedQnt(GetGrapeKind(grape)->mName), 5 * k) << GetGrapeKind(grape)->mName.CStr();
        // Supplies carry their amount per bottle directly and need no counting: an amount of 3 has
        // to give 15.
        for (const auto& [supply, amount] : blend->mMaintenance)
            EXPECT_EQ(player->GetSupplyQnt(supply), 5 * amount) << supply.CStr();
        Answer("ok");
    });
}

}  // namespace
