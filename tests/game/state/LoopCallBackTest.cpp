// The jingle-end callback on the stepped mixer: it keeps the sound a voice
// has moved on to repeating, and tells its owner when the jingle has ended.
#include "MusicTest.h"

#include "platform/sound/TSound.h"
#include "platform/sound/TSoundManager.h"
#include "state/TLoopCallBack.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

class LoopCallBackTest : public MusicTest {
protected:
    // The 3 s jingle on a new voice with the callback attached and the
    // 10 s music queued behind it (none without `music`).
    std::shared_ptr<TSoundInstance> PlayJingle(TSoundCallBack* callback, bool music = true)
    {
        mJingle = TSound::Get("audio/music/vinhetas/italy.ogg", false, 1000);
        mMusic = music ? TSound::Get("audio/music/BG_career_mode.ogg", true, 1000) : nullptr;
        std::shared_ptr<TSoundInstance> voice = mJingle->Play(false);
        voice->SetCallBack(callback, mMusic);
        return voice;
    }

    // The sounds go before the platform does.
    void RunLoop(const std::function<void(SoundRig&)>& body)
    {
        RunSound([&](SoundRig& rig) {
            body(rig);
            mJingle.reset();
            mMusic.reset();
        });
    }

    std::shared_ptr<TSound> mJingle;
    std::shared_ptr<TSound> mMusic;
};

TEST_F(LoopCallBackTest, TheJinglesEndClearsThePendingFlagAndTheMusicKeepsRepeating)
{
    RunLoop([&](SoundRig& rig) {
        TLoopCallBack loop;
        std::shared_ptr<TSoundInstance> voice = PlayJingle(&loop);
        loop.SetPending();
        rig.Advance(500);
        EXPECT_TRUE(loop.IsPending());
        rig.Advance(3000);
        EXPECT_FALSE(loop.IsPending());
        EXPECT_EQ(voice->GetSound(), mMusic);
        EXPECT_EQ(loop.AttachedCount(), 1u);
        // Three passes of the music, each one queued by the end of the last.
        rig.Advance(30000);
        EXPECT_TRUE(voice->IsPlaying());
        EXPECT_EQ(rig.Manager()->ActiveStreamCount(), 1u);
        loop.SetPending();
        rig.Advance(10000);
        EXPECT_FALSE(loop.IsPending());
    });
}

TEST_F(LoopCallBackTest, AVoiceWithNothingQueuedEndsForGood)
{
    RunLoop([&](SoundRig& rig) {
        TLoopCallBack loop;
        std::shared_ptr<TSoundInstance> voice = PlayJingle(&loop, false);
        loop.SetPending();
        rig.AdvanceUntil([&] { return !loop.IsPending(); }, 8000);
        EXPECT_FALSE(loop.IsPending());
        EXPECT_FALSE(voice->IsPlaying());
        EXPECT_EQ(loop.AttachedCount(), 0u);
        EXPECT_EQ(rig.Manager()->ActiveStreamCount(), 0u);
    });
}

TEST_F(LoopCallBackTest, AVoiceWhoseMusicWasLetGoStillClearsThePendingFlag)
{
    RunLoop([&](SoundRig& rig) {
        TLoopCallBack loop;
        std::shared_ptr<TSoundInstance> voice = PlayJingle(&loop);
        loop.SetPending();
        // The voice moves on to the music on the service thread; the game
        // lets go of the music before the update tells the callback.
        rig.AdvanceUntil([&] { return voice->GetSound() == mMusic; }, 5000, false);
        ASSERT_EQ(voice->GetSound(), mMusic);
        mMusic.reset();
        rig.Manager()->Update();
        EXPECT_FALSE(loop.IsPending());
        EXPECT_EQ(loop.AttachedCount(), 0u);
    });
}

TEST_F(LoopCallBackTest, ACallbackThatGoesWhileAttachedIsNotCalledWhenTheVoiceEnds)
{
    RunLoop([&](SoundRig& rig) {
        auto loop = std::make_unique<TLoopCallBack>();
        std::shared_ptr<TSoundInstance> voice = PlayJingle(loop.get());
        rig.Advance(1000);
        loop.reset();
        // The jingle moves on to the music once, with nobody to queue it again.
        rig.Advance(14000);
        EXPECT_FALSE(voice->IsPlaying());
        EXPECT_EQ(rig.Manager()->ActiveStreamCount(), 0u);
    });
}

}  // namespace
