// The display machine: desktop, modes, video memory, drivers, faults and loss.
#include "platform/display/DisplayHardware.h"

#include "platform/display/DisplayPresenter.h"
#include "platform/display/DisplaySurface.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <thread>

namespace {

// Guards the pointer only; the hardware object has its own mutex for its state.
std::mutex gCurrentMutex;
std::shared_ptr<DisplayHardware> gCurrent;

}  // namespace

DisplayHardware::DisplayHardware()
{
    mDrivers.push_back({DisplayGuid{}, "Primary display driver", "display"});
    mDevices.push_back(RenderDeviceDesc{});
    for (PixelLayout layout : {PixelLayout::kArgb8888, PixelLayout::kXrgb8888, PixelLayout::kRgb565,
                               PixelLayout::kArgb1555, PixelLayout::kArgb4444})
        mTextureFormats.push_back(FormatOf(layout));
    mDepthFormats = {FormatOf(PixelLayout::kDepth16), FormatOf(PixelLayout::kDepth32)};
    // hardware_concurrency may answer 0 when it cannot tell, which the clamp turns into one
    // thread.
    mRasterThreads = std::clamp(int(std::thread::hardware_concurrency()), 1, 8);
    mPresenter = std::make_shared<KeepFramePresenter>();
    const char* damage = std::getenv("VL_DAMAGE_TRACKING");
    // Tracking is on unless the variable is exactly "0", while the check below is off unless its
    // variable is exactly "1".
    mDamageTracking = !(damage && std::string_view(damage) == "0");
    const char* check = std::getenv("VL_DAMAGE_CHECK");
    mDamageCheck = check && std::string_view(check) == "1";
}

std::shared_ptr<DisplayHardware> DisplayHardware::Current()
{
    std::lock_guard lock(gCurrentMutex);
    // Made at first use, and again after SetCurrent was given null. Drivers keep the hardware they
    // were created with, so a later SetCurrent does not move them.
    if (!gCurrent)
        gCurrent = std::make_shared<DisplayHardware>();
    return gCurrent;
}

void DisplayHardware::SetCurrent(std::shared_ptr<DisplayHardware> hardware)
{
    std::lock_guard lock(gCurrentMutex);
    gCurrent = std::move(hardware);
}

void DisplayHardware::SetDesktopProvider(std::function<DesktopInfo()> provider)
{
    std::lock_guard lock(mMutex);
    mDesktopProvider = std::move(provider);
}

void DisplayHardware::SetDesktop(const DesktopInfo& desktop)
{
    // Desktop takes mMutex itself, so it is called before the lock below. A change of refresh rate
    // alone loses no surfaces.
    DesktopInfo before = Desktop();
    {
        std::lock_guard lock(mMutex);
        mDesktop = desktop;
    }
    if (before.width != desktop.width || before.height != desktop.height ||
        before.bitsPerPixel != desktop.bitsPerPixel)
        LoseSurfaces();
}

DesktopInfo DisplayHardware::Desktop() const
{
    std::lock_guard lock(mMutex);
    // The provider, when set, wins over the stored desktop. It runs under mMutex and so must not
    // call methods of this object that lock it.
    return mDesktopProvider ? mDesktopProvider() : mDesktop;
}

DisplayMode DisplayHardware::CurrentMode() const
{
    {
        std::lock_guard lock(mMutex);
        if (mHasModeOverride)
            return mModeOverride;
    }
    DesktopInfo desktop = Desktop();
    return {desktop.width, desktop.height, desktop.bitsPerPixel, desktop.refreshRate};
}

std::vector<DisplayMode> DisplayHardware::Modes() const
{
    DesktopInfo desktop = Desktop();
    std::vector<DisplayMode> modes;
    auto add = [&](int w, int h, int bits) {
        DisplayMode mode{w, h, bits, desktop.refreshRate};
        // Keeps a desktop of a standard size from being listed twice: 1024x768 at 32 bits leaves
        // six modes, 1920x1080 makes seven. A desktop of another depth, such as 24 bits, is not
        // offered.
        if (std::find(modes.begin(), modes.end(), mode) == modes.end())
            modes.push_back(mode);
    };
    for (int bits : {16, 32}) {
        add(640, 480, bits);
        add(800, 600, bits);
        add(1024, 768, bits);
    }
    if (desktop.bitsPerPixel == 16 || desktop.bitsPerPixel == 32)
        add(desktop.width, desktop.height, desktop.bitsPerPixel);
    return modes;
}

