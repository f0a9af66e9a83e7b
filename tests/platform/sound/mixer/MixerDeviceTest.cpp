// The mixer device: buffers and their cursors, locking, resampling, volume,
// loss, notifications and injected failures, heard through the stepped
// null output.
#include "MixerRig.h"

#include <cmath>
#include <algorithm>
#include <functional>
#include <numeric>
#include <string>

namespace {

// Computes each value as an int and then narrows it, so a long ramp wraps round the 16-bit range:
// 2000 samples from -30000 in steps of 37 would end at 43963, which is stored as -21573.
// Comparisons still work because the same vector is written and expected.
std::vector<int16_t> Ramp(size_t count, int16_t step, int16_t start = 0)
{
    std::vector<int16_t> samples(count);
    for (size_t i = 0; i < count; ++i)
        samples[i] = int16_t(start + int(i) * step);
    return samples;
}

// The mix is interleaved, left sample first, so the left side is at the even indices.
std::vector<int16_t> Left(const std::vector<int16_t>& stereo)
{
    std::vector<int16_t> left;
    for (size_t i = 0; i < stereo.size(); i += 2)
        left.push_back(stereo[i]);
    return left;
}

// Starts at index 1 for the other half of each frame. The bound is tested before the read, so an
// empty mix gives an empty vector.
std::vector<int16_t> Right(const std::vector<int16_t>& stereo)
{
    std::vector<int16_t> right;
    for (size_t i = 1; i < stereo.size(); i += 2)
        right.push_back(stereo[i]);
    return right;
}

}  // namespace

TEST(MixerDevice, BuffersAreCheckedAsTheyAreMade)
{
    struct Case {
        uint32_t flags;
        uint32_t rate, channels, bits, bytes;
        MixerResult result;
    };
    // The rate limits, 100 and 200000, are themselves accepted. Sizes must hold whole frames: for
    // 16-bit stereo, 2 bytes are less than one frame and 6 are one and a half. 0x10000000 divides
    // evenly into frames and is refused for its size. A primary buffer has to be asked for with
    // zero bytes.
    const Case cases[] = {
        {0, 44100, 2, 16, 352800, kMixerOk},
        {0, 11025, 1, 16, 44104, kMixerOk},
        {0, 100, 1, 16, 4, kMixerOk},
        {0, 200000, 2, 16, 8, kMixerOk},
        {0, 99, 1, 16, 8, kErrMixerBadFormat},
        {0, 200001, 1, 16, 8, kErrMixerBadFormat},
        {0, 44100, 6, 16, 120, kErrMixerBadFormat},
        {0, 44100, 2, 8, 120, kErrMixerBadFormat},
        {0, 44100, 2, 16, 2, kErrMixerInvalidParam},
        {0, 44100, 2, 16, 6, kErrMixerInvalidParam},
        {0, 44100, 2, 16, 0x10000000, kErrMixerInvalidParam},
        {kBufferPrimary, 0, 0, 0, 0, kMixerOk},
        {kBufferPrimary, 0, 0, 0, 16, kErrMixerInvalidParam},
    };
    MixerRig rig;
    for (const Case& c : cases) {
        AudioBufferDesc desc{c.flags, c.bytes, AudioFormat{c.rate, c.channels, c.bits}};
        std::shared_ptr<AudioBuffer> buffer;
        EXPECT_EQ(rig.device->CreateBuffer(desc, &buffer), c.result) << c.rate << " " << c.bytes;
        // A refused request must leave the pointer empty, so callers can test either the result or
        // the pointer.
        EXPECT_EQ(buffer != nullptr, c.result == kMixerOk);
    }
    EXPECT_EQ(rig.device->SetCooperativeLevel(nullptr, kCoopPriority), kMixerOk);
    EXPECT_STREQ(rig.device->OutputName(), "null");
}

