// The evaluation stack, the particle context and the stream runner.
#include "core/particles/ParticleEval.h"

#include "core/particles/TParticleFunction.h"

#include <cstring>

// Runs a compiled stream over one particle. Each entry selects its arguments from the top of the
// stack, its node pushes a result over them, and the frame's top carries that result to the next
// entry. Running offsets turn entry and member indices into float positions.
void TParticleStack::Clear(bool clearValues)
{
    std::memset(mWidths, 0, sizeof mWidths);
    std::memset(mOffsets, 0, sizeof mOffsets);
    if (clearValues)
        std::memset(mValues, 0, sizeof mValues);
}

bool TParticleStack::Push(TParticleEvalFrame& frame, const float* source, uint8_t width)
{
    uint32_t entry = frame.mBase;
    if (width == 0 || entry >= uint32_t(kMaxEntries) || mOffsets[entry] + width > uint32_t(kMaxFloats))
        return false;
    mWidths[entry] = width;
    // The next entry's offset must be set now, as its own push starts from it: widths 2 then 3
    // give offsets 0, 2, 5.
    mOffsets[entry + 1] = mOffsets[entry] + width;
    // Ascending, as the source may be a later entry of the stack itself.
    float* target = mValues + mOffsets[entry];
    for (uint8_t i = 0; i < width; ++i)
        target[i] = source[i];
    mCount = entry + 1;
    frame.mBase = uint8_t(entry + 1);
    frame.mTop = frame.mBase;
    return true;
}

void TParticleStack::SetWidths(uint32_t first, const uint8_t* widths, uint32_t count)
{
    for (uint32_t i = 0; i < count && first + i < uint32_t(kMaxEntries); ++i) {
        mWidths[first + i] = widths[i];
        mOffsets[first + i + 1] = mOffsets[first + i] + widths[i];
    }
    mCount = first + count;
}

void TParticleContext::SetWidths(const uint8_t* widths, uint32_t count)
{
    if (count > uint32_t(kMaxMembers))
        count = kMaxMembers;
    // Only the pointer is kept, so the widths must outlive their use through the context.
    mMemberWidths = widths;
    mMemberOffsets[0] = 0;
    for (uint32_t i = 0; i < count; ++i)
        mMemberOffsets[i + 1] = mMemberOffsets[i] + widths[i];
    mMemberCount = count;
    mMemberCapacity = count;
}

void RunParticleStream(const TParticleStream& stream, TParticleContext& context, TParticleEvalFrame& frame)
{
    for (const TParticleStreamEntry& entry : stream) {
        if (!frame.SetArgs(entry.mArgCount) || !entry.mNode->Evaluate(context, frame))
            return;
        // A node that pushed nothing left the base at its first argument, so this drops its
        // arguments.
        frame.mTop = frame.mBase;
    }
}
