// The alpha texture format of plain surfaces, chosen among the formats that
// the rendering device offers and kept for one bit depth and one device.
#include "platform/renderer/TDxTextureData.h"

namespace {

struct TAlphaFormatCache {
    bool filled = false;
    PixelFormat format;
    int bitDepth = 0;
    // A new device (a display-mode change) looks the format up again.
    std::weak_ptr<RenderDevice> device;
};

TAlphaFormatCache gAlphaFormat;

}  // namespace

void FindAlphaTextureFormat(const std::shared_ptr<RenderDevice>& device, int bitDepth)
{
    gAlphaFormat = TAlphaFormatCache();
    gAlphaFormat.bitDepth = bitDepth;
    gAlphaFormat.device = device;
    std::shared_ptr<DisplayDriver> driver = device ? device->Driver() : nullptr;
    std::shared_ptr<RenderDriver> renderDriver;
    if (!driver || driver->GetRenderDriver(renderDriver) != kDisplayOk)
        return;
    for (const PixelFormat& format : renderDriver->EnumTextureFormats())
        PickAlphaFormat(format, bitDepth);
}

void PickAlphaFormat(const PixelFormat& format, int bitDepth)
{
    if (!(format.flags & kPixelRgb) || !format.HasAlpha() || int(format.bitCount) != bitDepth)
        return;
    bool better = CountBits(format.aMask) > CountBits(gAlphaFormat.format.aMask) && CountBits(format.bMask) > 2;
    if (gAlphaFormat.filled && !better)
        return;
    gAlphaFormat.format = format;
    gAlphaFormat.filled = true;
}

const PixelFormat* CachedAlphaTextureFormat(int bitDepth, const std::shared_ptr<RenderDevice>& device)
{
    bool current = gAlphaFormat.bitDepth == bitDepth && gAlphaFormat.device.lock() == device;
    return gAlphaFormat.filled && current ? &gAlphaFormat.format : nullptr;
}

void ForgetAlphaTextureFormat()
{
    gAlphaFormat = TAlphaFormatCache();
}
