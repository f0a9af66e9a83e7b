// The display objects of one screen: the driver object, the front (primary)
// surface and the back buffer, made for the full screen (a display-mode change
// and a flipping chain) or for a window (an off-screen back buffer copied to
// the window through a clipper), and plain off-screen surfaces.
#pragma once

#include "core/base/Geometry.h"
#include "platform/display/DisplayDevice.h"

#include <memory>

// One off-screen surface and the description read back after creation.
class CDisplaySurface {
public:
    CDisplaySurface() = default;
    ~CDisplaySurface() { Destroy(); }
    CDisplaySurface(const CDisplaySurface&) = delete;
    CDisplaySurface& operator=(const CDisplaySurface&) = delete;

    DisplayResult Create(DisplayDriver& driver, const SurfaceRequest& request);
    DisplayResult Destroy();

    std::shared_ptr<DisplaySurface> mSurface;
    SurfaceDesc mDesc;
};

class CDisplay {
public:
    // The low 16 bits of a creation's flags.
    enum CreateFlags : uint32_t {
        kFlagAlways = 1,
        kFlagEmbedded = 2,     // in a host window: the window is neither restyled nor moved
        kFlagAntialias = 4,    // ask for antialiased render surfaces
    };

    CDisplay() = default;
    virtual ~CDisplay() { DestroyObjects(); }
    CDisplay(const CDisplay&) = delete;
    CDisplay& operator=(const CDisplay&) = delete;

    // Releases the back buffer, the front buffer and the driver object (after
    // putting its cooperative level back to normal). The window fields stay.
    virtual DisplayResult DestroyObjects();

    // attemptAndFlags: the device attempt in the high 16 bits (callers pass
    // 0), the creation flags in the low 16.
    DisplayResult CreateFullScreenDisplay(DisplayWindow window, int width, int height, int bitsPerPixel,
                                          uint32_t attemptAndFlags);
    DisplayResult CreateWindowedDisplay(DisplayWindow window, DisplayWindow clipWindow, int width, int height,
                                        bool videoMemory, uint32_t flags);
    // Shows the back buffer: a copy onto the window's area, or a flip.
    DisplayResult Present();
    DisplayResult UpdateWindowRect();
    void GetWindowOrigin(TPoint& out);
    DisplayResult RestoreDesktopMode();
    // A plain off-screen surface (null format: the display's; null caps: plain off-screen).
    DisplayResult CreateOffscreenSurface(CDisplaySurface** out, int width, int height, const PixelFormat* format,
                                         const uint32_t* caps);

    const std::shared_ptr<DisplayDriver>& GetDirectDraw() const { return mDirectDraw; }
    const std::shared_ptr<DisplaySurface>& GetFrontBuffer() const { return mFrontBuffer; }
    const std::shared_ptr<DisplaySurface>& GetBackBuffer() const { return mBackBuffer; }
    bool IsWindowed() const { return mWindowed; }
    const TRect& GetWindowRect() const { return mWindowRect; }

private:
    DisplayResult NextFullScreenAttempt(DisplayWindow window, int width, int height, int bitsPerPixel,
                                        uint32_t attemptAndFlags);
    bool CreateFullScreenDriver(int attempt, DisplayResult& result);
    DisplayResult CreateFlippingChain(bool antialias);
    uint32_t CooperativeExtra() const;
    void FillWithBlack(DisplaySurface& surface);

    std::shared_ptr<DisplayDriver> mDirectDraw;
    std::shared_ptr<DisplaySurface> mFrontBuffer;
    std::shared_ptr<DisplaySurface> mBackBuffer;
    DisplayWindow mWindow = nullptr;
    TRect mWindowRect;
    bool mWindowed = false;
    bool mCreatedOnce = false;
};

// The bits per pixel to set for a full-screen size: the wanted depth when
// a mode of that size has it, else 16 when one has 16, else the first mode
// of that size with 15 bits or more; 0 when no mode of that size exists.
int MatchDisplayMode(const std::vector<DisplayMode>& modes, int width, int height, int wantedBits);
// Attempt n of the full-screen device walk: the first driver with a guid at
// or after position n of the enumeration; false when there is none.
bool SelectDeviceGuid(const std::vector<DisplayDriverInfo>& drivers, int attempt, DisplayGuid& out);
