// Streaming buffers on the stepped mixer: their sizes, what they play, when
// they end, and how they go on into a queued sound.
#include "SoundRig.h"

#include "platform/app/TPlatform.h"
#include "platform/sound/TSound.h"
#include "platform/sound/TSoundDataSource.h"
#include "platform/sound/TSoundManager.h"
#include "platform/sound/TSoundStream.h"

#include <gtest/gtest.h>

#include <algorithm>

// Plays fixture sounds through a simulated mixer and checks what comes out against the decoded
// files. Test bodies run inside RunSound, where the rig moves a stepped clock forward, collects
// the mix and reaches into a voice's stream and buffer. An ending is seen through a
// RecordingCallBack, which stores a call's voice and the sound still queued. Device faults go in
// through RunSound's second argument, since they must be in place before the manager starts;
// buffer faults are injected inside the body, once a sound exists.
class SoundStreamTest : public SoundTest {};

TEST_F(SoundStreamTest, BufferSizesFollowTheSourcesFormat)
{
    struct Case {
        const char* name;
        uint32_t bytes;
        float seconds;
    };
    // The sizes amount to about two seconds of data. The stereo case is 352800 bytes at 44100
    // frames a second and 4 bytes a frame, exactly 2.0 s. The mono case uses 22050 bytes a second,
    // where two seconds would be 44100 bytes; the buffer is 4 bytes larger, so its length in
    // seconds is a little over 2 and has to be worked out from the bytes.
    const Case cases[] = {
        {"audio/phrase_stereo.ogg", 352800, 2.0f},
        {"audio/phrase_mono.ogg", 44104, 44104.0f / 22050.0f},
    };
    RunSound([&](SoundRig&) {
        for (const Case& c : cases) {
            std::shared_ptr<TSound> sound = TSound::Get(c.name, false, 0);
            ASSERT_TRUE(sound) << c.name;
            std::shared_ptr<TSoundInstance> voice = sound->Play(false);
            TSoundStream* stream = SoundRig::StreamOf(voice);
            ASSERT_NE(stream, nullptr);
            EXPECT_EQ(stream->GetBufferSize(), c.bytes) << c.name;
            EXPECT_EQ(stream->GetBuffer()->Bytes(), c.bytes) << c.name;
            EXPECT_FLOAT_EQ(stream->GetBufferSeconds(), c.seconds) << c.name;
            sound->Stop();
        }
    });
}

TEST_F(SoundStreamTest, AStereoSoundAtTheMixRateAndFullVolumeIsMixedSampleForSample)
{
    RunSound([&](SoundRig& rig) {
        std::vector<int16_t> decoded = DecodeOgg(SoundFixture("phrase_stereo"));
        std::shared_ptr<TSound> sound = TSound::Get("audio/phrase_stereo", false, 0);
        ASSERT_TRUE(sound);
        std::shared_ptr<TSoundInstance> voice = sound->Play(false);
        // Zero is full volume, with no attenuation. The exact comparison below depends on it,
        // because any scaling would change the sample values.
        EXPECT_EQ(SoundRig::VolumeOf(voice), 0);
        // Streamed: the voice ends once the buffer has played its silence after the end.
        rig.Advance(5000);
        std::vector<int16_t> mix = rig.TakeMix();
        // This has to stop the test when the mix is too short, as std::equal would otherwise read
        // beyond the end of the mix.
        ASSERT_GE(mix.size(), decoded.size());
        EXPECT_TRUE(std::equal(decoded.begin(), decoded.end(), mix.begin()));
        EXPECT_TRUE(AllSilent(mix, decoded.size(), mix.size()));
        EXPECT_FALSE(voice->IsPlaying());
    });
}

