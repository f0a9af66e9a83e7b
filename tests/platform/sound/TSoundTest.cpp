// Sound assets and voices: names and registry keys, stopping and pausing,
// callbacks, and what callbacks may do to the voices around them.
#include "SoundRig.h"

#include "core/assets/TAsset.h"
#include "core/assets/TAssetMap.h"
#include "platform/app/TPlatform.h"
#include "platform/sound/TSound.h"
#include "platform/sound/TSoundManager.h"
#include "platform/sound/TSoundStream.h"

#include <gtest/gtest.h>

// Checks how sounds are named, shared and released, and how voices and their callbacks behave when
// they are stopped from unexpected places. TSound::Get finds or makes a sound under a registry
// key, Play makes voices on it, and a RecordingCallBack notes the voices that end. Its mThen hook
// runs inside the callback, which lets the later tests stop or requeue voices while the manager or
// a sound is still walking its lists. Ownership matters throughout: neither the registry nor a
// playing voice keeps a sound alive, so tests hold their own pointers.
class SoundAssetTest : public SoundTest {};

TEST_F(SoundAssetTest, NamesGiveTheBaseNameTheGroupAndTheRegistryKey)
{
    struct Case {
        const char* name;
        bool preload;
        int group;
        const char* key;
        int dataGroup;
    };
    // A key is the base name, the preload flag and the group, joined by semicolons. A group in the
    // query wins over the argument: "?group=1001" with argument 0 gives 1001. A query without a
    // group falls back to the argument, as "?volume=3" with 9 gives 9, whereas an empty group
    // counts as present and gives 0. The last case shows that the group need not come first and
    // may be negative.
    const Case cases[] = {
        {"audio/effect_mono.ogg?group=1001", false, 0, "audio/effect_mono.ogg;0;1001", 1001},
        {"audio/effect_mono.ogg", true, 5, "audio/effect_mono.ogg;1;5", 5},
        {"audio/effect_mono.ogg?volume=3", true, 9, "audio/effect_mono.ogg;1;9", 9},
        {"audio/effect_mono.ogg?group=", true, 9, "audio/effect_mono.ogg;1;0", 0},
        {"audio/effect_mono?x=1&group=-3", true, 0, "audio/effect_mono;1;-3", -3},
    };
    RunSound([&](SoundRig&) {
        for (const Case& c : cases) {
            std::shared_ptr<TSound> sound = TSound::Get(c.name, c.preload, c.group);
            ASSERT_TRUE(sound) << c.name;
            EXPECT_EQ(TSound::Find(c.key), sound) << c.name;
            EXPECT_EQ(sound->GetData()->mGroup, c.dataGroup) << c.name;
            EXPECT_EQ(sound->GetName(), TString(c.name).Mid(0, TString(c.name).FindChar('?'))) << c.name;
        }
    });
}

TEST_F(SoundAssetTest, OneFileIsOneSoundPerPreloadFlagAndGroup)
{
    RunSound([&](SoundRig&) {
        std::shared_ptr<TSound> grouped = TSound::Get("audio/effect_mono.ogg?group=5", true, 0);
        // Both spellings lead to the key "audio/effect_mono.ogg;1;5", so the same object comes
        // back. In the next call the query's 5 overrides the argument 1 and leads there again.
        EXPECT_EQ(TSound::Get("audio/effect_mono.ogg", true, 5), grouped);
        EXPECT_EQ(TSound::Get("audio/effect_mono.ogg?group=5", true, 1), grouped);
        // Only the preload flag differs, yet this is a separate sound with its own data source.
        std::shared_ptr<TSound> streamed = TSound::Get("audio/effect_mono.ogg", false, 5);
        EXPECT_NE(streamed, grouped);
        EXPECT_NE(streamed->GetData()->mSource, grouped->GetData()->mSource);
        // The registry only remembers live sounds.
        std::weak_ptr<TSound> gone = streamed;
        streamed.reset();
        EXPECT_TRUE(gone.expired());
        EXPECT_FALSE(TSound::Find("audio/effect_mono.ogg;0;5"));
    });
}