TEST(MixerDevice, AtTheMixRateAndFullVolumeSamplesPassUnchanged)
{
    MixerRig rig;
    // A thousand stereo frames are 2000 samples. The mix below asks for 1200 frames, or 2400
    // samples, so the last 400 have to be silence after the buffer's end.
    std::vector<int16_t> stereo = Ramp(2000, 37, -30000);
    std::shared_ptr<AudioBuffer> buffer = rig.Buffer(44100, 2, 1000);
    MixerRig::Write(*buffer, 0, stereo);
    ASSERT_EQ(buffer->Play(false), kMixerOk);
    std::vector<int16_t> mix = rig.Mix(1200);
    EXPECT_EQ(std::vector<int16_t>(mix.begin(), mix.begin() + 2000), stereo);
    EXPECT_EQ(std::vector<int16_t>(mix.begin() + 2000, mix.end()), std::vector<int16_t>(400, 0));

    // Mono goes to both sides.
    std::shared_ptr<AudioBuffer> mono = rig.Buffer(44100, 1, 500);
    // The stereo buffer has already run out and adds nothing, so the mono samples can be compared
    // exactly although both buffers are on the same device.
    std::vector<int16_t> samples = Ramp(500, 11);
    MixerRig::Write(*mono, 0, samples);
    mono->Play(false);
    std::vector<int16_t> both = rig.Mix(500);
    EXPECT_EQ(Left(both), samples);
    EXPECT_EQ(Right(both), samples);
}

TEST(MixerDevice, OtherRatesAreInterpolatedLinearly)
{
    struct Case {
        uint32_t rate;
        std::vector<int16_t> expected;
    };
    // The step through the source is its rate divided by the mix rate of 44100: half a frame at
    // 22050, a quarter at 11025 and two frames at 88200. With 1000 between neighbouring samples,
    // the second output value is therefore 500, 250 or 2000.
    const Case cases[] = {
        {22050, {0, 500, 1000, 1500, 2000, 2500}},
        {11025, {0, 250, 500, 750, 1000, 1250}},
        {88200, {0, 2000, 4000, 6000, 8000, 10000}},
    };
    for (const Case& c : cases) {
        MixerRig rig;
        std::shared_ptr<AudioBuffer> buffer = rig.Buffer(c.rate, 1, 100);
        MixerRig::Write(*buffer, 0, Ramp(100, 1000));
        buffer->Play(true);
        std::vector<int16_t> left = Left(rig.Mix(6));
        EXPECT_EQ(left, c.expected) << c.rate;
    }
    // A looping buffer's last frame leads back to its first; a once buffer's holds.
    for (bool looping : {true, false}) {
        MixerRig rig;
        std::shared_ptr<AudioBuffer> buffer = rig.Buffer(22050, 1, 4);
        MixerRig::Write(*buffer, 0, {0, 1000, 2000, 3000});
        buffer->Play(looping);
        std::vector<int16_t> left = Left(rig.Mix(10));
        // Ten output frames cover five source frames. At source position 3.5 the looping buffer
        // lies halfway between 3000 and 0, which gives 1500, while the once buffer holds 3000
        // there and is silent from position 4 on.
        std::vector<int16_t> expected = looping ? std::vector<int16_t>{0, 500, 1000, 1500, 2000, 2500, 3000, 1500, 0, 500}
                                                : std::vector<int16_t>{0, 500, 1000, 1500, 2000, 2500, 3000, 3000, 0, 0};
        EXPECT_EQ(left, expected) << looping;
    }
}

