// The software cursor's image: a texture turned into runs of pixels in the
// display's format, blended onto the overlay's compose surface; when a redraw
// is due; and the frames that are presented with the cursor drawn into them.
#include "platform/renderer/TDXContext.h"

#include "core/base/DebugLog.h"
#include "core/base/PlatformTime.h"
#include "platform/renderer/DxError.h"
#include "platform/window/MouseTextureListener.h"
#include "platform/renderer/TDisplayEnvironment.h"
#include "platform/renderer/TTexture.h"

#include <atomic>
#include <cstring>

namespace {

constexpr uint32_t kRedrawInterval = 16;

// Magenta, give or take the low bits, is transparent.
bool IsColourKey(TColor32 pixel)
{
    return pixel.GetR() >= 248 && pixel.GetG() == 0 && pixel.GetB() >= 248;
}

uint32_t BlendField(uint32_t destination, uint32_t mask, const TCursorPixel& pixel, uint16_t part)
{
    return (((destination & mask) * pixel.keep) / 256 + part) & mask;
}

void BlendRun16(uint8_t* at, const TCursorRun& run, const PixelFormat& f)
{
    for (const TCursorPixel& p : run.pixels) {
        uint16_t d;
        std::memcpy(&d, at, 2);
        uint32_t out = BlendField(d, f.bMask, p, p.blue) | BlendField(d, f.gMask, p, p.green) |
                       BlendField(d, f.rMask, p, p.red);
        d = uint16_t(out);
        std::memcpy(at, &d, 2);
        at += 2;
    }
}

// The blue, green and red bytes of 24- and 32-bit pixels; a fourth byte stays.
void BlendRunBytes(uint8_t* at, const TCursorRun& run, int bytesPerPixel)
{
    for (const TCursorPixel& p : run.pixels) {
        at[0] = uint8_t((at[0] * p.keep + p.blue) / 256);
        at[1] = uint8_t((at[1] * p.keep + p.green) / 256);
        at[2] = uint8_t((at[2] * p.keep + p.red) / 256);
        at += bytesPerPixel;
    }
}

// One program-wide guard: a restore of the cursor image never overlaps another.
std::atomic<bool> gRestoringMouseImage{false};

}  // namespace

void TDXContext::BuildCursorRuns(const std::shared_ptr<TTexture>& image, std::vector<TCursorRun>& runs)
{
    // No image, no runs; an empty image is not a lost one.
    if (!image) {
        runs.clear();
        return;
    }
    TColor32* pixels;
    int pitch;
    if (!image->Lock(&pixels, &pitch)) {
        mCursorImagesLost = true;
        mCursorSurfacesLost = true;
        return;
    }
    runs.clear();
    PixelFormat format = GetBackBuffer() ? GetBackBuffer()->GetDesc().format : mDisplayMode.format;
    int width = int(image->GetWidth()), height = int(image->GetHeight());
    for (int y = 0; y < height; ++y) {
        const TColor32* row = pixels + size_t(y) * size_t(pitch);
        for (int x = 0; x < width;) {
            if (IsColourKey(row[x])) {
                ++x;
                continue;
            }
            TCursorRun run;
            run.x = uint16_t(x);
            run.y = uint16_t(y);
            // The image's own alpha is not used: every pixel that is not the key is opaque.
            for (; x < width && !IsColourKey(row[x]); ++x) {
                TColor32 opaque = row[x];
                opaque.SetA(255);
                run.pixels.push_back(MakeCursorPixel(opaque, format));
            }
            runs.push_back(std::move(run));
        }
    }
    image->Unlock();
}

void TDXContext::BlendCursorRuns(const std::vector<TCursorRun>& runs, const LockedRect& locked,
                                 const PixelFormat& format)
{
    int bits = int(format.bitCount);
    int bytesPerPixel = bits == 15 || bits == 16 ? 2 : bits == 24 ? 3 : bits == 32 ? 4 : 0;
    if (!bytesPerPixel)
        return;
    for (const TCursorRun& run : runs) {
        uint8_t* at = static_cast<uint8_t*>(locked.bits) + size_t(run.y) * size_t(locked.pitch) +
                      size_t(run.x) * size_t(bytesPerPixel);
        if (bytesPerPixel == 2)
            BlendRun16(at, run, format);
        else
            BlendRunBytes(at, run, bytesPerPixel);
    }
}

bool TDXContext::SetCursorImage(const std::shared_ptr<TTexture>& image, int hotX, int hotY, bool flag)
{
    (void)flag;
    if (!mD3DDevice)
        return false;
    TMouseMutexLock lock(mMouseMutex, true);
    HideCursor();
    // A later image shows at once; the first waits for the next frame.
    bool hadCursor = mCursorImageEverSet;
    mCursorTexture = image;
    BuildCursorRuns(image, mCursorRuns);
    mCursorSize = TPoint{0, 0};
    if (!image) {
        SetHardwareCursor(mCursorVisible);
        return true;
    }
    mCursorImageEverSet = true;
    if (!mCursorListener) {
        mCursorListener = new MouseTextureListener(this);
        TDisplayEnvironment::Get().AddRefreshListener(mCursorListener);
    }
    mCursorOffset = TPoint{-hotX, -hotY};
    mCursorSize = image->GetSurfaceSize();
    if (!CreateCursorSurfaces()) {
        mCursorImagesLost = true;
        mCursorSurfacesLost = true;
        return false;
    }
    mDisplay.UpdateWindowRect();
    SetHardwareCursor(mCursorVisible);
    if (hadCursor) {
        ResetCursorTracking();
        TPoint at = GetMousePosition();
        Update(at.x, at.y, false);
    }
    return true;
}

