// Display surfaces: storage, locks, loss, blits, flips and drawing contexts.
#include "platform/display/DisplaySurface.h"

#include "platform/display/DisplayDriver.h"
#include "platform/display/DisplayHardware.h"
#include "platform/display/RenderQueue.h"
#include "platform/display/SurfaceBlit.h"

#include <cstring>

void SurfaceStorage::Allocate(int w, int h, int bytesPerPixel)
{
    width = w;
    height = h;
    pitch = (w * bytesPerPixel + 15) & ~15;
    size_t size = size_t(pitch) * size_t(h) + 64;
    memory.reset(new uint8_t[size]);
    std::memset(memory.get(), 0, size);
    bits = reinterpret_cast<uint8_t*>((reinterpret_cast<uintptr_t>(memory.get()) + 63) & ~uintptr_t(63));
}

DisplaySurface::DisplaySurface(std::shared_ptr<DisplayHardware> hardware, const SurfaceDesc& desc, uint64_t videoBytes)
    : mHardware(std::move(hardware)), mDesc(desc), mLayout(LayoutOf(desc.format)), mVideoBytes(videoBytes)
{
    int w = desc.width, h = desc.height;
    for (int level = 0; level < std::max(1, desc.mipLevels); ++level) {
        SurfaceStorage storage;
        storage.Allocate(w, h, BytesPerPixel(mLayout));
        mLevels.push_back(std::move(storage));
        w = std::max(1, w / 2);
        h = std::max(1, h / 2);
    }
    mDesc.pitch = mLevels[0].pitch;
}

DisplaySurface::~DisplaySurface()
{
    FinishPendingDraws();
    if (mVideoBytes)
        mHardware->ReleaseVideoMemory(mVideoBytes);
}

SurfaceDesc DisplaySurface::GetDesc() const
{
    return mDesc;
}

void DisplaySurface::FinishPendingDraws()
{
    if (RenderQueue* queue = mPendingQueue.load())
        queue->Flush();
}

DisplayResult DisplaySurface::CheckUsable(DisplayCall call) const
{
    if (DisplayResult fault = mHardware->Faults().Take(call))
        return fault;
    if (mLost)
        return kErrSurfaceLost;
    return kDisplayOk;
}

DisplayResult DisplaySurface::Lock(const TRect* rect, LockedRect& out)
{
    out = {};
    if (DisplayResult result = CheckUsable(DisplayCall::kLock))
        return result;
    if (mLocked)
        return kErrSurfaceBusy;
    TRect area = rect ? *rect : TRect(0, 0, mDesc.width, mDesc.height);
    if (area.left < 0 || area.top < 0 || area.right > mDesc.width || area.bottom > mDesc.height ||
        area.left >= area.right || area.top >= area.bottom)
        return kErrInvalidRect;
    FinishPendingDraws();
    mLocked = true;
    const SurfaceStorage& top = mLevels[0];
    out.bits = top.Row(area.top) + size_t(area.left) * size_t(BytesPerPixel(mLayout));
    out.pitch = top.pitch;
    return kDisplayOk;
}

DisplayResult DisplaySurface::Unlock()
{
    if (DisplayResult fault = mHardware->Faults().Take(DisplayCall::kUnlock))
        return fault;
    if (!mLocked)
        return kErrNotLocked;
    mLocked = false;
    if (mDesc.caps & kSurfacePrimary)
        ScreenChanged(TRect(0, 0, mDesc.width, mDesc.height), nullptr);
    return kDisplayOk;
}

DisplayResult DisplaySurface::IsLost() const
{
    return mLost ? kErrSurfaceLost : kDisplayOk;
}

void DisplaySurface::MarkLost()
{
    mLost = true;
}

DisplayResult DisplaySurface::Restore()
{
    if (DisplayResult fault = mHardware->Faults().Take(DisplayCall::kRestoreSurface))
        return fault;
    if (mLost.exchange(false)) {
        FinishPendingDraws();
        for (SurfaceStorage& level : mLevels)
            std::memset(level.bits, 0, size_t(level.pitch) * size_t(level.height));
    }
    if (mBack)
        return mBack->Restore();
    return kDisplayOk;
}