TEST_F(SoundAssetTest, SoundsThatCannotBePlayedSayWhy)
{
    RunSound([&](SoundRig&) {
        EXPECT_FALSE(TSound::Get("", true, 0));
        EXPECT_FALSE(TSound::Get("audio/missing", true, 0));
        EXPECT_TRUE(LogHas("TSound::Get: No valid sound file found: audio/missing"));
        EXPECT_FALSE(TSound::Get("audio/invalid.ogg", true, 0));
        EXPECT_TRUE(LogHas("OGG file could not be opened"));
        // A failed load must leave no entry behind, or a later Find would return a sound that
        // cannot play.
        EXPECT_FALSE(TSound::Find("audio/missing;1;0"));

        // Create makes a sound with a name but no data. Its methods must refuse by returning null
        // or false, including StopInstance with a null voice.
        std::shared_ptr<TSound> bare = TSound::Create("bare");
        EXPECT_FALSE(bare->Play(false));
        EXPECT_TRUE(LogHas("Play of uninitialized sound"));
        EXPECT_FALSE(bare->Stop());
        EXPECT_FALSE(bare->SetPaused(true));
        EXPECT_FALSE(bare->StopInstance(nullptr));
    });
}

TEST_F(SoundAssetTest, AnAssetMapLoadsOggFilesAsPreloadedSounds)
{
    RunSound([&](SoundRig&) {
        TAssetMap map;
        // The name has no extension. The map resolves it to the .ogg file and asks for a preloaded
        // sound, hence the flag 1 in the sound's own key, while the group 3 comes from the query.
        map.AddAsset("audio/effect_mono?group=3");
        ASSERT_TRUE(map.Contains("audio/effect_mono?group=3"));
        std::shared_ptr<TSound> sound = TSound::Find("audio/effect_mono.ogg;1;3");
        ASSERT_TRUE(sound);
        // The asset manager files the same object under a key of its own, which keeps the name as
        // it was requested, query included. Both lookups must return one shared sound.
        EXPECT_EQ(TAsset::GetAssetManager()->Find("audio/effect_mono?group=3;0;3"), sound);
        EXPECT_EQ(sound->GetData()->mGroup, 3);
    });
}

TEST_F(SoundAssetTest, StoppingAVoiceCallsItsCallbackOnceWithTheSoundStillQueued)
{
    RunSound([&](SoundRig& rig) {
        std::shared_ptr<TSound> sound = TSound::Get("audio/music_stereo", false, 0);
        std::shared_ptr<TSound> next = TSound::Get("audio/effect_stereo", true, 0);
        RecordingCallBack callback;
        std::shared_ptr<TSoundInstance> queued = sound->Play(false);
        std::shared_ptr<TSoundInstance> plain = sound->Play(false);
        queued->SetCallBack(&callback, next);
        plain->SetCallBack(&callback, nullptr);
        rig.Advance(500);
        // Stopping is synchronous: the callback has run by the time Stop returns, with no clock
        // step or update in between. The queued sound is handed to the callback and is not
        // started.
        queued->Stop();
        ASSERT_EQ(callback.mCalls.size(), 1u);
        EXPECT_EQ(callback.mCalls[0].instance, queued);
        EXPECT_EQ(callback.mCalls[0].next, next);
        EXPECT_FALSE(queued->IsPlaying());
        EXPECT_EQ(rig.Manager()->ActiveStreamCount(), 1u);
        // Stop on a sound returns whether it had voices to stop. One is left here, so the first
        // call returns true and the call after it false.
        EXPECT_TRUE(sound->Stop());
        ASSERT_EQ(callback.mCalls.size(), 2u);
        EXPECT_EQ(callback.mCalls[1].instance, plain);
        EXPECT_FALSE(callback.mCalls[1].next);
        EXPECT_FALSE(sound->Stop());
        // Gives the service thread and the updates time to report the stopped voices a second
        // time, which must not happen. Ended voices must also have let go of the callback, so
        // nothing is attached any more.
        rig.Advance(3000);
        EXPECT_EQ(callback.mCalls.size(), 2u);
        EXPECT_EQ(callback.AttachedCount(), 0u);
    });
}

TEST_F(SoundAssetTest, PausingASoundPausesEachOfItsVoices)
{
    RunSound([&](SoundRig&) {
        std::shared_ptr<TSound> sound = TSound::Get("audio/music_stereo", false, 0);
        std::shared_ptr<TSoundInstance> a = sound->Play(true);
        std::shared_ptr<TSoundInstance> b = sound->Play(true);
        // The sound passes the pause on to its voices and returns true because it has some; a
        // sound without data returns false. Both mixer buffers must stop, and both must start
        // again on release.
        EXPECT_TRUE(sound->SetPaused(true));
        EXPECT_FALSE(SoundRig::IsBufferPlaying(a));
        EXPECT_FALSE(SoundRig::IsBufferPlaying(b));
        EXPECT_TRUE(sound->SetPaused(false));
        EXPECT_TRUE(SoundRig::IsBufferPlaying(a));
        EXPECT_TRUE(SoundRig::IsBufferPlaying(b));
    });
}

