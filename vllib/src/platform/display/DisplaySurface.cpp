// Display surfaces: storage, locks, loss, blits, flips and drawing contexts.
#include "platform/display/DisplaySurface.h"

#include "platform/display/DisplayDriver.h"
#include "platform/display/DisplayHardware.h"
#include "platform/display/RenderQueue.h"
#include "platform/display/SurfaceBlit.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include <emmintrin.h>

namespace {

// Keeps the pixels of surfaces, guards access to them and records which parts were written, so
// that a flip or a repeated copy to the screen can pass on only what changed. Callers get at
// pixels through Lock, GetDC, Blt or Flip; these refuse a lost or locked surface, and the writes
// end in NoteWritten, which stamps rows and columns from this one process-wide clock. FlippedRows
// and CopyChangedRows use the stamps to choose what to compare, and ScreenChanged hands the
// resulting rectangles to the driver. Queued draws must be finished before pixels are read, and a
// stamp must follow each write, or later partial updates miss it.
std::atomic<uint64_t> gWriteClock{1};
// Counted up before use, so the first surface gets 1 and 0 is free to mean "no surface" in
// mCopySource.
std::atomic<uint64_t> gSerials{0};
std::atomic<uint64_t> gStorageSerials{0};

}  // namespace

// The memory member owns the block and bits only points into it, so bits must not be freed and
// dies with memory. The pixels start out zeroed.
void SurfaceStorage::Allocate(int w, int h, int bytesPerPixel)
{
    width = w;
    height = h;
    // Rows are padded to a multiple of 16 bytes: 801 pixels of 4 bytes are 3204 bytes and get a
    // pitch of 3216. Step between rows by the pitch, not by the width.
    pitch = (w * bytesPerPixel + 15) & ~15;
    // The 64 spare bytes leave room to move the start up to the next 64-byte boundary, at most 63
    // bytes on, without the last row passing the end.
    size_t size = size_t(pitch) * size_t(h) + 64;
    memory.reset(new uint8_t[size]);
    std::memset(memory.get(), 0, size);
    bits = reinterpret_cast<uint8_t*>((reinterpret_cast<uintptr_t>(memory.get()) + 63) & ~uintptr_t(63));
    serial = ++gStorageSerials;
}

// Builds one storage per mip level, at least one even when the description asks for none. The
// video memory bytes are not reserved here; they are only remembered, for the destructor to give
// back.
DisplaySurface::DisplaySurface(std::shared_ptr<DisplayHardware> hardware, const SurfaceDesc& desc, uint64_t videoBytes)
    : mHardware(std::move(hardware)), mDesc(desc), mLayout(LayoutOf(desc.format)), mVideoBytes(videoBytes)
{
    int w = desc.width, h = desc.height;
    for (int level = 0; level < std::max(1, desc.mipLevels); ++level) {
        SurfaceStorage storage;
        storage.Allocate(w, h, BytesPerPixel(mLayout));
        mLevels.push_back(std::move(storage));
        // Each level halves both sides but stays at least 1: 8x2 is followed by 4x1, 2x1 and 1x1.
        w = std::max(1, w / 2);
        h = std::max(1, h / 2);
    }
    mDesc.pitch = mLevels[0].pitch;
    mSerial = ++gSerials;
    // Rounded up, so a last band with fewer rows still has its entry.
    mWriteBands = (mDesc.height + kWriteBandRows - 1) / kWriteBandRows;
    mBandWritten = std::make_unique<std::atomic<uint64_t>[]>(size_t(mWriteBands));
    mBandColumns = std::make_unique<std::atomic<uint64_t>[]>(size_t(mWriteBands));
    // Picks the narrowest group that covers the width with at most kWriteColumnGroups groups. If
    // that limit were 64, 800 columns would give groups of 13 columns, and 62 of them.
    mColumnGroupWidth = std::max(1, (int(mDesc.width) + kWriteColumnGroups - 1) / kWriteColumnGroups);
    mColumnGroups = std::max(1, (int(mDesc.width) + mColumnGroupWidth - 1) / mColumnGroupWidth);
    // The row length of this table is kWriteColumnGroups and not mColumnGroups, so NoteWritten and
    // WrittenIn must index it with the same constant.
    mGroupWritten = std::make_unique<std::atomic<uint64_t>[]>(size_t(mWriteBands) * kWriteColumnGroups);
    mWholeBandWritten = std::make_unique<std::atomic<uint64_t>[]>(size_t(mWriteBands));
    NoteWritten();
}

