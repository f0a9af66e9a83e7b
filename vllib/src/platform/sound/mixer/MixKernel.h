// The inner loop of the mixer: one buffer's frames, resampled to the mix
// rate, scaled by its channel gains and added to a stereo accumulator.
#pragma once

#include <cstdint>

// One unit of gain: a scaled sample is sample * gain >> 16, so full volume
// passes every sample through unchanged.
constexpr int32_t kUnityGain = 65536;

// A buffer as the kernel sees it. Positions and steps are frames in 32.32
// fixed point; a step of 1 << 32 plays at the mix rate.
struct MixSource {
    const int16_t* samples = nullptr;
    uint32_t frames = 0;
    uint32_t channels = 2;   // 1 or 2
    uint64_t position = 0;
    uint64_t step = uint64_t(1) << 32;
    bool looping = false;
    int32_t gainLeft = kUnityGain;
    int32_t gainRight = kUnityGain;
};

// The step that plays a buffer of this rate at the mix rate.
uint64_t MixStep(uint32_t rate);

// Adds up to `count` frames into `accumulator` (interleaved left, right) and
// advances the position, wrapping a looping source. Returns the frames
// produced: fewer than `count` when a source that does not loop ran out, its
// position then standing at its end.
uint32_t MixInto(MixSource& source, int32_t* accumulator, uint32_t count);

// Advances the position as MixInto would, mixing nothing.
uint32_t AdvanceOnly(MixSource& source, uint32_t count);
