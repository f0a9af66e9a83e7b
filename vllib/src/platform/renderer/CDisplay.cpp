// The display objects of one screen.
#include "platform/renderer/CDisplay.h"

#include "core/base/DebugLog.h"
#include "platform/renderer/DxError.h"
#include "platform/app/Settings.h"
#include "platform/renderer/TDisplayEnvironment.h"

namespace {

// Builds and presents the front and back buffers of one screen, either as a full-screen flipping
// chain or as a window fed by blits. Both creation paths begin with DestroyObjects, then make the
// driver, set the cooperative level and create the surfaces; mWindowed records which path
// succeeded and steers Present and UpdateWindowRect. Full-screen creation works through the
// display devices by calling itself with a higher attempt number, while windowed creation returns
// its first error. Present expects one of them to have succeeded and uses the rectangle last
// stored by UpdateWindowRect.
constexpr uint64_t kSmallVideoMemory = 16777216;   // below this, full screen runs at 16 bits

}  // namespace

DisplayResult CDisplaySurface::Create(DisplayDriver& driver, const SurfaceRequest& request)
{
    DisplayResult result = driver.CreateSurface(request, mSurface);
    if (result != kDisplayOk) {
        mSurface.reset();
        return result;
    }
    // The description comes from the surface actually made, not from the request; after a failure
    // mDesc keeps its former value.
    mDesc = mSurface->GetDesc();
    return kDisplayOk;
}

DisplayResult CDisplaySurface::Destroy()
{
    mSurface.reset();
    return kDisplayOk;
}

// Returns a colour depth for the exact size, or 0 when no mode of at least 15 bits has it. The
// wanted depth wins, then 16, then the first one listed: with 24, 16 and 32 listed, wanting 32
// gives 32 and wanting 15 gives 16.
int MatchDisplayMode(const std::vector<DisplayMode>& modes, int width, int height, int wantedBits)
{
    int chosen = 0;
    bool first = true;
    for (const DisplayMode& mode : modes) {
        if (mode.bitsPerPixel < 15 || mode.width != width || mode.height != height)
            continue;
        if (first) {
            first = false;
            chosen = mode.bitsPerPixel;
            if (chosen == wantedBits)
                break;
        } else if (mode.bitsPerPixel == wantedBits) {
            chosen = wantedBits;
            break;
        } else if (mode.bitsPerPixel == 16) {
            chosen = 16;
        }
    }
    return chosen;
}

// Skips as many entries as the attempt number, then takes the next one with a non-null identifier.
// For a list of null, A, B, attempt 1 gives A, attempt 2 gives B and attempt 3 gives false,
// leaving out untouched.
bool SelectDeviceGuid(const std::vector<DisplayDriverInfo>& drivers, int attempt, DisplayGuid& out)
{
    int counter = attempt;
    for (const DisplayDriverInfo& driver : drivers) {
        if (--counter >= 0)
            continue;
        if (driver.guid.IsNull())
            continue;
        out = driver.guid;
        return true;
    }
    return false;
}

DisplayResult CDisplay::DestroyObjects()
{
    mBackBuffer.reset();
    mFrontBuffer.reset();
    if (mDirectDraw) {
        // Exclusive mode is given up while the driver still exists; the surfaces made from it have
        // already been released.
        mDirectDraw->SetCooperativeLevel(mWindow, kCoopNormal);
        mDirectDraw.reset();
    }
    return kDisplayOk;
}

// Without this flag the graphics library may switch the processor's floating-point unit to single
// precision, which changes the results of double calculations elsewhere in the program.
uint32_t CDisplay::CooperativeExtra() const
{
    return IsEnabled("fpuprecision") ? kCoopFpuPreserve : 0;
}

void CDisplay::FillWithBlack(DisplaySurface& surface)
{
    // No colour is set here, so the fill uses the one a default BltEffects carries.
    BltEffects black;
    surface.Blt(nullptr, nullptr, nullptr, kBltColorFill, &black);
}

// The attempt number lives in the upper 16 bits, so adding 0x10000 moves to the next device and
// leaves the flags alone: 0x00010002 becomes 0x00020002.
DisplayResult CDisplay::NextFullScreenAttempt(DisplayWindow window, int width, int height, int bitsPerPixel,
                                              uint32_t attemptAndFlags)
{
    return CreateFullScreenDisplay(window, width, height, bitsPerPixel, attemptAndFlags + 0x10000u);
}

