// Display surfaces: storage, locks, loss, blits, flips and drawing contexts.
#include "platform/display/DisplaySurface.h"

#include "platform/display/DisplayDriver.h"
#include "platform/display/DisplayHardware.h"
#include "platform/display/RenderQueue.h"
#include "platform/display/SurfaceBlit.h"

#include <cstring>

#include <emmintrin.h>

namespace {

std::atomic<uint64_t> gWriteClock{1};
std::atomic<uint64_t> gSerials{0};
std::atomic<uint64_t> gStorageSerials{0};

}  // namespace

void SurfaceStorage::Allocate(int w, int h, int bytesPerPixel)
{
    width = w;
    height = h;
    pitch = (w * bytesPerPixel + 15) & ~15;
    size_t size = size_t(pitch) * size_t(h) + 64;
    memory.reset(new uint8_t[size]);
    std::memset(memory.get(), 0, size);
    bits = reinterpret_cast<uint8_t*>((reinterpret_cast<uintptr_t>(memory.get()) + 63) & ~uintptr_t(63));
    serial = ++gStorageSerials;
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
    mSerial = ++gSerials;
    mWriteBands = (mDesc.height + kWriteBandRows - 1) / kWriteBandRows;
    mBandWritten = std::make_unique<std::atomic<uint64_t>[]>(size_t(mWriteBands));
    NoteWritten();
}

uint64_t DisplaySurface::WriteClock()
{
    return gWriteClock.load(std::memory_order_acquire);
}

void DisplaySurface::NoteWritten(int top, int bottom)
{
    top = std::max(top, 0);
    bottom = std::min(bottom, mDesc.height);
    if (top >= bottom)
        return;
    uint64_t now = gWriteClock.fetch_add(1, std::memory_order_acq_rel) + 1;
    for (int band = top / kWriteBandRows; band <= (bottom - 1) / kWriteBandRows; ++band)
        mBandWritten[size_t(band)].store(now, std::memory_order_release);
    mLastWritten.store(now, std::memory_order_release);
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
    mLockedArea = area;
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
    NoteWritten(mLockedArea.top, mLockedArea.bottom);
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
        NoteWritten();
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
    bool primary = (mDesc.caps & kSurfacePrimary) != 0;
    if (primary && !fill && !(flags & kBltKeySource)) {
        std::vector<TRect> changed;
        if (CopyChangedRows(dest, *source, src, changed)) {
            // Nothing changed is still a frame shown (its listeners see it).
            ScreenChanged(dest, source, &changed);
            return kDisplayOk;
        }
    }
    if (fill)
        FillRect(dest, effects->fillValue);
    else
        CopyRect(dest, *source, src, (flags & kBltKeySource) != 0);
    NoteWritten(dest.top, dest.bottom);
    if (primary && !fill && !(flags & kBltKeySource) && (source->mDesc.caps & kSurface3dDevice) &&
        source != this && mHardware->DamageTracking()) {
        // The next copy of this picture may take only what changed since.
        mCopySource = source->mSerial;
        mCopyDest = dest;
        mCopySourceRect = src;
        mCopyTime = WriteClock();
    } else {
        mCopySource = 0;
    }
    if (primary)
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
    if (mBack->mWriteBands != mWriteBands || !mHardware->DamageTracking()) {
        NoteWritten();
        mBack->NoteWritten();
        mFlipSame.clear();
        ScreenChanged(TRect(0, 0, mDesc.width, mDesc.height), mBack.get());
        return kDisplayOk;
    }
    std::swap(mBandWritten, mBack->mBandWritten);
    uint64_t front = mLastWritten.load(), back = mBack->mLastWritten.load();
    mLastWritten.store(back);
    mBack->mLastWritten.store(front);
    // The first flip of a chain shows all of it: what was shown before came
    // from elsewhere (another chain, a window).
    const bool first = mFlipSame.empty();
    std::vector<TRect> changed;
    FlippedRows(changed);
    ScreenChanged(TRect(0, 0, mDesc.width, mDesc.height), mBack.get(), first ? nullptr : &changed);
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
    NoteWritten();
    if (mDesc.caps & kSurfacePrimary)
        ScreenChanged(TRect(0, 0, mDesc.width, mDesc.height), nullptr);
    return kDisplayOk;
}

void DisplaySurface::ScreenChanged(const TRect& area, const DisplaySurface* source, const std::vector<TRect>* changed)
{
    if (auto driver = mDriver.lock())
        driver->OnScreenChanged(*this, area, source && (source->mDesc.caps & kSurface3dDevice), changed);
}

namespace {

// The pixels first .. last - 1 of two rows of `width` pixels outside which
// the rows agree; false when they agree throughout. Changes are mostly
// small (a mote, a cursor): only their columns are copied and converted.
bool DifferingColumns(const uint8_t* a, const uint8_t* b, int width, size_t pixelBytes, int& first, int& last)
{
    // 64 bytes at a time from the left to the first difference, then from
    // the right to the last: one pass over the row at most, as a compare.
    const size_t rowBytes = size_t(width) * pixelBytes;
    constexpr size_t kStep = 64;
    auto equal = [&](size_t at) {
        __m128i same = _mm_set1_epi8(-1);
        for (size_t i = 0; i < kStep; i += 16)
            same = _mm_and_si128(same, _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a + at + i)),
                                                      _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + at + i))));
        return _mm_movemask_epi8(same) == 0xFFFF;
    };
    size_t from = 0;
    while (from + kStep <= rowBytes && equal(from))
        from += kStep;
    while (from < rowBytes && a[from] == b[from])
        ++from;
    if (from == rowBytes)
        return false;
    size_t to = rowBytes;
    while (to >= from + kStep && equal(to - kStep))
        to -= kStep;
    while (a[to - 1] == b[to - 1])
        --to;
    first = int(from / pixelBytes);
    last = int((to + pixelBytes - 1) / pixelBytes);
    return true;
}

}  // namespace