TEST_F(SoundStreamTest, AShortEffectPlaysOnceAndEndsBetweenOneAndOneAndAHalfSecondsLater)
{
    RunSound([&](SoundRig& rig) {
        std::shared_ptr<TSound> sound = TSound::Get("audio/effect_stereo", true, 0);
        ASSERT_TRUE(sound);
        RecordingCallBack callback;
        std::shared_ptr<TSoundInstance> voice = sound->Play(false);
        voice->SetCallBack(&callback, nullptr);
        // A preloaded short sound that does not loop takes the play-once path: the mixer buffer is
        // started without its looping flag. The same sound played as a loop, in the next test,
        // does not.
        ASSERT_TRUE(SoundRig::StreamOf(voice)->IsOnce());
        uint32_t status = 0;
        SoundRig::StreamOf(voice)->GetBuffer()->GetStatus(&status);
        EXPECT_EQ(status & kStatusLooping, 0u);
        // AdvanceUntil returns the milliseconds that passed before the condition held, with 3000
        // as the limit. The sound itself lasts half a second, so a result between 1000 and 1600
        // means the voice is reported as ended 0.5 to 1.1 seconds after its last sample.
        uint32_t took = rig.AdvanceUntil([&] { return !callback.mCalls.empty(); }, 3000);
        EXPECT_GE(took, 1000u);
        EXPECT_LE(took, 1600u);
        ASSERT_EQ(callback.mCalls.size(), 1u);
        EXPECT_EQ(callback.mCalls[0].instance, voice);
        EXPECT_FALSE(callback.mCalls[0].next);
        EXPECT_FALSE(voice->IsPlaying());
        std::vector<int16_t> decoded = DecodeOgg(SoundFixture("effect_stereo"));
        std::vector<int16_t> mix = rig.TakeMix();
        EXPECT_EQ(Head(mix, decoded.size()), decoded);
        EXPECT_TRUE(AllSilent(mix, decoded.size(), mix.size()));
    });
}

// Asking for a loop is enough to take a short preloaded sound off the play-once path. Its data is
// then repeated by the stream, and the seam between two passes must not add or lose a sample.
TEST_F(SoundStreamTest, ALoopingShortSoundStreamsAndKeepsPlaying)
{
    RunSound([&](SoundRig& rig) {
        std::shared_ptr<TSound> sound = TSound::Get("audio/effect_stereo", true, 0);
        std::shared_ptr<TSoundInstance> voice = sound->Play(true);
        EXPECT_FALSE(SoundRig::StreamOf(voice)->IsOnce());
        rig.Advance(5000);
        EXPECT_TRUE(voice->IsPlaying());
        std::vector<int16_t> decoded = DecodeOgg(SoundFixture("effect_stereo"));
        std::vector<int16_t> mix = rig.TakeMix();
        // Five seconds of the half-second sound back to back.
        std::vector<int16_t> expected;
        // Whole copies are appended until the mix is covered, and Head then cuts the surplus. Five
        // seconds of a half-second sound need about ten copies.
        while (expected.size() < mix.size())
            expected = Concat(expected, decoded);
        EXPECT_EQ(mix, Head(expected, mix.size()));
    });
}

TEST_F(SoundStreamTest, TenSecondsOfMusicPlayToTheEndBeforeTheVoiceEnds)
{
    RunSound([&](SoundRig& rig) {
        std::vector<int16_t> decoded = DecodeOgg(SoundFixture("music_stereo"));
        std::shared_ptr<TSound> sound = TSound::Get("audio/music_stereo", false, 1000);
        RecordingCallBack callback;
        std::shared_ptr<TSoundInstance> voice = sound->Play(false);
        voice->SetCallBack(&callback, nullptr);
        EXPECT_FALSE(SoundRig::StreamOf(voice)->IsOnce());
        // The lower bound is the music's own ten seconds, so a voice that ended early and cut off
        // the tail would fail. The upper bound leaves 2.2 seconds for the stream to notice the
        // end. The limit of 14000 lies beyond both, so a late ending shows up as a wrong time.
        uint32_t took = rig.AdvanceUntil([&] { return !callback.mCalls.empty(); }, 14000);
        EXPECT_GE(took, 10000u);
        EXPECT_LE(took, 12200u);
        std::vector<int16_t> mix = rig.TakeMix();
        ASSERT_GE(mix.size(), decoded.size());
        EXPECT_TRUE(std::equal(decoded.begin(), decoded.end(), mix.begin()));
    });
}