// Attempt 0 takes the active driver; later attempts walk the enumerated
// devices. False when the walk has run out of devices.
bool CDisplay::CreateFullScreenDriver(int attempt, DisplayResult& result)
{
    if (attempt == 0) {
        result = DisplayDriver::Create(nullptr, mDirectDraw);
        return true;
    }
    DisplayGuid guid;
    if (!SelectDeviceGuid(DisplayDriver::Enumerate(), attempt, guid)) {
        DebugLog("Failed to create a DirectDraw device after trying all GUIDs");
        // The message is for a program that has never had a display; once one creation has
        // succeeded, a later failure is just logged.
        if (!mCreatedOnce)
            TDisplayEnvironment::Get().ShowMessageBox(
                "Sorry, but this product isn't compatible with your display. Try using a different display (for "
                "instance, the main display in your laptop), if you have the option.",
                "Error", TDisplayEnvironment::kIconError, false);
        return false;
    }
    result = DisplayDriver::Create(&guid, mDirectDraw);
    return true;
}

DisplayResult CDisplay::CreateFlippingChain(bool antialias)
{
    SurfaceRequest front;
    front.caps = kSurfacePrimary | kSurfaceFlip | kSurfaceComplex | kSurface3dDevice;
    front.backBufferCount = 1;
    front.hintAntialias = antialias;
    DisplayResult result = mDirectDraw->CreateSurface(front, mFrontBuffer);
    if (result != kDisplayOk) {
        DebugLog("FAILED to create front buffer with DDSCAPS2_ENABLEALPHACHANNEL");
        // Antialiasing is a wish, not a condition: the chain is asked for a second time without
        // it, and the second result is the one that counts.
        front.hintAntialias = false;
        result = mDirectDraw->CreateSurface(front, mFrontBuffer);
    }
    return result;
}

// A failure at any step after the driver walk starts over on the next device. The recursion ends
// with success, or with kErrGeneric when the devices run out.
DisplayResult CDisplay::CreateFullScreenDisplay(DisplayWindow window, int width, int height, int bitsPerPixel,
                                                uint32_t attemptAndFlags)
{
    // On a retry this also clears away whatever the failed attempt had already created.
    DestroyObjects();
    int attempt = int(attemptAndFlags >> 16);
    uint32_t flags = attemptAndFlags & 0xFFFFu;
    DisplayResult result = kDisplayOk;
    if (!CreateFullScreenDriver(attempt, result))
        return kErrGeneric;
    if (DxFailed(result, kDxFileDisplay, __LINE__))
        return NextFullScreenAttempt(window, width, height, bitsPerPixel, attemptAndFlags);
    if (DxFailed(mDirectDraw->SetCooperativeLevel(window, kCoopExclusive | kCoopFullScreen | CooperativeExtra()),
                 kDxFileDisplay, __LINE__))
        return NextFullScreenAttempt(window, width, height, bitsPerPixel, attemptAndFlags);

    DisplayCaps caps;
    mDirectDraw->GetCaps(caps);
    // Exactly 16777216 bytes is enough to keep the requested depth; a card with half of that,
    // asked for 32 bits, gets 16.
    if (caps.totalVideoMemory < kSmallVideoMemory && bitsPerPixel > 16)
        bitsPerPixel = 16;
    int chosen = MatchDisplayMode(mDirectDraw->EnumDisplayModes(), width, height, bitsPerPixel);
    // When no listed mode matches, the requested depth is tried anyway and SetDisplayMode decides.
    if (chosen == 0)
        chosen = bitsPerPixel;
    result = mDirectDraw->SetDisplayMode(width, height, chosen);
    if (result != kDisplayOk) {
        DebugLog("Failed to create screen at %d bpp.", bitsPerPixel);
        ReportDxError(result, kDxFileDisplay, __LINE__);
        return NextFullScreenAttempt(window, width, height, bitsPerPixel, attemptAndFlags);
    }
    DebugLog("Created screen at %d bpp.", bitsPerPixel);

    if (DxFailed(CreateFlippingChain((flags & kFlagAntialias) != 0), kDxFileDisplay, __LINE__) ||
        DxFailed(mFrontBuffer->GetAttachedBackBuffer(mBackBuffer), kDxFileDisplay, __LINE__))
        return NextFullScreenAttempt(window, width, height, bitsPerPixel, attemptAndFlags);
    mWindow = window;
    // Must be set before UpdateWindowRect, which picks the whole screen or the client area by it.
    mWindowed = false;
    UpdateWindowRect();
    // The two buffers take turns on screen, so both are cleared; otherwise the first flip could
    // show old memory.
    FillWithBlack(*mFrontBuffer);
    FillWithBlack(*mBackBuffer);
    mCreatedOnce = true;
    return kDisplayOk;
}

