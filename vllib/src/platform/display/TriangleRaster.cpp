// Triangle set-up: snapping, edge functions, attribute planes, rows to spans.
#include "platform/display/TriangleRaster.h"

#include "platform/display/RenderStates.h"
#include "platform/display/SpanRender.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <emmintrin.h>

namespace {

constexpr double kSubpixels = 256.0;

// floor(n / d) for d > 0, in integers.
int64_t FloorDiv(int64_t n, int64_t d)
{
    int64_t q = n / d;
    return n % d < 0 ? q - 1 : q;
}

// floor(v), converted as int64_t(std::floor(v)) converts it, without a library call.
int64_t FloorToInt(double v)
{
    if (!(v > -4e18 && v < 4e18))
        return int64_t(std::floor(v));
    int64_t t = int64_t(v);   // toward zero
    return double(t) > v ? t - 1 : t;
}

// x and y snapped to 1/256 pixel, floor(v x 256 + 0.5) as FloorToInt takes
// it, both at once; false (and nothing snapped) outside the 32-bit range,
// or for a value that is not a number, which the one-at-a-time way takes.
bool SnapPair(float x, float y, int64_t& sx, int64_t& sy)
{
    const __m128d v = _mm_add_pd(_mm_mul_pd(_mm_cvtps_pd(_mm_setr_ps(x, y, 0, 0)), _mm_set1_pd(kSubpixels)),
                                 _mm_set1_pd(0.5));
    const __m128d inside = _mm_and_pd(_mm_cmpgt_pd(v, _mm_set1_pd(-2147483648.0)), _mm_cmplt_pd(v, _mm_set1_pd(2147483647.0)));
    if (_mm_movemask_pd(inside) != 3)
        return false;
    __m128i toward = _mm_cvttpd_epi32(v);   // toward zero, then one down where that went up
    __m128i above = _mm_castpd_si128(_mm_cmpgt_pd(_mm_cvtepi32_pd(toward), v));
    __m128i floor = _mm_add_epi32(toward, _mm_shuffle_epi32(above, _MM_SHUFFLE(3, 3, 2, 0)));
    sx = _mm_cvtsi128_si32(floor);
    sy = _mm_cvtsi128_si32(_mm_shuffle_epi32(floor, _MM_SHUFFLE(1, 1, 1, 1)));
    return true;
}

int64_t CeilDiv(int64_t n, int64_t d)
{
    return -FloorDiv(-n, d);
}


// The column bound an edge sets on row Y: with n = b * Y + c - bias, a pixel
// is inside when a * X + n >= 0, so X >= -floor(n / a) for a > 0 and
// X <= floor(n / -a) for a < 0. The floor is carried from row to row as a
// quotient and remainder, exactly, without dividing again.
struct EdgeWalk {
    int64_t divisor = 0;       // |a|; 0 for a horizontal edge
    int64_t quotient = 0, remainder = 0;
    int64_t stepQuotient = 0, stepRemainder = 0;
    int64_t n = 0, b = 0;      // for horizontal edges
    int sign = 0;              // +1: lower bound, -1: upper bound, 0: horizontal

    void Start(const RasterEdge& e, int y)
    {
        n = e.b * y + e.c - e.bias;
        b = e.b;
        sign = e.a > 0 ? 1 : e.a < 0 ? -1 : 0;
        if (sign == 0)
            return;
        divisor = e.a > 0 ? e.a : -e.a;
        quotient = FloorDiv(n, divisor);
        remainder = n - quotient * divisor;
        stepQuotient = FloorDiv(e.b, divisor);
        stepRemainder = e.b - stepQuotient * divisor;
    }
    void Next()
    {
        if (sign == 0) {
            n += b;
            return;
        }
        quotient += stepQuotient;
        remainder += stepRemainder;
        if (remainder >= divisor) {
            remainder -= divisor;
            ++quotient;
        }
    }
};

RasterEdge MakeEdge(int64_t xi, int64_t yi, int64_t xj, int64_t yj)
{
    int64_t A = -(yj - yi), B = xj - xi;
    bool topLeft = A > 0 || (A == 0 && B > 0);
    return {A * 256, B * 256, -A * xi - B * yi, topLeft ? 0 : 1};
}

void SetPlane(Plane& plane, float f0, float f1, float f2, double d1x, double d1y, double d2x, double d2y,
              double inverseDet)
{
    double df1 = double(f1) - f0, df2 = double(f2) - f0;
    plane.a = f0;
    plane.dx = float((df1 * d2y - df2 * d1y) * inverseDet);
    plane.dy = float((df2 * d1x - df1 * d2x) * inverseDet);
}

bool UsesTexture(const RasterState& s)
{
    if (!s.texture.bits)
        return false;
    auto refers = [](uint32_t op, uint32_t a1, uint32_t a2) {
        if (op == kOpDisable)
            return false;
        bool first = (a1 & kArgSelectMask) == kArgTexture, second = (a2 & kArgSelectMask) == kArgTexture;
        return op == kOpSelectArg1 ? first : op == kOpSelectArg2 ? second : first || second;
    };
    return refers(s.colourOp, s.colourArg1, s.colourArg2) || refers(s.alphaOp, s.alphaArg1, s.alphaArg2);
}

// The four channels (blue, green, red, alpha) rounded as RoundColour rounds
// each, packed as ARGB.
uint32_t PackColour(const float* c)
{
    __m128 v = _mm_min_ps(_mm_max_ps(_mm_loadu_ps(c), _mm_setzero_ps()), _mm_set1_ps(255.0f));
    __m128i rounded = _mm_cvttps_epi32(_mm_add_ps(v, _mm_set1_ps(0.5f)));
    __m128i words = _mm_packs_epi32(rounded, rounded);
    return uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(words, words)));
}

