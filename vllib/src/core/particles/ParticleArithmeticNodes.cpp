// Time, vectors and arithmetic nodes.
#include "core/particles/ParticleNodes.h"

#include <cmath>

namespace {

constexpr uint8_t kMaxValueWidth = 4;

// Exactly count arguments, each at least one float wide.
bool Exactly(const TParticleEvalFrame& frame, uint8_t count)
{
    return frame.mArgCount == count;
}

// Two arguments, the second at least as wide as the first: the pairwise
// nodes read b[i] for every component of a.
bool PairWithWideEnoughSecond(const TParticleEvalFrame& frame)
{
    return Exactly(frame, 2) && frame.ArgWidth(1) >= frame.ArgWidth(0) && frame.ArgWidth(0) <= kMaxValueWidth;
}

// Applies op to each component of argument 0 with the matching component
// of argument 1 and pushes the result.
template <class Op>
bool Pairwise(TParticleEvalFrame& frame, Op op)
{
    return PairWithWideEnoughSecond(frame) && PushPairwise(frame, op);
}

// Each component of argument 0 with the scalar argument 1.
template <class Op>
bool ByScalar(TParticleEvalFrame& frame, Op op)
{
    if (!Exactly(frame, 2) || frame.ArgWidth(1) != 1 || frame.ArgWidth(0) > kMaxValueWidth)
        return false;
    uint8_t width = frame.ArgWidth(0);
    const float* a = frame.Arg(0);
    float b = frame.Arg(1)[0];
    float out[kMaxValueWidth];
    for (uint8_t i = 0; i < width; ++i)
        out[i] = op(a[i], b);
    return frame.Push(out, width);
}

// Two scalars compared: 1 or 0 (0 also when either is not a number).
template <class Op>
bool Compare(TParticleEvalFrame& frame, Op op)
{
    if (!Exactly(frame, 2) || frame.ArgWidth(0) != 1 || frame.ArgWidth(1) != 1)
        return false;
    float result = op(frame.Arg(0)[0], frame.Arg(1)[0]) ? 1.0f : 0.0f;
    return frame.Push(&result, 1);
}

}  // namespace

uint8_t FirstWidth(uint8_t argCount, const uint8_t* argWidths)
{
    return argCount > 0 && argWidths ? argWidths[0] : 0;
}

bool FTimeScale::Evaluate(TParticleContext& context, TParticleEvalFrame& frame)
{
    if (!Exactly(frame, 1) || frame.ArgWidth(0) > kMaxValueWidth)
        return false;
    uint8_t width = frame.ArgWidth(0);
    const float* a = frame.Arg(0);
    float seconds = float(context.mElapsedMs) / 1000.0f;
    float out[kMaxValueWidth];
    for (uint8_t i = 0; i < width; ++i)
        out[i] = a[i] * seconds;
    return frame.Push(out, width);
}

bool FExpire::Evaluate(TParticleContext& context, TParticleEvalFrame& frame)
{
    if (!Exactly(frame, 1) || frame.ArgWidth(0) != 1)
        return false;
    float result = 0;
    if (frame.Arg(0)[0] != 0) {
        context.mAlive = false;
        result = 1;
    }
    return frame.Push(&result, 1);
}

bool FAge::Evaluate(TParticleContext& context, TParticleEvalFrame& frame)
{
    if (!Exactly(frame, 0))
        return false;
    float age = float(context.mElapsedMs);
    return frame.Push(&age, 1);
}

// The arguments' floats taken as one value of argCount floats: scalars
// become a vector. The arguments hold at least that many floats.
bool FVec::Evaluate(TParticleContext&, TParticleEvalFrame& frame)
{
    if (frame.mArgCount < 1 || frame.mArgCount > kMaxValueWidth)
        return false;
    return frame.Push(frame.Arg(0), frame.mArgCount);
}

bool FAdd::Evaluate(TParticleContext&, TParticleEvalFrame& frame)
{
    return Pairwise(frame, [](float a, float b) { return a + b; });
}

bool FSub::Evaluate(TParticleContext&, TParticleEvalFrame& frame)
{
    return Pairwise(frame, [](float a, float b) { return a - b; });
}

bool FMul::Evaluate(TParticleContext&, TParticleEvalFrame& frame)
{
    return ByScalar(frame, [](float a, float b) { return a * b; });
}

bool FDiv::Evaluate(TParticleContext&, TParticleEvalFrame& frame)
{
    return ByScalar(frame, [](float a, float b) { return a / b; });
}

bool FUnm::Evaluate(TParticleContext&, TParticleEvalFrame& frame)
{
    if (!Exactly(frame, 1) || frame.ArgWidth(0) > kMaxValueWidth)
        return false;
    uint8_t width = frame.ArgWidth(0);
    const float* a = frame.Arg(0);
    float out[kMaxValueWidth];
    for (uint8_t i = 0; i < width; ++i)
        out[i] = -a[i];
    return frame.Push(out, width);
}

bool FLt::Evaluate(TParticleContext&, TParticleEvalFrame& frame)
{
    return Compare(frame, [](float a, float b) { return a < b; });
}

bool FLe::Evaluate(TParticleContext&, TParticleEvalFrame& frame)
{
    return Compare(frame, [](float a, float b) { return a <= b; });
}

bool FDistance::Evaluate(TParticleContext&, TParticleEvalFrame& frame)
{
    if (!PairWithWideEnoughSecond(frame))
        return false;
    const float* a = frame.Arg(0);
    const float* b = frame.Arg(1);
    float sum = 0;
    for (uint8_t i = 0; i < frame.ArgWidth(0); ++i)
        sum += (a[i] - b[i]) * (a[i] - b[i]);
    float result = std::sqrt(sum);
    return frame.Push(&result, 1);
}