// The queued sound is given to SetCallBack together with the callback. The voice keeps its
// identity while its stream carries on with the second file, so the mix must equal the two decoded
// files joined end to end, with silence after them.
TEST_F(SoundStreamTest, AQueuedSoundFollowsOnTheSameVoiceWithoutAGap)
{
    struct Case {
        const char* first;
        bool preload;
        const char* second;
    };
    // A streamed phrase, and a short jingle that would play its buffer only once.
    const Case cases[] = {{"phrase_stereo", false, "effect_stereo"}, {"effect_stereo", false, "phrase_stereo"}};
    for (const Case& c : cases) {
        RunSound([&](SoundRig& rig) {
            std::shared_ptr<TSound> first = TSound::Get(("audio/" + std::string(c.first)).c_str(), c.preload, 1000);
            std::shared_ptr<TSound> second = TSound::Get(("audio/" + std::string(c.second)).c_str(), true, 1000);
            RecordingCallBack callback;
            std::shared_ptr<TSoundInstance> voice = first->Play(false);
            voice->SetCallBack(&callback, second);
            // Two calls are expected from one voice: the first when it leaves the first sound, the
            // second when the queued sound has ended too.
            rig.AdvanceUntil([&] { return callback.mCalls.size() == 2; }, 12000);
            // Each sound's end is told to the callback; the voice moved on in between.
            ASSERT_EQ(callback.mCalls.size(), 2u) << c.first;
            EXPECT_EQ(callback.mCalls[0].instance, voice);
            // No next sound is reported here although one was queued, because the voice has
            // already taken it over. Stopping a voice before that point does report it.
            EXPECT_FALSE(callback.mCalls[0].next);
            EXPECT_FALSE(voice->IsPlaying());
            std::vector<int16_t> expected = Concat(DecodeOgg(SoundFixture(c.first)), DecodeOgg(SoundFixture(c.second)));
            std::vector<int16_t> mix = rig.TakeMix();
            EXPECT_EQ(Head(mix, expected.size()), expected) << c.first;
            EXPECT_TRUE(AllSilent(mix, expected.size(), mix.size())) << c.first;
        });
    }
}

TEST_F(SoundStreamTest, TheVoicesSoundIsTheQueuedOneOnceItHasMovedOn)
{
    RunSound([&](SoundRig& rig) {
        std::shared_ptr<TSound> first = TSound::Get("audio/phrase_stereo", false, 0);
        std::shared_ptr<TSound> second = TSound::Get("audio/music_stereo", false, 0);
        std::shared_ptr<TSoundInstance> voice = first->Play(false);
        voice->SetCallBack(nullptr, second);
        // Queuing alone does not change the voice's sound; GetSound switches when the stream moves
        // on. The phrase lasts three seconds, so 3500 ms is past the change and well inside the
        // ten seconds of music.
        EXPECT_EQ(voice->GetSound(), first);
        rig.Advance(3500);
        EXPECT_EQ(voice->GetSound(), second);
        EXPECT_TRUE(voice->IsPlaying());
        // Out of the first sound's voices, and not in the second's.
        EXPECT_FALSE(first->Stop());
        EXPECT_FALSE(second->Stop());
        EXPECT_TRUE(voice->IsPlaying());
    });
}