std::shared_ptr<TTexture> TDXContext::GetCursorTexture() const
{
    return mCursorSize.x >= 1 && mCursorSize.y >= 1 ? mCursorTexture : nullptr;
}

bool TDXContext::ShouldDrawCursor(TPoint windowOrigin, bool positionGiven)
{
    if (!mCursorStarted && !positionGiven)
        return false;
    // A mouse message's redraw follows the mouse; the cursor thread reads it in the update.
    if (positionGiven) {
        ReadMousePosition();
        mCursorStarted = true;
    }
    if (!positionGiven && GetPlatformTime() - mLastCursorDraw < kRedrawInterval)
        return false;
    if (mOverlayDisabled) {
        AskFrameForCursor(positionGiven);
        return false;
    }
    int x = mCursorPos.x + windowOrigin.x, y = mCursorPos.y + windowOrigin.y;
    if (x < 0 || x + mCursorSize.x > mDesktopWidth || y < 0 || y + mCursorSize.y > mDesktopHeight) {
        // The cursor would leave the desktop: the frames draw it instead.
        AskFrameForCursor(positionGiven);
        return false;
    }
    return true;
}

void TDXContext::AskFrameForCursor(bool positionGiven)
{
    // The cursor thread looks every few milliseconds: a pointer that has
    // not moved since the last frame asked for needs no other.
    if (!positionGiven)
        ReadMousePosition();
    if (!positionGiven && mCursorFramed && mCursorPos.x == mFramedCursorPos.x && mCursorPos.y == mFramedCursorPos.y)
        return;
    mCursorFramed = true;
    mFramedCursorPos = mCursorPos;
    TDisplayEnvironment::Get().InvalidateWindows();
}

void TDXContext::EraseCursor()
{
    TMouseMutexLock lock(mMouseMutex, true);
    if (mCursorSize.x == 0 || mCursorSize.y == 0)
        return;
    TRect root, area;
    if (TDisplayEnvironment::Get().GetRootWindowRect(root)) {
        float scale = TDisplayEnvironment::Get().GetViewportScale();
        area = TRect(0, 0, int(float(root.right) * scale + 0.5f), int(float(root.bottom) * scale + 0.5f));
    } else {
        area = TRect(0, 0, mDisplay.GetWindowRect().Width(), mDisplay.GetWindowRect().Height());
    }
    TRect shared;
    shared.Intersect(mDrawnDest, area);
    if (shared.Width() > 0 && shared.Height() > 0) {
        RestoreUnderCursor();
        mSaveUnderValid = false;
    }
}

bool TDXContext::PrepareBackBuffer()
{
    if (mDisplay.IsWindowed())
        return true;
    TMouseMutexLock lock(mMouseMutex, true);
    if (DxFailed(GetBackBuffer()->BltFast(0, 0, GetFrontBuffer().get(), nullptr, kBltFastWait), kDxFileContext,
                 __LINE__))
        return false;
    // The copy holds the cursor: put the background back in it; the front keeps its cursor.
    EraseCursorFromBackBuffer();
    return true;
}

void TDXContext::EraseCursorFromBackBuffer()
{
    if (!mSaveUnderValid)
        return;
    mEraseFromBackBuffer = true;
    EraseCursor();
    mEraseFromBackBuffer = false;
    mSaveUnderValid = true;
}

DisplayResult TDXContext::Present()
{
    TMouseMutexLock lock(mMouseMutex, true);
    mDisplay.UpdateWindowRect();
    if (mCursorImagesLost) {
        RestoreMouseImage();
        if (mCursorImagesLost)
            return kDisplayOk;
    }
    if (mCursorSurfacesLost && !CreateCursorSurfaces())
        return kDisplayOk;
    mSaveUnderValid = false;
    Update(-1, -1, true);
    if (mDisplay.IsWindowed() && mVSync && GetDirectDraw())
        GetDirectDraw()->WaitForVerticalBlank();
    DisplayResult result = mDisplay.Present();
    if (mDisplay.IsWindowed()) {
        // The frame was copied and the back buffer stays as drawn: take the cursor out of it again.
        EraseCursorFromBackBuffer();
        mEraseFromBackBuffer = false;
    }
    return result;
}

void TDXContext::PresentCursorChanges()
{
    // Skipped while the cursor thread draws; its change is shown next time.
    if (!mMouseMutex.try_lock())
        return;
    if (GetDirectDraw())
        GetDirectDraw()->PresentPending();
    mMouseMutex.unlock();
}

int TDXContext::MsUntilPresent()
{
    return GetDirectDraw() ? GetDirectDraw()->MsUntilPresent() : -1;
}

void TDXContext::RestoreMouseImage()
{
    if (gRestoringMouseImage.exchange(true)) {
        DebugLog("Second concurrent call to RestoreMouseImage");
        return;
    }
    if (TDisplayEnvironment::Get().IsMoviePlaying()) {
        mSaveUnderValid = false;
    } else if (mCursorTexture) {
        std::shared_ptr<TTexture> image = mCursorTexture;
        if (SetCursorImage(image, -mCursorOffset.x, -mCursorOffset.y, false))
            mCursorImagesLost = false;
        if (GetCursorTexture())
            SetHardwareCursor(mCursorVisible);
    }
    gRestoringMouseImage = false;
}
