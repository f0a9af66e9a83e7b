// The display driver object.
#include "platform/display/DisplayDriver.h"

#include "platform/display/DisplayHardware.h"
#include "platform/display/DisplayPresenter.h"
#include "platform/display/DisplaySurface.h"
#include "platform/display/RenderDriver.h"

#include <algorithm>

namespace {

// The time between refreshes of a display of that rate (60 Hz when it cannot tell).
std::chrono::steady_clock::duration PresentInterval(int hertz)
{
    // Division is in whole microseconds: 75 Hz gives 13333 and 60 Hz gives 16666. A rate outside
    // 24 to 500, such as 0 or 1, counts as 60, which also keeps the divisor from being zero.
    return std::chrono::microseconds(1000000 / (hertz >= 24 && hertz <= 500 ? hertz : 60));
}

PixelLayout ModeLayout(int bitsPerPixel)
{
    return bitsPerPixel == 16 ? PixelLayout::kRgb565 : PixelLayout::kXrgb8888;
}

}  // namespace

std::vector<DisplayDriverInfo> DisplayDriver::Enumerate()
{
    return DisplayHardware::Current()->Drivers();
}

// The guid is only checked against the driver list and not kept, so drivers made for different
// known guids behave alike. A null pointer and a null guid skip the check. On failure `out` is
// empty.
DisplayResult DisplayDriver::Create(const DisplayGuid* guid, std::shared_ptr<DisplayDriver>& out)
{
    out.reset();
    auto hardware = DisplayHardware::Current();
    if (DisplayResult fault = hardware->Faults().Take(DisplayCall::kCreateDriver))
        return fault;
    if (guid && !guid->IsNull()) {
        bool known = false;
        for (const DisplayDriverInfo& info : hardware->Drivers())
            known = known || info.guid == *guid;
        if (!known)
            return kErrInvalidArg;
    }
    out = std::make_shared<DisplayDriver>(hardware);
    return kDisplayOk;
}

// The creating thread becomes the owner, the one thread on which pictures are presented. The mode
// is noted here so that TestCooperativeLevel has something to compare with before
// SetCooperativeLevel is called.
DisplayDriver::DisplayDriver(std::shared_ptr<DisplayHardware> hardware)
    : mHardware(std::move(hardware)), mOwnerThread(std::this_thread::get_id())
{
    mModeAtNormalLevel = mHardware->CurrentMode();
}

DisplayDriver::~DisplayDriver()
{
    // The hardware can outlive this driver, so only what this driver set is undone: a mode it
    // changed and an exclusive hold that is its own.
    if (mModeChanged)
        mHardware->SetModeOverride(nullptr);
    if (mHardware->ExclusiveOwner() == this)
        mHardware->SetExclusiveOwner(nullptr);
}

DisplayResult DisplayDriver::SetCooperativeLevel(DisplayWindow window, uint32_t flags)
{
    if (DisplayResult fault = mHardware->Faults().Take(DisplayCall::kSetCooperativeLevel))
        return fault;
    bool exclusive = (flags & kCoopExclusive) != 0;
    // The exclusive and full-screen flags must come together or not at all, and exclusive excludes
    // normal. Flags of 0 pass as the normal level. Every refusal comes before the first
    // assignment, so a failed call leaves the old level in force.
    if (exclusive != ((flags & kCoopFullScreen) != 0) || (exclusive && (flags & kCoopNormal)))
        return kErrInvalidArg;
    const void* owner = mHardware->ExclusiveOwner();
    if (exclusive && owner && owner != this)
        return kErrExclusiveModeAlreadySet;
    mWindow = window;
    mExclusive = exclusive;
    mFullScreen = exclusive;
    if (exclusive) {
        mHardware->SetExclusiveOwner(this);
    } else {
        if (owner == this)
            mHardware->SetExclusiveOwner(nullptr);
        // This becomes the mode a windowed driver expects. If a mode set by SetDisplayMode is
        // still in force, that one is recorded, and a later RestoreDisplayMode to a different
        // desktop mode makes TestCooperativeLevel answer kErrWrongMode; restore the mode before
        // leaving the exclusive level.
        mModeAtNormalLevel = mHardware->CurrentMode();
    }
    return kDisplayOk;
}

DisplayResult DisplayDriver::TestCooperativeLevel() const
{
    if (DisplayResult fault = mHardware->Faults().Take(DisplayCall::kTestCooperativeLevel))
        return fault;
    const void* owner = mHardware->ExclusiveOwner();
    if (owner && owner != this)
        return kErrNoExclusiveMode;
    if (!mExclusive && !(mHardware->CurrentMode() == mModeAtNormalLevel))
        return kErrWrongMode;
    return kDisplayOk;
}