// A reading taken now separates old writes from new ones: a write noted later gets a greater
// stamp. Users keep the reading and later test for stamps above it.
uint64_t DisplaySurface::WriteClock()
{
    return gWriteClock.load(std::memory_order_acquire);
}

// Stamps the bands touched by rows top to bottom - 1, in the column groups of the mask. Rows
// outside the surface are cut off, and an empty range or mask leaves even the clock alone.
void DisplaySurface::NoteWritten(int top, int bottom, uint64_t columns)
{
    top = std::max(top, 0);
    bottom = std::min(bottom, mDesc.height);
    if (top >= bottom || columns == 0)
        return;
    // One tick serves the whole call, so all bands of one write carry the same stamp.
    uint64_t now = gWriteClock.fetch_add(1, std::memory_order_acq_rel) + 1;
    // A mask of the groups that exist: 3 groups give binary 111. Shifting by 64 is undefined, so
    // with 64 groups the code takes 0 - 1, which is all ones.
    const uint64_t all = (mColumnGroups >= 64 ? 0 : uint64_t(1) << mColumnGroups) - 1;
    const bool whole = (columns & all) == all;
    // Using bottom - 1 keeps a write that ends exactly on a band boundary from marking the band
    // below.
    for (int band = top / kWriteBandRows; band <= (bottom - 1) / kWriteBandRows; ++band) {
        // The mask gathers groups until TakeColumnsWritten empties it, whereas the stamps below
        // stay. It is set before the band's stamp, so a reader that sees the new stamp can also
        // see the columns.
        mBandColumns[size_t(band)].fetch_or(columns, std::memory_order_acq_rel);
        // A write of the whole band (most are) sets one clock for the band.
        if (!whole) {
            std::atomic<uint64_t>* groups = &mGroupWritten[size_t(band) * kWriteColumnGroups];
            for (uint64_t left = columns & all; left; left &= left - 1)
                groups[std::countr_zero(left)].store(now, std::memory_order_release);
        } else {
            mWholeBandWritten[size_t(band)].store(now, std::memory_order_release);
        }
        mBandWritten[size_t(band)].store(now, std::memory_order_release);
    }
    mLastWritten.store(now, std::memory_order_release);
}

// The latest write in the given groups of a band. Whole-band writes leave the group stamps
// untouched, so the band's own stamp has to be the starting value.
uint64_t DisplaySurface::WrittenIn(int band, uint64_t columns) const
{
    const std::atomic<uint64_t>* groups = &mGroupWritten[size_t(band) * kWriteColumnGroups];
    uint64_t last = mWholeBandWritten[size_t(band)].load(std::memory_order_acquire);
    for (; columns; columns &= columns - 1)
        last = std::max(last, groups[std::countr_zero(columns)].load(std::memory_order_acquire));
    return last;
}

// Turns the columns left to right - 1 into a mask of the groups they touch. A group touched in a
// single column counts in full, so the mask can cover more than was written but not less.
uint64_t DisplaySurface::ColumnsOf(int left, int right) const
{
    left = std::max(left, 0);
    right = std::min(right, int(mDesc.width));
    if (left >= right)
        return 0;
    const int first = left / mColumnGroupWidth, last = (right - 1) / mColumnGroupWidth;
    // With groups of 13 columns, 20 to 40 touches groups 1 to 3: (2 << 3) - 1 is binary 1111, and
    // removing the bit below group 1 leaves 1110. The case for 63 avoids a shift that would lose
    // the top bit and relies on no wraparound.
    const uint64_t upToLast = last >= 63 ? ~uint64_t(0) : (uint64_t(2) << last) - 1;
    return upToLast & ~((uint64_t(1) << first) - 1);
}

