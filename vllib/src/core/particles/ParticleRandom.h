// The random generator that every particle system of the process shares.
#pragma once

#include "core/base/TRandom.h"

// Made with the first particle system and deleted with the last.
extern TRandom* gParticleRandom;

// The shared generator; while no system lives, a generator of its own so
// that nodes evaluated on their own still draw.
TRandom& ParticleRandom();
// A 32-bit draw divided by 2^32, rounded to a float (the rounding can give 1).
float ParticleRandomUnit();
