// The fast path's pixel loops, built once for SSE2 (every x86-64 processor)
// and once for AVX2, which is taken when the processor has it. Both do the
// same integer arithmetic and the same float steps in the same order, so
// they give the same pixels as each other and as the general path.
#pragma once

#include "platform/display/SpanRender.h"

#include <algorithm>
#include <cstdint>

// What the group loop of one span needs, worked out once per span.
struct SpanWork {
    const SpanSetup* setup;
    const uint32_t* run;        // contiguous texels, or null
    uint32_t* dst;              // the span's first target pixel
    int count;
    float cs[4], cd[4];         // diffuse planes at the span start and their steps
    float us, vs, qs;
    bool opaqueTexels;
    int x0;
    // The pixels of the span written: from .. to - 1 (of 0 .. count - 1).
    // Each pixel's values come from the span's start and its place in the
    // span whatever part is written, so a part of a span gets the very
    // pixels the whole span gives there (damage drawn in tiles).
    int from, to;
};

// Draws `rows` rows of w.count pixels from row y: the span's own row, then
// (for rectangles) each next row one target pitch and one texture pitch further on.
using GroupLoopFn = void (*)(SpanWork& w, int y, int rows);

// Draws the given rows of one shape, in order, w made ready for the first,
// writing only the window's columns.
using RowsLoopFn = void (*)(SpanWork& w, const SpanRow* rows, int count, const SpanWindow& window);

// A shape's loops for one kind of texels: for rectangles and for the rows of other shapes.
struct SpanLoops {
    GroupLoopFn rectangle;
    RowsLoopFn rows;
};

// The work of one span up to the choice of its loop; only its pixels in
// the columns of `window` are written.
void PrepareSpan(const SpanSetup& s, int y, int x0, int x1, const SpanWindow& window, SpanWork& w);

// Whether the processor runs the kernel set (kBest and kSse2: always).
bool SpanIsaAvailable(SpanIsa isa);

// How the stage result is made: the texel itself, the product of texel and
// diffuse colour in every channel, or bytes chosen from texel, diffuse
// colour and constant alpha (with or without some from the product).
enum class StageKind { kPass, kProduct, kChosen, kChosenWithProduct };

StageKind StageKindOf(const FastMode& plan);

// The loop for a span: its texels contiguous or sampled, its stage and blend.
SpanLoops PickGroupLoop(SpanIsa isa, bool contiguous, StageKind stage, FastMode::Blend blend);

namespace span_sse2 {
SpanLoops PickGroupLoop(bool contiguous, StageKind stage, FastMode::Blend blend);
}
namespace span_avx2 {
SpanLoops PickGroupLoop(bool contiguous, StageKind stage, FastMode::Blend blend);
}