TEST_F(SoundAssetTest, DetachedOrDestroyedCallbacksAreNotCalled)
{
    RunSound([&](SoundRig&) {
        std::shared_ptr<TSound> sound = TSound::Get("audio/music_stereo", false, 0);
        RecordingCallBack detached;
        std::shared_ptr<TSoundInstance> first = sound->Play(false);
        first->SetCallBack(&detached, nullptr);
        first->SetCallBack(nullptr, nullptr);
        std::shared_ptr<TSoundInstance> second = sound->Play(false);
        {
            // Destroyed at the end of this block while its voice is still playing. The voice must
            // drop its pointer at that moment, since the Stop below would otherwise call into a
            // dead object.
            RecordingCallBack destroyed;
            second->SetCallBack(&destroyed, nullptr);
        }
        sound->Stop();
        EXPECT_TRUE(detached.mCalls.empty());
    });
}

TEST_F(SoundAssetTest, ASoundThatDiesStopsItsVoicesWithoutCallingBack)
{
    RunSound([&](SoundRig& rig) {
        std::shared_ptr<TSound> sound = TSound::Get("audio/music_stereo", false, 0);
        RecordingCallBack callback;
        std::shared_ptr<TSoundInstance> voice = sound->Play(true);
        voice->SetCallBack(&callback, nullptr);
        // This is the last reference, as a playing voice does not own its sound. The sound's end
        // stops the voice and removes its stream at once, but without the callback that an
        // ordinary Stop would make.
        sound.reset();
        EXPECT_FALSE(voice->IsPlaying());
        EXPECT_FALSE(voice->GetSound());
        EXPECT_EQ(rig.Manager()->ActiveStreamCount(), 0u);
        EXPECT_TRUE(callback.mCalls.empty());
        // A voice may outlive its sound. Calls on it must then do nothing, even though GetSound
        // returns null.
        voice->Stop();
        voice->SetPaused(true);
    });
}

// The callback of one voice stops the other voice of the same sound while
// the sound stops them all.
TEST_F(SoundAssetTest, ACallbackMayStopOtherVoicesWhileTheSoundStopsThem)
{
    RunSound([&](SoundRig&) {
        std::shared_ptr<TSound> sound = TSound::Get("audio/music_stereo", false, 0);
        RecordingCallBack callback;
        std::shared_ptr<TSoundInstance> voices[3] = {sound->Play(true), sound->Play(true), sound->Play(true)};
        for (auto& voice : voices)
            voice->SetCallBack(&callback, nullptr);
        // The first voice to stop runs this while the sound is still going through its voices, and
        // the nested stops run it again. A voice must count as ended before its callback is made;
        // otherwise it would be stopped and reported again from inside its own call. Three voices
        // therefore give exactly three calls.
        callback.mThen = [&](const std::shared_ptr<TSoundInstance>&, const std::shared_ptr<TSound>&) {
            for (auto& voice : voices)
                voice->Stop();
        };
        EXPECT_TRUE(sound->Stop());
        EXPECT_EQ(callback.mCalls.size(), 3u);
        for (auto& voice : voices)
            EXPECT_FALSE(voice->IsPlaying());
    });
}

// Streams that end in one pass are released together; the first one's
// callback stops the voice of the second while they are being released.
TEST_F(SoundAssetTest, ACallbackMayStopAVoiceThatEndedInTheSamePass)
{
    RunSound([&](SoundRig& rig) {
        std::shared_ptr<TSound> a = TSound::Get("audio/effect_stereo", true, 0);
        std::shared_ptr<TSound> b = TSound::Get("audio/effect_mono", true, 0);
        RecordingCallBack callback;
        std::shared_ptr<TSoundInstance> voices[2] = {a->Play(false), b->Play(false)};
        for (auto& voice : voices)
            voice->SetCallBack(&callback, nullptr);
        callback.mThen = [&](const std::shared_ptr<TSoundInstance>&, const std::shared_ptr<TSound>&) {
            a->Stop();
            b->Stop();
        };
        // Passing false holds back the manager's updates, so finished streams pile up until both
        // are waiting. With updates running, the two could be released in separate passes and the
        // case would not arise.
        rig.AdvanceUntil([&] { return rig.Manager()->FinishedStreamCount() >= 2; }, 4000, false);
        ASSERT_EQ(rig.Manager()->FinishedStreamCount(), 2u);
        // Releases both streams in one pass. The first callback stops the sound of the second
        // voice, whose stream is already waiting in the same list; each voice must still be
        // reported once, giving two calls and an empty list.
        rig.Manager()->Update();
        EXPECT_EQ(callback.mCalls.size(), 2u);
        EXPECT_EQ(rig.Manager()->FinishedStreamCount(), 0u);
    });
}

