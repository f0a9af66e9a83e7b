// The machinery a compiled particle stream runs on: a member of the particle
// record, the evaluation stack with its frame, the context of the particle
// being evaluated and one compiled stream entry. Every read and write a node
// makes is bounded here, so that a script's mistake fails the node instead
// of reaching memory outside the stack or the particle record.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class TLuaParticleSystem;
class TParticleFunction;

// A run of floats of the particle record; a negative first index names an
// external value (-1 the first one registered). Scripts see it packed into
// 32 bits: the first index in the low half, the count in the high half.
struct TParticleMember {
    int16_t mFirst = 0;
    uint16_t mCount = 0;

    uint32_t Pack() const { return uint32_t(uint16_t(mFirst)) | uint32_t(mCount) << 16; }
    static TParticleMember Unpack(uint32_t packed)
    {
        return {int16_t(uint16_t(packed & 0xFFFFu)), uint16_t(packed >> 16)};
    }
};

// Numbers as the nodes truncate them: toward zero, NaN as 0 and values
// beyond the range held at its ends, so that no script value makes the
// conversion undefined.
inline int32_t ParticleTrunc(float value)
{
    if (!(value == value))
        return 0;
    if (value >= 2147483647.0f)
        return 2147483647;
    if (value <= -2147483648.0f)
        return -2147483647 - 1;
    return int32_t(value);
}

struct TParticleEvalFrame;

class TParticleStack {
public:
    static constexpr int kMaxEntries = 255;
    static constexpr int kMaxFloats = 1020;

    // Empties the widths (and the values too when clearValues is set).
    void Clear(bool clearValues);
    // Writes the value as the frame's base entry and moves base and top past
    // it; false, with nothing written, when the entry or its floats would not
    // fit or the width is 0. The source may lie inside the stack at or after
    // the place written.
    bool Push(TParticleEvalFrame& frame, const float* source, uint8_t width);
    // Entries first... take the widths in order; their offsets follow.
    void SetWidths(uint32_t first, const uint8_t* widths, uint32_t count);

    float* Values(uint32_t entry) { return mValues + mOffsets[entry]; }
    uint8_t Width(uint32_t entry) const { return mWidths[entry]; }
    uint32_t Offset(uint32_t entry) const { return mOffsets[entry]; }
    uint32_t Count() const { return mCount; }

private:
    float mValues[kMaxFloats] = {};
    uint8_t mWidths[kMaxEntries + 1] = {};
    uint32_t mOffsets[kMaxEntries + 1] = {};
    uint32_t mCount = kMaxEntries;
};

// The view of the stack that one stream run hands to every node.
struct TParticleEvalFrame {
    TLuaParticleSystem* mSystem = nullptr;
    TParticleStack* mStack = nullptr;
    uint8_t mBase = 0;
    uint8_t mTop = 0;
    uint8_t mArgCount = 0;

    // Selects the n top entries as the arguments; false (nothing changed)
    // when fewer than n are live.
    bool SetArgs(uint8_t n)
    {
        if (mTop < n)
            return false;
        mBase = uint8_t(mTop - n);
        mArgCount = n;
        return true;
    }
    // Argument j of the node being evaluated (j below the argument count).
    float* Arg(int j) const { return mStack->Values(uint32_t(mBase + j)); }
    uint8_t ArgWidth(int j) const { return mStack->Width(uint32_t(mBase + j)); }
    bool Push(const float* source, uint8_t width) { return mStack->Push(*this, source, width); }
};

// The particle being evaluated: its floats, the member layout the script
// declared and the record size the buffer really has.
struct TParticleContext {
    static constexpr int kMaxMembers = 255;

    float* mParticle = nullptr;
    const uint8_t* mMemberWidths = nullptr;
    uint32_t mMemberOffsets[kMaxMembers + 1] = {};
    uint32_t mMemberCount = 0;
    uint32_t mMemberCapacity = 0;
    uint32_t mElapsedMs = 0;
    bool mAlive = true;
    // Floats of one record in the buffer: members allocated after the
    // buffer was made lie beyond it, so every access is bounded by this.
    uint32_t mRecordFloats = 0;

    // Lays the members out from their widths (at most kMaxMembers).
    void SetWidths(const uint8_t* widths, uint32_t count);
    // The floats per particle by the declared members.
    uint32_t DeclaredFloats() const { return mMemberOffsets[mMemberCount]; }
    // True when floats [first, first + count) lie inside the record.
    bool Holds(int64_t first, int64_t count) const
    {
        return first >= 0 && count >= 0 && first + count <= int64_t(mRecordFloats);
    }
};

// One compiled node of a stream with the compile-time widths of its
// arguments: inline for up to three arguments, else in the system's pool.
struct TParticleStreamEntry {
    std::shared_ptr<TParticleFunction> mNode;
    const uint8_t* mPoolWidths = nullptr;
    uint8_t mInline[3] = {};
    uint8_t mArgCount = 0;

    const uint8_t* ArgWidths() const { return mArgCount <= 3 ? mInline : mPoolWidths; }
};

using TParticleStream = std::vector<TParticleStreamEntry>;

// Runs the stream over the context's particle: each entry takes its
// arguments from the top of the stack and leaves its result there. A node
// that cannot have or does not accept its arguments ends the run for this
// particle. The caller sets the particle and the alive flag.
void RunParticleStream(const TParticleStream& stream, TParticleContext& context, TParticleEvalFrame& frame);