// Reading empties the mask, so each call gets what gathered since the one before, whoever made it.
uint64_t DisplaySurface::TakeColumnsWritten(int band, uint64_t since)
{
    const uint64_t columns = mBandColumns[size_t(band)].exchange(0, std::memory_order_acq_rel);
    // An empty mask with a stamp later than since means that another reader, a flip or a copy,
    // took the columns first. Which they were is then unknown, so all are reported.
    return columns == 0 && BandWritten(band) > since ? ~uint64_t(0) : columns;
}

DisplaySurface::~DisplaySurface()
{
    // Queued drawing may still refer to this surface, so it is flushed while the members exist.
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

// An injected fault wins over a lost surface. The test for a fault relies on kDisplayOk being 0.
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
    // Cleared before the checks, so a failed lock leaves no old pointer behind.
    out = {};
    if (DisplayResult result = CheckUsable(DisplayCall::kLock))
        return result;
    // Lock and GetDC share this flag: only one of them can hold the surface, and Blt and Flip
    // report busy meanwhile.
    if (mLocked)
        return kErrSurfaceBusy;
    TRect area = rect ? *rect : TRect(0, 0, mDesc.width, mDesc.height);
    // Right and bottom are exclusive and may equal the size. A rectangle that is empty or sticks
    // out is refused, not clipped.
    if (area.left < 0 || area.top < 0 || area.right > mDesc.width || area.bottom > mDesc.height ||
        area.left >= area.right || area.top >= area.bottom)
        return kErrInvalidRect;
    FinishPendingDraws();
    mLocked = true;
    // Kept for Unlock, which gets no rectangle but has to stamp the rows handed out.
    mLockedArea = area;
    const SurfaceStorage& top = mLevels[0];
    // Points at the first pixel of the area, not of the surface: left 10 at 4 bytes a pixel is 40
    // bytes into the row. The pitch is still that of the full surface.
    out.bits = top.Row(area.top) + size_t(area.left) * size_t(BytesPerPixel(mLayout));
    out.pitch = top.pitch;
    return kDisplayOk;
}

// Loss is not tested, so a surface lost while locked can still be unlocked. When a fault is
// injected, the surface stays locked.
DisplayResult DisplaySurface::Unlock()
{
    if (DisplayResult fault = mHardware->Faults().Take(DisplayCall::kUnlock))
        return fault;
    if (!mLocked)
        return kErrNotLocked;
    mLocked = false;
    // The locked rows count as written even if the caller only read them, since nothing here can
    // tell the difference.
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
    // Only the flag changes; pixels, locks and stamps stay until Restore.
    mLost = true;
}

DisplayResult DisplaySurface::Restore()
{
    if (DisplayResult fault = mHardware->Faults().Take(DisplayCall::kRestoreSurface))
        return fault;
    // The exchange lets one caller do the clearing, and a surface that was not lost keeps its
    // picture.
    if (mLost.exchange(false)) {
        // Must come before the clearing, or draws queued earlier would land on the blank picture.
        FinishPendingDraws();
        for (SurfaceStorage& level : mLevels)
            std::memset(level.bits, 0, size_t(level.pitch) * size_t(level.height));
        NoteWritten();
    }
    // The back buffer is restored even when this surface was not lost, and its result is the one
    // returned. An error here can therefore come after this surface is already usable again.
    if (mBack)
        return mBack->Restore();
    return kDisplayOk;
}

