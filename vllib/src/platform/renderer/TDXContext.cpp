// The rendering side of one display: creation and device selection.
#include "platform/renderer/TDXContext.h"

#include "core/base/DebugLog.h"
#include "core/base/SystemHelpers.h"
#include "core/base/TString.h"
#include "platform/renderer/DxError.h"
#include "platform/window/MouseTextureListener.h"
#include "platform/app/Settings.h"
#include "platform/renderer/TDisplayEnvironment.h"
#include "platform/renderer/TDxDisplayHandler.h"

#include <chrono>
#include <cstring>

namespace {

// The frame of a sizable window with a caption, as the desktop measures it.
constexpr int kEdgeWidth = 2;
constexpr int kSizeFrameWidth = 4;
constexpr int kCaptionHeight = 19;
constexpr int kEdgeHeight = 2;
constexpr int kSizeFrameHeight = 4;

constexpr int kMinimumTextureSize = 1024;

// Adding 0.5 before the cast, which cuts off the fraction, rounds a non-negative size to the
// nearest pixel: 601 at scale 0.5 gives 300.5, then 301.
int NearestScaled(int size, float scale)
{
    return int(float(size) * scale + 0.5f);
}

// The render depth a device must offer for a display mode's bits per pixel.
int RenderDepthFor(int bitsPerPixel)
{
    // Any count other than 8, 16 or 24 asks for 32, so a 15-bit mode does too.
    return bitsPerPixel == 8 || bitsPerPixel == 16 || bitsPerPixel == 24 ? bitsPerPixel : 32;
}

std::string MouseMutexName()
{
    uint8_t guid[16];
    MakeGuid(guid);
    uint32_t words[4];
    // Copied rather than cast, so the bytes are read as words without breaking alignment or
    // aliasing rules.
    std::memcpy(words, guid, sizeof(words));
    return TString::Format("TDXContextMouseMutex:%x:%x:%x:%x", words[0], words[1], words[2], words[3]).CStr();
}

}  // namespace

TMouseMutexLock::TMouseMutexLock(TMouseMutex& mutex, bool wait) : mMutex(mutex)
{
    if (wait) {
        mMutex.lock();
        mObtained = true;
    } else {
        // The mutex is recursive, so a thread that already holds it gets it again here; another
        // thread may come away empty-handed, and the caller must then ask Obtained().
        mObtained = mMutex.try_lock_for(std::chrono::milliseconds(5));
    }
}

TMouseMutexLock::~TMouseMutexLock()
{
    // Unlocking a mutex this thread does not hold is undefined, so a timed-out attempt must leave
    // it alone.
    if (mObtained)
        mMutex.unlock();
}

TDXContext::TDXContext() : mMouseMutexName(MouseMutexName())
{
    ReadDesktopMetrics();
}

TDXContext::~TDXContext()
{
    // The refresh listeners own this object, so it is detached here and not deleted.
    if (mCursorListener)
        mCursorListener->Detach();
    ReleaseDevice();
    ReleaseCursorSurfaces();
}

void TDXContext::SetDesktopMetrics(int colours, int width, int height)
{
    // These values last only until the next Create, which reads the desktop again.
    mDesktopColours = colours;
    mDesktopWidth = width;
    mDesktopHeight = height;
}

void TDXContext::ReadDesktopMetrics()
{
    DesktopInfo desktop = DisplayHardware::Current()->Desktop();
    SetDesktopMetrics(desktop.colours, desktop.width, desktop.height);
}

bool TDXContext::WindowDoesNotFit(int width, int height) const
{
    // An 800x600 client area needs a desktop of at least 806x625; an exact fit passes.
    return mDesktopWidth < width + kEdgeWidth + kSizeFrameWidth ||
           mDesktopHeight < height + kCaptionHeight + kEdgeHeight + kSizeFrameHeight;
}

void TDXContext::ReleaseDevice()
{
    // Users go before what they were built on: the device, its driver, the depth buffer, then the
    // display objects. The depth buffer's pointer is cleared because this runs again at the next
    // Create and in the destructor.
    mD3DDevice.reset();
    mD3D.reset();
    delete mZBuffer;
    mZBuffer = nullptr;
    mDisplay.RestoreDesktopMode();
    mDisplay.DestroyObjects();
    mCursorStarted = false;
}

