// Span filling: the pixels of one row of a triangle, through texture
// sampling, the texture stage, specular, alpha test, blending and depth.
#pragma once

#include "platform/display/RasterTypes.h"

#include <emmintrin.h>

// An attribute's plane over the screen: value = a + dx * (x - ax) + dy * (y - ay).
struct Plane {
    float a = 0, dx = 0, dy = 0;
};

struct SpanWork;

// The columns a drawing writes, left .. right - 1: spans are made and
// stepped as without it, and only their pixels inside it are written.
struct SpanWindow {
    int left = -(1 << 30), right = 1 << 30;
};

// Pixels x0 .. x1 - 1 of row y.
struct SpanRow {
    int y, x0, x1;
};

// The fast path's pixel loops for a shape's spans: for spans whose texels
// are one texture row, and for spans that sample. Rectangles take the first
// two, the rows of other shapes the last two.
struct FastLoops {
    void (*contiguousLoop)(SpanWork&, int, int) = nullptr;
    void (*sampledLoop)(SpanWork&, int, int) = nullptr;
    void (*contiguousRows)(SpanWork&, const SpanRow*, int, const SpanWindow&) = nullptr;
    void (*sampledRows)(SpanWork&, const SpanRow*, int, const SpanWindow&) = nullptr;
};

// How the fast path draws a state, decided once per state.
struct FastMode {
    enum Colour { kModulate, kTextureOnly, kDiffuseOnly } colour;
    enum Alpha { kAlphaModulate, kAlphaTexture, kAlphaDiffuse, kAlphaConstant } alpha;
    enum Blend { kOpaque, kNormal, kAdditive, kSubtractive, kMultiplicative } blend;
    int alphaMin;   // pixels with alpha below it are not drawn (0: no test)
    // The loops of the state's shapes, chosen with the mode rather than for
    // every shape: [0] for the mode as it is, [1] as shapes all in opaque
    // white narrow it (PrepareFastSpans).
    FastLoops loops[2];
};

struct SpanSetup {
    const RasterState* state = nullptr;
    float ax = 0, ay = 0;
    Plane z;
    Plane colour[4];
    Plane specular[4];
    Plane u, v, q;            // texture coordinates in texels (times q when perspective-correct)
    bool perspective = false;
    bool constantColour = false;
    uint32_t flatColour = 0;  // packed ARGB when constantColour
    bool useTexture = false;
    RasterTexture texture;            // the level this shape samples
    const FastMode* fast = nullptr;   // null: the general path
    FastMode plan{};                  // the fast mode narrowed for this shape
    int skipBelow = 0;                // fast groups whose alphas are all below it change nothing
    // The fast path's planes side by side (diffuse blue, green, red, alpha,
    // then u, v, q and a spare), so that a row's starts take one evaluation.
    alignas(16) float rowA[8] = {}, rowDx[8] = {}, rowDy[8] = {};
    FastLoops loops;                  // the fast path's pixel loops for this shape's spans
};

// Whether the fast path can draw the state, and how.
bool DecideFastMode(const RasterState& state, FastMode& mode);
// Narrows the fast mode for one shape once, before its spans.
void PrepareFastSpans(SpanSetup& setup);
// Draws pixels x0 .. x1 - 1 of row y, those in the window.
void RenderSpan(const SpanSetup& setup, int y, int x0, int x1, const SpanWindow& window = {});
// The fast path's spans of one shape, rows in any order, each meeting the window.
void RenderRowsFast(const SpanSetup& setup, const SpanRow* rows, int count, const SpanWindow& window = {});
// The fast path's rows top .. bottom, each from x0 to x1 - 1, of an
// axis-aligned rectangle that meets the window.
void RenderRectFast(const SpanSetup& setup, int top, int bottom, int x0, int x1, const SpanWindow& window = {});
// The rounding of colour planes: clamped to 0..255, halves up.
int RoundColour(float value);
// A texture coordinate in texels to 1/256 texel units, rounded to nearest.
inline int32_t RoundTexel(float value)
{
    return _mm_cvtss_si32(_mm_set_ss(value * 256.0f));
}