// Cuts dest to the surface and source in proportion, so a stretched picture keeps its scale. False
// means nothing is left to draw, and both rectangles may then be unusable. Both must have a
// positive size on entry, since the size of dest is a divisor.
bool DisplaySurface::ClipToSurface(TRect& dest, TRect& source) const
{
    TRect bounds(0, 0, mDesc.width, mDesc.height);
    TRect clipped;
    clipped.Intersect(dest, bounds);
    if (clipped.Width() <= 0 || clipped.Height() <= 0)
        return false;
    int dw = dest.Width(), dh = dest.Height(), sw = source.Width(), sh = source.Height();
    // A dest of -100 to 100 with a source of 0 to 50 is cut to 0 to 100, and the source starts at
    // 100 * 50 / 200 = 25. The 64-bit product keeps large rectangles from overflowing.
    TRect newSource(source.left + int(int64_t(clipped.left - dest.left) * sw / dw),
                    source.top + int(int64_t(clipped.top - dest.top) * sh / dh),
                    source.left + int(int64_t(clipped.right - dest.left) * sw / dw),
                    source.top + int(int64_t(clipped.bottom - dest.top) * sh / dh));
    dest = clipped;
    source = newSource;
    // Rounding down can leave no source pixel: one visible column of a 10-wide dest with a 5-wide
    // source gives 1 * 5 / 10 = 0.
    return source.Width() > 0 && source.Height() > 0;
}

// Neither this nor CopyRect checks, flushes or stamps anything; Blt does that around them.
DisplayResult DisplaySurface::FillRect(const TRect& rect, uint32_t value)
{
    BlitFill(mLevels[0], mLayout, rect, value, mHardware->RasterThreads());
    return kDisplayOk;
}

DisplayResult DisplaySurface::CopyRect(const TRect& dest, DisplaySurface& source, const TRect& sourceRect, bool keyed)
{
    // The key belongs to the source surface. A keyed copy from a surface without one copies every
    // pixel.
    ColourKey key{keyed && source.mHasColorKey, source.mKeyLow, source.mKeyHigh};
    BlitCopy(mLevels[0], mLayout, dest, source.mLevels[0], source.mLayout, sourceRect, key, mHardware->RasterThreads());
    return kDisplayOk;
}

// Checks everything before the first pixel is touched, then flushes both surfaces, draws, stamps
// and shows. For a fill, the source's pixels are not used, but a source that is passed must still
// be neither lost nor locked.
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
    // A fill takes dest as its source rectangle, so the size check and the clipping below work for
    // both cases.
    TRect src = fill ? dest : (sourceRect ? *sourceRect : TRect(0, 0, source->Width(), source->Height()));
    if (dest.Width() <= 0 || dest.Height() <= 0 || src.Width() <= 0 || src.Height() <= 0)
        return kErrInvalidRect;
    if (!fill && (src.left < 0 || src.top < 0 || src.right > source->Width() || src.bottom > source->Height()))
        return kErrInvalidRect;
    bool inside = dest.left >= 0 && dest.top >= 0 && dest.right <= mDesc.width && dest.bottom <= mDesc.height;
    if (!inside) {
        // Only a surface with a clipper accepts a dest that sticks out. One wholly outside then
        // counts as success with nothing drawn.
        if (!mClipper)
            return kErrInvalidRect;
        if (!ClipToSurface(dest, src))
            return kDisplayOk;
    }
    FinishPendingDraws();
    if (source)
        source->FinishPendingDraws();
    bool primary = (mDesc.caps & kSurfacePrimary) != 0;
    // Keyed copies stay out of this shortcut: pixels skipped by the key differ from the source for
    // good, and comparing would copy them over.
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
    // Small copies (the cursor, onto the back buffer) mark only their columns.
    NoteWritten(dest.top, dest.bottom, ColumnsOf(dest.left, dest.right));
    if (primary && !fill && !(flags & kBltKeySource) && (source->mDesc.caps & kSurface3dDevice) &&
        source != this && mHardware->DamageTracking()) {
        // The next copy of this picture may take only what changed since.
        mCopySource = source->mSerial;
        mCopyDest = dest;
        mCopySourceRect = src;
        // Read after the stamp of this very copy, so that only later writes to the screen make
        // CopyChangedRows give up.
        mCopyTime = WriteClock();
    } else {
        // After any other blit the screen no longer matches a remembered picture, so the next copy
        // has to be a full one.
        mCopySource = 0;
    }
    if (primary)
        ScreenChanged(dest, fill ? nullptr : source);
    return kDisplayOk;
}