bool DisplaySurface::ClipToSurface(TRect& dest, TRect& source) const
{
    TRect bounds(0, 0, mDesc.width, mDesc.height);
    TRect clipped;
    clipped.Intersect(dest, bounds);
    if (clipped.Width() <= 0 || clipped.Height() <= 0)
        return false;
    int dw = dest.Width(), dh = dest.Height(), sw = source.Width(), sh = source.Height();
    TRect newSource(source.left + int(int64_t(clipped.left - dest.left) * sw / dw),
                    source.top + int(int64_t(clipped.top - dest.top) * sh / dh),
                    source.left + int(int64_t(clipped.right - dest.left) * sw / dw),
                    source.top + int(int64_t(clipped.bottom - dest.top) * sh / dh));
    dest = clipped;
    source = newSource;
    return source.Width() > 0 && source.Height() > 0;
}

DisplayResult DisplaySurface::FillRect(const TRect& rect, uint32_t value)
{
    BlitFill(mLevels[0], mLayout, rect, value, mHardware->RasterThreads());
    return kDisplayOk;
}

DisplayResult DisplaySurface::CopyRect(const TRect& dest, DisplaySurface& source, const TRect& sourceRect, bool keyed)
{
    ColourKey key{keyed && source.mHasColorKey, source.mKeyLow, source.mKeyHigh};
    BlitCopy(mLevels[0], mLayout, dest, source.mLevels[0], source.mLayout, sourceRect, key, mHardware->RasterThreads());
    return kDisplayOk;
}

DisplayResult DisplaySurface::Blt(const TRect* destRect, DisplaySurface* source, const TRect* sourceRect,
                                  uint32_t flags, const BltEffects* effects)
{
    if (DisplayResult result = CheckUsable(DisplayCall::kBlt))
        return result;
    if (source && source->mLost)
        return kErrSurfaceLost;
    if (mLocked || (source && source->mLocked))
        return kErrSurfaceBusy;
    TRect bounds(0, 0, mDesc.width, mDesc.height);
    TRect dest = destRect ? *destRect : bounds;
    bool fill = (flags & kBltColorFill) != 0;
    if (!fill && !source)
        return kErrInvalidArg;
    if (fill && !effects)
        return kErrInvalidArg;
    TRect src = fill ? dest : (sourceRect ? *sourceRect : TRect(0, 0, source->Width(), source->Height()));
    if (dest.Width() <= 0 || dest.Height() <= 0 || src.Width() <= 0 || src.Height() <= 0)
        return kErrInvalidRect;
    if (!fill && (src.left < 0 || src.top < 0 || src.right > source->Width() || src.bottom > source->Height()))
        return kErrInvalidRect;
    bool inside = dest.left >= 0 && dest.top >= 0 && dest.right <= mDesc.width && dest.bottom <= mDesc.height;
    if (!inside) {
        if (!mClipper)
            return kErrInvalidRect;
        if (!ClipToSurface(dest, src))
            return kDisplayOk;
    }
    FinishPendingDraws();
    if (source)
        source->FinishPendingDraws();
    if (fill)
        FillRect(dest, effects->fillValue);
    else
        CopyRect(dest, *source, src, (flags & kBltKeySource) != 0);
    if (mDesc.caps & kSurfacePrimary)
        ScreenChanged(dest, fill ? nullptr : source);
    return kDisplayOk;
}

DisplayResult DisplaySurface::BltFast(int x, int y, DisplaySurface* source, const TRect* sourceRect, uint32_t flags)
{
    if (!source)
        return kErrInvalidArg;
    TRect src = sourceRect ? *sourceRect : TRect(0, 0, source->Width(), source->Height());
    TRect dest(x, y, x + src.Width(), y + src.Height());
    if (dest.left < 0 || dest.top < 0 || dest.right > mDesc.width || dest.bottom > mDesc.height)
        return kErrInvalidRect;
    return Blt(&dest, source, &src, (flags & kBltFastKeySource) ? kBltKeySource : 0, nullptr);
}

void DisplaySurface::SetFlipPartner(const std::shared_ptr<DisplaySurface>& back)
{
    mBack = back;
}

