// A display driver object: cooperative level, display modes, surface
// creation, restore after loss, and presentation of the primary surface.
#pragma once

#include "core/base/Geometry.h"
#include "platform/display/DisplayResult.h"
#include "platform/display/DisplayTypes.h"

#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class DisplayClipper;
class DisplayHardware;
class DisplaySurface;
class RenderDriver;

class DisplayDriver : public std::enable_shared_from_this<DisplayDriver> {
public:
    // The drivers of the current hardware; the first is the primary driver (null guid).
    static std::vector<DisplayDriverInfo> Enumerate();
    // A driver object for a guid, or for the primary driver when null.
    static DisplayResult Create(const DisplayGuid* guid, std::shared_ptr<DisplayDriver>& out);

    explicit DisplayDriver(std::shared_ptr<DisplayHardware> hardware);
    ~DisplayDriver();
    DisplayDriver(const DisplayDriver&) = delete;
    DisplayDriver& operator=(const DisplayDriver&) = delete;

    // kCoopNormal for a window, kCoopExclusive | kCoopFullScreen for the full screen.
    DisplayResult SetCooperativeLevel(DisplayWindow window, uint32_t flags);
    // kDisplayOk, or why the display cannot be used now: kErrWrongMode (the
    // desktop mode changed under a window), kErrNoExclusiveMode (another
    // program holds the full screen), or an injected result.
    DisplayResult TestCooperativeLevel() const;
    bool IsFullScreen() const { return mFullScreen; }

    std::vector<DisplayMode> EnumDisplayModes() const;
    // Needs exclusive mode; kErrUnsupportedMode for a mode the hardware lacks.
    DisplayResult SetDisplayMode(int width, int height, int bitsPerPixel);
    DisplayResult RestoreDisplayMode();
    // The mode in force: size and pixel format (32 bits: XRGB 8888, 16 bits: RGB 565).
    DisplayResult GetDisplayMode(SurfaceDesc& out) const;
    DisplayResult GetCaps(DisplayCaps& out) const;
    DisplayResult GetMonitorFrequency(int& hertz) const;
    DisplayResult GetDeviceIdentifier(DisplayDeviceIdentifier& out) const;

    DisplayResult CreateSurface(const SurfaceRequest& request, std::shared_ptr<DisplaySurface>& out);
    DisplayResult CreateClipper(std::shared_ptr<DisplayClipper>& out);
    DisplayResult RestoreAllSurfaces();
    DisplayResult FlipToGdiSurface();
    DisplayResult WaitForVerticalBlank();
    DisplayResult GetRenderDriver(std::shared_ptr<RenderDriver>& out);

    // Presentation. Flips and copies of rendered pictures onto the primary
    // made on the thread that created the driver are shown at once (paced
    // presents: at the display's next refresh); changes from other threads
    // (the cursor) wait for PresentPending on that thread. Only what changed
    // is converted and handed to the presenter.
    void PresentPending();
    // Milliseconds until a picture that waits for its time (paced presents)
    // is due; -1 when none waits.
    int MsUntilPresent();
    // Where the window's client area lies on the primary surface (windowed);
    // until it is set, the destination of the last rendered copy counts.
    void SetWindowArea(const TRect& area);
    // `changed`: the rows of area that changed (null: all of it).
    void OnScreenChanged(DisplaySurface& primary, const TRect& area, bool rendered,
                         const std::vector<TRect>* changed = nullptr);

    std::shared_ptr<DisplayHardware> Hardware() const { return mHardware; }

private:
    DisplayResult CreateSurfaceChecked(const SurfaceRequest& request, std::shared_ptr<DisplaySurface>& out);
    DisplayResult MakeSurface(SurfaceDesc desc, bool video, std::shared_ptr<DisplaySurface>& out);
    void PresentNow(DisplaySurface& primary);
    void AddDamage(const std::vector<TRect>* changed);

    std::shared_ptr<DisplayHardware> mHardware;
    std::thread::id mOwnerThread;
    DisplayWindow mWindow = nullptr;
    bool mFullScreen = false;
    bool mExclusive = false;
    bool mModeChanged = false;
    DisplayMode mModeAtNormalLevel;
    std::mutex mPresentMutex;
    std::weak_ptr<DisplaySurface> mPrimary;
    bool mScreenDirty = false;
    bool mWindowAreaSet = false;
    TRect mWindowArea;
    std::vector<uint32_t> mPresentBuffer;
    // What changed on the primary since the last present, when not all of
    // it; and the area and size that present had.
    bool mDamageAll = true;
    std::vector<TRect> mDamage;
    std::vector<TRect> mFrameDamage;
    TRect mPresentedArea;
    std::chrono::steady_clock::time_point mLastPresent;
    bool mPresentWaits = false;
};
