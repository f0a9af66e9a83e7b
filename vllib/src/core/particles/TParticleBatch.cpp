// Planning a stream's widths and running it over batches of particles.
#include "core/particles/TParticleBatch.h"

#include "core/base/DebugLog.h"
#include "core/particles/ParticleNodes.h"
#include "core/particles/ParticleRandom.h"

#include <algorithm>
#include <cmath>

namespace {

// Evaluates a node stream for many particles at once. Plan walks the stream a single time,
// simulating the widths on the evaluation stack, and turns each node into a step with a kernel, a
// stack position and a result width. Execute then runs each step over the whole batch before the
// next one, with stack values stored as one array of lanes per component. A stream whose widths
// cannot be fixed beforehand is refused, and the caller evaluates it particle by particle.
constexpr int kLanes = TParticleBatch::kLanes;
// Every stack slot has room for four components, whatever the width of its value, so a kernel can
// widen a value in place.
constexpr uint8_t kMaxWidth = 4;

}  // namespace

// The state of one Execute call; it owns nothing. An inactive lane has failed a node and has no
// more side effects, while a lane that is not alive belongs to an expired particle, which may
// still be active and go on writing its record.
struct TParticleBatch::Run {
    TLuaParticleSystem* system;
    // Component 1 of slot 2 starts at float (2 * 4 + 1) * kLanes, and its lanes lie next to each
    // other.
    float* slots;
    float* const* records;
    int count;
    bool* alive;
    bool active[kLanes];
    float elapsedMs;
    uint32_t recordFloats;
    TParticleStack* scratch;
    TParticleContext* context;
    // No lane has failed yet: the side effects need no check per lane.
    bool allActive;

    void Deactivate(int i)
    {
        active[i] = false;
        allActive = false;
    }

    // Component c of stack slot s, one float per lane.
    float* Slot(int s, int c) const { return slots + (size_t(s) * kMaxWidth + size_t(c)) * kLanes; }
    // The sum is taken in 64 bits, so a huge offset cannot wrap into range. With 10 floats per
    // record, 7 and 3 fit, 8 and 3 do not.
    bool Holds(int64_t first, int64_t n) const { return first >= 0 && n >= 0 && first + n <= int64_t(recordFloats); }
};