TEST(MixerDevice, VolumeAndPanAreHundredthsOfADecibel)
{
    struct Case {
        int32_t volume, pan;
        double left, right;
    };
    // The gain is 10 to the power of value / 2000, so -602 halves the sample and -2000 leaves a
    // tenth. A positive pan turns down the left side and a negative one the right. Volume and pan
    // multiply: -602 with pan 602 leaves 0.5 * 0.5 = 0.25 on the left and 0.5 on the right.
    const Case cases[] = {
        {0, 0, 1.0, 1.0},           {-602, 0, 0.5, 0.5},      {-2000, 0, 0.1, 0.1},
        {-10000, 0, 0.0, 0.0},      {0, 10000, 0.0, 1.0},     {0, -602, 1.0, 0.5},
        {-602, 602, 0.25, 0.5},
    };
    for (const Case& c : cases) {
        MixerRig rig;
        std::shared_ptr<AudioBuffer> buffer = rig.Buffer(44100, 1, 10);
        MixerRig::Write(*buffer, 0, std::vector<int16_t>(10, 20000));
        ASSERT_EQ(buffer->SetVolume(c.volume), kMixerOk);
        ASSERT_EQ(buffer->SetPan(c.pan), kMixerOk);
        buffer->Play(true);
        std::vector<int16_t> mix = rig.Mix(1);
        // The tolerance of 200 is one hundredth of the sample value. It absorbs the rounding of
        // the gain, as -602 is not exactly one half.
        EXPECT_NEAR(mix[0], 20000 * c.left, 200) << c.volume << " " << c.pan;
        EXPECT_NEAR(mix[1], 20000 * c.right, 200) << c.volume << " " << c.pan;
    }
    MixerRig rig;
    // Created with no control flags, so even values within the range are refused, and with a
    // different error than values out of range on a buffer that has the controls.
    std::shared_ptr<AudioBuffer> plain = rig.Buffer(44100, 1, 10, 0);
    EXPECT_EQ(plain->SetVolume(-100), kErrMixerInvalidCall);
    EXPECT_EQ(plain->SetPan(100), kErrMixerInvalidCall);
    std::shared_ptr<AudioBuffer> buffer = rig.Buffer(44100, 1, 10);
    EXPECT_EQ(buffer->SetVolume(1), kErrMixerInvalidParam);
    EXPECT_EQ(buffer->SetVolume(-10001), kErrMixerInvalidParam);
    EXPECT_EQ(buffer->SetPan(10001), kErrMixerInvalidParam);
}

TEST(MixerDevice, LoudBuffersTogetherClipAtTheSampleRange)
{
    MixerRig rig;
    std::vector<std::shared_ptr<AudioBuffer>> buffers;
    // The sum is 30000 + 30000 - 20000 = 40000, which clips to 32767. Clipping after each addition
    // would give 32767 - 20000 = 12767 instead, so the check also proves that the mixer clips the
    // finished sum.
    for (int16_t value : {int16_t(30000), int16_t(30000), int16_t(-20000)}) {
        buffers.push_back(rig.Buffer(44100, 2, 10));
        MixerRig::Write(*buffers.back(), 0, std::vector<int16_t>(20, value));
        buffers.back()->Play(true);
    }
    EXPECT_EQ(rig.Mix(2), std::vector<int16_t>(4, 32767));
    // The two loud buffers keep playing at the lowest volume and the third is stopped, which
    // clears the way for the negative limit: two mono buffers of -30000 sum to -60000 and clip to
    // -32768 on both sides.
    buffers[0]->SetVolume(kVolumeMin);
    buffers[1]->SetVolume(kVolumeMin);
    buffers[2]->Stop();
    for (int i = 0; i < 2; ++i) {
        buffers.push_back(rig.Buffer(44100, 1, 10));
        MixerRig::Write(*buffers.back(), 0, std::vector<int16_t>(10, -30000));
        buffers.back()->Play(true);
    }
    EXPECT_EQ(rig.Mix(2), std::vector<int16_t>(4, -32768));
}