bool SameColours(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c)
{
    for (int i = 0; i < 4; ++i)
        if (a.colour[i] != b.colour[i] || a.colour[i] != c.colour[i])
            return false;
    return true;
}

// The texture level a shape samples: the full size unless the shape shrinks
// the texture, then the level whose texels come nearest to one per pixel.
// The ratio is compared with powers of two exactly, so that every machine
// picks the same level. Perspective shapes keep the full size.
RasterTexture ChooseLevel(const RasterState& state, bool perspective, const RasterVertex& a, const RasterVertex& b,
                          const RasterVertex& c, double d1x, double d1y, double d2x, double d2y, double inverseDet)
{
    const RasterMipChain& mips = state.mips;
    if (mips.count <= 1 || perspective)
        return state.texture;
    double w = state.texture.width, h = state.texture.height;
    auto gradient = [&](double f0, double f1, double f2, double& dx, double& dy) {
        dx = ((f1 - f0) * d2y - (f2 - f0) * d1y) * inverseDet;
        dy = ((f2 - f0) * d1x - (f1 - f0) * d2x) * inverseDet;
    };
    double udx, udy, vdx, vdy;
    gradient(a.u * w, b.u * w, c.u * w, udx, udy);
    gradient(a.v * h, b.v * h, c.v * h, vdx, vdy);
    double rho2 = std::max(udx * udx + vdx * vdx, udy * udy + vdy * vdy);
    if (!(rho2 > 2.0))
        return state.texture;
    // Level k is nearest while rho lies in [2^(k - 1/2), 2^(k + 1/2)).
    int level = 1;
    while (level + 1 < mips.count && rho2 >= std::ldexp(1.0, 2 * level + 1))
        ++level;
    return mips.levels[level];
}

// ceil(v / 256) by a shift: the arithmetic shift rounds toward minus infinity.
int64_t CeilShift(int64_t v)
{
    return (v + 255) >> 8;
}

// Whether four snapped corners, in order around them, make a rectangle with
// sides along the axes (the first side across or down).
bool AxisAligned(const int64_t* xs, const int64_t* ys)
{
    return (ys[0] == ys[1] && xs[1] == xs[2] && ys[2] == ys[3] && xs[3] == xs[0]) ||
           (xs[0] == xs[1] && ys[1] == ys[2] && xs[2] == xs[3] && ys[3] == ys[0]);
}

}  // namespace

