// The rendering driver: devices and formats.
#include "platform/display/RenderDriver.h"

#include "platform/display/DisplayDriver.h"
#include "platform/display/DisplayHardware.h"
#include "platform/display/DisplaySurface.h"
#include "platform/display/RenderDevice.h"

// Answers format and device queries from the lists the driver's hardware holds, and creates a
// rendering device on a surface once guid, target and colour depth pass against them.
RenderDriver::RenderDriver(std::shared_ptr<DisplayDriver> driver) : mDriver(std::move(driver))
{
}

std::vector<RenderDeviceDesc> RenderDriver::EnumDevices() const
{
    return mDriver->Hardware()->Devices();
}

// The guid only decides between the hardware's one shared depth list and an empty result for an
// unknown device.
std::vector<PixelFormat> RenderDriver::EnumDepthFormats(const DisplayGuid& device) const
{
    for (const RenderDeviceDesc& desc : mDriver->Hardware()->Devices())
        if (desc.guid == device)
            return mDriver->Hardware()->DepthFormats();
    return {};
}

std::vector<PixelFormat> RenderDriver::EnumTextureFormats() const
{
    return mDriver->Hardware()->TextureFormats();
}

DisplayResult RenderDriver::CreateDevice(const DisplayGuid& device, const std::shared_ptr<DisplaySurface>& target,
                                         std::shared_ptr<RenderDevice>& out)
{
    // Emptied first, so that each error return below leaves the caller with null.
    out.reset();
    auto hardware = mDriver->Hardware();
    if (DisplayResult fault = hardware->Faults().Take(DisplayCall::kCreateDevice))
        return fault;
    if (!target || !(target->GetDesc().caps & kSurface3dDevice))
        return kErrInvalidArg;
    for (const RenderDeviceDesc& desc : hardware->Devices()) {
        if (!(desc.guid == device))
            continue;
        // Tested before loss: a lost target of an unsupported bit count reports
        // kErrUnsupportedMode, not kErrSurfaceLost.
        if (!desc.SupportsDepth(int(target->GetDesc().format.bitCount)))
            return kErrUnsupportedMode;
        if (target->IsLost())
            return kErrSurfaceLost;
        out = std::make_shared<RenderDevice>(hardware, desc, target);
        // The constructor is passed only the hardware, so the driver is handed over separately.
        out->SetDriver(mDriver);
        return kDisplayOk;
    }
    return kErrInvalidArg;
}

DisplayResult RenderDriver::EvictManagedTextures()
{
    return kDisplayOk;
}
