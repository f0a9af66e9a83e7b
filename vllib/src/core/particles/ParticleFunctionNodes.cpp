// Random values, cycles, keyframes, colours, directions and the debug line.
#include "core/particles/ParticleNodes.h"

#include "core/base/DebugLog.h"
#include "core/particles/ParticleRandom.h"

#include <cmath>

namespace {

// Each node checks its argument count and widths, computes from the arguments in place and pushes
// the result over them; a false return ends the stream for that particle. The random nodes draw
// from the shared generator, while a cycle's position lives in its node and so advances across
// particles.
constexpr uint8_t kMaxValueWidth = 4;
constexpr float kSinglePi = 3.1415927410125732f;

bool PushDirection(TParticleEvalFrame& frame, float angle, float radius)
{
    float out[2] = {radius * float(std::cos(double(angle))), radius * float(std::sin(double(angle)))};
    return frame.Push(out, 2);
}

}  // namespace

bool FRange::Evaluate(TParticleContext&, TParticleEvalFrame& frame)
{
    // PushPairwise collects its result in four floats, so a wider argument has to be refused here.
    if (frame.mArgCount != 2 || frame.ArgWidth(0) != frame.ArgWidth(1) || frame.ArgWidth(0) > kMaxValueWidth)
        return false;
    // Every component makes its own draw, so a vector result can lie off the straight line from a
    // to b.
    return PushPairwise(frame, [](float a, float b) { return a + (b - a) * ParticleRandomUnit(); });
}

bool FPick::Evaluate(TParticleContext&, TParticleEvalFrame& frame)
{
    // Without arguments there is nothing to pick from.
    if (frame.mArgCount == 0)
        return false;
    // With three arguments a draw of 0.5 gives int(1.5) = 1, the middle one.
    int k = int(ParticleRandom().NextDouble() * frame.mArgCount);
    if (k >= frame.mArgCount)
        k = frame.mArgCount - 1;
    return frame.Push(frame.Arg(k), frame.ArgWidth(k));
}

bool FCycle::Step(TParticleEvalFrame& frame, bool closed)
{
    if (frame.mArgCount != 3 || frame.ArgWidth(0) != frame.ArgWidth(1))
        return false;
    float n = frame.Arg(2)[0];
    // A closed cycle of fewer than two positions has no step between its ends.
    if (closed && !(n >= 2))
        return false;
    float a = frame.Arg(0)[0];
    float b = frame.Arg(1)[0];
    // From 0 to 8, a closed cycle of 5 gives 0, 2, 4, 6, 8; an open cycle of 4 gives 0, 2, 4, 6
    // and starts again without reaching 8.
    float t = float(double(mCounter) / double(closed ? n - 1 : n));
    float result = a + (b - a) * t;
    ++mCounter;
    if (!(float(mCounter) < n))
        mCounter = 0;
    return frame.Push(&result, 1);
}

// Time, a first value, then duration and value pairs; every value as wide as
// the first. A missing value, or a duration that no value follows, fails.
bool FFade::Evaluate(TParticleContext&, TParticleEvalFrame& frame)
{
    int count = frame.mArgCount;
    if (count < 2 || (count - 2) % 2 != 0)
        return false;
    uint8_t width = frame.ArgWidth(1);
    if (width > kMaxValueWidth)
        return false;
    for (int value = 3; value < count; value += 2)
        if (frame.ArgWidth(value) < width)
            return false;
    float t = frame.Arg(0)[0];
    // A negative time would give a negative fraction and extrapolate backwards from the first
    // value.
    if (t < 0)
        t = 0;
    int current = 1;
    float f = 0;
    // For time 3 and durations 2 and 4, the first pair uses up 2, leaving 1 of 4: current is 3 and
    // f is 0.25, a quarter of the way from argument 3 to argument 5.
    bool between = FindFadeSegment([&](int j) { return frame.Arg(j)[0]; }, count, t, &current, &f);
    // Past the last duration, or with no pairs at all, the value reached is held.
    if (!between)
        return frame.Push(frame.Arg(current), width);
    const float* p = frame.Arg(current);
    const float* q = frame.Arg(current + 2);
    float out[kMaxValueWidth];
    for (uint8_t i = 0; i < width; ++i)
        out[i] = p[i] + (q[i] - p[i]) * f;
    return frame.Push(out, width);
}

bool FAlpha::Evaluate(TParticleContext&, TParticleEvalFrame& frame)
{
    if (frame.mArgCount < 2 || frame.ArgWidth(0) < 3)
        return false;
    const float* colour = frame.Arg(0);
    // A fourth component already in the colour is replaced, not multiplied.
    float out[4] = {colour[0], colour[1], colour[2], frame.Arg(1)[0]};
    return frame.Push(out, 4);
}

// A random direction of the given length; a second argument, a 2-vector,
// is the centre the direction starts from.
bool F2dRadius::Evaluate(TParticleContext&, TParticleEvalFrame& frame)
{
    if (frame.mArgCount < 1 || frame.mArgCount > 2 || frame.ArgWidth(0) != 1)
        return false;
    if (frame.mArgCount == 2 && frame.ArgWidth(1) != 2)
        return false;
    float radius = frame.Arg(0)[0];
    float centre[2] = {0, 0};
    if (frame.mArgCount == 2) {
        centre[0] = frame.Arg(1)[0];
        centre[1] = frame.Arg(1)[1];
    }
    // Only the angle is random, so results lie on the circle, not inside it.
    float angle = ParticleRandomUnit() * 2.0f * kSinglePi;
    float out[2] = {centre[0] + radius * float(std::cos(double(angle))),
                    centre[1] + radius * float(std::sin(double(angle)))};
    return frame.Push(out, 2);
}

bool F2dRotation::Evaluate(TParticleContext&, TParticleEvalFrame& frame)
{
    if (frame.mArgCount != 1 || frame.ArgWidth(0) != 1)
        return false;
    // The angle is in radians: 0 gives (1, 0).
    return PushDirection(frame, frame.Arg(0)[0], 1.0f);
}

bool FDebug::Evaluate(TParticleContext&, TParticleEvalFrame& frame)
{
    TString text;
    for (int j = 0; j < frame.mArgCount; ++j) {
        text += "(";
        for (uint8_t i = 0; i < frame.ArgWidth(j); ++i) {
            if (i > 0)
                text += ",";
            text += TString::Format("%f", double(frame.Arg(j)[i]));
        }
        text += ") ";
    }
    DebugLog("Particle Values: %s", text.CStr());
    // Nothing is pushed, so the stream runner discards the printed arguments.
    return true;
}