// An unscaled copy: dest gets the size of the source rectangle. Unlike Blt, it refuses a dest that
// sticks out even when a clipper is set.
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
    // This surface shares ownership of its partner. The links must not form a ring, since Restore
    // follows them from surface to surface.
    mBack = back;
}

// Exchanges the storage of the two surfaces instead of copying pixels. The objects keep their
// identity, so afterwards the back buffer holds the picture shown before, and pixel pointers taken
// earlier now belong to the other surface.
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
    // Stamp tables of different lengths cannot change places, and without tracking nobody needs
    // them. Both surfaces are then stamped, and clearing mFlipDiffer makes the next tracked flip
    // show everything.
    if (mBack->mWriteBands != mWriteBands || !mHardware->DamageTracking()) {
        NoteWritten();
        mBack->NoteWritten();
        mFlipDiffer.clear();
        ScreenChanged(TRect(0, 0, mDesc.width, mDesc.height), mBack.get());
        return kDisplayOk;
    }
    // The stamps describe pixels, so they have to move with the storage; otherwise FlippedRows
    // would look for changes in the wrong picture.
    std::swap(mBandWritten, mBack->mBandWritten);
    std::swap(mBandColumns, mBack->mBandColumns);
    std::swap(mGroupWritten, mBack->mGroupWritten);
    std::swap(mWholeBandWritten, mBack->mWholeBandWritten);
    uint64_t front = mLastWritten.load(), back = mBack->mLastWritten.load();
    mLastWritten.store(back);
    mBack->mLastWritten.store(front);
    // The first flip of a chain shows all of it: what was shown before came
    // from elsewhere (another chain, a window).
    const bool first = mFlipDiffer.empty();
    std::vector<TRect> changed;
    // This fills mFlipDiffer, which is why the test for the first flip has to come before it.
    FlippedRows(changed);
    ScreenChanged(TRect(0, 0, mDesc.width, mDesc.height), mBack.get(), first ? nullptr : &changed);
    return kDisplayOk;
}

// Flip does its work before it returns, so there is no pending state to report: the answer is an
// injected fault, lost or Ok.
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

// Without a partner, out is set to null as well as the error being returned.
DisplayResult DisplaySurface::GetAttachedBackBuffer(std::shared_ptr<DisplaySurface>& out) const
{
    out = mBack;
    return mBack ? kDisplayOk : kErrNotFlippable;
}

DisplayResult DisplaySurface::AddAttachedDepth(const std::shared_ptr<DisplaySurface>& depth)
{
    if (!depth || !IsDepthLayout(depth->mLayout))
        return kErrInvalidArg;
    // A larger depth surface is accepted, but each of its sides must cover this surface.
    if (depth->Width() < Width() || depth->Height() < Height())
        return kErrInvalidRect;
    // Draws already queued are finished with the old depth surface before it is replaced.
    FinishPendingDraws();
    mDepth = depth;
    return kDisplayOk;
}

