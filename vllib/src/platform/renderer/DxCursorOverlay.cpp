// The software cursor overlay on the display surfaces: the mouse position,
// the pixels saved under the cursor, and the redraw that moves it without a
// trail.
#include "platform/renderer/TDXContext.h"

#include "core/base/DebugLog.h"
#include "core/base/PlatformTime.h"
#include "platform/renderer/DxError.h"
#include "platform/renderer/TDisplayEnvironment.h"
#include "platform/renderer/TTexture.h"

#include <bit>
#include <cmath>

namespace {

// Keeps a software cursor on the front surface or the back buffer by saving the pixels it covers.
// Update decides whether a redraw is due and where, and DrawOverlay then saves the new background,
// composes the image off screen, restores the old background and copies the result over. The two
// save-under surfaces swap roles: mCursorBuffer names the one that belongs to the cursor now
// shown, the other takes the next background. mSaveUnderValid says whether that saved picture may
// still be put back. Methods that hold the mouse mutex call others that take it again, so one
// thread must be able to lock it repeatedly.
enum CursorSurface { kSaveUnderA = 0, kSaveUnderB = 1, kCompose = 2 };

float ViewportScale()
{
    // UnscalePoint divides by this value, so a zero or negative scale is replaced by 1.
    float scale = TDisplayEnvironment::Get().GetViewportScale();
    return scale > 0.0f ? scale : 1.0f;
}

TPoint ScalePoint(TPoint point)
{
    // Floor after adding a half rounds to the nearest pixel on both sides of zero: at scale 1.5, 5
    // gives 8 and -5 gives -7, where a plain cast would give -7 and -7 only by truncation of -7.0.
    float scale = ViewportScale();
    return {int(std::floor(float(point.x) * scale + 0.5f)), int(std::floor(float(point.y) * scale + 0.5f))};
}

TPoint UnscalePoint(TPoint point)
{
    // The cast drops the fraction towards zero, so at scale 1.5 window pixel 8 gives 5, which
    // ScalePoint turns back into 8.
    float scale = ViewportScale();
    return {int(float(point.x) / scale), int(float(point.y) / scale)};
}

// Moves each edge of the destination that passes the bounds onto them, and
// the same edge of the source inward by the distance times the scale.
bool ClipToBounds(float scale, const TRect& bounds, TRect& dest, TRect& source)
{
    // Right and bottom edges are exclusive, so a destination that only touches the bounds is
    // outside. Nothing is changed in that case.
    if (dest.right <= bounds.left || dest.left >= bounds.right || dest.bottom <= bounds.top ||
        dest.top >= bounds.bottom)
        return false;
    if (dest.left < bounds.left) {
        // With bounds.left 100, dest.left 94 and scale 1, the source starts 6 pixels further in,
        // so the visible part keeps its place. The source must be moved before dest.left is
        // overwritten.
        source.left += int(float(bounds.left - dest.left) * scale);
        dest.left = bounds.left;
    }
    if (dest.top < bounds.top) {
        source.top += int(float(bounds.top - dest.top) * scale);
        dest.top = bounds.top;
    }
    if (dest.right > bounds.right) {
        source.right -= int(float(dest.right - bounds.right) * scale);
        dest.right = bounds.right;
    }
    if (dest.bottom > bounds.bottom) {
        source.bottom -= int(float(dest.bottom - bounds.bottom) * scale);
        dest.bottom = bounds.bottom;
    }
    return true;
}

bool Same(TPoint a, TPoint b)
{
    return a.x == b.x && a.y == b.y;
}

bool Overlap(const TRect& a, const TRect& b, TRect& out)
{
    out.Intersect(a, b);
    return out.Width() > 0 && out.Height() > 0;
}

TRect Moved(const TRect& rect, int dx, int dy)
{
    return TRect(rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy);
}

// A field of a 15- or 16-bit pixel: the product shifted down to the field's width and put in place.
uint16_t FieldPart(uint32_t product, uint32_t mask)
{
    // A product of colour and alpha is at most 255 * 255 = 65025, which fits 16 bits. For mask
    // 0xF800, 65025 >> 11 is 31, placed at bit 11 as 0xF800. An empty mask gives 0.
    int bits = std::popcount(mask);
    int lowest = mask ? std::countr_zero(mask) : 0;
    return uint16_t(((product >> (16 - bits)) << lowest) & mask);
}

}  // namespace

