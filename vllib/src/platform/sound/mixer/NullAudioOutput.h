// The output with no sound card: it consumes mixed frames on a clock, either
// the real one (a thread keeps the mix in step with time, so sounds end on
// time) or one that a test steps by exact frame counts, keeping what it
// mixed when asked to.
#pragma once

#include "platform/sound/mixer/AudioOutput.h"

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class NullAudioOutput : public AudioOutput {
public:
    enum class Clock { kReal, kStepped };

    explicit NullAudioOutput(Clock clock, uint32_t periodFrames = 441);
    ~NullAudioOutput() override;

    bool Start(std::shared_ptr<Mixer> mixer) override;
    void Stop(const Mixer* mixer) override;
    const char* Name() const override { return "null"; }

    // Stepped clock: mixes `frames` frames now, one period at a time.
    void Step(uint64_t frames);
    // Keeps every frame mixed from now on (interleaved left, right).
    void SetCapture(bool capture);
    std::vector<int16_t> TakeCaptured();
    uint64_t FramesConsumed() const;

private:
    void Consume(uint64_t frames);
    void RunRealClock();
    void StopClock();

    const Clock mClock;
    const uint32_t mPeriodFrames;
    mutable std::mutex mMutex;
    std::condition_variable mWake;
    std::shared_ptr<Mixer> mMixer;
    bool mStopping = false;
    bool mCapture = false;
    std::vector<int16_t> mCaptured;
    uint64_t mConsumed = 0;
    std::thread mThread;
};
