// The rendering side of one display: the display objects (CDisplay), the
// rendering driver and device with its depth buffer, the description of the
// chosen device, the desktop's metrics and the failure flags that tell the
// display-mode code what went wrong, and the mutex that keeps the cursor
// thread and the drawing code apart.
#pragma once

#include "platform/renderer/CDisplay.h"
#include "platform/renderer/TCursorRun.h"
#include "platform/display/DisplayDevice.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

class MouseTextureListener;
class TTexture;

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

    // Frames with the software cursor. The start of a frame that asked for
    // a copy of the screen: in full screen the front buffer is copied into
    // the back buffer and the cursor erased from the copy.
    bool PrepareBackBuffer();
    // Draws the cursor into the frame and shows it; the display's result.
    DisplayResult Present();
    void SetVsync(bool on) { mVSync = on; }
    // Shows what the cursor drew on the screen since the last frame (main thread).
    void PresentCursorChanges();
    // Milliseconds until a picture waiting for the display's refresh is due; -1: none.
    int MsUntilPresent();

    // The software cursor overlay: the pixels under it are saved in one of
    // two save-under surfaces and the image is composed on a copy of them.
    // Update redraws it: x = -1 (the cursor thread) reads the mouse itself and
    // waits at most 5 ms for the mouse mutex; otherwise it waits without limit.
    TPoint Update(int x, int y, bool ontoBackBuffer);
    void HideCursor();
    void SetMouseVisible(bool visible);
    // Hides the window system's cursor while a software cursor image exists.
    void SetHardwareCursor(bool visible);
    void ResetCursorTracking();
    TPoint GetMousePosition();
    void RefreshWindowRect();
    void ReadMousePosition();
    bool CreateCursorSurfaces();
    void ReleaseCursorSurfaces();
    bool RestoreUnderCursor();
    // The cursor's source and destination rectangles at a mouse position, cut to the bounds.
    bool ComputeCursorRects(TRect& source, TRect& dest, const TRect& bounds, TPoint position) const;
    bool IsCursorTargetReady();
    // A colour, with its alpha premultiplied, in the display's 15/16, 24 or 32-bit fields.
    static TCursorPixel MakeCursorPixel(TColor32 colour, const PixelFormat& format);

    // The cursor image (DxCursorImage.cpp).
    bool SetCursorImage(const std::shared_ptr<TTexture>& image, int hotX, int hotY, bool flag);
    void BuildCursorRuns(const std::shared_ptr<TTexture>& image, std::vector<TCursorRun>& runs);
    static void BlendCursorRuns(const std::vector<TCursorRun>& runs, const LockedRect& locked, const PixelFormat& format);
    bool ShouldDrawCursor(TPoint windowOrigin, bool positionGiven);
    // Where the overlay cannot draw the cursor, the frames do: asks for one
    // when the mouse moved since the last one asked for.
    void AskFrameForCursor(bool positionGiven);
    void EraseCursor();
    std::shared_ptr<TTexture> GetCursorTexture() const;
    // Rebuilds the cursor image and surfaces after the display was restored.
    void RestoreMouseImage();
    void ForgetCursorListener() { mCursorListener = nullptr; }

    TPoint GetCursorPos() const { return mCursorPos; }
    TPoint GetCursorSize() const { return mCursorSize; }
    bool IsOverlayDrawn() const { return mSaveUnderValid; }
    bool IsOverlayDisabled() const { return mOverlayDisabled; }
    bool AreCursorImagesLost() const { return mCursorImagesLost; }
    bool AreCursorSurfacesLost() const { return mCursorSurfacesLost; }
    bool IsCursorVisible() const { return mCursorVisible; }
    const std::vector<TCursorRun>& GetCursorRuns() const { return mCursorRuns; }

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

    // Overlay steps.
    const std::shared_ptr<DisplaySurface>& CursorSurface(int index) const;
    bool DrawOverlay(TPoint position, bool ontoBackBuffer, const TRect& bounds);
    TRect OverlayBounds(bool ontoBackBuffer) const;
    void SaveOverlap(const TRect& newSource, const TRect& newDest);
    bool ComposeCursor(const TRect& source, const TRect& dest, DisplaySurface& target);
    void EraseCursorFromBackBuffer();
    bool CursorBlit(DisplaySurface& dest, const TRect& destRect, DisplaySurface& source, const TRect& sourceRect);

    CDisplay mDisplay;
    std::shared_ptr<RenderDriver> mD3D;
    std::shared_ptr<RenderDevice> mD3DDevice;
    RenderDeviceDesc mDeviceDesc;
    SurfaceDesc mDisplayMode;
    PixelFormat mZBufferFormat;
    CDisplaySurface* mZBuffer = nullptr;
    TMouseMutex mMouseMutex;
    std::string mMouseMutexName;

    // The cursor overlay.
    TPoint mCursorPos{-1, -1};       // the mouse in game pixels
    TPoint mPrevCursorPos{-1, -1};   // where the overlay was last drawn
    TPoint mCursorOffset{0, 0};      // the image's top-left from the mouse: minus the hot spot
    TPoint mCursorSize{0, 0};        // 0: no software cursor
    // Two save-under surfaces and the compose surface.
    std::unique_ptr<CDisplaySurface> mCursorSurfaces[3];
    int mCursorBuffer = 0;           // the save-under holding the background under the drawn cursor
    bool mSaveUnderValid = false;    // the overlay is drawn
    TRect mDrawnSource;              // the image part drawn, and where, while it is
    TRect mDrawnDest;
    bool mCursorStarted = false;
    bool mEraseFromBackBuffer = false;
    bool mOverlayDisabled = false;   // no video memory for the cursor surfaces
    bool mCursorImagesLost = false;
    bool mCursorSurfacesLost = false;
    uint32_t mLastCursorDraw = 0;
    bool mCursorFramed = false;      // a frame was asked for the cursor at mFramedCursorPos
    TPoint mFramedCursorPos{-1, -1};
    bool mCursorVisible = true;

    // The cursor image.
    std::shared_ptr<TTexture> mCursorTexture;
    std::vector<TCursorRun> mCursorRuns;
    MouseTextureListener* mCursorListener = nullptr;   // owned by the platform's refresh listeners
    bool mCursorImageEverSet = false;
};