DisplayResult DisplaySurface::SetClipper(const std::shared_ptr<DisplayClipper>& clipper)
{
    // Blt only tests whether a clipper is present and cuts to the surface's own bounds. Passing
    // null makes blits that stick out fail again.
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

// A drawing context is a lock on the whole surface without a pixel pointer. It must be returned
// through ReleaseDC, which stamps the surface and shows it if it is the primary.
DisplayResult DisplaySurface::GetDC(SurfaceDc& out)
{
    // A failed call leaves a context without a surface, on which StretchFrom returns false.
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
    // The context must come from this surface; one already released has a null surface and is
    // refused here too.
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
    // The link to the driver is weak, so a surface that outlives its driver changes without
    // anything being shown. A null list means that the whole area changed, while an empty list
    // means that none of it did.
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
        // The loads are unaligned because a comparison can start at any column.
        for (size_t i = 0; i < kStep; i += 16)
            same = _mm_and_si128(same, _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a + at + i)),
                                                      _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + at + i))));
        return _mm_movemask_epi8(same) == 0xFFFF;
    };
    size_t from = 0;
    // Whole blocks are skipped only while they fit in the row; the byte loop below handles the
    // tail and finds the exact byte.
    while (from + kStep <= rowBytes && equal(from))
        from += kStep;
    while (from < rowBytes && a[from] == b[from])
        ++from;
    if (from == rowBytes)
        return false;
    size_t to = rowBytes;
    // The bound keeps the scan from stepping past the first difference.
    while (to >= from + kStep && equal(to - kStep))
        to -= kStep;
    // Needs no bound: the byte at from differs, so the loop stops there at the latest.
    while (a[to - 1] == b[to - 1])
        --to;
    first = int(from / pixelBytes);
    // Rounded up to whole pixels: with 4-byte pixels, differing bytes 6 to 9 give from 6 and to
    // 10, so first is 1 and last is 3, covering pixels 1 and 2.
    last = int((to + pixelBytes - 1) / pixelBytes);
    return true;
}

// Two pictures' rows compared in some of their columns: picture a's pixel
// (x, y) is picture b's (x + columnShift, y + rowShift).
struct RowCompare {
    const SurfaceStorage& a;
    SurfaceStorage& b;
    size_t pixelBytes;
    int columnShift = 0, rowShift = 0;
    // Columns of a outside [clipLeft, clipRight) are not looked at.
    int clipLeft = 0, clipRight = 0;
    int groupWidth = 1;
    // The differing pixels are copied from a to b as they are found.
    bool copy = false;

    // Rows top .. bottom - 1 of a, in the column groups of `columns`: one
    // rectangle (in b's place) around the differing pixels of each run of
    // neighbouring groups that differ. Returns the groups that differ.
    uint64_t Band(int top, int bottom, uint64_t columns, std::vector<TRect>& changed) const
    {
        constexpr int kGroups = DisplaySurface::kWriteColumnGroups;
        // Per group: the differing pixels' rows and columns (in a's place).
        int rowTop[kGroups], rowBottom[kGroups], first[kGroups], last[kGroups];
        uint64_t differ = 0;
        for (int group = 0; group < kGroups;) {
            if (!((columns >> group) & 1)) {
                ++group;
                continue;
            }
            int end = group + 1;
            while (end < kGroups && ((columns >> end) & 1))
                ++end;
            // A mask of all ones also names groups beyond the picture's width, and clipping the
            // run is what keeps the comparison inside the row.
            const int runLeft = std::max(clipLeft, group * groupWidth), runRight = std::min(clipRight, end * groupWidth);
            const int runFirst = group;
            group = end;
            if (runLeft >= runRight)
                continue;
            // Most rows agree all along the run: one compare each. A row that
            // differs is looked at group by group between its differences.
            for (int y = top; y < bottom; ++y) {
                int from, to;
                // This pass must not copy. Once the row had been copied, the pass by group below
                // would find no difference and report nothing.
                if (!Differ(y, runLeft, runRight, from, to, false))
                    continue;
                for (int g = from / groupWidth; g <= (to - 1) / groupWidth; ++g) {
                    const int left = std::max(from, g * groupWidth), right = std::min(to, (g + 1) * groupWidth);
                    int f, l;
                    if (left >= right || !Differ(y, left, right, f, l, copy))
                        continue;
                    if (!((differ >> g) & 1)) {
                        differ |= uint64_t(1) << g;
                        rowTop[g] = y;
                        first[g] = f;
                        last[g] = l;
                    }
                    // Rows are visited downwards, so the last one to differ leaves the right
                    // bottom edge.
                    rowBottom[g] = y + 1;
                    first[g] = std::min(first[g], f);
                    last[g] = std::max(last[g], l);
                }
            }
            // Neighbouring groups that differ make one rectangle.
            for (int g = runFirst; g < end;) {
                if (!((differ >> g) & 1)) {
                    ++g;
                    continue;
                }
                TRect rect(first[g], rowTop[g], last[g], rowBottom[g]);
                // A group that agrees splits the run: if groups 1 and 3 differ but 2 does not, two
                // rectangles result.
                for (++g; g < end && ((differ >> g) & 1); ++g)
                    rect.Union(rect, TRect(first[g], rowTop[g], last[g], rowBottom[g]));
                changed.emplace_back(rect.left + columnShift, rect.top + rowShift, rect.right + columnShift,
                                     rect.bottom + rowShift);
            }
        }
        return differ;
    }