namespace {

using Run = TParticleBatch::Run;
using Step = TParticleBatch::Step;

// The node evaluated one particle at a time on the scratch stack: for the
// rarer nodes and for native values.
void OneByOne(Run& run, const Step& step)
{
    TParticleEvalFrame frame;
    frame.mSystem = run.system;
    frame.mStack = run.scratch;
    for (int i = 0; i < run.count; ++i) {
        if (!run.active[i])
            continue;
        frame.mBase = frame.mTop = 0;
        float value[kMaxWidth];
        // The arguments are gathered from their per-component arrays and pushed in order, so the
        // node sees the stack it would see in a single evaluation.
        for (int j = 0; j < step.argCount; ++j) {
            for (int c = 0; c < step.argWidths[j]; ++c)
                value[c] = run.Slot(step.base + j, c)[i];
            frame.Push(value, step.argWidths[j]);
        }
        frame.SetArgs(step.argCount);
        run.context->mParticle = run.records[i];
        // The flag is copied in and out, so an expiry from an earlier step survives this node.
        run.context->mAlive = run.alive[i];
        bool ok = step.node->Evaluate(*run.context, frame);
        run.alive[i] = run.context->mAlive;
        // Later kernels rely on the planned width, so a node that pushed nothing or another width
        // counts as failed for this lane.
        if (ok && step.outWidth > 0 && (frame.mBase == 0 || run.scratch->Width(0) != step.outWidth))
            ok = false;
        if (!ok) {
            run.Deactivate(i);
            continue;
        }
        // The result replaces the first argument, in the slot where the next step expects it.
        for (int c = 0; c < step.outWidth; ++c)
            run.Slot(step.base, c)[i] = run.scratch->Values(0)[c];
    }
}

void LoadMember(Run& run, const Step& step)
{
    // No bounds test is needed per lane: ShapeOf accepts the member only when it lies inside the
    // record.
    int first = static_cast<FGetParticleParam*>(step.node)->mMember.mFirst;
    for (int c = 0; c < step.outWidth; ++c) {
        float* out = run.Slot(step.base, c);
        int index = first + c;
        for (int i = 0; i < run.count; ++i)
            out[i] = run.records[i][index];
    }
}

template <class T>
void LoadConstant(Run& run, const Step& step)
{
    // Reads the constant as consecutive floats, which requires T to be a float or a vector made of
    // nothing but floats.
    const float* value = reinterpret_cast<const float*>(&static_cast<FPush<T>*>(step.node)->mValue);
    for (int c = 0; c < step.outWidth; ++c)
        std::fill_n(run.Slot(step.base, c), run.count, value[c]);
}

void Age(Run& run, const Step& step)
{
    // The value is the milliseconds of this pass and not a running total; it is 0 in the init
    // pass.
    std::fill_n(run.Slot(step.base, 0), run.count, run.elapsedMs);
}

void TimeScale(Run& run, const Step& step)
{
    // Turns a rate per second into the amount for this pass: 8 at 250 ms becomes 2.
    float seconds = run.elapsedMs / 1000.0f;
    for (int c = 0; c < step.outWidth; ++c) {
        float* a = run.Slot(step.base, c);
        for (int i = 0; i < run.count; ++i)
            a[i] *= seconds;
    }
}

template <class Op>
void Pairwise(Run& run, const Step& step)
{
    // The result has the width of the first argument; further components of a wider second one are
    // ignored.
    for (int c = 0; c < step.outWidth; ++c) {
        float* a = run.Slot(step.base, c);
        const float* b = run.Slot(step.base + 1, c);
        for (int i = 0; i < run.count; ++i)
            a[i] = Op()(a[i], b[i]);
    }
}

template <class Op>
void ByScalar(Run& run, const Step& step)
{
    // The scalar lies in the slot above the result, so it stays intact while the components are
    // overwritten one after another.
    const float* b = run.Slot(step.base + 1, 0);
    for (int c = 0; c < step.outWidth; ++c) {
        float* a = run.Slot(step.base, c);
        for (int i = 0; i < run.count; ++i)
            a[i] = Op()(a[i], b[i]);
    }
}

void Negate(Run& run, const Step& step)
{
    for (int c = 0; c < step.outWidth; ++c) {
        float* a = run.Slot(step.base, c);
        for (int i = 0; i < run.count; ++i)
            a[i] = -a[i];
    }
}

template <class Op>
void Compare(Run& run, const Step& step)
{
    float* a = run.Slot(step.base, 0);
    const float* b = run.Slot(step.base + 1, 0);
    for (int i = 0; i < run.count; ++i)
        a[i] = Op()(a[i], b[i]) ? 1.0f : 0.0f;
}

// The arguments' floats in order, as one value.
void Gather(Run& run, const Step& step)
{
    int c = 0;
    // The first argument already lies in the result slot and is not copied. For three scalars, the
    // second goes to component 1 and the third to component 2. Each argument has at least one
    // float, so n arguments fill a width of n.
    for (int j = 0; j < step.argCount && c < step.outWidth; ++j)
        for (int k = 0; k < step.argWidths[j] && c < step.outWidth; ++k, ++c)
            if (j != 0)
                std::copy_n(run.Slot(step.base + j, k), run.count, run.Slot(step.base, c));
}

// One segment from K0 to K1 over D: branch-free, so the lanes vectorise.
void FadeOnce(Run& run, const Step& step)
{
    const float* time = run.Slot(step.base, 0);
    const float* duration = run.Slot(step.base + 2, 0);
    // Both arrays are filled before any output is written, because the result overwrites the slot
    // that holds the time.
    float f[kLanes];
    bool between[kLanes];
    for (int i = 0; i < run.count; ++i) {
        float t = std::max(time[i], 0.0f);
        // A duration of zero is not above t, so the division below may give infinity or NaN
        // without reaching the result, which is then K1. With K0 2, K1 6, D 1000 and time 250, f
        // is 0.25 and the result 3.
        between[i] = duration[i] > t;
        f[i] = t / duration[i];
    }
    for (int c = 0; c < step.outWidth; ++c) {
        const float* k0 = run.Slot(step.base + 1, c);
        const float* k1 = run.Slot(step.base + 3, c);
        float* out = run.Slot(step.base, c);
        for (int i = 0; i < run.count; ++i)
            out[i] = between[i] ? k0[i] + (k1[i] - k0[i]) * f[i] : k1[i];
    }
}

void Fade(Run& run, const Step& step)
{
    int count = step.argCount;
    // The first component of every argument: the time and the durations.
    const float* first[TParticleBatch::kMaxArgs];
    for (int j = 0; j < count; ++j)
        first[j] = run.Slot(step.base + j, 0);
    // Lanes may be in different segments, so each one looks up its own. The arguments are the
    // time, then values at odd positions with durations between them, which is why the next value
    // lies two slots on.
    for (int i = 0; i < run.count; ++i) {
        float t = std::max(first[0][i], 0.0f);
        int current = 1;
        float f = 0;
        bool between = FindFadeSegment([&](int j) { return first[j][i]; }, count, t, &current, &f);
        float out[kMaxWidth];
        for (int c = 0; c < step.outWidth; ++c) {
            float p = run.Slot(step.base + current, c)[i];
            out[c] = between ? p + (run.Slot(step.base + current + 2, c)[i] - p) * f : p;
        }
        for (int c = 0; c < step.outWidth; ++c)
            run.Slot(step.base, c)[i] = out[c];
    }
}

void Alpha(Run& run, const Step& step)
{
    // Components 0 to 2 stay where they are, so a colour of three floats becomes one of four and
    // an existing fourth float is replaced.
    std::copy_n(run.Slot(step.base + 1, 0), run.count, run.Slot(step.base, 3));
}

void Range(Run& run, const Step& step)
{
    for (int i = 0; i < run.count; ++i) {
        if (!run.active[i])
            continue;
        // Each component draws its own number: from 2 to 6, a draw of 0.25 gives 3. Inactive lanes
        // draw none. With two ranges in a stream, the whole batch draws for the first before the
        // second, unlike the evaluation particle by particle.
        for (int c = 0; c < step.outWidth; ++c) {
            float& a = run.Slot(step.base, c)[i];
            a = a + (run.Slot(step.base + 1, c)[i] - a) * ParticleRandomUnit();
        }
    }
}

void Expire(Run& run, const Step& step)
{
    float* a = run.Slot(step.base, 0);
    for (int i = 0; i < run.count; ++i) {
        // Any value other than zero expires the particle. The flag is only cleared, so a later
        // zero does not revive it, and the lane stays active for the statements that follow.
        bool expire = a[i] != 0;
        if (expire && run.active[i])
            run.alive[i] = false;
        a[i] = expire ? 1.0f : 0.0f;
    }
}

void Assign(Run& run, const Step& step)
{
    const float* firsts = run.Slot(step.base + 1, 0);
    const float* counts = run.Slot(step.base + 2, 0);
    for (int i = 0; i < run.count; ++i) {
        if (!run.active[i])
            continue;
        int32_t first = ParticleTrunc(firsts[i]);
        // The count is cut to the width of the value: first 6 and count 4 with a value of three
        // floats write floats 6 to 8. A count of zero or less writes nothing, but a negative first
        // float still stops the lane.
        int32_t n = std::min<int32_t>(ParticleTrunc(counts[i]), step.argWidths[0]);
        if (first < 0 || (n > 0 && !run.Holds(first, n))) {
            run.Deactivate(i);
            continue;
        }
        for (int c = 0; c < n; ++c)
            run.records[i][first + c] = run.Slot(step.base, c)[i];
    }
}

// An assignment whose first float and count were constants: checked once
// when planning.
void AssignFixed(Run& run, const Step& step)
{
    for (int c = 0; c < step.fixedCount; ++c) {
        const float* value = run.Slot(step.base, c);
        int index = step.fixedFirst + c;
        // While no lane has failed, the inner loop needs no branch; otherwise records of inactive
        // lanes must be left untouched.
        if (run.allActive) {
            for (int i = 0; i < run.count; ++i)
                run.records[i][index] = value[i];
            continue;
        }
        for (int i = 0; i < run.count; ++i)
            if (run.active[i])
                run.records[i][index] = value[i];
    }
}

// The scalar constant the step loads, when it is one.
bool ScalarConstant(const Step& step, float* value)
{
    // Comparing the kernel identifies the node's type, since ShapeOf gives this kernel to
    // FPush<float> alone, and that makes the static_cast below valid.
    if (step.kernel != &LoadConstant<float>)
        return false;
    *value = static_cast<FPush<float>*>(step.node)->mValue;
    return true;
}

// Folds the constant first float and count of an assignment that follows
// their loads: false when the assignment fails for every particle.
bool FoldAssignment(std::vector<Step>& steps, Step& assign, uint32_t recordFloats)
{
    float first = 0, count = 0;
    size_t n = steps.size();
    // Returning true here leaves the step with the general Assign kernel. The base tests make sure
    // that the two loads are this assignment's second and third arguments.
    if (n < 2 || !ScalarConstant(steps[n - 2], &first) || !ScalarConstant(steps[n - 1], &count) ||
        steps[n - 2].base != assign.base + 1 || steps[n - 1].base != assign.base + 2)
        return true;
    int32_t f = ParticleTrunc(first);
    int32_t c = std::min<int32_t>(ParticleTrunc(count), assign.argWidths[0]);
    // The same test as in Assign, made once because the numbers are equal for every lane: floats 6
    // to 9 fit a record of 10, floats 7 to 10 do not.
    if (f < 0 || (c > 0 && int64_t(f) + c > int64_t(recordFloats)))
        return false;
    // The two loads are dropped, as the assignment was their sole reader.
    steps.resize(n - 2);
    assign.kernel = &AssignFixed;
    assign.fixedFirst = f;
    assign.fixedCount = std::max(c, 0);
    return true;
}

// Whether the node accepts arguments of these widths (as its Evaluate
// checks them) and the width it then pushes.
struct Shape {
    // Without a kernel Plan refuses the whole stream; with a kernel but not accepted, the plan
    // ends before this node.
    TParticleBatch::Kernel kernel = nullptr;
    bool accepted = false;
    uint8_t width = 0;
};

bool AllAtMost(const uint8_t* widths, int count, uint8_t limit)
{
    return std::all_of(widths, widths + count, [&](uint8_t w) { return w <= limit; });
}

template <class T>
bool Is(TParticleFunction* node)
{
    return dynamic_cast<T*>(node) != nullptr;
}

Shape Arithmetic(TParticleFunction* node, int n, const uint8_t* w)
{
    // The first argument sets the width and the second must be at least as wide: two floats plus
    // four give two, four plus two are not accepted.
    if (Is<FAdd>(node))
        return {&Pairwise<std::plus<float>>, n == 2 && w[1] >= w[0], w[0]};
    if (Is<FSub>(node))
        return {&Pairwise<std::minus<float>>, n == 2 && w[1] >= w[0], w[0]};
    if (Is<FMul>(node))
        return {&ByScalar<std::multiplies<float>>, n == 2 && w[1] == 1, w[0]};
    if (Is<FDiv>(node))
        return {&ByScalar<std::divides<float>>, n == 2 && w[1] == 1, w[0]};
    if (Is<FUnm>(node))
        return {&Negate, n == 1, w[0]};
    if (Is<FLt>(node))
        return {&Compare<std::less<float>>, n == 2 && w[0] == 1 && w[1] == 1, 1};
    if (Is<FLe>(node))
        return {&Compare<std::less_equal<float>>, n == 2 && w[0] == 1 && w[1] == 1, 1};
    if (Is<FTimeScale>(node))
        return {&TimeScale, n == 1, w[0]};
    // The empty shape sends ShapeOf on to try Functions.
    return {};
}

bool FadeAccepts(int n, const uint8_t* w)
{
    // A time and one value, then pairs of duration and value: 2, 4 or 6 arguments pass, 3 or 5 do
    // not.
    if (n < 2 || (n - 2) % 2 != 0)
        return false;
    // Later values must cover the width of the first one, which is the width of the result.
    // Durations are not tested, since just their first component is read.
    for (int value = 3; value < n; value += 2)
        if (w[value] < w[1])
            return false;
    return true;
}

Shape Functions(TParticleFunction* node, int n, const uint8_t* w)
{
    // Four arguments are a single segment and take the branch-free kernel; other counts need the
    // search for a segment.
    if (Is<FFade>(node))
        return {n == 4 ? &FadeOnce : &Fade, FadeAccepts(n, w), n >= 2 ? w[1] : uint8_t(0)};
    if (Is<FAlpha>(node))
        return {&Alpha, n >= 2 && w[0] >= 3, 4};
    if (Is<FRange>(node))
        return {&Range, n == 2 && w[0] == w[1], w[0]};
    if (Is<FExpire>(node))
        return {&Expire, n == 1 && w[0] == 1, 1};
    if (Is<FVec>(node))
        return {&Gather, n >= 1 && n <= 4, uint8_t(n)};
    if (Is<FAge>(node))
        return {&Age, n == 0, 1};
    // Width 0 means that the step leaves nothing on the stack.
    if (Is<FAssign>(node))
        return {&Assign, n == 3, 0};
    return {};
}

Shape ShapeOf(TParticleFunction* node, int n, const uint8_t* w, uint32_t recordFloats)
{
    if (auto* member = dynamic_cast<FGetParticleParam*>(node)) {
        // A negative first float marks a value from RegisterValue, which native code computes for
        // each particle, so there is no float to load from the record.
        if (member->mMember.mFirst < 0)
            return {&OneByOne, true, uint8_t(node->GetResultWidth(0, nullptr))};
        const TParticleMember& m = member->mMember;
        // A member that Allocate refused has count 0 and fails here, which ends the plan at this
        // node.
        bool inside = m.mCount > 0 && m.mCount <= 255 && int64_t(m.mFirst) + m.mCount <= int64_t(recordFloats);
        return {&LoadMember, inside, uint8_t(m.mCount)};
    }
    if (Is<FPush<float>>(node))
        return {&LoadConstant<float>, true, 1};
    if (Is<FPush<TVec2>>(node))
        return {&LoadConstant<TVec2>, true, 2};
    if (Is<FPush<TVec3>>(node))
        return {&LoadConstant<TVec3>, true, 3};
    if (Is<FPush<TVec4>>(node))
        return {&LoadConstant<TVec4>, true, 4};
    Shape shape = Arithmetic(node, n, w);
    if (!shape.kernel)
        shape = Functions(node, n, w);
    if (!shape.kernel) {
        // Run one at a time; their widths follow their own rule.
        shape = {&OneByOne, true, node->GetResultWidth(uint8_t(n), w)};
        // A plan needs one result width for all lanes, so an FPick over arguments of unequal
        // widths gets no kernel and the stream runs particle by particle.
        if (Is<FPick>(node) && !std::all_of(w, w + n, [&](uint8_t x) { return x == w[0]; }))
            shape.kernel = nullptr;
    }
    return shape;
}

}  // namespace