DisplayResult TDXContext::Clear(uint32_t flags)
{
    if (!mD3DDevice)
        return kErrPointer;
    DisplayResult result = mD3DDevice->Clear(flags, 0, 1.0f);
    DxFailed(result, kDxFileContext, __LINE__);
    return result;
}

bool TDXContext::Create(DisplayWindow window, bool fullScreen, int width, int height, int bitsPerPixel, int flags)
{
    TDisplayEnvironment& environment = TDisplayEnvironment::Get();
    // A window inside a host's window cannot go full screen, so the flag of an earlier memory
    // shortage is dropped; otherwise the check below would refuse the only mode left.
    if (environment.HasExternalParent()) {
        fullScreen = false;
        mWindowedOutOfMemory = false;
    }
    // Held until Create returns, so the cursor thread cannot draw on surfaces that are being
    // replaced.
    TMouseMutexLock lock(mMouseMutex, true);
    // From here on the earlier device is gone, even when Create then returns false.
    ReleaseDevice();
    // Read after the release has put the desktop's mode back, so the figures are not those of an
    // earlier full-screen mode.
    ReadDesktopMetrics();
    bool embedded = environment.IsEmbedded();
    if (!embedded && WindowDoesNotFit(width, height) && !fullScreen)
        return false;
    // With 16 colours or fewer both modes fail; with 17 to 256 only full screen goes on.
    if (mDesktopColours != -1) {
        if (mDesktopColours <= 16) {
            mPalettizedDesktop = true;
            return false;
        }
        if (!fullScreen)
            return false;
    }
    // The flag outlives the attempt that set it, so later windowed attempts fail here without
    // trying the memory again.
    if (mWindowedOutOfMemory && !fullScreen)
        return false;
    if (embedded && !fullScreen) {
        width = NearestScaled(width, environment.GetViewportScale());
        height = NearestScaled(height, environment.GetViewportScale());
    }
    if (!CreateDisplay(window, fullScreen, width, height, bitsPerPixel, flags))
        return false;
    // Must follow the display's creation and precede ChooseDevice, which takes the required depth
    // from this mode.
    GetDirectDraw()->GetDisplayMode(mDisplayMode);
    if (DxFailed(GetDirectDraw()->GetRenderDriver(mD3D), kDxFileContext, __LINE__))
        return false;
    if (!ChooseDevice(embedded)) {
        DebugLog("TDXContext::Create failed! Could not find a hardware renderer.");
        return false;
    }
    // The depth buffer comes first, because it has to be attached to the back buffer before the
    // device is created on that buffer.
    if (!CreateDepthBuffer(fullScreen, width, height) || !CreateDevice())
        return false;
    RenderDeviceDesc caps;
    mD3DDevice->GetCaps(caps);
    if (caps.maxTextureWidth < kMinimumTextureSize || caps.maxTextureHeight < kMinimumTextureSize) {
        DebugLog("TDXContext::Create - context does not support 1024x1024 textures! Failing!");
        ReleaseDevice();
        return false;
    }
    LogDeviceIdentifier();
    ApplyChipRules();
    return true;
}

bool TDXContext::CreateDisplay(DisplayWindow window, bool fullScreen, int width, int height, int bitsPerPixel,
                               int flags)
{
    DisplayResult result;
    if (fullScreen) {
        // A full-screen display gets only the low 16 bits of the flags; a windowed one gets them
        // all.
        result = mDisplay.CreateFullScreenDisplay(window, width, height, bitsPerPixel, uint32_t(flags) & 0xFFFFu);
    } else {
        result = mDisplay.CreateWindowedDisplay(window, mMainWindow, width, height, mDeviceFallback, uint32_t(flags));
        if (result == kErrOutOfVideoMemory)
            mWindowedOutOfMemory = true;
    }
    return !DxFailed(result, kDxFileContext, __LINE__);
}