TEST_F(SoundStreamTest, QueuingIsRefusedOnceTheCountdownIsUsedUp)
{
    RunSound([&](SoundRig& rig) {
        std::shared_ptr<TSound> first = TSound::Get("audio/effect_stereo", true, 0);
        std::shared_ptr<TSound> second = TSound::Get("audio/effect_mono", true, 0);
        RecordingCallBack callback;
        std::shared_ptr<TSoundInstance> voice = first->Play(false);
        voice->SetCallBack(&callback, nullptr);
        // The stream has ended on the service thread and waits for the next update.
        rig.AdvanceUntil([&] { return rig.Manager()->FinishedStreamCount() > 0; }, 3000, false);
        ASSERT_EQ(rig.Manager()->FinishedStreamCount(), 1u);
        // The voice's stream already counts as finished, so this call comes too late to extend it.
        // The sound passed in is dropped: the callback gets no next sound and the voice still
        // names the first one.
        voice->SetCallBack(&callback, second);
        rig.Advance(50);
        ASSERT_EQ(callback.mCalls.size(), 1u);
        EXPECT_FALSE(callback.mCalls[0].next);
        EXPECT_EQ(voice->GetSound(), first);
    }, nullptr);
}

// A pause stops the mixer buffer but keeps its position. The expected mix is therefore the start
// of the phrase, two seconds of silence and then the rest, continuing at the very next sample.
TEST_F(SoundStreamTest, PausingAStreamedVoiceHoldsItsPlaceUntilItResumes)
{
    RunSound([&](SoundRig& rig) {
        std::shared_ptr<TSound> sound = TSound::Get("audio/phrase_stereo", false, 0);
        std::shared_ptr<TSoundInstance> voice = sound->Play(false);
        rig.Advance(1200);
        voice->SetPaused(true);
        EXPECT_FALSE(SoundRig::IsBufferPlaying(voice));
        rig.Advance(2000);
        voice->SetPaused(false);
        EXPECT_TRUE(SoundRig::IsBufferPlaying(voice));
        rig.Advance(4000);
        std::vector<int16_t> decoded = DecodeOgg(SoundFixture("phrase_stereo"));
        // FramesIn counts frames, and a stereo frame is two samples. At 44100 frames a second,
        // 1200 ms is 52920 frames, so the cut falls at sample 105840.
        const size_t before = FramesIn(1200) * 2;
        std::vector<int16_t> expected(decoded.begin(), decoded.begin() + before);
        expected.resize(before + FramesIn(2000) * 2, 0);
        expected.insert(expected.end(), decoded.begin() + before, decoded.end());
        EXPECT_EQ(Head(rig.TakeMix(), expected.size()), expected);
    });
}

// Without an audio device, or when a buffer cannot be made, a voice plays
// silently on its own clock and still ends on time.
TEST_F(SoundStreamTest, WithoutABufferAVoiceEndsAfterItsDuration)
{
    struct Case {
        MixerCall fault;
        // The expected text stops just before the line number, so the check does not depend on
        // where the error was raised.
        const char* log;
    };
    const Case cases[] = {{MixerCall::kCreateDevice, "DX Error:  (0x88780078), File .\\soundmanager, Line "},
                          {MixerCall::kCreateBuffer, "DX Error:  (0x88780078), File .\\soundstream, Line "}};
    for (const Case& c : cases) {
        RunSound([&](SoundRig& rig) {
            std::shared_ptr<TSound> sound = TSound::Get("audio/phrase_stereo", false, 0);
            // Injected after the sound is loaded and before Play, so that making the voice's own
            // buffer is what fails while the manager has started normally.
            if (c.fault == MixerCall::kCreateBuffer)
                rig.Hardware().Faults().Inject(c.fault, kErrMixerNoDriver);
            RecordingCallBack callback;
            std::shared_ptr<TSoundInstance> voice = sound->Play(false);
            voice->SetCallBack(&callback, nullptr);
            EXPECT_FALSE(SoundRig::StreamOf(voice)->HasBuffer());
            uint32_t took = rig.AdvanceUntil([&] { return !callback.mCalls.empty(); }, 6000);
            // The phrase lasts three seconds. With no buffer to ask for a position, the voice must
            // still wait that long, and the callback may come up to 600 ms later.
            EXPECT_GE(took, 3000u);
            EXPECT_LE(took, 3600u);
            EXPECT_TRUE(LogHas(c.log)) << c.log;
        }, [&](AudioHardware& hardware) {
            // The device is created as the manager starts, so this fault must be set before the
            // test body runs.
            if (c.fault == MixerCall::kCreateDevice)
                hardware.Faults().Inject(c.fault, kErrMixerNoDriver);
        });
    }
}