TEST(MixerDevice, ThePlayCursorIsTheNextFrameAndTheWriteCursorAPeriodAhead)
{
    MixerRig rig;
    std::shared_ptr<AudioBuffer> stereo = rig.Buffer(44100, 2, 1000);
    std::shared_ptr<AudioBuffer> mono = rig.Buffer(22050, 1, 1000);
    // Both start at 1, so the zeros expected below must have been written by the call.
    uint32_t play = 1;
    uint32_t write = 1;
    // Stopped: both cursors together.
    ASSERT_EQ(stereo->GetCurrentPosition(&play, &write), kMixerOk);
    EXPECT_EQ(play, 0u);
    EXPECT_EQ(write, 0u);
    stereo->Play(true);
    mono->Play(true);
    rig.Mix(250);
    stereo->GetCurrentPosition(&play, &write);
    // The rig's period is 100 frames, and one more frame that interpolation reads.
    EXPECT_EQ(play, 250u * 4);
    // 250 frames played, plus the period of 100, plus one, times 4 bytes per stereo frame.
    EXPECT_EQ(write, 351u * 4);
    mono->GetCurrentPosition(&play, &write);
    // At half the mix rate, 250 mixed frames use 125 source frames. The period shrinks in the same
    // way, so the write cursor is at 125 + 50 + 1 = 176 frames of 2 bytes.
    EXPECT_EQ(play, 125u * 2);
    EXPECT_EQ(write, 176u * 2);
    // The stereo buffer has now played 1050 frames and holds 1000, so its cursors wrap to 50 and
    // 151. The mono buffer has reached 525.
    rig.Mix(800);
    stereo->GetCurrentPosition(&play, &write);
    EXPECT_EQ(play, 50u * 4);
    EXPECT_EQ(write, 151u * 4);
    // Stopping brings the write cursor back onto the play cursor, since no samples are being read
    // ahead any more. The mono buffer must stay as it was, playing and looping.
    stereo->Stop();
    stereo->GetCurrentPosition(&play, &write);
    EXPECT_EQ(write, play);
    uint32_t status = 0;
    stereo->GetStatus(&status);
    EXPECT_EQ(status, 0u);
    mono->GetStatus(&status);
    EXPECT_EQ(status, kStatusPlaying | kStatusLooping);
}

TEST(MixerDevice, ABufferPlayedOnceStopsAtItsEndWithBothCursorsAtTheStart)
{
    MixerRig rig;
    std::shared_ptr<AudioBuffer> buffer = rig.Buffer(44100, 2, 300);
    MixerRig::Write(*buffer, 0, std::vector<int16_t>(600, 100));
    buffer->Play(false);
    uint32_t status = 0;
    buffer->GetStatus(&status);
    EXPECT_EQ(status, kStatusPlaying);
    std::vector<int16_t> mix = rig.Mix(400);
    // 300 stereo frames give 600 samples of 100. The other 100 mixed frames must not repeat any of
    // them.
    EXPECT_EQ(std::count(mix.begin(), mix.end(), 100), 600);
    uint32_t play = 1;
    uint32_t write = 1;
    buffer->GetCurrentPosition(&play, &write);
    EXPECT_EQ(play, 0u);
    EXPECT_EQ(write, 0u);
    buffer->GetStatus(&status);
    EXPECT_EQ(status, 0u);
    // Played again, it starts over.
    buffer->Play(false);
    mix = rig.Mix(400);
    EXPECT_EQ(std::count(mix.begin(), mix.end(), 100), 600);
}

