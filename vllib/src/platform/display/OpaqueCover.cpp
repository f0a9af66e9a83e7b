// Opaque covers: which states write opaque texels as they are, the largest
// opaque rectangle of a texture's part, and the pixels a quad fills from it.
#include "platform/display/OpaqueCover.h"

#include "platform/display/PixelFormat.h"
#include "platform/display/RenderStates.h"

#include <algorithm>
#include <cmath>

namespace {

bool PassesOpaque(uint32_t func, uint32_t ref)
{
    switch (func) {
    case kCompareEqual:
        return ref == 255;
    case kCompareLessEqual:
        return ref >= 255;
    case kCompareGreater:
        return ref < 255;
    case kCompareNotEqual:
        return ref != 255;
    case kCompareGreaterEqual:
        return ref <= 255;
    case kCompareAlways:
        return true;
    default:
        return false;
    }
}

// An argument that gives alpha 255 where the texture is opaque.
bool OpaqueArg(uint32_t arg, bool diffuseOpaque)
{
    if (arg & ~uint32_t(kArgSelectMask))
        return false;   // complemented or replicated
    return arg == kArgTexture || ((arg == kArgDiffuse || arg == kArgCurrent) && diffuseOpaque);
}

bool OpaqueStageAlpha(const RasterState& s, bool diffuseOpaque)
{
    switch (s.alphaOp) {
    case kOpSelectArg1:
        return OpaqueArg(s.alphaArg1, diffuseOpaque);
    case kOpSelectArg2:
        return OpaqueArg(s.alphaArg2, diffuseOpaque);
    case kOpModulate:
        return OpaqueArg(s.alphaArg1, diffuseOpaque) && OpaqueArg(s.alphaArg2, diffuseOpaque);
    default:
        return false;
    }
}

// Where texel number t of an axis lies along the screen's axis: the quad's
// edges lo .. hi carry texture coordinates a .. b, times the size.
struct AxisMap {
    float lo, hi, a, b;
    float At(float x) const { return a + (x - lo) / (hi - lo) * (b - a); }
};

// The pixels first .. last (inclusive) along one axis whose samples, a pixel
// either side, read only texels opaqueFrom .. opaqueTo - 1 with a texel to
// spare: false when there are none.
bool CoveredRange(const AxisMap& map, int opaqueFrom, int opaqueTo, int& first, int& last)
{
    const int from = int(std::ceil(map.lo)) + 1, to = int(std::floor(map.hi)) - 2;
    first = INT32_MAX;
    last = INT32_MIN;
    for (int p = from; p <= to; ++p) {
        const float t0 = map.At(float(p - 1)), t1 = map.At(float(p + 2));
        const float low = std::min(t0, t1), high = std::max(t0, t1);
        if (std::floor(low) - 1 >= float(opaqueFrom) && std::ceil(high) + 1 <= float(opaqueTo)) {
            first = std::min(first, p);
            last = std::max(last, p);
        }
    }
    return first <= last;
}

bool Near(float a, float b)
{
    return std::fabs(a - b) <= 1e-3f;
}

}  // namespace

bool WritesOpaqueTexelsAsTheyAre(const RasterState& s, bool diffuseOpaque)
{
    if (s.depthTest || s.mips.count > 1 || !s.texture.bits)
        return false;
    if (s.alphaTest && !PassesOpaque(s.alphaFunc, s.alphaRef))
        return false;
    if (s.blend && !((s.srcBlend == kBlendOne || s.srcBlend == kBlendSrcAlpha) &&
                     (s.destBlend == kBlendZero || s.destBlend == kBlendInvSrcAlpha)))
        return false;
    return OpaqueStageAlpha(s, diffuseOpaque);
}