TEST_F(SoundStreamTest, WithoutABufferALoopingVoiceGoesOnLooping)
{
    RunSound([&](SoundRig& rig) {
        EXPECT_FALSE(rig.Manager()->IsInitialised());
        std::shared_ptr<TSound> sound = TSound::Get("audio/effect_stereo", true, 0);
        RecordingCallBack callback;
        std::shared_ptr<TSoundInstance> voice = sound->Play(true);
        voice->SetCallBack(&callback, nullptr);
        // Ten times the length of the half-second effect. A voice without a buffer that ignored
        // its loop flag would have called back long before this.
        rig.Advance(5000);
        EXPECT_TRUE(callback.mCalls.empty());
        EXPECT_TRUE(voice->IsPlaying());
    }, [](AudioHardware& hardware) { hardware.Faults().Inject(MixerCall::kCreateDevice, kErrMixerNoDriver); });
}

// Losing the program's focus and pausing a voice are separate holds. Regaining focus must release
// the first without undoing the second.
TEST_F(SoundStreamTest, WithoutABufferAPausedVoiceStaysPausedAcrossTheProgramsFocus)
{
    RunSound([&](SoundRig& rig) {
        std::shared_ptr<TSound> sound = TSound::Get("audio/effect_stereo", true, 0);
        RecordingCallBack callback;
        std::shared_ptr<TSoundInstance> paused = sound->Play(false);
        std::shared_ptr<TSoundInstance> playing = sound->Play(false);
        paused->SetCallBack(&callback, nullptr);
        playing->SetCallBack(&callback, nullptr);
        paused->SetPaused(true);
        TPlatform::GetInstance()->GetData()->SetAppActive(false);
        // Four times the length of the effect passes without focus, and neither voice ends, so the
        // silent clock of the unpaused voice stands still as well.
        rig.Advance(2000);
        EXPECT_TRUE(callback.mCalls.empty());
        TPlatform::GetInstance()->GetData()->SetAppActive(true);
        rig.Advance(2000);
        ASSERT_EQ(callback.mCalls.size(), 1u);
        EXPECT_EQ(callback.mCalls[0].instance, playing);
        // The paused voice has used up none of its half second, so it needs this release and
        // another second to finish and make the second call.
        paused->SetPaused(false);
        rig.Advance(1000);
        EXPECT_EQ(callback.mCalls.size(), 2u);
    }, [](AudioHardware& hardware) { hardware.Faults().Inject(MixerCall::kCreateDevice, kErrMixerNoDriver); });
}

// A buffer that cannot be locked or asked for its cursors ends its voice at once, with a log line.
TEST_F(SoundStreamTest, ABufferThatFailsEndsItsVoiceAtTheNextUpkeep)
{
    for (MixerCall call : {MixerCall::kLock, MixerCall::kGetPosition}) {
        RunSound([&](SoundRig& rig) {
            std::shared_ptr<TSound> sound = TSound::Get("audio/music_stereo", false, 0);
            RecordingCallBack callback;
            std::shared_ptr<TSoundInstance> voice = sound->Play(false);
            voice->SetCallBack(&callback, nullptr);
            // The fault is set after Play, so the first fill of the buffer has succeeded and it is
            // the later upkeep that meets the error.
            rig.Hardware().Faults().Inject(call, kErrMixerGeneric);
            uint32_t took = rig.AdvanceUntil([&] { return !callback.mCalls.empty(); }, 3000);
            // The music would last ten seconds, so an end after 550 ms can only come from the
            // failure. The exact figure works because the clock is stepped; it is tied to the
            // upkeep interval and must change with it.
            EXPECT_EQ(took, 550u);
            EXPECT_TRUE(LogHas("DX Error:  (0x80004005), File .\\soundstream, Line "));
        });
    }
}

