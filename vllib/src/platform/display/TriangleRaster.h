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
// right and bottom exclusive) with the state. fast: the state may take the fast path.
void RasterTriangle(const RasterState& state, bool fast, const RasterVertex& a, const RasterVertex& b,
                    const RasterVertex& c, const TRect& clip);
