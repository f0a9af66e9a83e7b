// The rendering side of a display driver: device enumeration, depth and
// texture formats, device creation on a surface.
#pragma once

#include "platform/display/DisplayResult.h"
#include "platform/display/DisplayTypes.h"

#include <memory>
#include <vector>

class DisplayDriver;
class DisplaySurface;
class RenderDevice;

class RenderDriver {
public:
    explicit RenderDriver(std::shared_ptr<DisplayDriver> driver);

    std::vector<RenderDeviceDesc> EnumDevices() const;
    std::vector<PixelFormat> EnumDepthFormats(const DisplayGuid& device) const;
    std::vector<PixelFormat> EnumTextureFormats() const;
    // A device of the given guid drawing into target, a surface created with kSurface3dDevice.
    DisplayResult CreateDevice(const DisplayGuid& device, const std::shared_ptr<DisplaySurface>& target,
                               std::shared_ptr<RenderDevice>& out);
    // Managed textures give back their video memory; they keep their pixels.
    DisplayResult EvictManagedTextures();

    std::shared_ptr<DisplayDriver> Driver() const { return mDriver; }

private:
    std::shared_ptr<DisplayDriver> mDriver;
};