TEST_F(SoundStreamTest, ALostBufferIsRestoredAtTheNextVolumeChange)
{
    RunSound([&](SoundRig& rig) {
        std::shared_ptr<TSound> sound = TSound::Get("audio/music_stereo", false, 0);
        std::shared_ptr<TSoundInstance> voice = sound->Play(false);
        rig.Hardware().LoseBuffers();
        // The same pointer is read before and after the volume change, so the test also requires
        // the buffer to be restored in place and not replaced by a new one.
        AudioBuffer* buffer = SoundRig::StreamOf(voice)->GetBuffer();
        uint32_t status = 0;
        buffer->GetStatus(&status);
        EXPECT_TRUE(status & kStatusLost);
        // Setting the volume reaches the buffers of playing voices, and that is where the loss is
        // noticed. The buffer must come back playing, with the new volume applied: half volume
        // gives -2500 where full volume gives 0.
        rig.Manager()->SetVolume(0.5f);
        buffer->GetStatus(&status);
        EXPECT_FALSE(status & kStatusLost);
        EXPECT_TRUE(status & kStatusPlaying);
        EXPECT_EQ(SoundRig::VolumeOf(voice), -2500);
    });
}

namespace {

// A source that claims samples but never delivers any.
class EmptySource : public TSoundDataSource {
public:
    uint32_t Read(uint8_t*, uint32_t, uint32_t) override { return 0; }
    // The length agrees with the other values: 2.0 seconds of mono at 22050 samples a second and 2
    // bytes a sample is 88200 bytes. The source therefore looks valid, and the lack of data shows
    // only when it is read.
    uint64_t GetLength() override { return 88200; }
    uint32_t GetSampleRate() override { return 22050; }
    uint32_t GetChannels() override { return 1; }
    double GetDuration() override { return 2.0; }
};

// Ignores the name and the flag, so whatever sound is routed to this builder gets a source without
// data.
class EmptySourceBuilder : public TSoundDataSourceBuilder {
public:
    std::shared_ptr<TSoundDataSource> Build(const TString&, bool) override { return std::make_shared<EmptySource>(); }
};

}  // namespace

// The fill used to wrap to the start for ever, holding the sound lock and
// freezing both the service thread and the main thread.
TEST_F(SoundStreamTest, ALoopingVoiceOverASourceThatDeliversNothingEnds)
{
    // Registered by address, so it is declared outside the run and outlives the sounds made
    // through it.
    EmptySourceBuilder builder;
    RunSound([&](SoundRig& rig) {
        RegisterSoundDataSourceBuilder("empty", &builder);
        // The extension selects the builder registered as "empty"; no such file needs to exist.
        std::shared_ptr<TSound> sound = TSound::Get("nothing.empty", false, 0);
        ASSERT_TRUE(sound);
        RecordingCallBack callback;
        std::shared_ptr<TSoundInstance> voice = sound->Play(true);
        voice->SetCallBack(&callback, nullptr);
        // A loop normally goes back to the start when its data runs out. Here a pass yields zero
        // bytes, so the voice has to end, with a single callback, instead of starting over.
        rig.AdvanceUntil([&] { return !callback.mCalls.empty(); }, 5000);
        EXPECT_EQ(callback.mCalls.size(), 1u);
        // Clears the entry, so that the registry does not keep the address of a local object.
        RegisterSoundDataSourceBuilder("empty", nullptr);
    });
}
