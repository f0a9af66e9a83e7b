// TParticleBatch: a stream run over many particles at once. The widths on
// the evaluation stack follow from the stream alone, so a plan made once
// per stream gives every entry its stack slots and a kernel that computes
// it for a batch of particles, component by component. Streams whose
// widths cannot be planned (a pick among values of unequal widths, values
// wider than four floats) are run particle by particle instead. A node
// that fails for one particle ends the stream for that particle alone: its
// later writes, draws and expiries are skipped.
#pragma once

#include "core/particles/ParticleEval.h"

#include <cstdint>
#include <vector>

class TLuaParticleSystem;

class TParticleBatch {
public:
    static constexpr int kLanes = 64;
    static constexpr int kMaxArgs = 16;

    struct Run;
    struct Step;
    using Kernel = void (*)(Run& run, const Step& step);

    struct Step {
        Kernel kernel = nullptr;
        TParticleFunction* node = nullptr;
        uint8_t base = 0;
        uint8_t argCount = 0;
        uint8_t outWidth = 0;
        uint8_t argWidths[kMaxArgs] = {};
        // An assignment to floats known when planning: its first and count.
        int32_t fixedFirst = 0;
        int32_t fixedCount = 0;
    };

    // Plans the stream for records of recordFloats floats; false when it
    // must run particle by particle.
    bool Plan(const TParticleStream& stream, uint32_t recordFloats);
    // Whether there is a plan for this record size. A plan holds the
    // stream's nodes by plain pointers: the owner forgets it whenever the
    // stream changes.
    bool IsPlannedFor(uint32_t recordFloats) const { return mPlanned && mRecordFloats == recordFloats; }
    void Forget()
    {
        mPlanned = false;
        mSteps.clear();
    }
    bool CanRun() const { return mBatchable; }

    // Runs the plan over up to kLanes records; alive[i] is read and written.
    // The scratch stack and context serve nodes that run one particle at a time.
    void Execute(TLuaParticleSystem* system, float* const* records, int count, uint32_t elapsedMs, bool* alive,
                 TParticleStack& scratch, TParticleContext& context);

private:
    std::vector<Step> mSteps;
    std::vector<float> mSlots;
    bool mPlanned = false;
    uint32_t mRecordFloats = 0;
    bool mBatchable = false;
};
