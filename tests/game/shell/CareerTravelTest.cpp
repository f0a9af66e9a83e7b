// A new player's career travels from Italy on the content the build made:
// the scene's port opens the world map, France's stamp buys the ticket, and
// after the journey France's scene shows with the ticket paid and the travel
// days passed on the calendar; the quests wait while the player travels and
// go on after; the tutorial's note on the map stands clear of the traveller
// and its arrow back to the port clear of the arrival hints. The map and the arrival are kept as pictures.
#include "CareerSceneFixture.h"

#include "career/TWorldMapWindow.h"
#include "core/animation/TAnimatedSprite.h"
#include "core/base/TMessage.h"
#include "shell/widgets/TSpriteButton.h"
#include "../state/MainScriptEval.h"
#include "state/DataFile.h"
#include "state/TGameCalendar.h"

namespace {

class CareerTravelTest : public CareerSceneTest {};

// Two things on the screen that must not cover each other.
void ExpectApart(const TRect& a, const TRect& b, const char* what)
{
    TRect overlap;
    overlap.Intersect(a, b);
    EXPECT_TRUE(overlap.Width() <= 0 || overlap.Height() <= 0) << what;
}

TEST_F(CareerTravelTest, ThePortTakesANewPlayerFromItalyToFrance)
{
    Run("", [&](TPlatform* platform) {
        ASSERT_NO_FATAL_FAILURE(EnterItalysScene(platform));
        ASSERT_NO_FATAL_FAILURE(EnterBuilding(platform, "port", TCarreer::kViewingWorldMap));
        TCarreer* game = TCarreer::GetInstance();
        auto* map = WindowCast<TWorldMapWindow>(game->GetCurrentScreen());
        ASSERT_NE(map, nullptr);
        EXPECT_STREQ(map->GetCurrentPlace().CStr(), "italy");
        auto* france = WindowCast<TSpriteButton>(map->GetStampLayer()->FindChild("france", 1));
        ASSERT_NE(france, nullptr) << "the tutorial's first chapter opens France";

        const int money = GetPlayerState()->GetMoney();
        const uint32_t day = GetGameCalendar()->GetDay();
        TDataFile routes("data/worldmap.xml", "data");
        ASSERT_NE(routes.GetTop(), nullptr);
        const TXmlNode* places = routes.GetTop()->FindChild("places");
        const int price = TWorldMapWindow::GetTravelPrice("italy", "france", places);
        const int days = TWorldMapWindow::GetTravelDays("italy", "france", places);
        ASSERT_GT(price, 0);
        ASSERT_LE(price, money) << "a new career can pay its way to the country the tutorial opens";
        // Count the calls of the accepted request's "update", which the
        // career makes on each step that runs the quests.
        EvalInMainScript("(function() gUpdates = 0; local update = italy_waiting_tutorial.update; "
                         "italy_waiting_tutorial.update = function(a, b, c) gUpdates = gUpdates + 1; "
                         "return update(a, b, c) end; return 0 end)()");
        france->SendMessage(new TMessage(kButtonPress, "france"));
        ASSERT_TRUE(PumpUntil(platform, [map] { return map->IsTraveling(); })) << LogText();
        const std::string updatesAtDeparture = EvalInMainScript("gUpdates");
        // The tutorial's note on the map stands clear of the traveller.
        auto* note = Find<TWindow>("tutorial_note");
        ASSERT_NE(note, nullptr);
        ASSERT_NE(map->GetTraveller(), nullptr);
        TRect traveller;
        map->GetTraveller()->GetBounds(traveller, TDrawSpec(TVec2(0.0f, 0.0f), 1.0f, 1.0f, 0), -1);
        ExpectApart(traveller, note->GetScreenRect(), "tutorial_note");
        KeepScreenshot(platform, "career-travel-journey.png");

        std::string updatesWhileTravelling = updatesAtDeparture;
        ASSERT_TRUE(PumpUntil(platform, [&] {
            TCarreer* game = TCarreer::GetInstance();
            auto* journey = WindowCast<TWorldMapWindow>(game->GetCurrentScreen());
            if (journey && journey->IsTraveling())
                updatesWhileTravelling = EvalInMainScript("gUpdates");
            return InState(TCarreer::kViewingScene) && game->GetSceneWindow() &&
                   game->GetSceneWindow()->GetSceneName() == TString("france");
        })) << LogText();
        EXPECT_EQ(updatesWhileTravelling, updatesAtDeparture) << "the quests wait during the journey";
        EXPECT_TRUE(PumpUntil(platform, [&] { return EvalInMainScript("gUpdates") != updatesAtDeparture; }))
            << "and go on once the player has arrived";
        EXPECT_EQ(GetPlayerState()->GetMoney(), money - price);
        EXPECT_EQ(GetGameCalendar()->GetDay(), day + uint32_t(days));
        // The tutorial's arrow to the port stands clear of the arrival hints.
        auto* arrow = Find<TWindow>("tutorial_pointer");
        ASSERT_NE(arrow, nullptr) << "the tutorial sends the player back through the port";
        for (const char* hint : {"winery_tooltip", "guild_tooltip", "port_tooltip"})
            if (auto* note = Find<TWindow>(hint))
                ExpectApart(arrow->GetScreenRect(), note->GetScreenRect(), hint);
        KeepScreenshot(platform, "career-france-scene.png");
        EndGameShell();
    });
    ExpectNoErrorOrMissingLabel();
}

}  // namespace
