// The title screen's Career button starts a new player's career on the
// content the build made: Italy's first request is accepted and Italy's
// scene shows its landscape, name and five buildings, whose labels light up
// under the pointer; nothing is missing from the string table and no script
// fails. The picture of the scene is kept for people to look at.
#include "TitleScreenFixture.h"

#include "career/TCarreer.h"
#include "career/TSceneBuilding.h"
#include "career/TSceneWindow.h"

namespace {

class CareerStartTest : public TitleScreenTest {};

TEST_F(CareerStartTest, TheCareerButtonOpensItalysSceneForANewPlayer)
{
    Run("", [&](TPlatform* platform) {
        ASSERT_NO_FATAL_FAILURE(StartNewCareer(platform));
        ASSERT_TRUE(PumpUntil(platform, [] {
            TCarreer* game = TCarreer::GetInstance();
            return game && game->GetStateIndex() == TCarreer::kViewingScene;
        })) << LogText();

        TCarreer* game = TCarreer::GetInstance();
        TSceneWindow* scene = game->GetSceneWindow();
        ASSERT_NE(scene, nullptr);
        EXPECT_STREQ(scene->GetSceneName().CStr(), "italy");
        for (const char* building : {"winery", "cellar", "guild", "supplier", "port"})
            EXPECT_NE(scene->GetBuilding(building), nullptr) << building;
        const auto& requests = GetPlayerState()->GetCountries().at("italy").mRequests;
        ASSERT_FALSE(requests.empty());
        EXPECT_STREQ(requests.front().mQuest.CStr(), "italy_waiting_tutorial");
        EXPECT_EQ(requests.front().mState, kRequestAccepted);

        // The pointer over the winery lights it and shows its label.
        TSceneBuilding* winery = scene->GetBuilding("winery");
        const TPoint over = winery->ClientToScreen(TPoint{380, 250});
        TPlatformEvent move;
        MakePlatformEvent(&move, kEventMouseMove, over.x, over.y, 0, 0);
        TWindowManager::GetInstance()->HandleEvent(move);
        EXPECT_TRUE(winery->IsHovered());
        KeepScreenshot(platform, "career-italy-scene.png");
        EndGameShell();
    });
    ExpectNoErrorOrMissingLabel();
}

}  // namespace
