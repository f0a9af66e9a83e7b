// Where a draw call hides whatever was drawn before it: the pixels an
// upright quad fills with fully opaque texels, under states that then write
// those texels as they are, whatever the target held. A dialog's panel is
// such a call: the damage tracking lets it stand in for everything beneath
// it in those pixels, so that things moving under the panel (dust, floating
// pictures) cost nothing where the panel hides them.
#pragma once

#include "platform/display/RasterTypes.h"

#include <cstdint>
#include <utility>
#include <vector>

// Whether a state writes a pixel whose stage alpha is 255 as the stage made
// it, whatever lies beneath: no depth test, an alpha test that 255 passes,
// and no blend or one that keeps none of the target at alpha 255. The stage
// alpha is 255 wherever the texture is opaque when it is the texture's
// alpha, or the texture's times the diffuse's with `diffuseOpaque` (every
// vertex's diffuse alpha is 255).
bool WritesOpaqueTexelsAsTheyAre(const RasterState& state, bool diffuseOpaque);

// The largest rectangle of texels inside `within` whose alphas are all 255
// (empty when there is none). Textures without alpha are opaque throughout.
TRect LargestOpaqueRect(const RasterTexture& texture, const TRect& within);

// An upright quad on the screen, its corners' screen positions and texture
// coordinates (0 .. 1 across the texture), in order around it.
struct ScreenQuad {
    std::pair<float, float> at[4];
    std::pair<float, float> uv[4];
};

// The pixels of `quad` that sample only texels of `opaque` (texel numbers),
// with a pixel's and a texel's margin for rounding and filtering; empty when
// the quad is not upright, its texture coordinates do not follow its axes,
// or nothing is left.
TRect CoveredPixels(const ScreenQuad& quad, int textureWidth, int textureHeight, const TRect& opaque);

// The covers of the textures' parts that calls drew lately, remembered by
// texture, by when it was last written and by the part drawn: a dialog's
// panel is looked at once, not at every frame.
class OpaqueRectCache {
public:
    TRect Find(const RasterTexture& texture, uint64_t serial, uint64_t written, const TRect& within);

private:
    struct Entry {
        uint64_t serial, written;
        TRect within, opaque;
    };
    std::vector<Entry> mEntries;   // the latest last
};
