// Triangle set-up: snapping, edge functions, attribute planes, rows to spans.
#include "platform/display/TriangleRaster.h"

#include "platform/display/RenderStates.h"
#include "platform/display/SpanRender.h"

#include <algorithm>

#include <cmath>

namespace {

constexpr double kSubpixels = 256.0;

int64_t FloorDiv(int64_t n, int64_t d)
{
    int64_t q = n / d;
    if ((n % d != 0) && ((n < 0) != (d < 0)))
        --q;
    return q;
}

int64_t CeilDiv(int64_t n, int64_t d)
{
    return -FloorDiv(-n, d);
}

struct Edge {
    int64_t a, b, c;   // E(X, Y) = a * X + b * Y + c at pixel centre (X, Y)
    int64_t bias;      // 0 on top and left edges, 1 elsewhere
};

Edge MakeEdge(int64_t xi, int64_t yi, int64_t xj, int64_t yj)
{
    int64_t A = -(yj - yi), B = xj - xi;
    bool topLeft = A > 0 || (A == 0 && B > 0);
    return {A * 256, B * 256, -A * xi - B * yi, topLeft ? 0 : 1};
}

void SetPlane(Plane& plane, float f0, float f1, float f2, double d1x, double d1y, double d2x, double d2y, double det)
{
    double df1 = double(f1) - f0, df2 = double(f2) - f0;
    plane.a = f0;
    plane.dx = float((df1 * d2y - df2 * d1y) / det);
    plane.dy = float((df2 * d1x - df1 * d2x) / det);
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

uint32_t PackColour(const float* c)
{
    return uint32_t(RoundColour(c[3])) << 24 | uint32_t(RoundColour(c[2])) << 16 | uint32_t(RoundColour(c[1])) << 8 |
           uint32_t(RoundColour(c[0]));
}

bool SameColours(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c)
{
    for (int i = 0; i < 4; ++i)
        if (a.colour[i] != b.colour[i] || a.colour[i] != c.colour[i])
            return false;
    return true;
}

}  // namespace

void RasterTriangle(const RasterState& state, bool fast, const RasterVertex& a, const RasterVertex& b,
                    const RasterVertex& c, const TRect& clip)
{
    const RasterVertex* v[3] = {&a, &b, &c};
    int64_t xs[3], ys[3];
    for (int i = 0; i < 3; ++i) {
        if (!std::isfinite(v[i]->x) || !std::isfinite(v[i]->y))
            return;
        xs[i] = int64_t(std::floor(double(v[i]->x) * kSubpixels + 0.5));
        ys[i] = int64_t(std::floor(double(v[i]->y) * kSubpixels + 0.5));
    }
    int64_t area = (xs[1] - xs[0]) * (ys[2] - ys[0]) - (ys[1] - ys[0]) * (xs[2] - xs[0]);
    if (area == 0)
        return;
    if (area < 0) {
        std::swap(v[1], v[2]);
        std::swap(xs[1], xs[2]);
        std::swap(ys[1], ys[2]);
    }
    int64_t minY = std::min({ys[0], ys[1], ys[2]}), maxY = std::max({ys[0], ys[1], ys[2]});
    int64_t minX = std::min({xs[0], xs[1], xs[2]}), maxX = std::max({xs[0], xs[1], xs[2]});
    int top = int(std::max<int64_t>(CeilDiv(minY, 256), clip.top));
    int bottom = int(std::min<int64_t>(FloorDiv(maxY, 256), clip.bottom - 1));
    int left = int(std::max<int64_t>(CeilDiv(minX, 256), clip.left));
    int right = int(std::min<int64_t>(FloorDiv(maxX, 256), clip.right - 1));
    if (top > bottom || left > right)
        return;
    Edge edges[3] = {MakeEdge(xs[0], ys[0], xs[1], ys[1]), MakeEdge(xs[1], ys[1], xs[2], ys[2]),
                     MakeEdge(xs[2], ys[2], xs[0], ys[0])};

    SpanSetup setup;
    setup.state = &state;
    setup.fast = fast;
    float px[3], py[3];
    for (int i = 0; i < 3; ++i) {
        px[i] = float(double(xs[i]) / kSubpixels);
        py[i] = float(double(ys[i]) / kSubpixels);
    }
    setup.ax = px[0];
    setup.ay = py[0];
    // Gradients from the exact snapped positions; the area is non-zero.
    double d1x = double(xs[1] - xs[0]) / kSubpixels, d1y = double(ys[1] - ys[0]) / kSubpixels;
    double d2x = double(xs[2] - xs[0]) / kSubpixels, d2y = double(ys[2] - ys[0]) / kSubpixels;
    double det = d1x * d2y - d2x * d1y;
    auto plane = [&](Plane& p, float f0, float f1, float f2) { SetPlane(p, f0, f1, f2, d1x, d1y, d2x, d2y, det); };

    plane(setup.z, v[0]->z, v[1]->z, v[2]->z);
    setup.constantColour = !state.gouraud || SameColours(a, b, c);
    setup.flatColour = PackColour(a.colour);
    if (!setup.constantColour)
        for (int i = 0; i < 4; ++i)
            plane(setup.colour[i], v[0]->colour[i], v[1]->colour[i], v[2]->colour[i]);
    if (state.specular)
        for (int i = 0; i < 4; ++i)
            plane(setup.specular[i], v[0]->specular[i], v[1]->specular[i], v[2]->specular[i]);
    setup.useTexture = UsesTexture(state);
    if (setup.useTexture) {
        float w = float(state.texture.width), h = float(state.texture.height);
        setup.perspective = !(v[0]->rhw == v[1]->rhw && v[0]->rhw == v[2]->rhw);
        if (setup.perspective) {
            plane(setup.q, v[0]->rhw, v[1]->rhw, v[2]->rhw);
            plane(setup.u, v[0]->u * w * v[0]->rhw, v[1]->u * w * v[1]->rhw, v[2]->u * w * v[2]->rhw);
            plane(setup.v, v[0]->v * h * v[0]->rhw, v[1]->v * h * v[1]->rhw, v[2]->v * h * v[2]->rhw);
        } else {
            plane(setup.u, v[0]->u * w, v[1]->u * w, v[2]->u * w);
            plane(setup.v, v[0]->v * h, v[1]->v * h, v[2]->v * h);
        }
    }

    for (int y = top; y <= bottom; ++y) {
        int64_t xl = left, xr = right;
        bool empty = false;
        for (const Edge& e : edges) {
            int64_t rowValue = e.b * y + e.c;
            int64_t k = e.bias - rowValue;   // need a * X >= k
            if (e.a > 0)
                xl = std::max(xl, CeilDiv(k, e.a));
            else if (e.a < 0)
                xr = std::min(xr, FloorDiv(k, e.a));
            else if (rowValue < e.bias)
                empty = true;
        }
        if (!empty && xl <= xr)
            RenderSpan(setup, y, int(xl), int(xr) + 1);
    }
}