TRect LargestOpaqueRect(const RasterTexture& texture, const TRect& within)
{
    TRect area;
    area.Intersect(within, TRect(0, 0, texture.width, texture.height));
    if (area.Width() <= 0 || area.Height() <= 0 || !texture.bits)
        return {};
    if (!FormatOf(texture.layout).HasAlpha())
        return area;
    const int bytes = BytesPerPixel(texture.layout);
    const int width = area.Width();
    // Row by row, the opaque texels straight above each column (heights),
    // and the largest rectangle standing on the row.
    std::vector<int> heights(size_t(width) + 1, 0), stack;
    std::vector<uint32_t> argb(static_cast<size_t>(width));
    stack.reserve(size_t(width) + 1);
    TRect best;
    int64_t bestArea = 0;
    for (int y = area.top; y < area.bottom; ++y) {
        const uint8_t* row = texture.bits + size_t(y) * size_t(texture.pitch) + size_t(area.left) * size_t(bytes);
        ConvertRowToArgb(texture.layout, row, argb.data(), width);
        for (int x = 0; x < width; ++x)
            heights[size_t(x)] = argb[size_t(x)] >> 24 == 0xFF ? heights[size_t(x)] + 1 : 0;
        stack.clear();
        for (int x = 0; x <= width; ++x) {
            while (!stack.empty() && heights[size_t(stack.back())] >= heights[size_t(x)]) {
                const int h = heights[size_t(stack.back())];
                stack.pop_back();
                const int left = stack.empty() ? 0 : stack.back() + 1;
                const int64_t size = int64_t(h) * (x - left);
                if (size > bestArea) {
                    bestArea = size;
                    best = TRect(area.left + left, y + 1 - h, area.left + x, y + 1);
                }
            }
            stack.push_back(x);
        }
    }
    return best;
}

TRect CoveredPixels(const ScreenQuad& quad, int textureWidth, int textureHeight, const TRect& opaque)
{
    if (opaque.Width() <= 0 || opaque.Height() <= 0)
        return {};
    float xLo = quad.at[0].first, xHi = xLo, yLo = quad.at[0].second, yHi = yLo;
    for (const auto& [x, y] : quad.at) {
        if (!std::isfinite(x) || !std::isfinite(y) || std::fabs(x) > 1e6f || std::fabs(y) > 1e6f)
            return {};
        xLo = std::min(xLo, x), xHi = std::max(xHi, x), yLo = std::min(yLo, y), yHi = std::max(yHi, y);
    }
    if (xHi - xLo < 4 || yHi - yLo < 4)
        return {};
    // Upright, and each texture coordinate follows one axis: the corners on
    // an edge share that edge's coordinate.
    float u[2] = {NAN, NAN}, v[2] = {NAN, NAN};
    for (int i = 0; i < 4; ++i) {
        const auto [x, y] = quad.at[i];
        const auto [cu, cv] = quad.uv[i];
        const int column = Near(x, xLo) ? 0 : Near(x, xHi) ? 1 : -1;
        const int row = Near(y, yLo) ? 0 : Near(y, yHi) ? 1 : -1;
        if (column < 0 || row < 0 || !std::isfinite(cu) || !std::isfinite(cv))
            return {};
        if ((!std::isnan(u[column]) && u[column] != cu) || (!std::isnan(v[row]) && v[row] != cv))
            return {};
        u[column] = cu;
        v[row] = cv;
    }
    if (std::isnan(u[0]) || std::isnan(u[1]) || std::isnan(v[0]) || std::isnan(v[1]))
        return {};
    const AxisMap across{xLo, xHi, u[0] * float(textureWidth), u[1] * float(textureWidth)};
    const AxisMap down{yLo, yHi, v[0] * float(textureHeight), v[1] * float(textureHeight)};
    int left, right, top, bottom;
    if (!CoveredRange(across, opaque.left, opaque.right, left, right) ||
        !CoveredRange(down, opaque.top, opaque.bottom, top, bottom))
        return {};
    return TRect(left, top, right + 1, bottom + 1);
}

TRect OpaqueRectCache::Find(const RasterTexture& texture, uint64_t serial, uint64_t written, const TRect& within)
{
    for (auto at = mEntries.rbegin(); at != mEntries.rend(); ++at)
        if (at->serial == serial && at->written == written && at->within == within)
            return at->opaque;
    constexpr size_t kKept = 32;
    if (mEntries.size() >= kKept)
        mEntries.erase(mEntries.begin());
    mEntries.push_back({serial, written, within, LargestOpaqueRect(texture, within)});
    return mEntries.back().opaque;
}
