// The sound manager: volumes, the pause that follows the program's focus,
// when ended streams are released, shutdown and its service thread.
#include "SoundRig.h"

#include "platform/app/TPlatform.h"
#include "platform/sound/TSound.h"
#include "platform/sound/TSoundManager.h"
#include "platform/sound/TSoundStream.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <thread>

class SoundManagerTest : public SoundTest {};

TEST(SoundAttenuation, IsLinearInDecibelsWithSilenceOnlyAtZero)
{
    struct Case {
        float volume;
        int32_t attenuation;
    };
    // The values follow (volume - 1) * 5000, in hundredths of a decibel: 0.75 gives -1250, and
    // 1e-6 gives -4999 once the fraction is cut. Exactly zero, with either sign, is a case of its
    // own at -10000. A volume above 1 is held at 0; a negative one and NaN end at -5000, the
    // bottom of the scale, and not at silence.
    const Case cases[] = {
        {1.0f, 0},       {0.75f, -1250},   {0.5f, -2500},   {0.25f, -3750},
        {0.125f, -4375}, {1e-6f, -4999},   {0.0f, -10000},  {-0.0f, -10000},
        {2.0f, 0},       {-0.5f, -5000},   {std::numeric_limits<float>::quiet_NaN(), -5000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TSoundStream::Attenuation(c.volume), c.attenuation) << c.volume;
}

TEST_F(SoundManagerTest, AStreamPlaysAtTheMasterVolumeTimesItsGroups)
{
    RunSound([&](SoundRig& rig) {
        TSoundManager* manager = rig.Manager();
        std::shared_ptr<TSound> music = TSound::Get("audio/music_stereo", false, 1000);
        std::shared_ptr<TSound> effect = TSound::Get("audio/phrase_mono", true, 0);
        // The "?group=7" in the name wins over the group 0 passed with it: silencing group 0 in
        // the second step leaves this voice at full volume.
        std::shared_ptr<TSound> other = TSound::Get("audio/phrase_stereo?group=7", true, 0);
        std::shared_ptr<TSoundInstance> musicVoice = music->Play(true);
        std::shared_ptr<TSoundInstance> effectVoice = effect->Play(true);
        std::shared_ptr<TSoundInstance> otherVoice = other->Play(true);
        struct Step {
            float master;
            int group;
            float groupVolume;
            int32_t music, effect, other;
        };
        // A group keeps its volume through the later steps. In the first, the music plays at 0.5 *
        // 0.5 = 0.25, which is -3750, and the others at 0.5, which is -2500. In the second the
        // master is 1, but the music's group is still at 0.5, hence -2500.
        const Step steps[] = {
            {0.5f, 1000, 0.5f, -3750, -2500, -2500},
            {1.0f, 0, 0.0f, -2500, -10000, 0},
            {1.0f, 7, 0.75f, -2500, -10000, -1250},
            {0.0f, 7, 0.75f, -10000, -10000, -10000},
        };
        for (const Step& step : steps) {
            manager->SetVolume(step.master);
            manager->SetGroupVolume(step.group, step.groupVolume);
            EXPECT_EQ(SoundRig::VolumeOf(musicVoice), step.music) << step.group;
            EXPECT_EQ(SoundRig::VolumeOf(effectVoice), step.effect) << step.group;
            EXPECT_EQ(SoundRig::VolumeOf(otherVoice), step.other) << step.group;
        }
        // A group never set plays at the master volume; group -1 reads the bare master volume.
        manager->SetVolume(0.5f);
        EXPECT_FLOAT_EQ(manager->GetGroupVolume(12345), 0.5f);
        EXPECT_FLOAT_EQ(manager->GetGroupVolume(-1), 0.5f);
        EXPECT_FLOAT_EQ(manager->GetGroupVolume(1000), 0.25f);
        // A voice that starts gets its group's volume at once.
        std::shared_ptr<TSoundInstance> late = music->Play(false);
        EXPECT_EQ(SoundRig::VolumeOf(late), -3750);
        // Silenced streams are silent in the mix.
        manager->SetVolume(0.0f);
        // Throws away anything mixed before, so that the next TakeMix holds only the silenced
        // part.
        rig.TakeMix();
        rig.Advance(500);
        std::vector<int16_t> mix = rig.TakeMix();
        EXPECT_TRUE(std::all_of(mix.begin(), mix.end(), [](int16_t s) { return s == 0; }));
    });
}

TEST_F(SoundManagerTest, ActivationResumesOnlyWhatDeactivationPaused)
{
    RunSound([&](SoundRig& rig) {
        TSoundManager* manager = rig.Manager();
        std::shared_ptr<TSound> sound = TSound::Get("audio/music_stereo", false, 0);
        std::shared_ptr<TSoundInstance> playing = sound->Play(true);
        std::shared_ptr<TSoundInstance> paused = sound->Play(true);
        // Paused by its caller before the focus is lost; this is the voice that activation must
        // leave alone.
        paused->SetPaused(true);
        rig.Advance(300);
        // Through the main window's focus, as a player switching programs.
        TPlatform::GetInstance()->GetData()->SetAppActive(false);
        EXPECT_FALSE(manager->IsActive());
        EXPECT_FALSE(SoundRig::IsBufferPlaying(playing));
        EXPECT_FALSE(SoundRig::IsBufferPlaying(paused));
        // A voice started while the program is inactive waits for it.
        std::shared_ptr<TSoundInstance> started = sound->Play(true);
        EXPECT_FALSE(SoundRig::IsBufferPlaying(started));
        rig.TakeMix();
        rig.Advance(1000);
        std::vector<int16_t> mix = rig.TakeMix();
        EXPECT_TRUE(std::all_of(mix.begin(), mix.end(), [](int16_t s) { return s == 0; }));
        TPlatform::GetInstance()->GetData()->SetAppActive(true);
        EXPECT_TRUE(manager->IsActive());
        EXPECT_TRUE(SoundRig::IsBufferPlaying(playing));
        EXPECT_TRUE(SoundRig::IsBufferPlaying(started));
        EXPECT_FALSE(SoundRig::IsBufferPlaying(paused));
        EXPECT_EQ(SoundRig::VolumeOf(playing), 0);
        paused->SetPaused(false);
        EXPECT_TRUE(SoundRig::IsBufferPlaying(paused));
    });
}

TEST_F(SoundManagerTest, AStreamThatEndsIsReleasedByTheNextUpdateNotOnTheServiceThread)
{
    RunSound([&](SoundRig& rig) {
        std::shared_ptr<TSound> sound = TSound::Get("audio/effect_stereo", true, 0);
        RecordingCallBack callback;
        std::shared_ptr<TSoundInstance> voice = sound->Play(false);
        voice->SetCallBack(&callback, nullptr);
        // Update must not run before the checks below, or it would empty the finished list. Until
        // then the stream has only moved from the active to the finished list: the voice still
        // says it is playing, and the callback waits for Update on the calling thread.
        rig.AdvanceUntil([&] { return rig.Manager()->FinishedStreamCount() > 0; }, 3000, false);
        EXPECT_EQ(rig.Manager()->FinishedStreamCount(), 1u);
        EXPECT_EQ(rig.Manager()->ActiveStreamCount(), 0u);
        EXPECT_TRUE(voice->IsPlaying());
        EXPECT_TRUE(callback.mCalls.empty());
        rig.Manager()->Update();
        EXPECT_EQ(rig.Manager()->FinishedStreamCount(), 0u);
        EXPECT_FALSE(voice->IsPlaying());
        EXPECT_EQ(callback.mCalls.size(), 1u);
    });
}

TEST_F(SoundManagerTest, ShuttingDownStopsEveryVoiceWithoutCallingBack)
{
    RunSound([&](SoundRig& rig) {
        std::shared_ptr<TSound> music = TSound::Get("audio/music_stereo", false, 0);
        std::shared_ptr<TSound> effect = TSound::Get("audio/effect_stereo", true, 0);
        RecordingCallBack callback;
        std::shared_ptr<TSoundInstance> musicVoice = music->Play(true);
        std::shared_ptr<TSoundInstance> effectVoice = effect->Play(false);
        musicVoice->SetCallBack(&callback, nullptr);
        effectVoice->SetCallBack(&callback, nullptr);
        // One stream waits in the finished list, one still plays.
        rig.AdvanceUntil([&] { return rig.Manager()->FinishedStreamCount() > 0; }, 3000, false);
        // Holding the mixer keeps it alive past the manager, so it can still be asked to render
        // afterwards.
        std::shared_ptr<Mixer> mixer = rig.Manager()->GetDevice()->GetMixer();
        TPlatformData* data = TPlatform::GetInstance()->GetData();
        // The pointer is cleared along with the delete, so that the later Play finds no manager
        // and logs its message instead of using a deleted one.
        delete data->mSoundManager;
        data->mSoundManager = nullptr;
        EXPECT_TRUE(callback.mCalls.empty());
        EXPECT_FALSE(musicVoice->IsPlaying());
        EXPECT_FALSE(effectVoice->IsPlaying());
        EXPECT_FALSE(music->Stop());
        // Nothing is left to mix.
        std::vector<int16_t> out(200, 1);
        mixer->Render(out.data(), 100);
        EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](int16_t s) { return s == 0; }));
        EXPECT_FALSE(music->Play(false));
        EXPECT_TRUE(LogHas("No Sound Manager"));
    });
}