std::vector<DisplayMode> DisplayDriver::EnumDisplayModes() const
{
    return mHardware->Modes();
}

DisplayResult DisplayDriver::SetDisplayMode(int width, int height, int bitsPerPixel)
{
    if (DisplayResult fault = mHardware->Faults().Take(DisplayCall::kSetDisplayMode))
        return fault;
    if (!mExclusive)
        return kErrNoExclusiveMode;
    if (!mHardware->HasMode(width, height, bitsPerPixel))
        return kErrUnsupportedMode;
    DisplayMode mode{width, height, bitsPerPixel, mHardware->Desktop().refreshRate};
    // A real mode change loses every surface registered with the hardware, those of other drivers
    // too, and they need Restore afterwards. Setting the mode already in force loses nothing.
    if (!(mHardware->CurrentMode() == mode))
        mHardware->LoseSurfaces();
    mHardware->SetModeOverride(&mode);
    mModeChanged = true;
    return kDisplayOk;
}

DisplayResult DisplayDriver::RestoreDisplayMode()
{
    if (mModeChanged) {
        mHardware->SetModeOverride(nullptr);
        mModeChanged = false;
    }
    return kDisplayOk;
}

DisplayResult DisplayDriver::GetDisplayMode(SurfaceDesc& out) const
{
    DisplayMode mode = mHardware->CurrentMode();
    out = {};
    out.caps = kSurfacePrimary;
    out.width = mode.width;
    out.height = mode.height;
    out.format = FormatOf(ModeLayout(mode.bitsPerPixel));
    // ModeLayout knows only two layouts, so the mode's own depth is written back over the one the
    // layout brought.
    out.format.bitCount = uint32_t(mode.bitsPerPixel);
    // Rows are rounded up to 16 bytes: 1366 pixels of 16 bits take 2732 bytes, which gives a pitch
    // of 2736.
    out.pitch = (mode.width * mode.bitsPerPixel / 8 + 15) & ~15;
    return kDisplayOk;
}

DisplayResult DisplayDriver::GetCaps(DisplayCaps& out) const
{
    out.totalVideoMemory = mHardware->VideoMemoryTotal();
    // The budget can be lowered below what is already in use; the minimum then gives 0 free
    // instead of letting the unsigned difference wrap round.
    out.freeVideoMemory = out.totalVideoMemory - std::min(out.totalVideoMemory, mHardware->VideoMemoryUsed());
    return kDisplayOk;
}

DisplayResult DisplayDriver::GetMonitorFrequency(int& hertz) const
{
    hertz = mHardware->CurrentMode().refreshRate;
    return hertz > 0 ? kDisplayOk : kErrUnsupported;
}

DisplayResult DisplayDriver::GetDeviceIdentifier(DisplayDeviceIdentifier& out) const
{
    out = mHardware->Identifier();
    return kDisplayOk;
}

DisplayResult DisplayDriver::CreateClipper(std::shared_ptr<DisplayClipper>& out)
{
    out = std::make_shared<DisplayClipper>();
    return kDisplayOk;
}

DisplayResult DisplayDriver::CreateSurface(const SurfaceRequest& request, std::shared_ptr<DisplaySurface>& out)
{
    out.reset();
    DisplayResult result = CreateSurfaceChecked(request, out);
    // A flipping primary stores its front surface in `out` before the back surface is made, so a
    // failure there would otherwise hand the caller half a chain.
    if (result)
        out.reset();
    return result;
}

DisplayResult DisplayDriver::MakeSurface(SurfaceDesc desc, bool video, std::shared_ptr<DisplaySurface>& out)
{
    PixelLayout layout = LayoutOf(desc.format);
    uint64_t bytes = 0;
    // Sums the mip levels, with rows rounded up to 16 bytes and sides halved but never below 1. A
    // 10x10 texture of 2 bytes a pixel with 4 levels takes 320 + 80 + 32 + 16 = 448 bytes.
    for (int level = 0, w = desc.width, h = desc.height; level < desc.mipLevels; ++level) {
        bytes += uint64_t((w * BytesPerPixel(layout) + 15) & ~15) * uint64_t(h);
        w = std::max(1, w / 2);
        h = std::max(1, h / 2);
    }
    desc.caps &= ~uint32_t(kSurfaceVideoMemory | kSurfaceSystemMemory);
    desc.caps |= video ? kSurfaceVideoMemory : kSurfaceSystemMemory;
    // The budget is charged before the surface exists, and the surface is told the amount charged:
    // 0 for system memory, which takes nothing from the budget.
    if (video && !mHardware->ReserveVideoMemory(bytes))
        return kErrOutOfVideoMemory;
    out = std::make_shared<DisplaySurface>(mHardware, desc, video ? bytes : 0);
    // The surface holds the driver weakly, so it does not keep it alive. This needs a driver owned
    // by a shared_ptr, as Create makes it; otherwise the weak pointer is empty.
    out->SetDriver(weak_from_this());
    mHardware->RegisterSurface(out);
    return kDisplayOk;
}