void SetUpShape(const RasterState& state, const FastMode* fast, const RasterVertex* vertices, int count,
                ShapeSetup& shape)
{
    shape.count = 0;
    const RasterVertex* v[4] = {&vertices[0], &vertices[1], &vertices[2], count == 4 ? &vertices[3] : nullptr};
    int64_t xs[4], ys[4];
    for (int i = 0; i < count; ++i) {
        if (SnapPair(v[i]->x, v[i]->y, xs[i], ys[i]))
            continue;
        if (!std::isfinite(v[i]->x) || !std::isfinite(v[i]->y))
            return;
        xs[i] = FloorToInt(double(v[i]->x) * kSubpixels + 0.5);
        ys[i] = FloorToInt(double(v[i]->y) * kSubpixels + 0.5);
    }
    int64_t area = (xs[1] - xs[0]) * (ys[2] - ys[0]) - (ys[1] - ys[0]) * (xs[2] - xs[0]);
    if (area == 0)
        return;
    // Edges run clockwise on the screen so that the inside is where they are >= 0.
    int order[4] = {0, 1, 2, 3};
    if (area < 0)
        std::reverse(order + 1, order + count);
    int64_t minY = ys[0], maxY = ys[0], minX = xs[0], maxX = xs[0];
    for (int i = 1; i < count; ++i) {
        minY = std::min(minY, ys[i]);
        maxY = std::max(maxY, ys[i]);
        minX = std::min(minX, xs[i]);
        maxX = std::max(maxX, xs[i]);
    }
    shape.rectangle = fast && count == 4 && AxisAligned(xs, ys);
    if (shape.rectangle) {
        // The top and left edges take the pixel centres on them, the bottom
        // and right edges do not (the top-left rule).
        shape.top = CeilShift(minY);
        shape.bottom = CeilShift(maxY) - 1;
        shape.left = CeilShift(minX);
        shape.right = CeilShift(maxX) - 1;
    } else {
        shape.top = CeilDiv(minY, 256);
        shape.bottom = FloorDiv(maxY, 256);
        shape.left = CeilDiv(minX, 256);
        shape.right = FloorDiv(maxX, 256);
        for (int i = 0; i < count; ++i) {
            int from = order[i], to = order[(i + 1) % count];
            shape.edges[i] = MakeEdge(xs[from], ys[from], xs[to], ys[to]);
        }
    }
    shape.count = count;

    SpanSetup& setup = shape.span;
    // Made afresh in place: an assignment from a temporary would copy it whole.
    std::destroy_at(&setup);
    std::construct_at(&setup);
    setup.state = &state;
    setup.fast = fast;
    setup.ax = float(double(xs[0]) / kSubpixels);
    setup.ay = float(double(ys[0]) / kSubpixels);
    // Gradients from the exact snapped positions of the first three vertices; their area is non-zero.
    double d1x = double(xs[1] - xs[0]) / kSubpixels, d1y = double(ys[1] - ys[0]) / kSubpixels;
    double d2x = double(xs[2] - xs[0]) / kSubpixels, d2y = double(ys[2] - ys[0]) / kSubpixels;
    double inverseDet = 1.0 / (d1x * d2y - d2x * d1y);
    auto plane = [&](Plane& p, float f0, float f1, float f2) {
        SetPlane(p, f0, f1, f2, d1x, d1y, d2x, d2y, inverseDet);
    };
    const RasterVertex &a = *v[0], &b = *v[1], &c = *v[2];

    if (state.depthTest || state.depthWrite)
        plane(setup.z, a.z, b.z, c.z);
    setup.constantColour = !state.gouraud || SameColours(a, b, c);
    setup.flatColour = PackColour(a.colour);
    if (!setup.constantColour)
        for (int i = 0; i < 4; ++i)
            plane(setup.colour[i], a.colour[i], b.colour[i], c.colour[i]);
    if (state.specular)
        for (int i = 0; i < 4; ++i)
            plane(setup.specular[i], a.specular[i], b.specular[i], c.specular[i]);
    setup.useTexture = UsesTexture(state);
    if (setup.useTexture) {
        setup.perspective = !(a.rhw == b.rhw && a.rhw == c.rhw);
        setup.texture = ChooseLevel(state, setup.perspective, a, b, c, d1x, d1y, d2x, d2y, inverseDet);
        float w = float(setup.texture.width), h = float(setup.texture.height);
        if (setup.perspective) {
            plane(setup.q, a.rhw, b.rhw, c.rhw);
            plane(setup.u, a.u * w * a.rhw, b.u * w * b.rhw, c.u * w * c.rhw);
            plane(setup.v, a.v * h * a.rhw, b.v * h * b.rhw, c.v * h * c.rhw);
        } else {
            plane(setup.u, a.u * w, b.u * w, c.u * w);
            plane(setup.v, a.v * h, b.v * h, c.v * h);
        }
    }
    if (fast)
        PrepareFastSpans(setup);
}

void DrawShape(const ShapeSetup& shape, const TRect& clip, const SpanWindow& window)
{
    const int count = shape.count;
    if (count == 0)
        return;
    int top = int(std::max<int64_t>(shape.top, clip.top));
    int bottom = int(std::min<int64_t>(shape.bottom, clip.bottom - 1));
    int left = int(std::max<int64_t>(shape.left, clip.left));
    int right = int(std::min<int64_t>(shape.right, clip.right - 1));
    if (top > bottom || left > right || right < window.left || left >= window.right)
        return;
    if (shape.rectangle) {
        RenderRectFast(shape.span, top, bottom, left, right + 1, window);
        return;
    }
    EdgeWalk walks[4];
    for (int i = 0; i < count; ++i)
        walks[i].Start(shape.edges[i], top);
    const SpanSetup& setup = shape.span;
    // The fast path takes a shape's rows together, to make its constants
    // once for them; a bounded batch at a time keeps them on the stack.
    constexpr int kBatch = 64;
    SpanRow batch[kBatch];
    int batched = 0;
    for (int y = top; y <= bottom; ++y) {
        int64_t xl = left, xr = right;
        bool empty = false;
        for (int i = 0; i < count; ++i) {
            EdgeWalk& w = walks[i];
            if (w.sign > 0)
                xl = std::max(xl, -w.quotient);
            else if (w.sign < 0)
                xr = std::min(xr, w.quotient);
            else if (w.n < 0)
                empty = true;
            w.Next();
        }
        if (empty || xl > xr || xr < window.left || xl >= window.right)
            continue;
        if (!setup.fast) {
            RenderSpan(setup, y, int(xl), int(xr) + 1, window);
            continue;
        }
        batch[batched++] = {y, int(xl), int(xr) + 1};
        if (batched == kBatch) {
            RenderRowsFast(setup, batch, batched, window);
            batched = 0;
        }
    }
    if (batched > 0)
        RenderRowsFast(setup, batch, batched, window);
}
