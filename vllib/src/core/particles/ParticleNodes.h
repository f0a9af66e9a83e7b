// The built-in nodes of the particle-function language. Each reads its
// arguments in place on the evaluation stack and pushes its result over
// them; one that cannot have what it reads (too few or too narrow
// arguments, an index outside the record) fails instead.
#pragma once

#include "core/base/Geometry.h"
#include "core/particles/TParticleFunction.h"

// The width of argument 0, 0 when there is none.
uint8_t FirstWidth(uint8_t argCount, const uint8_t* argWidths);

// Pushes op(a[i], b[i]) for every component of argument 0 (at most 4),
// argument 1 being checked to be at least as wide.
template <class Op>
bool PushPairwise(TParticleEvalFrame& frame, Op op)
{
    uint8_t width = frame.ArgWidth(0);
    const float* a = frame.Arg(0);
    const float* b = frame.Arg(1);
    float out[4];
    for (uint8_t i = 0; i < width; ++i)
        out[i] = op(a[i], b[i]);
    return frame.Push(out, width);
}

// Where time t (at least 0) falls among a fade's keyframes, argument 1 being
// the first value and durations and values following in pairs:
// duration(j) is argument j's first float. Sets the argument of the current
// value; true when t lies before the next one, with f the way there.
template <class Duration>
bool FindFadeSegment(Duration duration, int argCount, float t, int* current, float* f)
{
    *current = 1;
    for (int pair = 2; pair + 1 < argCount; pair += 2) {
        float d = duration(pair);
        if (d > t) {
            *f = t / d;
            return true;
        }
        t -= d;
        *current = pair + 1;
    }
    return false;
}

// A particle member or an external value.
class FGetParticleParam : public TParticleFunction {
public:
    explicit FGetParticleParam(TParticleMember member) : mMember(member) {}
    uint8_t GetResultWidth(uint8_t, const uint8_t*) const override { return uint8_t(mMember.mCount); }
    bool Evaluate(TParticleContext& context, TParticleEvalFrame& frame) override;
    TParticleMember mMember;
};

// A constant of 1 to 4 floats.
template <class T>
class FPush : public TParticleFunction {
public:
    static constexpr uint8_t kWidth = uint8_t(sizeof(T) / sizeof(float));
    explicit FPush(const T& value) : mValue(value) {}
    uint8_t GetResultWidth(uint8_t, const uint8_t*) const override { return kWidth; }
    bool Evaluate(TParticleContext&, TParticleEvalFrame& frame) override
    {
        return frame.Push(reinterpret_cast<const float*>(&mValue), kWidth);
    }
    T mValue;
};

#define VL_DECLARE_PARTICLE_NODE(Class, Width)                                          \
    class Class : public TParticleFunction {                                            \
        VL_PARTICLE_NODE(Class)                                                         \
        uint8_t GetResultWidth(uint8_t argCount, const uint8_t* argWidths) const override \
        {                                                                               \
            (void)argCount;                                                             \
            (void)argWidths;                                                            \
            return Width;                                                               \
        }                                                                               \
        bool Evaluate(TParticleContext& context, TParticleEvalFrame& frame) override;   \
    };

#define VL_WIDTH_OF_FIRST FirstWidth(argCount, argWidths)
#define VL_WIDTH_OF_SECOND (argCount > 1 && argWidths ? argWidths[1] : uint8_t(0))

// Statements and time.
VL_DECLARE_PARTICLE_NODE(FAssign, 0)
VL_DECLARE_PARTICLE_NODE(FTimeScale, VL_WIDTH_OF_FIRST)
VL_DECLARE_PARTICLE_NODE(FExpire, 1)
VL_DECLARE_PARTICLE_NODE(FAge, 1)
// Vectors and arithmetic.
VL_DECLARE_PARTICLE_NODE(FVec, 1)
VL_DECLARE_PARTICLE_NODE(FAdd, VL_WIDTH_OF_FIRST)
VL_DECLARE_PARTICLE_NODE(FSub, VL_WIDTH_OF_FIRST)
VL_DECLARE_PARTICLE_NODE(FMul, VL_WIDTH_OF_FIRST)
VL_DECLARE_PARTICLE_NODE(FDiv, VL_WIDTH_OF_FIRST)
VL_DECLARE_PARTICLE_NODE(FUnm, VL_WIDTH_OF_FIRST)
VL_DECLARE_PARTICLE_NODE(FLt, 1)
VL_DECLARE_PARTICLE_NODE(FLe, 1)
VL_DECLARE_PARTICLE_NODE(FDistance, 1)
// Random values, cycles and keyframes.
VL_DECLARE_PARTICLE_NODE(FRange, VL_WIDTH_OF_FIRST)
VL_DECLARE_PARTICLE_NODE(FPick, VL_WIDTH_OF_FIRST)
VL_DECLARE_PARTICLE_NODE(FFade, VL_WIDTH_OF_SECOND)
VL_DECLARE_PARTICLE_NODE(FAlpha, 4)
VL_DECLARE_PARTICLE_NODE(F2dRadius, 2)
VL_DECLARE_PARTICLE_NODE(F2dRotation, 2)
// Indexing.
VL_DECLARE_PARTICLE_NODE(FVIndex, 1)
VL_DECLARE_PARTICLE_NODE(FIndex, 1)
VL_DECLARE_PARTICLE_NODE(FNewIndex, 1)
VL_DECLARE_PARTICLE_NODE(FDebug, 0)

// Evenly spaced values handed out in turn; the counter belongs to the node.
class FCycle : public TParticleFunction {
public:
    uint8_t GetResultWidth(uint8_t, const uint8_t*) const override { return 1; }
    uint32_t mCounter = 0;

protected:
    // closed: the last position reaches b.
    bool Step(TParticleEvalFrame& frame, bool closed);
};

class FOpenCycle : public FCycle {
    VL_PARTICLE_NODE(FOpenCycle)
    bool Evaluate(TParticleContext&, TParticleEvalFrame& frame) override { return Step(frame, false); }
};

class FClosedCycle : public FCycle {
    VL_PARTICLE_NODE(FClosedCycle)
    bool Evaluate(TParticleContext&, TParticleEvalFrame& frame) override { return Step(frame, true); }
};

#undef VL_DECLARE_PARTICLE_NODE
#undef VL_WIDTH_OF_FIRST
#undef VL_WIDTH_OF_SECOND
