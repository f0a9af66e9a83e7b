// The mixing core of one device: the secondary buffers that play, mixed
// into the 44,100 Hz 16-bit stereo output whenever the output asks for frames.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

class AudioBuffer;

class Mixer {
public:
    Mixer() = default;
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // Mixes `frames` frames (interleaved left, right) into `out`; runs the
    // position notifications that the mix reached afterwards.
    void Render(int16_t* out, uint32_t frames);
    // Frames that one pull of the output mixes: how far ahead of the play
    // cursor the write cursor stands. The output sets it when it starts.
    void SetPeriodFrames(uint32_t frames);
    uint32_t PeriodFrames() const;
    uint64_t FramesRendered() const;
    // Every buffer alive now reports lost until it is restored.
    void LoseBuffers();

private:
    friend class AudioBuffer;
    using TNotify = std::function<void()>;

    void Register(AudioBuffer* buffer);
    void Unregister(AudioBuffer* buffer);
    void MixBuffer(AudioBuffer& buffer, uint32_t frames, std::vector<TNotify>& fired);

    mutable std::mutex mMutex;
    std::vector<AudioBuffer*> mBuffers;
    std::vector<int32_t> mAccumulator;
    uint32_t mPeriodFrames = 441;
    uint64_t mRendered = 0;
};
