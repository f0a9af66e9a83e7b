// The mixing core.
#include "platform/sound/mixer/Mixer.h"

#include "platform/sound/mixer/AudioBuffer.h"

#include <algorithm>

// Sums the audible playing buffers into a 32-bit stereo accumulator, then clamps the sums to 16
// bits for the output. Render holds mMutex for the whole mix, and registration, buffer loss and
// the counters take the same lock, so the list of raw pointers cannot change under it. MixBuffer
// moves each playing buffer's position on and gathers the notifications due.
void Mixer::Render(int16_t* out, uint32_t frames)
{
    std::vector<TNotify> fired;
    {
        std::lock_guard lock(mMutex);
        mAccumulator.assign(size_t(frames) * 2, 0);
        for (AudioBuffer* buffer : mBuffers)
            MixBuffer(*buffer, frames, fired);
        // Clamped only once all buffers are in: 30000 + 10000 - 15000 gives 25000, where clamping
        // after each addition would give 17767.
        for (size_t i = 0; i < mAccumulator.size(); ++i)
            out[i] = int16_t(std::clamp(mAccumulator[i], -32768, 32767));
        mRendered += frames;
    }
    // Run after the lock is released: the mutex is not recursive, so a notification that called
    // back into the mixer would deadlock.
    for (TNotify& notify : fired)
        notify();
}

void Mixer::MixBuffer(AudioBuffer& buffer, uint32_t frames, std::vector<TNotify>& fired)
{
    if (!buffer.mPlaying)
        return;
    const uint32_t from = buffer.PlayFrame();
    // A lost buffer's memory is gone: it is silent, but its cursors move on.
    const bool audible = !buffer.mLost && (buffer.mSource.gainLeft != 0 || buffer.mSource.gainRight != 0);
    const uint32_t produced = audible ? MixInto(buffer.mSource, mAccumulator.data(), frames)
                                      : AdvanceOnly(buffer.mSource, frames);
    buffer.NotePassed(from, produced, fired);
    if (produced < frames)
        buffer.StopAtEnd(fired);
}

void Mixer::SetPeriodFrames(uint32_t frames)
{
    std::lock_guard lock(mMutex);
    mPeriodFrames = std::max<uint32_t>(frames, 1);
}

uint32_t Mixer::PeriodFrames() const
{
    std::lock_guard lock(mMutex);
    return mPeriodFrames;
}

uint64_t Mixer::FramesRendered() const
{
    std::lock_guard lock(mMutex);
    return mRendered;
}

void Mixer::LoseBuffers()
{
    std::lock_guard lock(mMutex);
    for (AudioBuffer* buffer : mBuffers)
        buffer->mLost = true;
}

void Mixer::Register(AudioBuffer* buffer)
{
    std::lock_guard lock(mMutex);
    mBuffers.push_back(buffer);
}

void Mixer::Unregister(AudioBuffer* buffer)
{
    std::lock_guard lock(mMutex);
    std::erase(mBuffers, buffer);
}
