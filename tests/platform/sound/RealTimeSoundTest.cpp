// The sound with its real threads: the service thread on the real clock and
// SDL's audio thread (its dummy driver) pulling the mix, while the main
// thread plays, queues, pauses, stops and updates as a game does.
#include "SoundRig.h"

#include "platform/app/TPlatform.h"
#include "platform/sound/TSound.h"
#include "platform/sound/TSoundManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using namespace std::chrono;

// The main loop's idle passes until `done`, at most `limit`; the time it took.
milliseconds RunMainLoop(TSoundManager* manager, const std::function<bool()>& done, milliseconds limit)
{
    // The condition is tested before each pass, so one that already holds costs no Update. The
    // limit ends the wait if a sound never finishes, and the result can exceed it by a pass.
    const auto start = steady_clock::now();
    while (!done() && steady_clock::now() - start < limit) {
        manager->Update();
        std::this_thread::sleep_for(milliseconds(2));
    }
    return duration_cast<milliseconds>(steady_clock::now() - start);
}

}  // namespace

class RealTimeSoundTest : public SoundTest {};

TEST_F(RealTimeSoundTest, AnEffectEndsOnTimeThroughTheSoundCard)
{
    Run("", [&](TPlatform* platform) {
        TSoundManager* manager = platform->GetSoundManager();
        ASSERT_TRUE(manager->IsInitialised());
        EXPECT_STREQ(manager->GetDevice()->OutputName(), "sdl");
        std::shared_ptr<TSound> sound = TSound::Get("audio/effect_stereo", true, 0);
        RecordingCallBack callback;
        sound->Play(false)->SetCallBack(&callback, nullptr);
        // The callback comes from Update, on this thread, so the list is read without a lock.
        // Running into the limit leaves it empty and fails the count below. The time has only a
        // lower bound here, because a busy machine may need longer.
        milliseconds took = RunMainLoop(manager, [&] { return !callback.mCalls.empty(); }, seconds(10));
        EXPECT_EQ(callback.mCalls.size(), 1u);
        EXPECT_GE(took.count(), 900);
    });
}

TEST_F(RealTimeSoundTest, VoicesComeAndGoWhileTheServiceThreadKeepsThemFilled)
{
    Run("", [&](TPlatform* platform) {
        TSoundManager* manager = platform->GetSoundManager();
        std::shared_ptr<TSound> music = TSound::Get("audio/music_stereo", false, 1000);
        std::shared_ptr<TSound> phrase = TSound::Get("audio/phrase_mono", true, 0);
        std::shared_ptr<TSound> effect = TSound::Get("audio/effect_mono", true, 0);
        RecordingCallBack callback;
        callback.mThen = [&](const std::shared_ptr<TSoundInstance>& voice, const std::shared_ptr<TSound>&) {
            voice->SetCallBack(&callback, effect);
        };
        std::shared_ptr<TSoundInstance> background = music->Play(true);
        std::shared_ptr<TSoundInstance> chained = phrase->Play(false);
        chained->SetCallBack(&callback, effect);
        // The different divisors mix the calls: the background is paused in rounds 1, 6 and 11,
        // the effect is stopped in 2, 5, 8 and 11, and the program is inactive in 3 and 9.
        for (int round = 0; round < 12; ++round) {
            std::shared_ptr<TSoundInstance> voice = (round % 2 ? phrase : effect)->Play(round % 3 == 0);
            voice->SetCallBack(&callback, round % 4 == 0 ? music : nullptr);
            manager->SetGroupVolume(1000, 0.1f * float(round % 10));
            background->SetPaused(round % 5 == 1);
            if (round % 3 == 2)
                effect->Stop();
            platform->GetData()->SetAppActive(round % 6 != 3);
            // The condition is never met, so each round lasts its full 120 ms and the service
            // thread gets about 1.4 seconds in all.
            RunMainLoop(manager, [] { return false; }, milliseconds(120));
        }
        platform->GetData()->SetAppActive(true);
        EXPECT_FALSE(callback.mCalls.empty());
        // Round 11 leaves the background paused, as 11 % 5 is 1; a paused voice still counts as
        // playing.
        EXPECT_TRUE(background->IsPlaying());
        EXPECT_GE(manager->UpkeepCount(), 1);
    });
}