TEST(MixerDevice, LockedRegionsWrapAndReachTheBufferAtUnlock)
{
    MixerRig rig;
    // Eight mono frames are 16 bytes. A lock of 8 bytes at offset 12 therefore splits into the
    // last 4 bytes and the first 4.
    std::shared_ptr<AudioBuffer> buffer = rig.Buffer(44100, 1, 8);
    void* first = nullptr;
    void* second = nullptr;
    uint32_t firstBytes = 0;
    uint32_t secondBytes = 0;
    ASSERT_EQ(buffer->Lock(12, 8, &first, &firstBytes, &second, &secondBytes), kMixerOk);
    EXPECT_EQ(firstBytes, 4u);
    EXPECT_EQ(secondBytes, 4u);
    ASSERT_NE(second, nullptr);
    // One region at a time.
    void* other = nullptr;
    uint32_t otherBytes = 0;
    EXPECT_EQ(buffer->Lock(0, 2, &other, &otherBytes, nullptr, nullptr), kErrMixerInvalidCall);
    const int16_t tail[2] = {7, 8};
    const int16_t head[2] = {1, 2};
    std::memcpy(first, tail, 4);
    std::memcpy(second, head, 4);
    // Nothing is heard before the unlock.
    buffer->Play(true);
    // Eight frames are one full turn of the loop, so the cursor is back at frame 0 and the next
    // mix shows the buffer in order from its start.
    EXPECT_EQ(Left(rig.Mix(8)), std::vector<int16_t>(8, 0));
    EXPECT_EQ(buffer->Unlock(first, firstBytes, second, secondBytes), kMixerOk);
    // The second region's 1 and 2 are at the head and the first region's 7 and 8 at the tail, with
    // untouched zeros between them.
    EXPECT_EQ(Left(rig.Mix(8)), (std::vector<int16_t>{1, 2, 0, 0, 0, 0, 7, 8}));

    struct Bad {
        uint32_t offset, bytes;
        bool second;
        MixerResult result;
    };
    // In order: an offset at the buffer's end, an empty region, a region longer than the 16 bytes,
    // and a region that wraps while the caller gave no place for its second part.
    const Bad bad[] = {{16, 2, true, kErrMixerInvalidParam},
                       {0, 0, true, kErrMixerInvalidParam},
                       {0, 18, true, kErrMixerInvalidParam},
                       {14, 4, false, kErrMixerInvalidParam}};
    for (const Bad& b : bad)
        EXPECT_EQ(buffer->Lock(b.offset, b.bytes, &first, &firstBytes, b.second ? &second : nullptr, &secondBytes),
                  b.result)
            << b.offset;
    // No lock is held after the refused ones, so an unlock has nothing to end.
    EXPECT_EQ(buffer->Unlock(first, firstBytes, nullptr, 0), kErrMixerInvalidCall);
    ASSERT_EQ(buffer->Lock(0, 4, &first, &firstBytes, &second, &secondBytes), kMixerOk);
    // Unlock compares the pointers with those that Lock handed out. One that lies inside the
    // locked region but not at its start is refused.
    EXPECT_EQ(buffer->Unlock(static_cast<uint8_t*>(first) + 2, 2, nullptr, 0), kErrMixerInvalidParam);
}

TEST(MixerDevice, ALostBufferIsSilentRefusesLocksAndPlayUntilRestored)
{
    MixerRig rig;
    std::shared_ptr<AudioBuffer> buffer = rig.Buffer(44100, 1, 100);
    MixerRig::Write(*buffer, 0, std::vector<int16_t>(100, 500));
    buffer->Play(true);
    // The buffer is playing when it is lost, so the lost flag has to come on top of playing and
    // looping without replacing them.
    rig.hardware->LoseBuffers();
    uint32_t status = 0;
    buffer->GetStatus(&status);
    EXPECT_EQ(status, kStatusPlaying | kStatusLooping | kStatusLost);
    EXPECT_EQ(rig.Mix(30), std::vector<int16_t>(60, 0));
    uint32_t play = 0;
    buffer->GetCurrentPosition(&play, nullptr);
    // The cursor goes on moving while nothing is heard: 30 frames of 2 bytes.
    EXPECT_EQ(play, 60u);
    void* first = nullptr;
    uint32_t firstBytes = 0;
    EXPECT_EQ(buffer->Lock(0, 2, &first, &firstBytes, nullptr, nullptr), kErrMixerBufferLost);
    EXPECT_EQ(buffer->Play(true), kErrMixerBufferLost);
    // Restoring gives back a usable buffer that is still playing, and not its samples. The owner
    // has to write them again, as is done after the silent mix below.
    ASSERT_EQ(buffer->Restore(), kMixerOk);
    buffer->GetStatus(&status);
    EXPECT_EQ(status, kStatusPlaying | kStatusLooping);
    // What it held is gone.
    EXPECT_EQ(rig.Mix(30), std::vector<int16_t>(60, 0));
    MixerRig::Write(*buffer, 0, std::vector<int16_t>(100, 500));
    // The write filled the whole buffer, so the value is heard wherever the cursor has got to.
    EXPECT_EQ(rig.Mix(10), std::vector<int16_t>(20, 500));
}

