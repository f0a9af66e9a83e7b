// Texture creation and loading.
#include "platform/display/TextureUtil.h"

#include "platform/display/DisplayDriver.h"
#include "platform/display/DisplaySurface.h"
#include "platform/display/RenderDevice.h"
#include "platform/display/RenderDriver.h"

#include <algorithm>
#include <vector>

namespace {

// Creates textures in a size and format the device accepts, and fills them from 32-bit ARGB rows.
// CreateTexture adjusts the requested size to the device's caps, lets NearestOffered settle the
// layout, and reports what was made through its reference parameters. LoadTextureFromMemory
// converts the caller's rows into one level and, for level -1, runs Downsample down the chain,
// each level read from the one just written. No state is kept between calls; the texture itself
// holds the result.
int NextPowerOfTwo(int v)
{
    int p = 1;
    while (p < v)
        p *= 2;
    return p;
}

// Tries the wanted layout, then a fixed list in order of preference. A layout with alpha is not
// replaced by an opaque one, so it can end as kUnknown, while an opaque one may fall back to
// kArgb8888 as its last choice.
PixelLayout NearestOffered(PixelLayout wanted, const std::vector<PixelFormat>& offered)
{
    auto has = [&](PixelLayout layout) {
        return std::any_of(offered.begin(), offered.end(), [&](const PixelFormat& f) { return LayoutOf(f) == layout; });
    };
    if (has(wanted))
        return wanted;
    bool alpha = FormatOf(wanted).HasAlpha();
    static const PixelLayout kWithAlpha[] = {PixelLayout::kArgb8888, PixelLayout::kArgb4444, PixelLayout::kArgb1555};
    static const PixelLayout kOpaque[] = {PixelLayout::kXrgb8888, PixelLayout::kRgb565, PixelLayout::kXrgb1555,
                                          PixelLayout::kArgb8888};
    for (PixelLayout layout : alpha ? std::vector<PixelLayout>(std::begin(kWithAlpha), std::end(kWithAlpha))
                                    : std::vector<PixelLayout>(std::begin(kOpaque), std::end(kOpaque)))
        if (has(layout))
            return layout;
    return PixelLayout::kUnknown;
}

// One level from the level above: 2x2 boxes averaged (linear) or their top-left pixel (point).
void Downsample(const SurfaceStorage& from, SurfaceStorage& to, PixelLayout layout, bool linear)
{
    std::vector<uint32_t> row0(size_t(from.width)), row1(size_t(from.width)), out(size_t(to.width));
    for (int y = 0; y < to.height; ++y) {
        // The clamp repeats the last row when the level above has only one: a 4 x 1 level becomes
        // 2 x 1, each pixel averaging two texels counted twice. Columns are clamped the same way
        // below.
        int y0 = std::min(2 * y, from.height - 1), y1 = std::min(2 * y + 1, from.height - 1);
        ConvertRowToArgb(layout, from.Row(y0), row0.data(), from.width);
        ConvertRowToArgb(layout, from.Row(y1), row1.data(), from.width);
        for (int x = 0; x < to.width; ++x) {
            int x0 = std::min(2 * x, from.width - 1), x1 = std::min(2 * x + 1, from.width - 1);
            if (!linear) {
                out[size_t(x)] = row0[size_t(x0)];
                continue;
            }
            uint32_t value = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                uint32_t sum = ((row0[size_t(x0)] >> shift) & 255) + ((row0[size_t(x1)] >> shift) & 255) +
                               ((row1[size_t(x0)] >> shift) & 255) + ((row1[size_t(x1)] >> shift) & 255);
                // Adding 2 rounds halves up: 0, 0, 1, 1 sum to 2 and give 1. Four times 255 gives
                // 1022 / 4 = 255, so a channel cannot carry into the next.
                value |= ((sum + 2) / 4) << shift;
            }
            out[size_t(x)] = value;
        }
        ConvertRowFromArgb(layout, out.data(), to.Row(y), to.width);
    }
}

}  // namespace

