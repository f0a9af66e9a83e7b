// A display surface: the primary (screen) surface, a back buffer, an
// off-screen plain surface, a texture or a depth buffer. Pixels live in memory;
// video-memory surfaces draw on the hardware's budget.
#pragma once

#include "core/base/Geometry.h"
#include "platform/display/DisplayFaults.h"
#include "platform/display/DisplayResult.h"
#include "platform/display/DisplayTypes.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class DisplayDriver;
class DisplayHardware;
class RenderQueue;

enum BltFlags : uint32_t {
    kBltWait = 0x1,
    kBltColorFill = 0x2,     // fill the destination with BltEffects::fillValue
    kBltEffects = 0x4,       // BltEffects is given
    kBltKeySource = 0x8,     // skip source pixels within the source colour key
};

enum BltFastFlags : uint32_t {
    kBltFastWait = 0x1,
    kBltFastKeySource = 0x2,
};

struct BltEffects {
    uint32_t fillValue = 0;   // a stored pixel value in the destination's format
    bool noTearing = false;   // accepted; presentation never tears here
};

// A window binding for a primary surface: copies onto it are clipped to the surface.
class DisplayClipper {
public:
    void SetWindow(DisplayWindow window) { mWindow = window; }
    DisplayWindow Window() const { return mWindow; }

private:
    DisplayWindow mWindow = nullptr;
};

// Pixel storage of one surface level, rows aligned to 16 bytes.
struct SurfaceStorage {
    std::unique_ptr<uint8_t[]> memory;
    uint8_t* bits = nullptr;
    int width = 0;
    int height = 0;
    int pitch = 0;
    uint64_t serial = 0;   // no other storage of this process has it

    void Allocate(int w, int h, int bytesPerPixel);
    uint8_t* Row(int y) const { return bits + size_t(y) * size_t(pitch); }
};

class DisplaySurface : public std::enable_shared_from_this<DisplaySurface> {
public:
    // Made by DisplayDriver::CreateSurface; the levels are allocated and cleared.
    DisplaySurface(std::shared_ptr<DisplayHardware> hardware, const SurfaceDesc& desc, uint64_t videoBytes);
    ~DisplaySurface();
    DisplaySurface(const DisplaySurface&) = delete;
    DisplaySurface& operator=(const DisplaySurface&) = delete;

    SurfaceDesc GetDesc() const;
    PixelLayout Layout() const { return mLayout; }
    int Width() const { return mDesc.width; }
    int Height() const { return mDesc.height; }

    // Locks a rectangle (null: the whole surface) of the top level.
    DisplayResult Lock(const TRect* rect, LockedRect& out);
    DisplayResult Unlock();

    // kErrSurfaceLost while lost; Restore brings the memory back (cleared).
    DisplayResult IsLost() const;
    DisplayResult Restore();
    void MarkLost();

    // Copies (stretching when the sizes differ) or colour-fills. Null
    // rectangles mean whole surfaces. Rectangles must lie inside their
    // surfaces, except the destination of a surface with a clipper, which is
    // clipped.
    DisplayResult Blt(const TRect* destRect, DisplaySurface* source, const TRect* sourceRect, uint32_t flags,
                      const BltEffects* effects);
    // An unstretched copy to (x, y).
    DisplayResult BltFast(int x, int y, DisplaySurface* source, const TRect* sourceRect, uint32_t flags);

    // A primary surface with a back buffer: exchanges their pixels and shows them.
    DisplayResult Flip();
    DisplayResult GetFlipStatus() const;
    DisplayResult GetBltStatus() const;
    DisplayResult GetAttachedBackBuffer(std::shared_ptr<DisplaySurface>& out) const;
    DisplayResult AddAttachedDepth(const std::shared_ptr<DisplaySurface>& depth);
    std::shared_ptr<DisplaySurface> AttachedDepth() const { return mDepth; }
    DisplayResult SetClipper(const std::shared_ptr<DisplayClipper>& clipper);
    std::shared_ptr<DisplayClipper> Clipper() const { return mClipper; }

    // Source colour key: stored values from low to high are transparent.
    DisplayResult SetColorKey(uint32_t low, uint32_t high);

    // Drawing-context access for copies between surfaces of any formats.
    DisplayResult GetDC(class SurfaceDc& out);
    DisplayResult ReleaseDC(class SurfaceDc& dc);

    // Device-side access.
    int MipLevels() const { return int(mLevels.size()); }
    const SurfaceStorage& Level(int level) const { return mLevels[size_t(level)]; }
    SurfaceStorage& Level(int level) { return mLevels[size_t(level)]; }
    bool IsLocked() const { return mLocked; }
    // Draws queued by a rendering device that touch this surface finish first.
    void SetPendingQueue(RenderQueue* queue) { mPendingQueue.store(queue); }
    RenderQueue* PendingQueue() const { return mPendingQueue.load(); }
    void FinishPendingDraws();
    void SetFlipPartner(const std::shared_ptr<DisplaySurface>& back);
    void SetDriver(const std::weak_ptr<DisplayDriver>& driver) { mDriver = driver; }