const std::shared_ptr<DisplaySurface>& TDXContext::CursorSurface(int index) const
{
    // The method returns a reference, so an empty slot needs a null pointer that outlives the
    // call.
    static const std::shared_ptr<DisplaySurface> kNone;
    return mCursorSurfaces[index] ? mCursorSurfaces[index]->mSurface : kNone;
}

TCursorPixel TDXContext::MakeCursorPixel(TColor32 colour, const PixelFormat& format)
{
    // Colours are multiplied by alpha in advance, so blending only scales the destination by keep
    // and adds the part. An opaque pixel has keep 0 and replaces what was there.
    uint32_t alpha = colour.GetA();
    uint32_t r = colour.GetR() * alpha, g = colour.GetG() * alpha, b = colour.GetB() * alpha;
    TCursorPixel pixel;
    pixel.keep = uint8_t(255 - alpha);
    if (format.bitCount == 15 || format.bitCount == 16) {
        pixel.red = FieldPart(r, format.rMask);
        pixel.green = FieldPart(g, format.gMask);
        pixel.blue = FieldPart(b, format.bMask);
    } else {
        // The byte formats keep the full product, because BlendRunBytes divides by 256 after the
        // addition: opaque 255 is stored as 65025 and drawn as 254.
        pixel.red = uint16_t(r);
        pixel.green = uint16_t(g);
        pixel.blue = uint16_t(b);
    }
    return pixel;
}

void TDXContext::ReadMousePosition()
{
    TPoint screen = TDisplayEnvironment::Get().GetMouseOnScreen();
    const TRect& window = mDisplay.GetWindowRect();
    // The position is relative to the window and has the viewport scale taken out;
    // ComputeCursorRects puts both back.
    mCursorPos = UnscalePoint({screen.x - window.left, screen.y - window.top});
}

TPoint TDXContext::GetMousePosition()
{
    TMouseMutexLock lock(mMouseMutex, true);
    // This also updates mCursorPos, but not mPrevCursorPos, so the next Update still sees that the
    // pointer has moved.
    ReadMousePosition();
    return mCursorPos;
}

void TDXContext::ResetCursorTracking()
{
    TMouseMutexLock lock(mMouseMutex, true);
    // Both positions become equal here, so it is the cleared mSaveUnderValid and mCursorStarted
    // that keep Update from treating the cursor as already drawn. Nothing is erased: HideCursor
    // restores the background before it calls this.
    mCursorPos = mPrevCursorPos = TPoint{-1, -1};
    mCursorStarted = false;
    mCursorFramed = false;
    mSaveUnderValid = false;
    mCursorBuffer = 0;
    mDisplay.UpdateWindowRect();
}

void TDXContext::RefreshWindowRect()
{
    TMouseMutexLock lock(mMouseMutex, true);
    TRect before = mDisplay.GetWindowRect();
    mDisplay.UpdateWindowRect();
    if (mDisplay.GetWindowRect() != before) {
        // The saved pixels and mDrawnDest belong to the old window position; putting them back
        // would paint stale background at the wrong place.
        mSaveUnderValid = false;
        ReadMousePosition();
    }
}

bool TDXContext::ComputeCursorRects(TRect& source, TRect& dest, const TRect& bounds, TPoint position) const
{
    TPoint scaled = ScalePoint(position);
    // The offset is the negated hot spot and is not scaled. With bounds.left 100, position 10,
    // scale 2 and hot spot 3, the left edge is 100 + 20 - 3 = 117.
    int left = bounds.left + scaled.x + mCursorOffset.x, top = bounds.top + scaled.y + mCursorOffset.y;
    dest = TRect(left, top, left + mCursorSize.x, top + mCursorSize.y);
    source = TRect(0, 0, mCursorSize.x, mCursorSize.y);
    return ClipToBounds(1.0f, bounds, dest, source) && source.Width() > 0 && source.Height() > 0;
}