bool DisplayHardware::HasMode(int width, int height, int bitsPerPixel) const
{
    for (const DisplayMode& mode : Modes())
        if (mode.width == width && mode.height == height && mode.bitsPerPixel == bitsPerPixel)
            return true;
    return false;
}

void DisplayHardware::SetModeOverride(const DisplayMode* mode)
{
    std::lock_guard lock(mMutex);
    mHasModeOverride = mode != nullptr;
    if (mode)
        mModeOverride = *mode;
}

// Surfaces already charged stay. With a total below the amount in use, further reservations fail
// until enough is released.
void DisplayHardware::SetVideoMemory(uint64_t bytes)
{
    std::lock_guard lock(mMutex);
    mVideoTotal = bytes;
}

uint64_t DisplayHardware::VideoMemoryTotal() const
{
    std::lock_guard lock(mMutex);
    return mVideoTotal;
}

uint64_t DisplayHardware::VideoMemoryUsed() const
{
    std::lock_guard lock(mMutex);
    return mVideoUsed;
}

bool DisplayHardware::ReserveVideoMemory(uint64_t bytes)
{
    std::lock_guard lock(mMutex);
    // An exact fit is allowed: with 60 of 100 in use, 40 succeeds and 41 fails with nothing
    // charged.
    if (mVideoUsed + bytes > mVideoTotal)
        return false;
    mVideoUsed += bytes;
    return true;
}

void DisplayHardware::ReleaseVideoMemory(uint64_t bytes)
{
    std::lock_guard lock(mMutex);
    // Releasing more than is in use stops at 0 instead of wrapping the unsigned count.
    mVideoUsed -= std::min(bytes, mVideoUsed);
}

void DisplayHardware::LoseSurfaces()
{
    ForEachSurface([](DisplaySurface& surface) { surface.MarkLost(); });
}

void DisplayHardware::SetExclusiveOwner(const void* owner)
{
    std::lock_guard lock(mMutex);
    mExclusiveOwner = owner;
}

const void* DisplayHardware::ExclusiveOwner() const
{
    std::lock_guard lock(mMutex);
    return mExclusiveOwner;
}

void DisplayHardware::SetPresenter(std::shared_ptr<DisplayPresenter> presenter)
{
    std::lock_guard lock(mMutex);
    mPresenter = std::move(presenter);
}

std::shared_ptr<DisplayPresenter> DisplayHardware::Presenter() const
{
    std::lock_guard lock(mMutex);
    return mPresenter;
}

void DisplayHardware::SetFrameListener(FrameListener listener)
{
    std::lock_guard lock(mMutex);
    mFrameListener = std::move(listener);
}

DisplayHardware::FrameListener DisplayHardware::GetFrameListener() const
{
    std::lock_guard lock(mMutex);
    return mFrameListener;
}

void DisplayHardware::SetRasterThreads(int count)
{
    mRasterThreads = std::clamp(count, 1, 64);
}

void DisplayHardware::RegisterSurface(const std::shared_ptr<DisplaySurface>& surface)
{
    std::lock_guard lock(mMutex);
    // Dead entries are swept only here, so the list stays bounded by the surfaces alive at the
    // last registration; the list itself owns none of them.
    std::erase_if(mSurfaces, [](const std::weak_ptr<DisplaySurface>& s) { return s.expired(); });
    mSurfaces.push_back(surface);
}

void DisplayHardware::ForEachSurface(const std::function<void(DisplaySurface&)>& action)
{
    // The action runs on shared copies after the lock is released, so it may call back into the
    // hardware, and no surface can be destroyed under it. Surfaces registered meanwhile are not
    // visited.
    std::vector<std::shared_ptr<DisplaySurface>> alive;
    {
        std::lock_guard lock(mMutex);
        for (auto& weak : mSurfaces)
            if (auto surface = weak.lock())
                alive.push_back(std::move(surface));
    }
    for (auto& surface : alive)
        action(*surface);
}
