// The outputs that pull the mix in real time: SDL's audio (its dummy driver
// here) and the null output on the real clock, which takes over when no
// audio device opens.
#include "MixerRig.h"

#include "TempFolder.h"
#include "platform/sound/mixer/sdl/SdlAudioOutput.h"

#include <chrono>
#include <functional>
#include <thread>

namespace {

using namespace std::chrono;

// Waits, at most `limit`, for `done`; the time it took.
milliseconds WaitFor(const std::function<bool()>& done, milliseconds limit)
{
    const auto start = steady_clock::now();
    while (!done() && steady_clock::now() - start < limit)
        std::this_thread::sleep_for(milliseconds(5));
    return duration_cast<milliseconds>(steady_clock::now() - start);
}

bool IsPlaying(AudioBuffer& buffer)
{
    uint32_t status = 0;
    return buffer.GetStatus(&status) == kMixerOk && (status & kStatusPlaying);
}

// A device of the hardware's default output, and a once buffer of 0.3 s.
struct RealTimeRig {
    explicit RealTimeRig(const char* audioDriver) : driver("SDL_AUDIODRIVER", audioDriver)
    {
        EXPECT_EQ(AudioDevice::Create(&device, hardware), kMixerOk);
        AudioBufferDesc desc{0, 13230 * 4, AudioFormat{}};
        EXPECT_EQ(device->CreateBuffer(desc, &buffer), kMixerOk);
    }

    ScopedEnv driver;
    std::shared_ptr<AudioHardware> hardware = std::make_shared<AudioHardware>();
    std::shared_ptr<AudioDevice> device;
    std::shared_ptr<AudioBuffer> buffer;
};

}  // namespace

TEST(AudioOutput, SdlsAudioPullsTheMixInRealTime)
{
    RealTimeRig rig("dummy");
    EXPECT_STREQ(rig.device->OutputName(), "sdl");
    rig.buffer->Play(false);
    milliseconds took = WaitFor([&] { return !IsPlaying(*rig.buffer); }, seconds(5));
    EXPECT_GE(took.count(), 250);
    EXPECT_LT(took.count(), 5000);
    EXPECT_GE(rig.device->GetMixer()->FramesRendered(), 13230u);
}

TEST(AudioOutput, WithoutAnAudioDeviceTheNullOutputKeepsTime)
{
    RealTimeRig rig("no-such-driver");
    EXPECT_STREQ(rig.device->OutputName(), "null");
    rig.buffer->Play(false);
    milliseconds took = WaitFor([&] { return !IsPlaying(*rig.buffer); }, seconds(5));
    EXPECT_GE(took.count(), 280);
    EXPECT_LT(took.count(), 2000);
    // Stopping the device stops the clock's thread.
    rig.device.reset();
}

TEST(AudioOutput, TheNullOutputsRealClockMixesAsTimeGoesBy)
{
    auto output = std::make_shared<NullAudioOutput>(NullAudioOutput::Clock::kReal);
    auto mixer = std::make_shared<Mixer>();
    ASSERT_TRUE(output->Start(mixer));
    std::this_thread::sleep_for(milliseconds(300));
    uint64_t frames = output->FramesConsumed();
    EXPECT_GE(frames, 4410u);
    EXPECT_LE(frames, 44100u);
    output->Stop(mixer.get());
    uint64_t stopped = output->FramesConsumed();
    std::this_thread::sleep_for(milliseconds(50));
    EXPECT_EQ(output->FramesConsumed(), stopped);
}
