// A button's rollover and click sounds, played through the mixer's stepped
// null output.
#include "SoundRig.h"

#include "core/windows/TWindowManager.h"
#include "platform/app/TPlatform.h"
#include "platform/sound/TSound.h"
#include "platform/window/TPlatformEvent.h"

#include <memory>
#include <vector>

namespace {

// Moves the mouse onto a scripted button, clicks it, and checks which sounds the mixer then holds.
// Mouse hands an event straight to the window manager, and Plays looks a sound up by its key. The
// move comes before the click, so that the rollover sound is seen while the click sound is still
// absent.
class ButtonSoundTest : public SoundTest {
protected:

    // A mouse event at the button.
    static void Mouse(int type)
    {
        TPlatformEvent event;
        MakePlatformEvent(&event, type, 15, 15, 0, 0);
        TWindowManager::GetInstance()->HandleEvent(event);
    }
    static bool Plays(const char* file)
    {
        std::shared_ptr<TSound> sound = TSound::Find(MakeSoundKey(file, true, 0));
        // Finding the sound is not enough: it must also have an instance, and its group must be 0.
        return sound && !sound->GetData()->mInstances.empty() && sound->GetData()->mGroup == 0;
    }
};

TEST_F(ButtonSoundTest, TheRolloverAndClickSoundsPlayThroughTheMixer)
{
    RunSound([](SoundRig& rig) {
        TPlatform* platform = TPlatform::GetInstance();
        platform->SetDisplay(320, 240, false);
        TWindowManager* manager = TWindowManager::GetInstance();
        ASSERT_TRUE(manager->RunScriptString(manager->GetScreen(),
                                             "Button{ name = 'b', x = 10, y = 10, w = 20, h = 10,"
                                             " sound = 'audio/effect_stereo', rolloversound = 'audio/effect_mono' }()"));
        rig.TakeMix();
        Mouse(kEventMouseMove);
        EXPECT_TRUE(Plays("audio/effect_mono"));
        EXPECT_FALSE(Plays("audio/effect_stereo"));
        Mouse(kEventMouseDown);
        Mouse(kEventMouseUp);
        EXPECT_TRUE(Plays("audio/effect_stereo"));
        // The output is stepped before the mix is judged; a sample beyond 1000 either way tells
        // sound from silence.
        rig.Advance(100);
        std::vector<int16_t> mix = rig.TakeMix();
        bool audible = false;
        for (int16_t sample : mix)
            audible = audible || sample > 1000 || sample < -1000;
        EXPECT_TRUE(audible);
    });
}

}  // namespace