bool TParticleBatch::Plan(const TParticleStream& stream, uint32_t recordFloats)
{
    // Set before anything can fail, so a refused stream is not planned again for the same record
    // length. A return of false refuses the stream, while a break keeps the steps so far, because
    // every particle would stop at that node.
    mPlanned = true;
    mRecordFloats = recordFloats;
    mSteps.clear();
    mBatchable = false;
    // The widths of the values on the simulated stack, bottom first; floats holds their sum.
    std::vector<uint8_t> widths;
    uint32_t floats = 0;
    for (const TParticleStreamEntry& entry : stream) {
        int n = entry.mArgCount;
        if (n > int(widths.size()))
            break;  // too few entries: every particle stops here
        if (n > kMaxArgs)
            return false;
        Step step;
        step.node = entry.mNode.get();
        // With five values on the stack and two arguments, the base is 3: the step reads slots 3
        // and 4 and leaves its result in slot 3.
        step.base = uint8_t(widths.size() - size_t(n));
        step.argCount = uint8_t(n);
        std::copy(widths.end() - n, widths.end(), step.argWidths);
        if (!AllAtMost(step.argWidths, n, kMaxWidth))
            return false;
        Shape shape = ShapeOf(step.node, n, step.argWidths, recordFloats);
        if (!shape.kernel || shape.width > kMaxWidth)
            return false;
        if (!shape.accepted)
            break;
        for (int j = 0; j < n; ++j)
            floats -= step.argWidths[j];
        widths.resize(step.base);
        if (shape.width > 0) {
            // The evaluation stack's limits stop every particle here.
            if (widths.size() >= size_t(TParticleStack::kMaxEntries) ||
                floats + shape.width > uint32_t(TParticleStack::kMaxFloats))
                break;
            widths.push_back(shape.width);
            floats += shape.width;
        }
        step.kernel = shape.kernel;
        step.outWidth = shape.width;
        if (step.kernel == &Assign && !FoldAssignment(mSteps, step, recordFloats))
            break;
        mSteps.push_back(step);
    }
    size_t depth = 1;
    // A step without arguments still writes its base slot, so it counts as one: a load at base 3
    // needs four slots.
    for (const Step& step : mSteps)
        depth = std::max(depth, size_t(step.base) + std::max<size_t>(step.argCount, 1));
    // The slots are sized here for full batches, so Execute itself allocates nothing.
    mSlots.assign(depth * kMaxWidth * kLanes, 0.0f);
    mBatchable = true;
    return true;
}

void TParticleBatch::Execute(TLuaParticleSystem* system, float* const* records, int count, uint32_t elapsedMs,
                             bool* alive, TParticleStack& scratch, TParticleContext& context)
{
    // The record length is the one the bounds were checked against, so the records must have that
    // length; RunStream plans again when it changes. A count above kLanes is cut.
    Run run{system, mSlots.data(), records, std::min(count, kLanes), alive, {}, float(elapsedMs), mRecordFloats,
            &scratch, &context, true};
    std::fill_n(run.active, kLanes, true);
    // The order of steps is the order of the stream, so a member assigned by one statement is read
    // with its new value by the next.
    for (const Step& step : mSteps)
        step.kernel(run, step);
}
