// Triangle set-up and scan conversion.
//
// Pixel centres lie on integer coordinates. Vertices are snapped to 1/256
// pixel and edges are evaluated exactly in integers. A pixel belongs to a
// triangle when its centre lies inside, or on a top edge (horizontal, the
// triangle below it) or a left edge (the triangle to its right): the top-left
// rule, so that triangles sharing an edge draw each pixel on it exactly once.
#pragma once

#include "platform/display/RasterTypes.h"

#include "platform/display/SpanRender.h"

// An edge of a shape: E(X, Y) = a * X + b * Y + c at pixel centre (X, Y),
// in 1/256 pixel units; bias 0 on top and left edges, 1 elsewhere.
struct RasterEdge {
    int64_t a = 0, b = 0, c = 0;
    int64_t bias = 0;
};

// A triangle or parallelogram made ready for drawing: its edges, the rows
// and columns it may touch, and its attribute planes. Nothing of it depends
// on the rows a band draws, so a shape is set up once for all its bands.
struct ShapeSetup {
    SpanSetup span;
    RasterEdge edges[4];
    int count = 0;                  // edges (3 or 4); 0: nothing to draw
    int64_t top = 0, bottom = 0;    // pixel rows and columns within the shape's bounds
    int64_t left = 0, right = 0;
    // An axis-aligned rectangle for the fast path: top .. bottom and left ..
    // right are exactly its pixels, and its edges are not made.
    bool rectangle = false;
};

// Sets the shape of three or four vertices (a parallelogram, in order around
// it, the fourth equal to the first plus the third minus the second in every
// attribute) up for drawing with the state; fast: how the fast path draws
// it, null for the general path.
struct FastMode;
void SetUpShape(const RasterState& state, const FastMode* fast, const RasterVertex* v, int count, ShapeSetup& shape);

// Draws the shape's pixels that lie within clip (pixel rectangle, right and
// bottom exclusive): a parallelogram gives the same pixels as its two
// triangles, with one span per row. Of them only the window's columns are
// written, each exactly as without the window.
void DrawShape(const ShapeSetup& shape, const TRect& clip, const SpanWindow& window = {});
