// The machine that the display device runs on: desktop, display modes, video
// memory, drivers and rendering devices, injected faults, device loss and the
// presenter that shows the screen. One is current for the process; tests
// install their own.
#pragma once

#include "platform/display/DisplayFaults.h"
#include "platform/display/DisplayTypes.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class DisplayPresenter;
struct PresentedFrame;
class DisplaySurface;

class DisplayHardware {
public:
    DisplayHardware();

    // The process's hardware, made on first use.
    static std::shared_ptr<DisplayHardware> Current();
    // Replaces it (tests); null makes a fresh default one at the next Current().
    static void SetCurrent(std::shared_ptr<DisplayHardware> hardware);

    // The desktop. The window layer installs a provider that reads the real
    // desktop; without one the injected value (default 1024x768x32) holds.
    // A changed desktop mode loses every surface, as a mode change does.
    void SetDesktopProvider(std::function<DesktopInfo()> provider);
    void SetDesktop(const DesktopInfo& desktop);
    DesktopInfo Desktop() const;

    // The display mode in force: the desktop's, or one set by a full-screen driver.
    DisplayMode CurrentMode() const;
    // The desktop's own mode and 640x480, 800x600, 1024x768 at 16 and 32 bits.
    std::vector<DisplayMode> Modes() const;
    bool HasMode(int width, int height, int bitsPerPixel) const;
    void SetModeOverride(const DisplayMode* mode);

    // Video memory: a budget that video-memory surfaces draw on.
    void SetVideoMemory(uint64_t bytes);
    uint64_t VideoMemoryTotal() const;
    uint64_t VideoMemoryUsed() const;
    bool ReserveVideoMemory(uint64_t bytes);
    void ReleaseVideoMemory(uint64_t bytes);

    // Drivers (the first is the primary driver with a null guid), rendering
    // devices and the identity the drivers report. Edit before creating drivers.
    std::vector<DisplayDriverInfo>& Drivers() { return mDrivers; }
    std::vector<RenderDeviceDesc>& Devices() { return mDevices; }
    DisplayDeviceIdentifier& Identifier() { return mIdentifier; }
    // Surface formats that textures may have and depth formats, in the order enumerated.
    std::vector<PixelFormat>& TextureFormats() { return mTextureFormats; }
    std::vector<PixelFormat>& DepthFormats() { return mDepthFormats; }

    DisplayFaults& Faults() { return mFaults; }

    // Device loss: every surface alive now reports lost until it is restored.
    void LoseSurfaces();
    // Exclusive (full-screen) ownership; another owner makes windowed drivers
    // report that exclusive mode is held elsewhere.
    void SetExclusiveOwner(const void* owner);
    const void* ExclusiveOwner() const;

    void SetPresenter(std::shared_ptr<DisplayPresenter> presenter);
    std::shared_ptr<DisplayPresenter> Presenter() const;
    // Sees every presented frame after the presenter, whichever presenter
    // is installed (the test harness takes frames this way); null for none.
    // A frame equal to the one shown before reaches only the listener, with
    // no changed rectangles (changed not null, changedCount 0).
    using FrameListener = std::function<void(const PresentedFrame& frame)>;
    void SetFrameListener(FrameListener listener);
    FrameListener GetFrameListener() const;

    // Threads that the rasteriser spreads large draws over (1 = calling thread only).
    void SetRasterThreads(int count);
    int RasterThreads() const { return mRasterThreads; }

    // Damage tracking: a frame drawn again with the same commands, states
    // and textures is not rasterised again where nothing changed, and only
    // the rows that changed are copied and presented. On by default;
    // "VL_DAMAGE_TRACKING=0" in the environment or this switch turns it off
    // (the benchmarks compare both).
    void SetDamageTracking(bool on) { mDamageTracking.store(on); }
    bool DamageTracking() const { return mDamageTracking.load(std::memory_order_relaxed); }
    // Presents go out at most at the display's refresh rate, as a
    // synchronised present would: a picture that comes sooner waits until
    // its time (PresentPending). Off (0) unless a window presents (headless
    // runs show every picture at once).
    void SetPacedPresents(bool on) { mPacedPresents.store(on); }
    bool PacedPresents() const { return mPacedPresents.load(std::memory_order_relaxed); }
    // Tests: every frame that damage tracking draws in part is drawn in
    // full too, and every partial present is checked against the whole
    // picture; the pictures that differed are counted ("VL_DAMAGE_CHECK=1"
    // in the environment turns it on too).
    void SetDamageCheck(bool on) { mDamageCheck.store(on); }
    bool DamageCheck() const { return mDamageCheck.load(std::memory_order_relaxed); }
    void NoteDamageMismatch() { ++mDamageMismatches; }
    int DamageMismatches() const { return mDamageMismatches.load(); }
    // The window system lost what the window showed (it was uncovered): the
    // next pending present shows the whole picture again, changed or not.
    void NoteScreenLost() { mScreenLost.store(true); }
    bool TakeScreenLost() { return mScreenLost.exchange(false); }

    // Surfaces register themselves so that loss reaches them.
    void RegisterSurface(const std::shared_ptr<DisplaySurface>& surface);
    void ForEachSurface(const std::function<void(DisplaySurface&)>& action);

private:
    mutable std::mutex mMutex;
    std::function<DesktopInfo()> mDesktopProvider;
    DesktopInfo mDesktop;
    bool mHasModeOverride = false;
    DisplayMode mModeOverride;
    // The card's memory: the game holds the backgrounds of all its screens
    // and the pictures of the country it is in as 32-bit textures at once,
    // which passes 128 MB.
    uint64_t mVideoTotal = 256ull << 20;
    uint64_t mVideoUsed = 0;
    std::vector<DisplayDriverInfo> mDrivers;
    std::vector<RenderDeviceDesc> mDevices;
    DisplayDeviceIdentifier mIdentifier;
    std::vector<PixelFormat> mTextureFormats;
    std::vector<PixelFormat> mDepthFormats;
    DisplayFaults mFaults;
    const void* mExclusiveOwner = nullptr;
    std::shared_ptr<DisplayPresenter> mPresenter;
    FrameListener mFrameListener;
    int mRasterThreads = 1;
    std::atomic<bool> mDamageTracking{true};
    std::atomic<bool> mScreenLost{false};
    std::atomic<bool> mDamageCheck{false};
    std::atomic<bool> mPacedPresents{false};
    std::atomic<int> mDamageMismatches{0};
    std::vector<std::weak_ptr<DisplaySurface>> mSurfaces;
};