bool TDXContext::IsCursorTargetReady()
{
    const std::shared_ptr<DisplaySurface>& back = GetBackBuffer();
    if (!back)
        return false;
    if (mDisplay.IsWindowed())
        return true;
    // A full-screen target is ready only while the cooperative level is intact and no flip is
    // pending on the back buffer.
    return GetDirectDraw() && GetDirectDraw()->TestCooperativeLevel() == kDisplayOk &&
           back->GetFlipStatus() == kDisplayOk;
}

void TDXContext::ReleaseCursorSurfaces()
{
    for (auto& surface : mCursorSurfaces)
        surface.reset();
}

bool TDXContext::CreateCursorSurfaces()
{
    // True means that there is nothing to retry, which includes an overlay switched off for lack
    // of video memory. On return either all the cursor surfaces exist or none do.
    TMouseMutexLock lock(mMouseMutex, true);
    ReleaseCursorSurfaces();
    if (mOverlayDisabled) {
        mCursorSurfacesLost = false;
        return true;
    }
    DisplayResult result = kErrPointer;
    for (int attempt = 0; attempt < 2; ++attempt) {
        for (auto& surface : mCursorSurfaces) {
            CDisplaySurface* made = nullptr;
            result = mDisplay.CreateOffscreenSurface(&made, mCursorSize.x, mCursorSize.y, nullptr, nullptr);
            // The slot takes ownership before the result is tested, so an object handed back with
            // an error is freed too.
            surface.reset(made);
            if (result != kDisplayOk)
                break;
        }
        // Only a shortage of video memory earns the second attempt, after the managed textures
        // have been evicted to make room.
        if (result != kErrOutOfVideoMemory)
            break;
        ReleaseCursorSurfaces();
        if (attempt == 0 && mD3D)
            mD3D->EvictManagedTextures();
    }
    if (result == kErrOutOfVideoMemory) {
        ReleaseCursorSurfaces();
        // From here on ShouldDrawCursor asks for whole frames instead of drawing on the front
        // surface.
        mOverlayDisabled = true;
        mCursorSurfacesLost = false;
        return true;
    }
    if (DxFailed(result, kDxFileContext, __LINE__)) {
        ReleaseCursorSurfaces();
        mCursorSurfacesLost = true;
        return false;
    }
    mCursorSurfacesLost = false;
    return true;
}

// A blit of the overlay, waiting for the surfaces. A lost surface stops the
// overlay until the display is restored.
bool TDXContext::CursorBlit(DisplaySurface& dest, const TRect& destRect, DisplaySurface& source,
                            const TRect& sourceRect)
{
    DisplayResult result = dest.Blt(&destRect, &source, &sourceRect, kBltWait, nullptr);
    if (result == kErrSurfaceLost) {
        mCursorImagesLost = true;
        mSaveUnderValid = false;
        return false;
    }
    // Other errors are logged and count as done, so false from this method means a lost surface
    // only.
    DxFailed(result, kDxFileContext, __LINE__);
    return true;
}

bool TDXContext::RestoreUnderCursor()
{
    TMouseMutexLock lock(mMouseMutex, true);
    if (mCursorSize.x == 0 || mCursorSize.y == 0)
        return true;
    // The flag must name the surface the cursor was drawn on, since mDrawnDest is in that
    // surface's coordinates.
    const std::shared_ptr<DisplaySurface>& target = mEraseFromBackBuffer ? GetBackBuffer() : GetFrontBuffer();
    if (!target)
        return false;
    const std::shared_ptr<DisplaySurface>& saved = CursorSurface(mCursorBuffer);
    // Having nothing to put back is success; callers treat false as a reason to end the update.
    if (!mSaveUnderValid || mDrawnDest.Width() <= 0 || mDrawnDest.Height() <= 0 || !saved)
        return true;
    return CursorBlit(*target, mDrawnDest, *saved, mDrawnSource);
}

