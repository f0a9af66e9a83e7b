// Mixing kernels. Between neighbouring frames the source is interpolated
// linearly; at the mix rate every position is a whole frame, so samples pass
// through exactly.
#include "platform/sound/mixer/MixKernel.h"

#include "platform/sound/mixer/AudioFormat.h"

#include <algorithm>

namespace {

constexpr uint64_t kOne = uint64_t(1) << 32;

// Fifteen bits of the fraction keep (b - a) * fraction inside 32 bits.
inline uint32_t Fraction(uint64_t position)
{
    return uint32_t(position >> 17) & 0x7FFF;
}

inline int32_t Lerp(int32_t a, int32_t b, uint32_t fraction15)
{
    return a + (((b - a) * int32_t(fraction15)) >> 15);
}

// Frames from the position up to (not including) frame `limit`, at most `count`.
inline uint32_t FramesBefore(const MixSource& source, uint64_t limit, uint32_t count)
{
    if (source.position >= limit)
        return 0;
    uint64_t frames = (limit - source.position + source.step - 1) / source.step;
    return uint32_t(std::min<uint64_t>(frames, count));
}

// Whole frames at the mix rate: no interpolation.
template <uint32_t Channels>
void MixExact(MixSource& source, int32_t* out, uint32_t count)
{
    const int16_t* in = source.samples + size_t(source.position >> 32) * Channels;
    const int32_t left = source.gainLeft;
    const int32_t right = source.gainRight;
    for (uint32_t i = 0; i < count; ++i, in += Channels, out += 2) {
        out[0] += (int32_t(in[0]) * left) >> 16;
        out[1] += (int32_t(in[Channels - 1]) * right) >> 16;
    }
    source.position += uint64_t(count) << 32;
}

// Interpolated frames whose right neighbour lies inside the buffer. A mono
// frame is interpolated once for both sides.
template <uint32_t Channels>
void MixResampled(MixSource& source, int32_t* __restrict out, uint32_t count)
{
    const int16_t* __restrict samples = source.samples;
    const int32_t left = source.gainLeft;
    const int32_t right = source.gainRight;
    uint64_t position = source.position;
    const uint64_t step = source.step;
    for (uint32_t i = 0; i < count; ++i, out += 2, position += step) {
        const int16_t* at = samples + size_t(position >> 32) * Channels;
        const uint32_t fraction = Fraction(position);
        const int32_t first = Lerp(at[0], at[Channels], fraction);
        const int32_t second = Channels == 1 ? first : Lerp(at[1], at[3], fraction);
        out[0] += (first * left) >> 16;
        out[1] += (second * right) >> 16;
    }
    source.position = position;
}

// The last frame, whose neighbour is the first frame (looping) or itself.
template <uint32_t Channels>
void MixLastFrame(MixSource& source, int32_t* out)
{
    const int16_t* at = source.samples + size_t(source.position >> 32) * Channels;
    const int16_t* next = source.looping ? source.samples : at;
    uint32_t fraction = Fraction(source.position);
    out[0] += (Lerp(at[0], next[0], fraction) * source.gainLeft) >> 16;
    out[1] += (Lerp(at[Channels - 1], next[Channels - 1], fraction) * source.gainRight) >> 16;
    source.position += source.step;
}

// Wraps a looping source at its end; false when a once source has run out.
inline bool WrapAtEnd(MixSource& source)
{
    const uint64_t end = uint64_t(source.frames) << 32;
    if (source.position < end)
        return true;
    if (!source.looping) {
        source.position = end;
        return false;
    }
    source.position %= end;
    return true;
}

template <uint32_t Channels>
uint32_t MixChannels(MixSource& source, int32_t* accumulator, uint32_t count)
{
    uint32_t produced = 0;
    while (produced < count && WrapAtEnd(source)) {
        int32_t* out = accumulator + size_t(produced) * 2;
        uint32_t wanted = count - produced;
        uint32_t run;
        if (source.step == kOne && (source.position & (kOne - 1)) == 0) {
            run = FramesBefore(source, uint64_t(source.frames) << 32, wanted);
            MixExact<Channels>(source, out, run);
        } else if ((run = FramesBefore(source, uint64_t(source.frames - 1) << 32, wanted)) > 0) {
            MixResampled<Channels>(source, out, run);
        } else {
            run = 1;
            MixLastFrame<Channels>(source, out);
        }
        produced += run;
    }
    return produced;
}

}  // namespace

uint64_t MixStep(uint32_t rate)
{
    return (uint64_t(rate) << 32) / kMixRate;
}

uint32_t MixInto(MixSource& source, int32_t* accumulator, uint32_t count)
{
    if (source.frames == 0 || source.step == 0 || !source.samples)
        return 0;
    return source.channels == 1 ? MixChannels<1>(source, accumulator, count)
                                : MixChannels<2>(source, accumulator, count);
}

uint32_t AdvanceOnly(MixSource& source, uint32_t count)
{
    if (source.frames == 0 || source.step == 0)
        return 0;
    const uint64_t end = uint64_t(source.frames) << 32;
    uint64_t target = source.position + uint64_t(count) * source.step;
    if (source.looping || target < end) {
        source.position = source.looping ? target % end : target;
        return count;
    }
    uint32_t produced = FramesBefore(source, end, count);
    source.position = end;
    return produced;
}