TEST(MixerDevice, NotificationsRunWhenTheirFrameIsMixedAndWhenTheBufferStops)
{
    MixerRig rig;
    std::shared_ptr<AudioBuffer> buffer = rig.Buffer(44100, 2, 100);
    std::vector<std::string> heard;
    // Makes a callback that appends its name to the shared list. The order of the list is the
    // order in which the mixer ran the callbacks.
    auto note = [&](const char* name) { return [&heard, name](size_t) { heard.push_back(name); }; };
    // Positions are byte offsets: 200 is frame 50 of a buffer with 4 bytes to the frame. The stop
    // entry has a reserved value in place of an offset.
    ASSERT_EQ(buffer->SetNotificationPositions({{0, note("start")}, {200, note("middle")}, {kNotifyOnStop, note("stop")}}),
              kMixerOk);
    buffer->Play(true);
    // The positions cannot be changed while the buffer plays; it has to be stopped first.
    EXPECT_EQ(buffer->SetNotificationPositions({}), kErrMixerInvalidCall);
    rig.Mix(40);
    EXPECT_EQ(heard, (std::vector<std::string>{"start"}));
    rig.Mix(20);
    EXPECT_EQ(heard, (std::vector<std::string>{"start", "middle"}));
    // The cursor goes from frame 60 to frame 160, which passes the start at 100 and the middle at
    // 150.
    rig.Mix(100);
    EXPECT_EQ(heard, (std::vector<std::string>{"start", "middle", "start", "middle"}));
    buffer->Stop();
    // The second stop finds the buffer at rest and must not notify again, so the list has five
    // entries and not six.
    buffer->Stop();
    EXPECT_EQ(heard.back(), "stop");
    EXPECT_EQ(heard.size(), 5u);
    // A buffer played once tells its end.
    buffer->Play(false);
    rig.Mix(100);
    EXPECT_EQ(heard.back(), "stop");
    // The buffer is 100 frames of 4 bytes, so 400 is the first offset beyond it.
    EXPECT_EQ(buffer->SetNotificationPositions({{400, note("beyond")}}), kErrMixerInvalidParam);
    // This buffer lacks the notification flag, so the call itself is refused although the position
    // is valid.
    EXPECT_EQ(rig.Buffer(44100, 2, 10, 0)->SetNotificationPositions({{0, note("x")}}), kErrMixerInvalidCall);
}