void TDXContext::HideCursor()
{
    TMouseMutexLock lock(mMouseMutex, true);
    // The background goes back first, because RestoreUnderCursor does nothing once mSaveUnderValid
    // is cleared.
    RestoreUnderCursor();
    mSaveUnderValid = false;
    if (mCursorStarted) {
        ResetCursorTracking();
        TDisplayEnvironment::Get().InvalidateWindows();
    }
}

void TDXContext::SetHardwareCursor(bool visible)
{
    // The window system's cursor stands in only while there is no software one.
    TDisplayEnvironment::Get().SetSystemCursorVisible(visible && (mCursorSize.x == 0 || mCursorSize.y == 0));
}

void TDXContext::SetMouseVisible(bool visible)
{
    // Applied even when the visibility is unchanged, since the cursor size may have changed who
    // draws the pointer.
    SetHardwareCursor(visible);
    if (visible == mCursorVisible)
        return;
    // Set before the redraw, because Update returns at once while mCursorVisible is false.
    mCursorVisible = visible;
    if (visible)
        Update(-1, -1, true);
    else
        HideCursor();
}

// The area the cursor is drawn in: the display's window, or on the back
// buffer the root window's area in window pixels.
TRect TDXContext::OverlayBounds(bool ontoBackBuffer) const
{
    TRect root;
    if (ontoBackBuffer && TDisplayEnvironment::Get().GetRootWindowRect(root)) {
        float scale = ViewportScale();
        return TRect(0, 0, int(float(root.right) * scale + 0.5f), int(float(root.bottom) * scale + 0.5f));
    }
    return mDisplay.GetWindowRect();
}

TPoint TDXContext::Update(int x, int y, bool ontoBackBuffer)
{
    // An x of -1 means that no position was passed. Other values only mark the call as following a
    // mouse message: the place drawn is mCursorPos, which ShouldDrawCursor reads afresh.
    bool positionGiven = x != -1;
    // Everything below reads and writes the overlay's state: all of it under the mutex.
    TMouseMutexLock lock(mMouseMutex, ontoBackBuffer || positionGiven);
    if (!lock.Obtained())
        return mCursorPos;
    TDisplayEnvironment& environment = TDisplayEnvironment::Get();
    if (mCursorImagesLost || environment.IsMinimizedFullScreen() || !mCursorVisible)
        return mCursorPos;
    if (!ontoBackBuffer) {
        const TRect& window = mDisplay.GetWindowRect();
        if (!ShouldDrawCursor({window.left, window.top}, positionGiven))
            return mCursorPos;
    }
    if (mCursorSize.x == 0 || mCursorSize.y == 0)
        return {x, y};
    if (!positionGiven)
        ReadMousePosition();
    if (!IsCursorTargetReady() && !ontoBackBuffer && mCursorStarted)
        return mCursorPos;
    // The compose surface needs no test of its own, as CreateCursorSurfaces makes all of them or
    // keeps none.
    if (!CursorSurface(kSaveUnderA) || !CursorSurface(kSaveUnderB))
        return mCursorPos;
    if (ontoBackBuffer)
        mSaveUnderValid = false;   // a fresh back buffer has no cursor on it
    // An unmoved pointer is skipped only while its saved background is valid; otherwise the
    // picture may be gone and must be drawn again.
    if (Same(mCursorPos, mPrevCursorPos) && mSaveUnderValid && !ontoBackBuffer && mCursorStarted)
        return mCursorPos;
    if (mDisplay.IsWindowed()) {
        TPoint scaled = ScalePoint(mCursorPos);
        const TRect& window = mDisplay.GetWindowRect();
        // The limits are exclusive: at scale 2, position 320 gives 640 and is outside a window 640
        // wide.
        if (scaled.x < 0 || scaled.y < 0 || scaled.x >= window.Width() || scaled.y >= window.Height()) {
            TPoint before = mCursorPos;
            HideCursor();
            // HideCursor may have reset the position to -1, so it is read again.
            ReadMousePosition();
            return before;
        }
    }
    bool wasErasing = mEraseFromBackBuffer;
    // RestoreUnderCursor, called deep inside DrawOverlay, picks its surface by this flag, so it
    // must match the target for the whole draw.
    mEraseFromBackBuffer = ontoBackBuffer;
    bool drawn = DrawOverlay(mCursorPos, ontoBackBuffer, OverlayBounds(ontoBackBuffer));
    mEraseFromBackBuffer = wasErasing;
    if (drawn)
        mLastCursorDraw = GetPlatformTime();
    return mCursorPos;
}