DisplayResult DisplayDriver::CreateSurfaceChecked(const SurfaceRequest& request, std::shared_ptr<DisplaySurface>& out)
{
    uint32_t caps = request.caps;
    // One kind is chosen even when several flags are set: primary before texture, texture before
    // depth. Its fault is asked first, and when it strikes, the count of a general kCreateSurface
    // fault is left untouched.
    DisplayCall specific = (caps & kSurfacePrimary) ? DisplayCall::kCreatePrimary
                           : (caps & kSurfaceTexture) ? DisplayCall::kCreateTexture
                           : (caps & kSurfaceDepth)   ? DisplayCall::kCreateDepth
                                                      : DisplayCall::kCreateSurface;
    if (DisplayResult fault = mHardware->Faults().Take(specific))
        return fault;
    if (specific != DisplayCall::kCreateSurface)
        if (DisplayResult fault = mHardware->Faults().Take(DisplayCall::kCreateSurface))
            return fault;

    SurfaceDesc mode;
    GetDisplayMode(mode);
    SurfaceDesc desc;
    desc.caps = caps;
    desc.width = (caps & kSurfacePrimary) ? mode.width : request.width;
    desc.height = (caps & kSurfacePrimary) ? mode.height : request.height;
    // A request without a bit count gets the format of the display mode. That is a colour format,
    // so a depth request must name its own or it fails the layout check below.
    desc.format = (caps & kSurfacePrimary) || request.format.bitCount == 0 ? mode.format : request.format;
    if (desc.width <= 0 || desc.height <= 0 || desc.width > 8192 || desc.height > 8192)
        return kErrInvalidArg;
    PixelLayout layout = LayoutOf(desc.format);
    if (layout == PixelLayout::kUnknown || IsDepthLayout(layout) != ((caps & kSurfaceDepth) != 0))
        return kErrUnsupportedMode;
    desc.format = FormatOf(layout);
    if (caps & kSurfaceTexture) {
        // Counts the full chain down to 1x1: 256x64 has 9 levels, as the longer side decides. A
        // request of 0 or less gets all of them, and a larger one is cut to that number.
        int levels = 1;
        for (int w = desc.width, h = desc.height; w > 1 || h > 1; w = std::max(1, w / 2), h = std::max(1, h / 2))
            ++levels;
        desc.mipLevels = request.mipLevels <= 0 ? levels : std::min(request.mipLevels, levels);
    }
    bool video = !(caps & kSurfaceSystemMemory);

    if (!(caps & kSurfacePrimary))
        return MakeSurface(desc, video, out);

    // Whatever the number of back buffers asked for, one back surface is made. A primary that does
    // not flip needs no exclusive level.
    bool flipping = (caps & kSurfaceFlip) && request.backBufferCount > 0;
    if (flipping && !mExclusive)
        return kErrNoExclusiveMode;
    // The primary and its back surface are charged to video memory even if the request names
    // system memory.
    if (DisplayResult result = MakeSurface(desc, true, out))
        return result;
    if (flipping) {
        SurfaceDesc backDesc = desc;
        // The flags are set anew rather than copied, so that the back surface does not also count
        // as a primary.
        backDesc.caps = kSurfaceBackBuffer | kSurface3dDevice | (caps & kSurfaceComplex);
        std::shared_ptr<DisplaySurface> back;
        if (DisplayResult result = MakeSurface(backDesc, true, back))
            return result;
        out->SetFlipPartner(back);
    }
    // Presentation reads mPrimary under this lock. The pointer is weak: the caller owns the
    // primary, and once it is released PresentPending finds nothing to show.
    std::lock_guard lock(mPresentMutex);
    mPrimary = out;
    return kDisplayOk;
}

DisplayResult DisplayDriver::RestoreAllSurfaces()
{
    if (DisplayResult fault = mHardware->Faults().Take(DisplayCall::kRestoreAllSurfaces))
        return fault;
    DisplayResult result = kDisplayOk;
    // Goes over all surfaces of the hardware, not just this driver's, and carries on after a
    // failure; the last failure is the one returned.
    mHardware->ForEachSurface([&](DisplaySurface& surface) {
        if (DisplayResult r = surface.Restore())
            result = r;
    });
    return result;
}