    // When each band of kWriteBandRows rows of the top level was last
    // written, on one clock shared by all surfaces: a reader that noted the
    // clock knows which rows changed since (and a texture whose last write
    // is older than a noted time holds the same pixels). Every write through
    // this class marks its rows; code that writes Level() storage directly
    // marks them itself.
    static constexpr int kWriteBandRows = 16;
    static uint64_t WriteClock();
    void NoteWritten(int top, int bottom) { NoteWritten(top, bottom, ~uint64_t(0)); }
    void NoteWritten() { NoteWritten(0, mDesc.height); }
    // A write of only some columns of its rows: `columns` has a bit for each
    // of the surface's column groups written (see ColumnsOf). A consumer
    // that compares pictures (a flip, a copy onto the screen) then looks at
    // those columns only.
    void NoteWritten(int top, int bottom, uint64_t columns);
    static constexpr int kWriteColumnGroups = 64;
    uint64_t ColumnsOf(int left, int right) const;
    uint64_t LastWritten() const { return mLastWritten.load(std::memory_order_acquire); }
    int WriteBands() const { return mWriteBands; }
    uint64_t BandWritten(int band) const { return mBandWritten[size_t(band)].load(std::memory_order_acquire); }
    // When the column groups given (see ColumnsOf) of a band were last written.
    uint64_t WrittenIn(int band, uint64_t columns) const;
    // A number no other surface of this process has, even after this one is gone.
    uint64_t Serial() const { return mSerial; }
    // Flips exchange the pixels and with them when their rows were written.

private:
    DisplayResult CheckUsable(DisplayCall call) const;
    DisplayResult FillRect(const TRect& rect, uint32_t value);
    DisplayResult CopyRect(const TRect& dest, DisplaySurface& source, const TRect& sourceRect, bool keyed);
    // An unkeyed, unstretched copy of a 3D-device picture onto a primary
    // that holds its previous copy: only rows written since then and not
    // already equal are copied. Returns false when it cannot tell (a
    // full copy is needed); otherwise `changed` has the rows that differed.
    bool CopyChangedRows(const TRect& dest, DisplaySurface& source, const TRect& sourceRect,
                         std::vector<TRect>& changed);
    // After a flip: the rows that differ from the picture shown before.
    void FlippedRows(std::vector<TRect>& changed);
    bool ClipToSurface(TRect& dest, TRect& source) const;
    // `changed`: the rows that changed within area (null: all of it).
    void ScreenChanged(const TRect& area, const DisplaySurface* source, const std::vector<TRect>* changed = nullptr);

    std::shared_ptr<DisplayHardware> mHardware;
    SurfaceDesc mDesc;
    PixelLayout mLayout = PixelLayout::kUnknown;
    uint64_t mVideoBytes = 0;
    std::vector<SurfaceStorage> mLevels;
    std::atomic<bool> mLost{false};
    bool mLocked = false;
    bool mHasColorKey = false;
    uint32_t mKeyLow = 0;
    uint32_t mKeyHigh = 0;
    std::shared_ptr<DisplaySurface> mBack;      // of a flipping primary
    std::shared_ptr<DisplaySurface> mDepth;
    std::shared_ptr<DisplayClipper> mClipper;
    std::weak_ptr<DisplayDriver> mDriver;
    std::atomic<RenderQueue*> mPendingQueue{nullptr};
    uint64_t mSerial = 0;
    int mWriteBands = 0;
    std::unique_ptr<std::atomic<uint64_t>[]> mBandWritten;
    // Per band, the column groups written since the one consumer of this
    // surface's changes (its flip or its copy onto the screen) last took them.
    std::unique_ptr<std::atomic<uint64_t>[]> mBandColumns;
    // Per band and column group, when it was last written alone; per band,
    // when all its groups were last written together.
    std::unique_ptr<std::atomic<uint64_t>[]> mGroupWritten;
    std::unique_ptr<std::atomic<uint64_t>[]> mWholeBandWritten;
    int mColumnGroups = 1;
    int mColumnGroupWidth = 1;
    // The band's groups written since last taken (all of them when it was
    // written after `since` yet someone else took them).
    uint64_t TakeColumnsWritten(int band, uint64_t since);
    std::atomic<uint64_t> mLastWritten{0};
    TRect mLockedArea;
    // Of a primary: what its pixels last were copied from, for copies that
    // take only what changed since (see CopyChangedRows).
    uint64_t mCopySource = 0;
    TRect mCopyDest, mCopySourceRect;
    uint64_t mCopyTime = 0;
    // Of a flipping primary: per band, the column groups in which it and its
    // back buffer differed at the last flip (empty before the first).
    std::vector<uint64_t> mFlipDiffer;
    uint64_t mFlipTime = 0;
};

// A drawing context over a surface, held between GetDC and ReleaseDC.
class SurfaceDc {
public:
    DisplaySurface* Surface() const { return mSurface; }
    // Copies a rectangle of another context's surface onto this one,
    // stretching to the destination's size and converting formats.
    bool StretchFrom(const TRect& dest, const SurfaceDc& source, const TRect& sourceRect);

private:
    friend class DisplaySurface;
    DisplaySurface* mSurface = nullptr;
};
