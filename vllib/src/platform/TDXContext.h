// The rendering side of one display: the display objects (CDisplay), the
// rendering driver and device with its depth buffer, the description of the
// chosen device, the desktop's metrics and the failure flags that tell the
// display-mode code what went wrong, and the mutex that keeps the cursor
// thread and the drawing code apart.
#pragma once

#include "platform/CDisplay.h"
#include "platform/display/DisplayDevice.h"

#include <memory>
#include <mutex>
#include <string>

// The mouse mutex: re-entrant for the thread that holds it, because a
// display-mode change holds it while its fall-backs take it again.
using TMouseMutex = std::recursive_timed_mutex;

// Takes the mouse mutex without limit, or for at most 5 ms when not asked
// to wait, and releases it at the end only when it was obtained.
class TMouseMutexLock {
public:
    TMouseMutexLock(TMouseMutex& mutex, bool wait);
    ~TMouseMutexLock();
    TMouseMutexLock(const TMouseMutexLock&) = delete;
    TMouseMutexLock& operator=(const TMouseMutexLock&) = delete;
    bool Obtained() const { return mObtained; }

private:
    TMouseMutex& mMutex;
    bool mObtained;
};

class TDXContext {
public:
    TDXContext();
    virtual ~TDXContext();
    TDXContext(const TDXContext&) = delete;
    TDXContext& operator=(const TDXContext&) = delete;

    // Builds the display, the rendering device and its depth buffer; flags go
    // to the display's creation unchanged. False on every failure, with the
    // failure flags below telling the display-mode code why.
    bool Create(DisplayWindow window, bool fullScreen, int width, int height, int bitsPerPixel, int flags);
    // Releases the device, puts the desktop's display mode back and destroys the display objects.
    void ReleaseDevice();
    // Clears the whole target: colour 0, depth 1.0.
    DisplayResult Clear(uint32_t flags);

    const std::shared_ptr<DisplayDriver>& GetDirectDraw() const { return mDisplay.GetDirectDraw(); }
    const std::shared_ptr<DisplaySurface>& GetFrontBuffer() const { return mDisplay.GetFrontBuffer(); }
    const std::shared_ptr<DisplaySurface>& GetBackBuffer() const { return mDisplay.GetBackBuffer(); }
    const std::shared_ptr<RenderDriver>& GetDirect3D() const { return mD3D; }
    const std::shared_ptr<RenderDevice>& GetDevice() const { return mD3DDevice; }
    const SurfaceDesc& GetDisplayMode() const { return mDisplayMode; }
    const RenderDeviceDesc& GetDeviceDesc() const { return mDeviceDesc; }
    CDisplay& GetDisplay() { return mDisplay; }

    void SetDesktopMetrics(int colours, int width, int height);
    // The desktop's colour count and size from the display hardware.
    void ReadDesktopMetrics();
    // A window of this client size, with its frame and caption, is wider or
    // taller than the desktop.
    bool WindowDoesNotFit(int width, int height) const;

    // The start of a frame that asked for a copy of the screen: in full
    // screen the front buffer is copied into the back buffer.
    bool PrepareBackBuffer();
    // Shows the frame; the display's result.
    DisplayResult Present();
    void SetVsync(bool on) { mVSync = on; }

    TMouseMutex& GetMouseMutex() { return mMouseMutex; }
    const std::string& GetMouseMutexName() const { return mMouseMutexName; }

    // Read and written by the display-mode code.
    DisplayWindow mMainWindow = nullptr;
    bool mHardwareDevice = false;
    bool mPalettizedDesktop = false;     // 16 colours or fewer
    bool mWindowedOutOfMemory = false;   // a window ran out of video memory
    bool mDeviceFallback = false;        // the device asked for its fall-back
    int mDesktopColours = -1;            // -1 above 256 colours
    int mDesktopWidth = 0;
    int mDesktopHeight = 0;
    bool mVSync = false;

private:
    bool CreateDisplay(DisplayWindow window, bool fullScreen, int width, int height, int bitsPerPixel, int flags);
    bool ChooseDevice(bool embedded);
    bool CreateDepthBuffer(bool fullScreen, int width, int height);
    bool CreateDevice();
    void LogDeviceIdentifier();
    void ApplyChipRules();

    CDisplay mDisplay;
    std::shared_ptr<RenderDriver> mD3D;
    std::shared_ptr<RenderDevice> mD3DDevice;
    RenderDeviceDesc mDeviceDesc;
    SurfaceDesc mDisplayMode;
    PixelFormat mZBufferFormat;
    CDisplaySurface* mZBuffer = nullptr;
    TMouseMutex mMouseMutex;
    std::string mMouseMutexName;
};