TEST(MixerDevice, EveryCallCanBeMadeToFail)
{
    MixerRig rig;
    std::shared_ptr<AudioBuffer> buffer = rig.Buffer(44100, 2, 100);
    void* first = nullptr;
    uint32_t firstBytes = 0;
    uint32_t value = 0;
    // Pairs a call the mixer can be told to fail with a function that makes that call, so one loop
    // can cover them all.
    struct Case {
        MixerCall call;
        std::function<MixerResult()> make;
    };
    const Case cases[] = {
        {MixerCall::kSetCooperativeLevel, [&] { return rig.device->SetCooperativeLevel(nullptr, kCoopPriority); }},
        {MixerCall::kCreateBuffer, [&] { std::shared_ptr<AudioBuffer> b; return rig.device->CreateBuffer({0, 8, {}}, &b); }},
        {MixerCall::kCreatePrimary, [&] { std::shared_ptr<AudioBuffer> b; return rig.device->CreateBuffer({kBufferPrimary, 0, {}}, &b); }},
        {MixerCall::kGetPosition, [&] { return buffer->GetCurrentPosition(&value, &value); }},
        {MixerCall::kLock, [&] { return buffer->Lock(0, 4, &first, &firstBytes, nullptr, nullptr); }},
        {MixerCall::kPlay, [&] { return buffer->Play(true); }},
        {MixerCall::kStop, [&] { return buffer->Stop(); }},
        {MixerCall::kGetStatus, [&] { return buffer->GetStatus(&value); }},
        {MixerCall::kRestore, [&] { return buffer->Restore(); }},
        {MixerCall::kSetVolume, [&] { return buffer->SetVolume(-100); }},
        {MixerCall::kSetPan, [&] { return buffer->SetPan(100); }},
        {MixerCall::kSetNotifications, [&] { return buffer->SetNotificationPositions({}); }},
    };
    for (const Case& c : cases) {
        // Injects a single failure. The first attempt must return it and the second must get past
        // it, which shows that the fault is used up and leaves the object working.
        rig.hardware->Faults().Inject(c.call, kErrMixerOutOfMemory, 1);
        EXPECT_EQ(c.make(), kErrMixerOutOfMemory) << int(c.call);
        EXPECT_NE(c.make(), kErrMixerOutOfMemory) << int(c.call);
        // Ends the playback that the play case starts. Notification positions are refused on a
        // playing buffer, so a later case depends on this.
        buffer->Stop();
    }
    // The lock's second try took the region.
    ASSERT_EQ(buffer->Unlock(first, firstBytes, nullptr, 0), kMixerOk);
    // A failed unlock keeps nothing of what was written and ends the lock.
    ASSERT_EQ(buffer->Lock(0, 4, &first, &firstBytes, nullptr, nullptr), kMixerOk);
    // Gives the region a value other than zero, so the silence expected after the failed unlock
    // proves that the bytes were dropped.
    std::memset(first, 0x11, 4);
    rig.hardware->Faults().Inject(MixerCall::kUnlock, kErrMixerGeneric, 1);
    EXPECT_EQ(buffer->Unlock(first, firstBytes, nullptr, 0), kErrMixerGeneric);
    buffer->Play(true);
    EXPECT_EQ(rig.Mix(1), std::vector<int16_t>(2, 0));
    // That this lock succeeds shows that the failed unlock released the region; a held one would
    // give kErrMixerInvalidCall.
    EXPECT_EQ(buffer->Lock(0, 4, &first, &firstBytes, nullptr, nullptr), kMixerOk);
    std::shared_ptr<AudioBuffer> primary;
    rig.device->CreateBuffer({kBufferPrimary, 0, {}}, &primary);
    rig.hardware->Faults().Inject(MixerCall::kSetFormat, kErrMixerBadFormat, 1);
    EXPECT_EQ(primary->SetFormat(AudioFormat{}), kErrMixerBadFormat);
    EXPECT_EQ(primary->SetFormat(AudioFormat{}), kMixerOk);
    // The primary buffer takes a format but holds no samples of its own to lock.
    EXPECT_EQ(primary->Lock(0, 4, &first, &firstBytes, nullptr, nullptr), kErrMixerInvalidCall);

    // Creation needs new hardware because the rig's device already exists: the fault must be in
    // place before Create runs. A failed creation leaves the pointer empty, and a second try on
    // the same hardware succeeds.
    auto hardware = std::make_shared<AudioHardware>();
    hardware->SetOutput(std::make_shared<NullAudioOutput>(NullAudioOutput::Clock::kStepped));
    hardware->Faults().Inject(MixerCall::kCreateDevice, kErrMixerNoDriver, 1);
    std::shared_ptr<AudioDevice> device;
    EXPECT_EQ(AudioDevice::Create(&device, hardware), kErrMixerNoDriver);
    EXPECT_FALSE(device);
    EXPECT_EQ(AudioDevice::Create(&device, hardware), kMixerOk);
}