    // Whether row y of a differs from b's in columns left .. right - 1, and
    // then the differing pixels' columns from .. to - 1 (copied to b when
    // asked).
    bool Differ(int y, int left, int right, int& from, int& to, bool copyThem) const
    {
        const uint8_t* in = a.Row(y) + size_t(left) * pixelBytes;
        uint8_t* out = b.Row(y + rowShift) + size_t(left + columnShift) * pixelBytes;
        if (!DifferingColumns(in, out, right - left, pixelBytes, from, to))
            return false;
        // At this point from and to still count from left, as in and out do; they become picture
        // columns only afterwards.
        if (copyThem)
            std::memcpy(out + size_t(from) * pixelBytes, in + size_t(from) * pixelBytes, size_t(to - from) * pixelBytes);
        from += left;
        to += left;
        return true;
    }
};

// True when every row of `shown` equals the same row of `before` but in the
// rectangles listed.
bool EqualOutside(const SurfaceStorage& shown, const SurfaceStorage& before, size_t rowBytes, size_t pixelBytes,
                  const std::vector<TRect>& changed)
{
    // Lays the listed rectangles of shown over a row of before. If the list is complete, the
    // result equals the shown row, and any byte left over is a change that was not reported.
    std::vector<uint8_t> row(rowBytes);
    for (int y = 0; y < shown.height; ++y) {
        std::memcpy(row.data(), before.Row(y), rowBytes);
        for (const TRect& rect : changed)
            if (rect.top <= y && y < rect.bottom)
                std::memcpy(row.data() + size_t(rect.left) * pixelBytes, shown.Row(y) + size_t(rect.left) * pixelBytes,
                            size_t(rect.Width()) * pixelBytes);
        if (std::memcmp(row.data(), shown.Row(y), rowBytes) != 0)
            return false;
    }
    return true;
}

}  // namespace