TEST_F(SoundManagerTest, WithoutAnAudioDeviceInitFailsButTheServiceThreadRuns)
{
    RunSound([&](SoundRig& rig) {
        TSoundManager* manager = rig.Manager();
        // The fault set in the second lambda is already in place when the manager starts, so its
        // first Init has failed by now; the further attempt below fails too.
        EXPECT_FALSE(manager->IsInitialised());
        EXPECT_EQ(manager->GetDevice(), nullptr);
        EXPECT_TRUE(LogHas("DX Error:  (0x8876017c), File .\\soundmanager, Line "));
        EXPECT_FALSE(manager->Init());
        rig.Advance(600);
        EXPECT_GE(manager->UpkeepCount(), 1);
    }, [](AudioHardware& hardware) {
        // Out of video memory tells the platform first; the cooperative level fails here.
        hardware.Faults().Inject(MixerCall::kSetCooperativeLevel, int32_t(0x8876017C));
    });
}

// The service thread serves the manager that started it, which need not be the platform's.
TEST_F(SoundManagerTest, TheServiceThreadServesItsOwnManager)
{
    RunSound([&](SoundRig& rig) {
        TPlatformData* data = TPlatform::GetInstance()->GetData();
        TSoundManager* platformManager = data->mSoundManager;
        // With no platform manager set, a service thread that looked there for its manager would
        // never raise the count checked below.
        data->mSoundManager = nullptr;
        {
            TSoundManager own;
            own.Init();
            auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
            // The service thread goes by the rig's clock, which is moved on by hand, 50 ms for
            // every 10 ms of real sleep. The deadline uses the real clock and ends the loop if the
            // thread never runs.
            while (own.UpkeepCount() == 0 && std::chrono::steady_clock::now() < deadline) {
                rig.Clock().Advance(50);
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            EXPECT_GE(own.UpkeepCount(), 1);
        }
        data->mSoundManager = platformManager;
    });
}

// The lock is let go of even when the manager it was taken from is no longer the platform's.
TEST_F(SoundManagerTest, TheSoundLockReleasesWhatItTook)
{
    RunSound([&](SoundRig& rig) {
        TPlatformData* data = TPlatform::GetInstance()->GetData();
        TSoundManager* manager = rig.Manager();
        {
            TSoundLock lock;
            // With the pointer cleared, the lock's destructor cannot find the manager through the
            // platform and has to use what it kept.
            data->mSoundManager = nullptr;
        }
        data->mSoundManager = manager;
        bool free = false;
        // Tried from another thread, because the one that took the mutex cannot tell: a recursive
        // mutex would let it in again, and on a plain one the call is undefined. The join comes
        // before the flag is read, so the flag needs no lock.
        std::thread other([&] {
            free = manager->GetState()->mutex.try_lock();
            if (free)
                manager->GetState()->mutex.unlock();
        });
        other.join();
        EXPECT_TRUE(free);
    });
}
