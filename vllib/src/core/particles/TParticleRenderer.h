// TParticleRenderer: what draws the particles of a scripted system. It
// declares the first members of every particle record through a Lua init
// script, supplies their defaults, takes named options and a texture from
// the script and draws the live records.
#pragma once

#include "core/base/Geometry.h"
#include "core/base/TString.h"
#include "core/particles/TParticleCollection.h"

#include <cstdint>
#include <memory>

class TTexture;

class TParticleRenderer {
public:
    virtual ~TParticleRenderer() = default;
    virtual void Draw(const TVec3& origin, float alphaScale, const TParticleList& live, int32_t capacity) = 0;
    virtual void SetTexture(std::shared_ptr<TTexture> texture) = 0;
    // values: four floats.
    virtual void SetOption(const TString& name, const float* values) = 0;
    virtual const float* GetDefaults() = 0;
    virtual int32_t GetValueCount() = 0;
    virtual TString GetInitScript() = 0;
};
