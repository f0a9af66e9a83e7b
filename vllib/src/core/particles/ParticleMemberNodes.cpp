// Nodes that read and write the particle record and external values. Every
// access is bounded by the floats the record really has.
#include "core/particles/ParticleNodes.h"

#include "core/base/DebugLog.h"
#include "core/particles/TLuaParticleSystem.h"

namespace {

void ReportIndex(const TString& message, int line)
{
    gFailure->Report(message.CStr(), line, __FILE_NAME__);
}

// The external value at the position a negative member index names, or null.
TParticleFunction* ExternalOf(const TParticleEvalFrame& frame, int64_t index)
{
    if (!frame.mSystem || index >= 0)
        return nullptr;
    return frame.mSystem->GetExternal(-index - 1);
}

}  // namespace

bool FGetParticleParam::Evaluate(TParticleContext& context, TParticleEvalFrame& frame)
{
    if (mMember.mFirst < 0) {
        TParticleFunction* external = ExternalOf(frame, mMember.mFirst);
        return external && external->Evaluate(context, frame);
    }
    if (mMember.mCount == 0 || mMember.mCount > 255 || !context.Holds(mMember.mFirst, mMember.mCount))
        return false;
    return frame.Push(context.mParticle + mMember.mFirst, uint8_t(mMember.mCount));
}

// value, first float index, float count: copies as much of the value as
// the member holds.
bool FAssign::Evaluate(TParticleContext& context, TParticleEvalFrame& frame)
{
    if (frame.mArgCount != 3)
        return false;
    int32_t first = ParticleTrunc(frame.Arg(1)[0]);
    if (first < 0)
        return false;
    int32_t count = ParticleTrunc(frame.Arg(2)[0]);
    if (count > frame.ArgWidth(0))
        count = frame.ArgWidth(0);
    if (count <= 0)
        return true;
    if (!context.Holds(first, count))
        return false;
    const float* value = frame.Arg(0);
    for (int32_t i = 0; i < count; ++i)
        context.mParticle[first + i] = value[i];
    return true;
}

bool FVIndex::Evaluate(TParticleContext&, TParticleEvalFrame& frame)
{
    if (frame.mArgCount != 2)
        return false;
    int64_t i = int64_t(ParticleTrunc(frame.Arg(1)[0])) - 1;
    if (i < 0 || i >= frame.ArgWidth(0))
        return false;
    float value = frame.Arg(0)[i];
    return frame.Push(&value, 1);
}

// member index m, 1-based index k: one float of the record, or one
// component of an external value (m negative).
bool FIndex::Evaluate(TParticleContext& context, TParticleEvalFrame& frame)
{
    if (frame.mArgCount != 2 || frame.ArgWidth(0) != 1 || frame.ArgWidth(1) != 1)
        return false;
    float m = frame.Arg(0)[0];
    int64_t j = int64_t(ParticleTrunc(frame.Arg(1)[0])) - 1;
    if (!(m < 0)) {
        int64_t i = int64_t(uint8_t(ParticleTrunc(m))) + j;
        if (!context.Holds(i, 1)) {
            ReportIndex(TString::Format("Out of range parameter index [%d]", int(j + 1)), __LINE__);
            return false;
        }
        return frame.Push(context.mParticle + i, 1);
    }
    TParticleFunction* external = ExternalOf(frame, ParticleTrunc(m));
    if (!external)
        return false;
    if (j < 0 || j >= external->GetResultWidth(0, nullptr)) {
        ReportIndex(TString::Format("Out of range parameter index [%d] when indexing %s", int(j + 1),
                                    external->mName.CStr()),
                    __LINE__);
        return false;
    }
    frame.mTop = frame.mBase;
    float component = 0;
    frame.SetArgs(0);
    if (external->Evaluate(context, frame) && frame.SetArgs(1)) {
        if (j < frame.ArgWidth(0))
            component = frame.Arg(0)[j];
        frame.mTop = frame.mBase;
    }
    return frame.Push(&component, 1);
}

// member index m, 1-based index k, value v: writes v to float m + k - 1.
bool FNewIndex::Evaluate(TParticleContext& context, TParticleEvalFrame& frame)
{
    if (frame.mArgCount != 3 || frame.ArgWidth(0) != 1 || frame.ArgWidth(1) != 1 || frame.ArgWidth(2) != 1)
        return false;
    float m = frame.Arg(0)[0];
    if (m < 0)
        return false;
    int64_t i = int64_t(uint8_t(ParticleTrunc(m))) + int64_t(ParticleTrunc(frame.Arg(1)[0])) - 1;
    if (!context.Holds(i, 1))
        return false;
    float value = frame.Arg(2)[0];
    context.mParticle[i] = value;
    return frame.Push(&value, 1);
}