DisplayResult DisplayDriver::FlipToGdiSurface()
{
    return kDisplayOk;
}

DisplayResult DisplayDriver::WaitForVerticalBlank()
{
    return kDisplayOk;
}

DisplayResult DisplayDriver::GetRenderDriver(std::shared_ptr<RenderDriver>& out)
{
    out.reset();
    if (DisplayResult fault = mHardware->Faults().Take(DisplayCall::kQueryRenderDriver))
        return fault;
    // shared_from_this throws unless a shared_ptr owns the driver, so one built on the stack
    // cannot be used here.
    out = std::make_shared<RenderDriver>(shared_from_this());
    return kDisplayOk;
}

// Nothing is presented here. The next present sees that the area differs from the one shown before
// and converts the whole picture.
void DisplayDriver::SetWindowArea(const TRect& area)
{
    std::lock_guard lock(mPresentMutex);
    mWindowArea = area;
    mWindowAreaSet = true;
}

// The caller must hold mPresentMutex. Once all is marked, single rectangles add nothing and are
// dropped until PresentNow resets the mark. An empty list is different from null: it adds no
// damage, and PresentNow can then leave the window alone.
void DisplayDriver::AddDamage(const std::vector<TRect>* changed)
{
    if (!changed) {
        mDamageAll = true;
        mDamage.clear();
    } else if (!mDamageAll) {
        mDamage.insert(mDamage.end(), changed->begin(), changed->end());
    }
}

// Notes the change, then presents only for a rendered picture on the owner thread. Other calls
// leave mScreenDirty set for PresentPending. Rectangles from another thread are not used; the
// whole picture counts as changed.
void DisplayDriver::OnScreenChanged(DisplaySurface& primary, const TRect& area, bool rendered,
                                    const std::vector<TRect>* changed)
{
    {
        std::lock_guard lock(mPresentMutex);
        mScreenDirty = true;
        AddDamage(std::this_thread::get_id() == mOwnerThread ? changed : nullptr);
        if (std::this_thread::get_id() != mOwnerThread || !rendered)
            return;
        if (!mFullScreen && !mWindowAreaSet)
            mWindowArea = area;
    }
    PresentNow(primary);
}

void DisplayDriver::PresentPending()
{
    std::shared_ptr<DisplaySurface> primary;
    {
        std::lock_guard lock(mPresentMutex);
        // The thread is tested first, so a call from another thread does not use up the
        // lost-screen signal that the owner thread has to act on.
        if (std::this_thread::get_id() == mOwnerThread && mHardware->TakeScreenLost()) {
            mScreenDirty = true;
            AddDamage(nullptr);
        }
        if (!mScreenDirty)
            return;
        // The shared pointer keeps the primary alive through PresentNow, after the lock is gone.
        primary = mPrimary.lock();
    }
    if (primary && std::this_thread::get_id() == mOwnerThread)
        PresentNow(*primary);
}

int DisplayDriver::MsUntilPresent()
{
    std::lock_guard lock(mPresentMutex);
    if (!mPresentWaits || !mScreenDirty)
        return -1;
    auto due = mLastPresent + PresentInterval(mHardware->CurrentMode().refreshRate);
    // The cast drops the fraction: at 60 Hz, 10 ms after the last present, 6.666 ms become 6. A
    // caller can so wake slightly early, in which case PresentNow keeps the picture waiting; an
    // overdue picture gives 0.
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(due - std::chrono::steady_clock::now()).count();
    return int(std::max<int64_t>(0, left));
}

