// The display's damage tracking on the game's own screens: with the check
// switched on, every frame that the device draws only in part is drawn in
// full as well, and every change it presents in part is compared with the
// whole picture. The title screen's dust, Italy's scene under its first
// notes and without them (its sky moves), and the in-game menu over it,
// frame after frame: no picture may differ from a full redraw.
#include "CareerSceneFixture.h"

#include "career/TCarreerStatusBar.h"

namespace {

class DamageCheckTest : public CareerSceneTest {};

TEST_F(DamageCheckTest, EveryPictureOfTheGamesScreensEqualsAFullRedraw)
{
    Run("", [&](TPlatform* platform) {
        auto hardware = DisplayHardware::Current();
        hardware->SetDamageCheck(true);
        int presented = 0;
        hardware->SetFrameListener([&presented](const PresentedFrame&) { ++presented; });
        const int before = hardware->DamageMismatches();

        ASSERT_NO_FATAL_FAILURE(EnterItalysScene(platform));
        ASSERT_TRUE(Pump(platform, 800));
        // The first notes close: the scene alone, then the in-game menu over it.
        TWindowManager* manager = TWindowManager::GetInstance();
        TModalWindow* scene = TCarreer::GetInstance()->GetModal();
        for (int i = 0; i < 5 && manager->GetTopModal() != scene; ++i) {
            manager->DoPopModal(manager->GetTopModal()->GetIdString());
            Pump(platform, 100);
        }
        ASSERT_TRUE(Pump(platform, 800));
        ASSERT_NE(manager->DoDialog(TCarreerStatusBar::kMenuScript, TString(), TString(), TString()), nullptr);
        ASSERT_TRUE(Pump(platform, 800));

        hardware->SetFrameListener(nullptr);
        hardware->SetDamageCheck(false);
        EXPECT_GT(presented, 3);
        EXPECT_EQ(hardware->DamageMismatches(), before);
    });
}

}  // namespace
