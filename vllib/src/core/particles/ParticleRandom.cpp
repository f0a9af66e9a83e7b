// The particle systems' shared generator.
#include "core/particles/ParticleRandom.h"

// Draws come from the generator this pointer names, or a function-local one while it is null.
TRandom* gParticleRandom = nullptr;

TRandom& ParticleRandom()
{
    static TRandom standIn;
    return gParticleRandom ? *gParticleRandom : standIn;
}

float ParticleRandomUnit()
{
    return float(double(ParticleRandom().NextUInt32()) / 4294967296.0);
}
