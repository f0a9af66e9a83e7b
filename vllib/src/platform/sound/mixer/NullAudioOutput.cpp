// The null output.
#include "platform/sound/mixer/NullAudioOutput.h"

#include "platform/sound/mixer/AudioFormat.h"
#include "platform/sound/mixer/Mixer.h"

#include <algorithm>
#include <chrono>
#include <utility>

// Pulls frames from a mixer without a sound card, either from a thread that follows the steady
// clock or when Step is called. Both ways go through Consume, which renders period by period and
// keeps the samples if asked. Start and Stop end a running clock thread before they change the
// mixer. mMutex guards the mixer, the stop flag, the capture and the counter.
NullAudioOutput::NullAudioOutput(Clock clock, uint32_t periodFrames)
    : mClock(clock), mPeriodFrames(std::max<uint32_t>(periodFrames, 1))
{
}

NullAudioOutput::~NullAudioOutput()
{
    StopClock();
}

bool NullAudioOutput::Start(std::shared_ptr<Mixer> mixer)
{
    StopClock();
    mixer->SetPeriodFrames(mPeriodFrames);
    std::lock_guard lock(mMutex);
    mMixer = std::move(mixer);
    // Cleared before the thread starts, or the new clock would leave at its first wait.
    mStopping = false;
    if (mClock == Clock::kReal)
        mThread = std::thread([this] { RunRealClock(); });
    return true;
}

void NullAudioOutput::Stop(const Mixer* mixer)
{
    {
        std::lock_guard lock(mMutex);
        if (mMixer.get() != mixer)
            return;
    }
    // Called with the lock released: the clock thread needs mMutex to see mStopping and leave, so
    // joining it under the lock would deadlock.
    StopClock();
    std::lock_guard lock(mMutex);
    mMixer.reset();
}

void NullAudioOutput::StopClock()
{
    {
        std::lock_guard lock(mMutex);
        mStopping = true;
    }
    mWake.notify_all();
    if (mThread.joinable())
        mThread.join();
}

void NullAudioOutput::Step(uint64_t frames)
{
    Consume(frames);
}

// Mixes one period at a time, as a sound card's pulls would; called with no lock held.
void NullAudioOutput::Consume(uint64_t frames)
{
    std::vector<int16_t> period;
    std::unique_lock lock(mMutex);
    std::shared_ptr<Mixer> mixer = mMixer;
    while (mixer && frames > 0) {
        // With a period of 441, 1000 frames are rendered as 441, 441 and 118.
        uint32_t chunk = uint32_t(std::min<uint64_t>(frames, mPeriodFrames));
        period.resize(size_t(chunk) * kMixChannels);
        // Render runs notifications, and one that asked this output for FramesConsumed would
        // deadlock under the lock; the local shared pointer keeps the mixer alive meanwhile.
        lock.unlock();
        mixer->Render(period.data(), chunk);
        lock.lock();
        if (mCapture)
            mCaptured.insert(mCaptured.end(), period.begin(), period.end());
        mConsumed += chunk;
        frames -= chunk;
    }
}

void NullAudioOutput::SetCapture(bool capture)
{
    std::lock_guard lock(mMutex);
    mCapture = capture;
}

std::vector<int16_t> NullAudioOutput::TakeCaptured()
{
    std::lock_guard lock(mMutex);
    return std::exchange(mCaptured, {});
}

uint64_t NullAudioOutput::FramesConsumed() const
{
    std::lock_guard lock(mMutex);
    return mConsumed;
}

// Wakes every half period and mixes the frames that real time has made due.
void NullAudioOutput::RunRealClock()
{
    using namespace std::chrono;
    const auto start = steady_clock::now();
    const auto nap = microseconds(uint64_t(mPeriodFrames) * 500000 / kMixRate);
    uint64_t done = 0;
    std::unique_lock lock(mMutex);
    while (!mWake.wait_for(lock, nap, [this] { return mStopping; })) {
        // Counted from the start, not from the last wake, so rounding never adds up: 15,000
        // microseconds make 661 frames due and 20,000 make 882, so that wake mixes 221.
        uint64_t due = uint64_t(duration_cast<microseconds>(steady_clock::now() - start).count()) * kMixRate / 1000000;
        lock.unlock();
        Consume(due - done);
        done = due;
        lock.lock();
    }
}