DisplayResult DisplaySurface::Flip()
{
    if (DisplayResult result = CheckUsable(DisplayCall::kFlip))
        return result;
    if (!mBack)
        return kErrNotFlippable;
    if (mBack->mLost)
        return kErrSurfaceLost;
    if (mLocked || mBack->mLocked)
        return kErrSurfaceBusy;
    mBack->FinishPendingDraws();
    std::swap(mLevels, mBack->mLevels);
    ScreenChanged(TRect(0, 0, mDesc.width, mDesc.height), mBack.get());
    return kDisplayOk;
}

DisplayResult DisplaySurface::GetFlipStatus() const
{
    if (DisplayResult fault = mHardware->Faults().Take(DisplayCall::kFlipStatus))
        return fault;
    return mLost ? kErrSurfaceLost : kDisplayOk;
}

DisplayResult DisplaySurface::GetBltStatus() const
{
    if (DisplayResult fault = mHardware->Faults().Take(DisplayCall::kBltStatus))
        return fault;
    return mLost ? kErrSurfaceLost : kDisplayOk;
}

DisplayResult DisplaySurface::GetAttachedBackBuffer(std::shared_ptr<DisplaySurface>& out) const
{
    out = mBack;
    return mBack ? kDisplayOk : kErrNotFlippable;
}

DisplayResult DisplaySurface::AddAttachedDepth(const std::shared_ptr<DisplaySurface>& depth)
{
    if (!depth || !IsDepthLayout(depth->mLayout))
        return kErrInvalidArg;
    if (depth->Width() < Width() || depth->Height() < Height())
        return kErrInvalidRect;
    FinishPendingDraws();
    mDepth = depth;
    return kDisplayOk;
}

DisplayResult DisplaySurface::SetClipper(const std::shared_ptr<DisplayClipper>& clipper)
{
    mClipper = clipper;
    return kDisplayOk;
}

DisplayResult DisplaySurface::SetColorKey(uint32_t low, uint32_t high)
{
    mHasColorKey = true;
    mKeyLow = low;
    mKeyHigh = high;
    return kDisplayOk;
}

DisplayResult DisplaySurface::GetDC(SurfaceDc& out)
{
    out.mSurface = nullptr;
    if (DisplayResult result = CheckUsable(DisplayCall::kGetDc))
        return result;
    if (mLocked)
        return kErrSurfaceBusy;
    if (IsDepthLayout(mLayout) || mLayout == PixelLayout::kUnknown)
        return kErrCantCreateDc;
    FinishPendingDraws();
    mLocked = true;
    out.mSurface = this;
    return kDisplayOk;
}

DisplayResult DisplaySurface::ReleaseDC(SurfaceDc& dc)
{
    if (dc.mSurface != this || !mLocked)
        return kErrNotLocked;
    mLocked = false;
    dc.mSurface = nullptr;
    if (mDesc.caps & kSurfacePrimary)
        ScreenChanged(TRect(0, 0, mDesc.width, mDesc.height), nullptr);
    return kDisplayOk;
}

void DisplaySurface::ScreenChanged(const TRect& area, const DisplaySurface* source)
{
    if (auto driver = mDriver.lock())
        driver->OnScreenChanged(*this, area, source && (source->mDesc.caps & kSurface3dDevice));
}

bool SurfaceDc::StretchFrom(const TRect& dest, const SurfaceDc& source, const TRect& sourceRect)
{
    if (!mSurface || !source.mSurface)
        return false;
    TRect dbounds(0, 0, mSurface->Width(), mSurface->Height());
    TRect sbounds(0, 0, source.mSurface->Width(), source.mSurface->Height());
    TRect d, s;
    d.Intersect(dest, dbounds);
    s.Intersect(sourceRect, sbounds);
    if (d != dest || s != sourceRect || d.Width() <= 0 || d.Height() <= 0 || s.Width() <= 0 || s.Height() <= 0)
        return false;
    BlitCopy(mSurface->Level(0), mSurface->Layout(), d, source.mSurface->Level(0), source.mSurface->Layout(), s, {});
    return true;
}