namespace TextureUtil {

DisplayResult Initialize()
{
    return kDisplayOk;
}

DisplayResult Uninitialize()
{
    return kDisplayOk;
}

DisplayResult CreateTexture(RenderDevice& device, uint32_t flags, int& width, int& height, PixelLayout& layout,
                            std::shared_ptr<DisplaySurface>& out, int& mipLevels)
{
    out.reset();
    auto driver = device.Driver();
    if (!driver || width <= 0 || height <= 0)
        return kErrInvalidArg;
    RenderDeviceDesc caps;
    device.GetCaps(caps);
    int w = std::min(width, caps.maxTextureWidth), h = std::min(height, caps.maxTextureHeight);
    // Applied after the size limit and before the square rule: 64 x 200 becomes 64 x 256, then 256
    // x 256 on a device that needs both.
    if (caps.textureCaps & kTexturePow2) {
        w = NextPowerOfTwo(w);
        h = NextPowerOfTwo(h);
    }
    if (caps.textureCaps & kTextureSquareOnly)
        w = h = std::max(w, h);
    std::shared_ptr<RenderDriver> renderDriver;
    if (DisplayResult result = driver->GetRenderDriver(renderDriver))
        return result;
    PixelLayout made = NearestOffered(layout, renderDriver->EnumTextureFormats());
    if (made == PixelLayout::kUnknown)
        return kErrUnsupportedMode;
    SurfaceRequest request;
    request.caps = kSurfaceTexture | kSurfaceManaged;
    request.width = w;
    request.height = h;
    request.format = FormatOf(made);
    request.mipLevels = (flags & kTextureNoMipmap) ? 1 : 0;
    if (DisplayResult result = driver->CreateSurface(request, out))
        return result;
    // The size and layout are written back only once the surface exists, so after a failure the
    // caller still has the values it asked for.
    width = w;
    height = h;
    layout = made;
    mipLevels = out->MipLevels();
    return kDisplayOk;
}

DisplayResult LoadTextureFromMemory(DisplaySurface& texture, int level, const uint32_t* pixels, int pitchBytes,
                                    const TRect* destRect, uint32_t filter)
{
    if (!pixels || level < -1 || level >= texture.MipLevels())
        return kErrInvalidArg;
    if (DisplayResult lost = texture.IsLost())
        return lost;
    // Level -1 writes the top level first; the smaller ones are derived from it at the end.
    int target = level < 0 ? 0 : level;
    SurfaceStorage& storage = texture.Level(target);
    TRect area = destRect ? *destRect : TRect(0, 0, storage.width, storage.height);
    // A rectangle reaching outside the level is refused, not clipped, since the rows below are
    // written without further checks.
    if (area.left < 0 || area.top < 0 || area.right > storage.width || area.bottom > storage.height ||
        area.Width() <= 0 || area.Height() <= 0)
        return kErrInvalidRect;
    // Waits until the arguments have passed, and comes before the first texel is overwritten, so
    // that draws still pending do not meet the new contents.
    texture.FinishPendingDraws();
    // Packed rows are as wide as the destination area, not as the texture.
    if (pitchBytes == 0)
        pitchBytes = area.Width() * 4;
    int bytes = BytesPerPixel(texture.Layout());
    for (int y = 0; y < area.Height(); ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(pixels) +
                                                                size_t(y) * size_t(pitchBytes));
        ConvertRowFromArgb(texture.Layout(), row, storage.Row(area.top + y) + size_t(area.left) * size_t(bytes),
                           area.Width());
    }
    // The order matters, as each level is the source of the next. Whole levels are rebuilt even
    // when destRect covers a part, and a filter value other than kLoadFilterPoint averages.
    // Loading an explicit level leaves the others as they were.
    if (level < 0)
        for (int l = 1; l < texture.MipLevels(); ++l)
            Downsample(texture.Level(l - 1), texture.Level(l), texture.Layout(), filter != kLoadFilterPoint);
    texture.NoteWritten();
    return kDisplayOk;
}

}  // namespace TextureUtil