// The last acceptable device wins, unless a hardware device that also
// transforms and lights comes first. Inside a host window software devices do.
bool TDXContext::ChooseDevice(bool embedded)
{
    mHardwareDevice = false;
    bool chosen = false;
    int depth = RenderDepthFor(int(mDisplayMode.format.bitCount));
    for (const RenderDeviceDesc& desc : mD3D->EnumDevices()) {
        bool hardware = (desc.deviceCaps & kDeviceHardwareRaster) != 0;
        if (!(hardware || embedded) || !desc.SupportsDepth(depth) || !(desc.shadeCaps & kShadeColorGouraud))
            continue;
        // Overwritten by each later match, so the enumeration order matters. The pair set here
        // also decides which memory the depth buffer goes into.
        mDeviceDesc = desc;
        mHardwareDevice = hardware;
        chosen = true;
        if (hardware && (desc.deviceCaps & kDeviceHardwareTransform))
            break;
    }
    return chosen && (mHardwareDevice || embedded);
}

bool TDXContext::CreateDepthBuffer(bool fullScreen, int width, int height)
{
    mZBufferFormat = PixelFormat{};
    // Takes the first match, not the deepest: with 16 bits listed before 24, 16 is used. The exact
    // comparison passes over formats that carry further flags beside depth.
    for (const PixelFormat& format : mD3D->EnumDepthFormats(mDeviceDesc.guid))
        if (format.flags == kPixelDepth && format.bitCount >= 16) {
            mZBufferFormat = format;
            break;
        }
    uint32_t caps = kSurfaceDepth | (mHardwareDevice ? kSurfaceVideoMemory : kSurfaceSystemMemory);
    DisplayResult result = mDisplay.CreateOffscreenSurface(&mZBuffer, width, height, &mZBufferFormat, &caps);
    if (result == kErrOutOfVideoMemory && !fullScreen)
        mWindowedOutOfMemory = true;
    if (DxFailed(result, kDxFileContext, __LINE__))
        return false;
    DxFailed(GetBackBuffer()->AddAttachedDepth(mZBuffer->mSurface), kDxFileContext, __LINE__);
    return true;
}

bool TDXContext::CreateDevice()
{
    DisplayResult result = mD3D->CreateDevice(mDeviceDesc.guid, GetBackBuffer(), mD3DDevice);
    if (result == kErrDeviceNeedsFallback) {
        // Stays set, so the next windowed CreateDisplay passes it on to the display.
        mDeviceFallback = true;
        return false;
    }
    if (result == kErrDesktopTooFewColours) {
        // The display-mode code reads this as a desktop of 256 colours or
        // fewer; the next creation reads the real count again.
        mDesktopColours = 32;
        return false;
    }
    if (DxFailed(result, kDxFileContext, __LINE__))
        return false;
    // The software cursor's overlay starts afresh with every device.
    ResetCursorTracking();
    return true;
}

void TDXContext::LogDeviceIdentifier()
{
    DisplayDeviceIdentifier id;
    GetDirectDraw()->GetDeviceIdentifier(id);
    // Taken from the chosen device's description, so this must run after ChooseDevice.
    const auto& g = mDeviceDesc.guid.words;
    TString text = TString::Format(
        "Device identifier:  \n  Driver: '%s'\n  Description: '%s'\n  Version: %x:%x\n  Vendor ID: %x (%d)\n  Device "
        "ID: %x (%d)\n  SubSys:  : %x (%d)\n  Revision:  %x (%d)\n  GUID:      %x:%x:%x:%x\n",
        id.driver.c_str(), id.description.c_str(), id.versionHigh, id.versionLow, id.vendorId, int(id.vendorId),
        id.deviceId, int(id.deviceId), id.subSysId, int(id.subSysId), id.revision, int(id.revision), g[0], g[1],
        g[2], g[3]);
    DebugLog("%s", text.CStr());
}

// Display adapters known to mishandle plain or indexed drawing.
void TDXContext::ApplyChipRules()
{
    DisplayDeviceIdentifier id;
    GetDirectDraw()->GetDeviceIdentifier(id);
    const std::string& description = id.description;
    auto has = [&](const char* part) { return description.find(part) != std::string::npos; };
    // The spaces around 965 make it match only as a separate word: "965GM" does not count.
    if (has("Intel") && (has("82810E") || has("82845") || has(" 965 ")))
        SetSetting("brokenindexedverts", "1");
    // Here the whole description must be equal, and without a display handler the rule is not
    // applied.
    if (description == "SiS Mirage 3 Graphics")
        if (TDxDisplayHandler* handler = TDxDisplayHandler::GetInstance())
            handler->SetExpandIndexedDraws(true);
}