// Saves the background at the new position, composes the image on a copy
// of it, puts the old background back and shows the composed cursor. False
// when the update ended early.
bool TDXContext::DrawOverlay(TPoint position, bool ontoBackBuffer, const TRect& bounds)
{
    DisplaySurface* target = (ontoBackBuffer ? GetBackBuffer() : GetFrontBuffer()).get();
    if (!target)
        return false;
    TRect source, dest;
    bool visible = ComputeCursorRects(source, dest, bounds, position);
    bool canSave = !mOverlayDisabled;
    int fresh = 1 - mCursorBuffer;
    // The save comes before the old cursor is erased, so it can contain part of that cursor;
    // SaveOverlap then repairs it.
    if (visible && canSave && !CursorBlit(*CursorSurface(fresh), source, *target, dest))
        return false;
    if (visible) {
        if (mSaveUnderValid)
            SaveOverlap(source, dest);
        if (!ComposeCursor(source, dest, *target))
            return false;
    } else if (!RestoreUnderCursor()) {
        // Off the bounds: only the old picture goes.
        TDisplayEnvironment::Get().InvalidateWindows();
        return false;
    }
    mPrevCursorPos = position;
    // The roles swap only after a complete draw. An early return leaves mCursorBuffer on the
    // save-under of the old cursor.
    mCursorBuffer = fresh;
    mSaveUnderValid = canSave && visible;
    // Empty rectangles make a later RestoreUnderCursor do nothing when no cursor is shown.
    mDrawnSource = visible ? source : TRect();
    mDrawnDest = visible ? dest : TRect();
    return true;
}

// Where the old cursor covers the new position, the fresh save-under took
// the cursor's picture: the old save-under has the clean background there.
void TDXContext::SaveOverlap(const TRect& newSource, const TRect& newDest)
{
    TRect shared;
    if (!Overlap(mDrawnDest, newDest, shared))
        return;
    // Screen coordinates become save-under coordinates. For an unclipped cursor 32 wide moving
    // from 100 to 110, the shared columns 110 to 132 are 10 to 32 in the old surface and 0 to 22
    // in the fresh one.
    TRect from = Moved(shared, mDrawnSource.left - mDrawnDest.left, mDrawnSource.top - mDrawnDest.top);
    TRect to = Moved(shared, newSource.left - newDest.left, newSource.top - newDest.top);
    CursorBlit(*CursorSurface(1 - mCursorBuffer), to, *CursorSurface(mCursorBuffer), from);
}

bool TDXContext::ComposeCursor(const TRect& source, const TRect& dest, DisplaySurface& target)
{
    DisplaySurface& compose = *CursorSurface(kCompose);
    DisplaySurface& fresh = *CursorSurface(1 - mCursorBuffer);
    // The whole background is copied first, so the transparent gaps between the runs show it.
    if (!CursorBlit(compose, TRect(0, 0, compose.Width(), compose.Height()), fresh,
                    TRect(0, 0, fresh.Width(), fresh.Height())))
        return false;
    LockedRect locked;
    DisplayResult result = compose.Lock(nullptr, locked);
    if (result == kDisplayOk) {
        BlendCursorRuns(mCursorRuns, locked, compose.GetDesc().format);
        compose.Unlock();
    } else {
        // The update goes on without the image: the compose surface then holds plain background,
        // and the pointer is missing until a later draw.
        DebugLog("TDXContext::Update: the cursor's compose surface cannot be locked");
        ReportDxError(result, kDxFileContext, __LINE__);
    }
    // The old background must return before the final copy, or it would wipe the new cursor where
    // the two overlap. Doing it this late keeps the time without a cursor short.
    if (!RestoreUnderCursor()) {
        TDisplayEnvironment::Get().InvalidateWindows();
        return false;
    }
    return CursorBlit(target, dest, compose, source);
}
