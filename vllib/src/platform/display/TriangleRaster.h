// Triangle set-up and scan conversion.
//
// Pixel centres lie on integer coordinates. Vertices are snapped to 1/256
// pixel and edges are evaluated exactly in integers. A pixel belongs to a
// triangle when its centre lies inside, or on a top edge (horizontal, the
// triangle below it) or a left edge (the triangle to its right): the top-left
// rule, so that triangles sharing an edge draw each pixel on it exactly once.
#pragma once

#include "platform/display/RasterTypes.h"

// Draws the triangle's pixels that lie within clip (pixel rectangle,
// right and bottom exclusive) with the state; fast: how the fast path draws
// it, null for the general path.
struct FastMode;
void RasterTriangle(const RasterState& state, const FastMode* fast, const RasterVertex& a, const RasterVertex& b,
                    const RasterVertex& c, const TRect& clip);

// A parallelogram (vertices in order around it, the fourth equal to the
// first plus the third minus the second in every attribute) drawn as one
// shape: the same pixels as its two triangles, with one set-up and one span per row.
void RasterQuad(const RasterState& state, const FastMode* fast, const RasterVertex* quad, const TRect& clip);