// Decides whether the picture goes out now, converts the changed parts into mPresentBuffer and
// hands them on. The presenter and the listener run with mPresentMutex held, so they must not call
// back into driver methods that take it.
void DisplayDriver::PresentNow(DisplaySurface& primary)
{
    auto presenter = mHardware->Presenter();
    std::lock_guard lock(mPresentMutex);
    if (!mDamageAll && mDamage.empty() && !mPresentWaits) {
        // The picture shown is still the one drawn: nothing goes to the
        // window, but the frame listeners see the frame.
        mScreenDirty = false;
        DisplayHardware::FrameListener listener = mHardware->GetFrameListener();
        if (listener && !mPresentBuffer.empty() && presenter && !primary.IsLost()) {
            // Size and pixels are those of the last present, since mPresentBuffer still holds
            // them.
            PresentedFrame frame{mPresentBuffer.data(), mPresentedArea.Width(), mPresentedArea.Height(),
                                 mPresentedArea.Width(), mFullScreen};
            frame.changed = mFrameDamage.data();
            frame.changedCount = 0;
            listener(frame);
        }
        return;
    }
    const auto now = std::chrono::steady_clock::now();
    // The damage is left in place, so changes that arrive during the wait join it and go out as
    // one frame.
    if (mHardware->PacedPresents() && now < mLastPresent + PresentInterval(mHardware->CurrentMode().refreshRate)) {
        // Too soon after the last: shown at its time with whatever comes meanwhile.
        mScreenDirty = true;
        mPresentWaits = true;
        return;
    }
    mPresentWaits = false;
    mLastPresent = now;
    mScreenDirty = false;
    // This picture reaches nobody, so the next one that can be shown must be complete.
    if (!presenter || primary.IsLost()) {
        mDamageAll = true;
        return;
    }
    TRect bounds(0, 0, primary.Width(), primary.Height());
    TRect area = bounds;
    // Clipping to the surface keeps the row reads inside it: on an 800x600 primary, a window at
    // 700,500 to 900,700 leaves 100x100 pixels. An empty window area means the whole surface.
    if (!mFullScreen && mWindowArea.Width() > 0 && mWindowArea.Height() > 0)
        area.Intersect(mWindowArea, bounds);
    // The damage is kept here, so it is still known when the window comes back into view.
    if (area.Width() <= 0 || area.Height() <= 0)
        return;
    const size_t pixels = size_t(area.Width()) * size_t(area.Height());
    // Only the changed rows are converted while the picture has the same
    // place and size as the one presented before.
    bool partial = !mDamageAll && area == mPresentedArea && mPresentBuffer.size() == pixels;
    mFrameDamage.clear();
    if (partial) {
        for (const TRect& rect : mDamage) {
            TRect part;
            // Damage comes in surface coordinates and is moved to those of the area: 10,20,50,40
            // in an area starting at 5,10 becomes 5,10,45,30.
            part.Intersect(rect, area);
            if (part.Width() > 0 && part.Height() > 0)
                mFrameDamage.emplace_back(part.left - area.left, part.top - area.top, part.right - area.left,
                                          part.bottom - area.top);
        }
    } else {
        mPresentBuffer.resize(pixels);
        mFrameDamage.emplace_back(0, 0, area.Width(), area.Height());
    }
    mDamageAll = false;
    mDamage.clear();
    mPresentedArea = area;
    // All changes lay outside the window, so neither the presenter nor the listener is called.
    if (mFrameDamage.empty())
        return;
    const SurfaceStorage& top = primary.Level(0);
    const size_t bytes = size_t(BytesPerPixel(primary.Layout()));
    for (const TRect& rect : mFrameDamage)
        for (int y = rect.top; y < rect.bottom; ++y) {
            // The source is addressed from the surface's corner and the target from the area's,
            // with no padding between rows: in an area 100 wide, row 3 and column 5 are pixel 305.
            const uint8_t* row = top.Row(area.top + y) + size_t(area.left + rect.left) * bytes;
            ConvertRowToArgb(primary.Layout(), row,
                             mPresentBuffer.data() + size_t(y) * size_t(area.Width()) + size_t(rect.left),
                             rect.Width());
        }
    if (partial && mHardware->DamageCheck()) {
        // The picture with only its changed rows taken must be the whole picture.
        std::vector<uint32_t> whole(size_t(area.Width()));
        for (int y = 0; y < area.Height(); ++y) {
            ConvertRowToArgb(primary.Layout(), top.Row(area.top + y) + size_t(area.left) * bytes, whole.data(),
                             area.Width());
            if (!std::equal(whole.begin(), whole.end(), mPresentBuffer.begin() + ptrdiff_t(y) * area.Width())) {
                // Found when a caller's list left out something it had drawn. One mismatch is
                // noted per frame, at the first row that differs.
                mHardware->NoteDamageMismatch();
                break;
            }
        }
    }
    // The frame points into buffers that the next present overwrites, so whoever needs the pixels
    // later has to copy them.
    PresentedFrame frame{mPresentBuffer.data(), area.Width(), area.Height(), area.Width(), mFullScreen};
    if (partial) {
        frame.changed = mFrameDamage.data();
        frame.changedCount = int(mFrameDamage.size());
    }
    presenter->Present(frame);
    if (DisplayHardware::FrameListener listener = mHardware->GetFrameListener())
        listener(frame);
}