void DisplaySurface::FlippedRows(std::vector<TRect>& changed)
{
    // The back buffer now holds the picture shown before: rows can differ
    // only in bands written in either since the last flip or not known to
    // be equal then.
    if (mFlipSame.size() != size_t(mWriteBands))
        mFlipSame.assign(size_t(mWriteBands), 0);
    const size_t pixelBytes = size_t(BytesPerPixel(mLayout));
    const size_t rowBytes = size_t(mDesc.width) * pixelBytes;
    const SurfaceStorage& shown = mLevels[0];
    const SurfaceStorage& before = mBack->mLevels[0];
    int runTop = -1, runLeft = 0, runRight = 0;
    auto endRun = [&](int y) {
        if (runTop >= 0)
            changed.emplace_back(runLeft, runTop, runRight, y);
        runTop = -1;
    };
    for (int band = 0; band < mWriteBands; ++band) {
        int top = band * kWriteBandRows, bottom = std::min(mDesc.height, top + kWriteBandRows);
        if (mFlipSame[size_t(band)] && BandWritten(band) <= mFlipTime && mBack->BandWritten(band) <= mFlipTime) {
            endRun(top);
            continue;
        }
        bool same = true;
        for (int y = top; y < bottom; ++y) {
            int first, last;
            if (!DifferingColumns(shown.Row(y), before.Row(y), mDesc.width, pixelBytes, first, last)) {
                endRun(y);
                continue;
            }
            same = false;
            if (runTop < 0) {
                runTop = y;
                runLeft = first;
                runRight = last;
            }
            runLeft = std::min(runLeft, first);
            runRight = std::max(runRight, last);
        }
        mFlipSame[size_t(band)] = same;
    }
    endRun(mDesc.height);
    mFlipTime = WriteClock();
    if (mHardware->DamageCheck()) {
        // Rows outside the changed ones must be as shown before.
        size_t next = 0;
        for (int y = 0; y < mDesc.height; ++y) {
            while (next < changed.size() && changed[next].bottom <= y)
                ++next;
            bool listed = next < changed.size() && changed[next].top <= y;
            if (!listed && std::memcmp(shown.Row(y), before.Row(y), rowBytes) != 0) {
                mHardware->NoteDamageMismatch();
                break;
            }
        }
    }
}

bool DisplaySurface::CopyChangedRows(const TRect& dest, DisplaySurface& source, const TRect& sourceRect,
                                     std::vector<TRect>& changed)
{
    if (mCopySource == 0 || mCopySource != source.mSerial || dest != mCopyDest || sourceRect != mCopySourceRect ||
        LastWritten() > mCopyTime || source.mLayout != mLayout || dest.Width() != sourceRect.Width() ||
        dest.Height() != sourceRect.Height() || !mHardware->DamageTracking())
        return false;
    // Rows of the picture written since the last copy, band by band, are
    // compared with the screen's and copied where they differ.
    const size_t pixelBytes = size_t(BytesPerPixel(mLayout));
    const size_t rowBytes = size_t(dest.Width()) * pixelBytes;
    const size_t sourceOffset = size_t(sourceRect.left) * pixelBytes;
    const size_t destOffset = size_t(dest.left) * pixelBytes;
    const SurfaceStorage& from = source.mLevels[0];
    SurfaceStorage& to = mLevels[0];
    int runTop = -1, runLeft = 0, runRight = 0;
    auto endRun = [&](int y) {
        if (runTop >= 0)
            changed.emplace_back(dest.left + runLeft, dest.top + runTop, dest.left + runRight, dest.top + y);
        runTop = -1;
    };
    const int rows = sourceRect.Height();
    for (int y = 0; y < rows;) {
        int band = (sourceRect.top + y) / kWriteBandRows;
        int bandEnd = std::min(rows, (band + 1) * kWriteBandRows - sourceRect.top);
        if (source.BandWritten(band) <= mCopyTime) {
            endRun(y);
            y = bandEnd;
            continue;
        }
        for (; y < bandEnd; ++y) {
            const uint8_t* in = from.Row(sourceRect.top + y) + sourceOffset;
            uint8_t* out = to.Row(dest.top + y) + destOffset;
            int first, last;
            if (!DifferingColumns(in, out, dest.Width(), pixelBytes, first, last)) {
                endRun(y);
                continue;
            }
            std::memcpy(out + size_t(first) * pixelBytes, in + size_t(first) * pixelBytes,
                        size_t(last - first) * pixelBytes);
            if (runTop < 0) {
                runTop = y;
                runLeft = first;
                runRight = last;
            }
            runLeft = std::min(runLeft, first);
            runRight = std::max(runRight, last);
        }
    }
    endRun(rows);
    for (const TRect& rect : changed)
        NoteWritten(rect.top, rect.bottom);
    mCopyTime = WriteClock();
    if (mHardware->DamageCheck())
        for (int y = 0; y < rows; ++y)
            if (std::memcmp(from.Row(sourceRect.top + y) + sourceOffset, to.Row(dest.top + y) + destOffset,
                            rowBytes) != 0) {
                mHardware->NoteDamageMismatch();
                break;
            }
    return true;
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
    mSurface->NoteWritten(d.top, d.bottom);
    return true;
}