void DisplaySurface::FlippedRows(std::vector<TRect>& changed)
{
    // The back buffer now holds the picture shown before: pixels can differ
    // only in the column groups written in either since the last flip or
    // that differed then.
    if (mFlipDiffer.size() != size_t(mWriteBands))
        mFlipDiffer.assign(size_t(mWriteBands), ~uint64_t(0));
    const size_t pixelBytes = size_t(BytesPerPixel(mLayout));
    RowCompare compare{mLevels[0], mBack->mLevels[0], pixelBytes};
    compare.clipRight = mDesc.width;
    compare.groupWidth = mColumnGroupWidth;
    for (int band = 0; band < mWriteBands; ++band) {
        // What differed last time must be looked at again: a spot drawn in one buffer and in
        // neither since still differs from the other buffer. The single | also makes sure that
        // both masks are emptied.
        const uint64_t columns = mFlipDiffer[size_t(band)] | TakeColumnsWritten(band, mFlipTime) |
                                 mBack->TakeColumnsWritten(band, mFlipTime);
        const int top = band * kWriteBandRows, bottom = std::min(mDesc.height, top + kWriteBandRows);
        // Keeps only the groups that really differ, so a band drawn again with the same pixels
        // drops out of the next flip's work.
        mFlipDiffer[size_t(band)] = columns ? compare.Band(top, bottom, columns, changed) : 0;
    }
    mFlipTime = WriteClock();
    if (mHardware->DamageCheck() &&
        !EqualOutside(mLevels[0], mBack->mLevels[0], size_t(mDesc.width) * pixelBytes, pixelBytes, changed))
        mHardware->NoteDamageMismatch();
}

bool DisplaySurface::CopyChangedRows(const TRect& dest, DisplaySurface& source, const TRect& sourceRect,
                                     std::vector<TRect>& changed)
{
    // Holds only if the screen still shows the last full or partial copy: same source and
    // rectangles, no other write to the screen since, no stretching and no change of format. On
    // false, nothing was touched and Blt makes a full copy, which sets up the next attempt.
    if (mCopySource == 0 || mCopySource != source.mSerial || dest != mCopyDest || sourceRect != mCopySourceRect ||
        LastWritten() > mCopyTime || source.mLayout != mLayout || dest.Width() != sourceRect.Width() ||
        dest.Height() != sourceRect.Height() || !mHardware->DamageTracking())
        return false;
    // The picture's columns written since the last copy, band by band, are
    // compared with the screen's and copied where they differ.
    const size_t pixelBytes = size_t(BytesPerPixel(mLayout));
    RowCompare compare{source.mLevels[0], mLevels[0], pixelBytes};
    compare.columnShift = dest.left - sourceRect.left;
    compare.rowShift = dest.top - sourceRect.top;
    compare.clipLeft = sourceRect.left;
    compare.clipRight = sourceRect.right;
    compare.groupWidth = source.mColumnGroupWidth;
    compare.copy = true;
    // Starts in the band that contains the first source row: with bands of 16 rows, top 20 would
    // start at band 1. The rows are cut to the rectangle below.
    for (int band = sourceRect.top / kWriteBandRows; band * kWriteBandRows < sourceRect.bottom; ++band) {
        const uint64_t columns = source.TakeColumnsWritten(band, mCopyTime);
        if (source.BandWritten(band) <= mCopyTime || columns == 0)
            continue;
        compare.Band(std::max(sourceRect.top, band * kWriteBandRows),
                     std::min(sourceRect.bottom, (band + 1) * kWriteBandRows), columns, changed);
    }
    for (const TRect& rect : changed)
        NoteWritten(rect.top, rect.bottom, ColumnsOf(rect.left, rect.right));
    // Read after the stamps just made; otherwise this copy would look like a foreign write and the
    // next one would be a full copy.
    mCopyTime = WriteClock();
    if (mHardware->DamageCheck())
        for (int y = 0; y < sourceRect.Height(); ++y)
            if (std::memcmp(source.mLevels[0].Row(sourceRect.top + y) + size_t(sourceRect.left) * pixelBytes,
                            mLevels[0].Row(dest.top + y) + size_t(dest.left) * pixelBytes,
                            size_t(dest.Width()) * pixelBytes) != 0) {
                mHardware->NoteDamageMismatch();
                break;
            }
    return true;
}

// Copies between two open contexts, stretching if the sizes differ. Nothing is clipped: a
// rectangle that is empty or leaves its surface makes the call fail before any pixel changes.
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
    // Stamps the rows only; a primary surface is shown later, by ReleaseDC.
    mSurface->NoteWritten(d.top, d.bottom);
    return true;
}