// When a voice moves on to its queued sound the callback runs during the
// update's walk of the playing streams; there it stops the streams after it.
TEST_F(SoundAssetTest, ACallbackMayStopTheStreamsThatFollowInTheUpdate)
{
    RunSound([&](SoundRig& rig) {
        std::shared_ptr<TSound> phrase = TSound::Get("audio/phrase_stereo", false, 0);
        std::shared_ptr<TSound> music = TSound::Get("audio/music_stereo", false, 0);
        RecordingCallBack callback;
        // Started before the two looping voices, so that its stream comes ahead of theirs in the
        // update's walk.
        std::shared_ptr<TSoundInstance> moving = phrase->Play(false);
        moving->SetCallBack(&callback, music);
        std::shared_ptr<TSoundInstance> later[2] = {music->Play(true), music->Play(true)};
        for (auto& voice : later)
            voice->SetCallBack(&callback, nullptr);
        callback.mThen = [&](const std::shared_ptr<TSoundInstance>& voice, const std::shared_ptr<TSound>&) {
            // The check limits the stop to the first callback. Stopping the music ends the two
            // looping voices, and their own callbacks arrive here nested, which makes three calls
            // in all.
            if (voice == moving)
                music->Stop();
        };
        rig.AdvanceUntil([&] { return !callback.mCalls.empty(); }, 5000);
        ASSERT_EQ(callback.mCalls.size(), 3u);
        EXPECT_EQ(callback.mCalls[0].instance, moving);
        // The moved voice now plays the music but is not among the voices that the music sound
        // stops, so it survives the callback's Stop.
        EXPECT_TRUE(moving->IsPlaying());
        EXPECT_FALSE(later[0]->IsPlaying());
        EXPECT_FALSE(later[1]->IsPlaying());
    });
}

// A voice's own callback stops or requeues it as its stream is being destroyed.
TEST_F(SoundAssetTest, ACallbackMayStopOrQueueOnTheVoiceThatHasJustEnded)
{
    RunSound([&](SoundRig& rig) {
        std::shared_ptr<TSound> sound = TSound::Get("audio/effect_stereo", true, 0);
        std::shared_ptr<TSound> next = TSound::Get("audio/effect_mono", true, 0);
        RecordingCallBack callback;
        // Queuing on a voice that has just ended must not revive it, and stopping it must not
        // report it again. Stopping the sound then ends the looping voice, whose callback runs the
        // same three steps nested inside this one. The result is two calls, one for each voice.
        callback.mThen = [&](const std::shared_ptr<TSoundInstance>& voice, const std::shared_ptr<TSound>&) {
            voice->SetCallBack(&callback, next);
            voice->Stop();
            sound->Stop();
        };
        std::shared_ptr<TSoundInstance> ends = sound->Play(false);
        std::shared_ptr<TSoundInstance> stopped = sound->Play(true);
        ends->SetCallBack(&callback, nullptr);
        stopped->SetCallBack(&callback, nullptr);
        rig.AdvanceUntil([&] { return callback.mCalls.size() == 2; }, 3000);
        EXPECT_EQ(callback.mCalls.size(), 2u);
        EXPECT_FALSE(ends->IsPlaying());
        EXPECT_FALSE(stopped->IsPlaying());
        EXPECT_EQ(rig.Manager()->ActiveStreamCount(), 0u);
    });
}

// The voice moved on to a sound the game has since let go of; the callback
// goes before the update tells the first sound.
TEST_F(SoundAssetTest, ACallbackThatDiesIsNeverCalledByAVoiceWhoseSoundHasGone)
{
    RunSound([&](SoundRig& rig) {
        std::shared_ptr<TSound> phrase = TSound::Get("audio/phrase_stereo", false, 0);
        std::shared_ptr<TSound> music = TSound::Get("audio/music_stereo", false, 0);
        // Held by a unique_ptr so that it can be destroyed at a chosen moment, between the voice
        // moving on and the update that would report it.
        auto callback = std::make_unique<RecordingCallBack>();
        std::shared_ptr<TSoundInstance> voice = phrase->Play(false);
        voice->SetCallBack(callback.get(), music);
        // With updates held back, the voice changes its sound on the service thread while the
        // callback for the first sound is still owed.
        rig.AdvanceUntil([&] { return voice->GetSound() == music; }, 5000, false);
        ASSERT_EQ(voice->GetSound(), music);
        music.reset();
        callback.reset();
        // This update would deliver the owed call. The callback is gone, and the voice's current
        // sound has been let go as well, so the voice must have been detached without help from
        // that sound. It goes on playing.
        rig.Manager()->Update();
        EXPECT_TRUE(voice->IsPlaying());
    });
}