DisplayResult CDisplay::CreateWindowedDisplay(DisplayWindow window, DisplayWindow clipWindow, int width, int height,
                                              bool videoMemory, uint32_t flags)
{
    DestroyObjects();
    if (DisplayResult result = DisplayDriver::Create(nullptr, mDirectDraw))
        return result;
    if (mDirectDraw->SetCooperativeLevel(window, kCoopNormal | CooperativeExtra()) != kDisplayOk)
        return kErrGeneric;
    // An embedded display leaves the window's style and size to its owner.
    if (!(flags & kFlagEmbedded)) {
        TDisplayEnvironment::Get().SetWindowStyle(false);
        TDisplayEnvironment::Get().SetClientSize(width, height);
    }

    SurfaceRequest front;
    front.caps = kSurfacePrimary;
    DisplayResult result = mDirectDraw->CreateSurface(front, mFrontBuffer);
    if (DxFailed(result, kDxFileDisplay, __LINE__))
        return result;
    SurfaceRequest back;
    back.caps = kSurfaceOffscreen | kSurface3dDevice | (videoMemory ? kSurfaceVideoMemory : 0u);
    back.width = width;
    back.height = height;
    back.hintAntialias = (flags & kFlagAntialias) != 0;
    result = mDirectDraw->CreateSurface(back, mBackBuffer);
    if (DxFailed(result, kDxFileDisplay, __LINE__))
        return result;
    // The primary surface covers the whole desktop, so the clipper confines the blits in Present
    // to the visible part of the window. A failure to create it and a failure to attach it share
    // the check below.
    std::shared_ptr<DisplayClipper> clipper;
    result = mDirectDraw->CreateClipper(clipper);
    if (result == kDisplayOk) {
        clipper->SetWindow(clipWindow ? clipWindow : window);
        result = mFrontBuffer->SetClipper(clipper);
    }
    if (DxFailed(result, kDxFileDisplay, __LINE__))
        return result;

    mWindow = window;
    mWindowed = true;
    UpdateWindowRect();
    // Just the back buffer is cleared here, because the front buffer is the desktop that other
    // windows share.
    FillWithBlack(*mBackBuffer);
    mCreatedOnce = true;
    return kDisplayOk;
}

// Tries again for as long as the surface is still busy with an earlier drawing, so the call can
// block; any other result goes to the caller.
DisplayResult CDisplay::Present()
{
    if (!mFrontBuffer && !mBackBuffer)
        return kErrPointer;
    for (;;) {
        DisplayResult result;
        if (mWindowed) {
            BltEffects effects;
            effects.noTearing = true;
            result = mFrontBuffer->Blt(&mWindowRect, mBackBuffer.get(), nullptr, kBltWait | kBltEffects, &effects);
        } else {
            result = mFrontBuffer->Flip();
        }
        if (result == kErrSurfaceLost) {
            // Restoring brings back the surfaces' memory but not their picture, so the loss is
            // still reported and the frame has to be drawn again.
            mFrontBuffer->Restore();
            mBackBuffer->Restore();
            return kErrSurfaceLost;
        }
        if (result != kErrWasStillDrawing)
            return result;
    }
}

// The window's rectangle is in screen coordinates, as blits to the primary surface need. It is a
// stored copy, so a window that has moved needs another call before Present follows it.
DisplayResult CDisplay::UpdateWindowRect()
{
    if (mWindowed) {
        mWindowRect = TDisplayEnvironment::Get().GetClientRectOnScreen();
    } else {
        DisplayMode mode = DisplayHardware::Current()->CurrentMode();
        mWindowRect = TRect(0, 0, mode.width, mode.height);
    }
    return kDisplayOk;
}

void CDisplay::GetWindowOrigin(TPoint& out)
{
    // Refreshed first so that the origin is the current one; in full screen it is 0, 0.
    UpdateWindowRect();
    out = TPoint{mWindowRect.left, mWindowRect.top};
}

DisplayResult CDisplay::RestoreDesktopMode()
{
    if (mDirectDraw)
        mDirectDraw->RestoreDisplayMode();
    return kDisplayOk;
}

// On success the caller receives a newly allocated wrapper that the display keeps no pointer to. A
// failed creation deletes it and sets out to null, while the two early errors leave out as it was.
DisplayResult CDisplay::CreateOffscreenSurface(CDisplaySurface** out, int width, int height,
                                               const PixelFormat* format, const uint32_t* caps)
{
    if (!mDirectDraw)
        return kErrPointer;
    if (!out)
        return kErrInvalidArg;
    SurfaceRequest request;
    request.width = width;
    request.height = height;
    if (format)
        request.format = *format;
    // Caller's caps replace the offscreen default instead of being added to it.
    request.caps = caps ? *caps : uint32_t(kSurfaceOffscreen);
    *out = new CDisplaySurface;
    DisplayResult result = (*out)->Create(*mDirectDraw, request);
    if (result != kDisplayOk) {
        delete *out;
        *out = nullptr;
    }
    return result;
}
