// The display handler: lifetime, frames on the screen, readiness, device
// loss and the low-memory note.
#include "platform/renderer/TDxDisplayHandler.h"

#include "core/base/DebugLog.h"
#include "core/base/PlatformTime.h"
#include "core/assets/TAsset.h"
#include "core/files/TFile.h"
#include "core/xml/TXmlNode.h"
#include "platform/renderer/DxError.h"
#include "platform/app/Settings.h"
#include "platform/renderer/TDisplayEnvironment.h"
#include "platform/renderer/TDxTextureData.h"
#include "platform/renderer/TTexture.h"
#include "platform/display/TextureUtil.h"

#include <atomic>

namespace {

// Read by the mouse-cursor thread too.
std::atomic<TDxDisplayHandler*> gInstance{nullptr};

constexpr const char* kLowMemoryNote = "common:display.xml";
// Age in milliseconds that the last broken mark must exceed before SetDxBrokenThrottled() makes a
// new one.
constexpr uint32_t kBrokenThrottleMs = 250;

}  // namespace

TDxDisplayHandler* TDxDisplayHandler::Create()
{
    auto* handler = new TDxDisplayHandler();
    // Published only after construction, so GetInstance() does not yet return this handler while
    // its constructor runs.
    gInstance = handler;
    return handler;
}

TDxDisplayHandler* TDxDisplayHandler::GetInstance()
{
    return gInstance;
}

TDxDisplayHandler::TDxDisplayHandler()
{
    // Paired with Uninitialize() at the end of the destructor, so the texture helpers are up for
    // the whole life of the state record.
    TextureUtil::Initialize();
    InitState();
}

TDxDisplayHandler::~TDxDisplayHandler()
{
    // The members are released explicitly while the handler is still registered and TextureUtil is
    // still initialised; the state record itself goes only after this body.
    mState->mIdentityIndices.clear();
    mState->mViewportStack.clear();
    mState->mDevice.reset();
    mState->mDirect3D.reset();
    mState->mDirectDraw.reset();
    mState->mBackBuffer.reset();
    mState->mCurrentTarget.reset();
    mState->mContext.reset();
    mState->mRenderTargetTexture.reset();
    TDxDisplayHandler* self = this;
    // Clears the pointer only if it still names this handler, so a newer one stays registered. The
    // local copy is needed because a failed exchange overwrites its expected value.
    gInstance.compare_exchange_strong(self, nullptr);
    TextureUtil::Uninitialize();
}

void TDxDisplayHandler::InitState()
{
    mState = std::make_unique<TDxDisplayState>();
    mState->mContext = std::make_unique<TDXContext>();
    ReadLowMemoryNote();
}

// A note left by an earlier run that ran out of video memory: start at 16 bits.
void TDxDisplayHandler::ReadLowMemoryNote()
{
    // Inside a hosted page the note is ignored and the flag keeps its default, false. A missing
    // file or element has the same result.
    if (TDisplayEnvironment::Get().IsHostedPage())
        return;
    TXmlNode document;
    if (!document.LoadFile(kLowMemoryNote))
        return;
    TXmlNode* settings = document.FindChild("Settings");
    if (!settings)
        return;
    mState->mLowMemoryVideo = settings->GetAttribute("LowMemoryVideo").ToInt() != 0;
    if (mState->mLowMemoryVideo)
        DebugLog("Low memory video card setting enabled!");
}

void TDxDisplayHandler::WriteLowMemoryNote()
{
    TXmlNode note("Settings");
    note.SetAttribute("LowMemoryVideo", "1");
    TString text = note.ToString();
    TFile file;
    // If the note cannot be opened, low-memory mode still holds for this run but is not remembered
    // for the next.
    if (!file.Open(kLowMemoryNote, kFileWriteText))
        return;
    file.Write(text.CStr(), text.Length());
    file.Close();
}

void TDxDisplayHandler::OutOfVideoMemory()
{
    // Acts once: when the flag is already set, by an earlier call or by the note read at start,
    // further calls do nothing. Calls before a display mode has supplied Direct3D are ignored too.
    if (mState->mLowMemoryVideo || !mState->mDirect3D)
        return;
    DebugLog("OutOfVideoMemory triggered!");
    mState->mLowMemoryVideo = true;
    SetDxBroken();
    mState->mReconfigurePending = true;
    WriteLowMemoryNote();
}

// Not a pure query: a missing driver or device marks the display broken as a side effect. Once it
// is broken, the early return keeps the recorded time unchanged.
bool TDxDisplayHandler::IsReady()
{
    if (mState->mDxBroken)
        return false;
    if (mState->mDirectDraw && mState->mDirect3D && mState->mDevice)
        return true;
    SetDxBroken();
    return false;
}

bool TDxDisplayHandler::IsReadyForCursor() const
{
    // Unlike IsReady(), this changes nothing, so asking from the cursor thread cannot mark the
    // display broken.
    return mState && mState->mReady && !mState->mDxBroken;
}

void TDxDisplayHandler::SetDxBroken()
{
    // Every call renews the time, so the throttle counts from the latest mark, not the first.
    mState->mBrokenTime = GetPlatformTime();
    mState->mEverBroken = true;
    mState->mDxBroken = true;
    SetSetting("dxbroken", "1");
}

void TDxDisplayHandler::SetDxBrokenThrottled()
{
    // With the last mark at 1000 ms, a call at 1250 is ignored (1000 > 1000 is false) and one at
    // 1251 marks again.
    if (GetPlatformTime() - kBrokenThrottleMs > mState->mBrokenTime)
        SetDxBroken();
}

void TDxDisplayHandler::RestoreAssets()
{
    if (!IsReady()) {
        DebugLog("RestoreAssets: DX broken");
        return;
    }
    // Assets come back first, then the listeners rebuild what they hold, and the redraw is
    // requested last so that windows paint from restored content.
    if (TAssetManager* assets = TAsset::GetAssetManager())
        assets->RestoreAll();
    TDisplayEnvironment::Get().RunTaskList();
    TDisplayEnvironment::Get().InvalidateWindows();
}

void TDxDisplayHandler::GetScreenSize(int& width, int& height, bool& fullScreen) const
{
    width = mState->mScreenRect.Width();
    height = mState->mScreenRect.Height();
    fullScreen = mState->mFullScreen;
}

void TDxDisplayHandler::ReadDesktopMetrics()
{
    mState->mContext->ReadDesktopMetrics();
}

void TDxDisplayHandler::SetVsync(bool on)
{
    mState->mContext->SetVsync(on);
}

TTextureData* TDxDisplayHandler::CreateTextureData()
{
    return new TDxTextureData();
}

TPoint TDxDisplayHandler::GetMousePosition(int windowX, int windowY) const
{
    float scale = TDisplayEnvironment::Get().GetViewportScale();
    // Written as a negation so that NaN is caught along with zero and negative scales. At scale
    // 1.5, window x 300 becomes game x 200; fractions are cut toward zero.
    if (!(scale > 0.0f))
        scale = 1.0f;
    return {int(float(windowX) / scale), int(float(windowY) / scale)};
}

TPoint TDxDisplayHandler::GetWindowOrigin()
{
    TPoint origin;
    GetContext().GetDisplay().GetWindowOrigin(origin);
    return origin;
}

void TDxDisplayHandler::SetCursor(const std::shared_ptr<TTexture>& texture, int hotX, int hotY, bool flag)
{
    GetContext().SetCursorImage(texture, hotX, hotY, flag);
}

void TDxDisplayHandler::FlipToGdi()
{
    if (mState->mDirectDraw)
        mState->mDirectDraw->FlipToGdiSurface();
}

void FitRectOnMonitor(TRect& rect, const TRect& area, int flags)
{
    int width = rect.Width(), height = rect.Height();
    // Past this test both differences below are non-negative, which the unsigned halving relies
    // on.
    if (width > area.Width() || height > area.Height())
        return;
    if (flags & 1) {
        // A width of 800 in an area from 0 to 1920 gives left = 1120 / 2 = 560.
        rect.left = area.left + int(unsigned(area.Width() - width) / 2);
        rect.top = area.top + int(unsigned(area.Height() - height) / 2);
    } else {
        // For the same sizes, a left of 1500 is pulled back to 1120 and a left of -50 is raised to
        // 0.
        rect.left = std::max(std::min(rect.left, area.right - width), area.left);
        rect.top = std::max(std::min(rect.top, area.bottom - height), area.top);
    }
    rect.right = rect.left + width;
    rect.bottom = rect.top + height;
}

// Frames -------------------------------------------------------------------

bool TDxDisplayHandler::IsFlipDone()
{
    // Without a state, context or back buffer the answer is "not done". Later, any status except
    // still-drawing counts as done, errors included.
    if (!mState || !mState->mContext || !mState->mBackBuffer)
        return false;
    const std::shared_ptr<DisplaySurface>& back = mState->mContext->GetBackBuffer();
    if (!back)
        return false;
    DisplayResult status = mState->mFullScreen ? back->GetFlipStatus() : back->GetBltStatus();
    return status != kErrWasStillDrawing;
}

void TDxDisplayHandler::WaitForFlip()
{
    const std::shared_ptr<DisplaySurface>& front = mState->mContext->GetFrontBuffer();
    // Any other status ends the wait, so a lost surface does not hold the loop; the sleep yields
    // the thread between polls.
    while (front && front->GetFlipStatus() == kErrWasStillDrawing)
        TDisplayEnvironment::Get().Sleep(1);
}

bool TDxDisplayHandler::BeginDraw(bool copyFrontBuffer)
{
    TDxDisplayState& s = *mState;
    if (!s.mDevice || s.mDxBroken)
        return false;
    const std::shared_ptr<DisplaySurface>& front = s.mContext->GetFrontBuffer();
    if (!front || front->IsLost() != kDisplayOk) {
        // A lost front surface marks the display broken only while the program is in the
        // foreground; in the background the frame is just skipped.
        if (TDisplayEnvironment::Get().IsForeground())
            SetDxBroken();
        return false;
    }
    if (!s.mBackBuffer || s.mBackBuffer->IsLost() != kDisplayOk)
        return false;
    DisplayResult status = front->GetFlipStatus();
    // A pending flip refuses the frame instead of blocking; WaitForFlip() is the call that waits.
    if (status == kErrWasStillDrawing)
        return false;
    DxFailed(status, kDxFileDisplayHandler, __LINE__);
    if (copyFrontBuffer && !s.mContext->PrepareBackBuffer()) {
        SetDxBroken();
        return false;
    }
    if (!BeginScene())
        return false;
    ++s.mFramesSinceReset;
    // A frame clears the whole screen's Z-buffer; drawing into a texture
    // stays within the texture's rectangle, so only that part is cleared
    // (the next frame clears the rest anyway).
    const TRect& cleared = s.mRenderTargetTexture ? s.mSavedTargetRect : s.mScreenRect;
    // Must precede the depth clear, which is confined to the viewport in force.
    DxFailed(ApplyViewport(cleared, *s.mDevice, s.mScreenRect), kDxFileDisplayHandler, __LINE__);
    s.mContext->Clear(kClearDepth);
    // Back to the viewport cut by the clip rectangle: a clip pushed between
    // frames must hold for this frame's draws as it does for its projection.
    ApplyClip();
    // Set last, so that EndDraw() does nothing after a refused frame, provided the previous frame
    // was ended.
    s.mInScene = true;
    return true;
}

// A scene lost at its start is restored once and begun again.
bool TDxDisplayHandler::BeginScene()
{
    TDxDisplayState& s = *mState;
    DisplayResult result = s.mDevice->BeginScene();
    if (result == kErrSurfaceLost) {
        DebugLog("TRenderer::BeginDraw: DDERR_SURFACELOST on BeginScene");
        // A loss while a restore is already running must not start another one; marking the
        // display broken ends the recursion.
        if (s.mInRestore) {
            SetDxBroken();
            return false;
        }
        Restore();
        // Restore() may fail or rebuild the display, so the flag and the device are tested again
        // before the second attempt, which uses whatever device is now in the state.
        if (s.mDxBroken || !s.mDevice) {
            s.mInScene = false;
            return false;
        }
        result = s.mDevice->BeginScene();
        if (DxFailed(result, kDxFileDisplayHandler, __LINE__)) {
            SetDxBroken();
            s.mInScene = false;
            return false;
        }
        return true;
    }
    if (DxFailed(result, kDxFileDisplayHandler, __LINE__)) {
        s.mInScene = false;
        return false;
    }
    return true;
}

void TDxDisplayHandler::EndDraw(bool present)
{
    TDxDisplayState& s = *mState;
    if (!s.mInScene)
        return;
    // Cleared before anything can fail, so every exit below, and any Restore() it calls, sees the
    // scene as closed.
    s.mInScene = false;
    if (!s.mDevice)
        return;
    DisplayResult result = s.mDevice->EndScene();
    // The device had no open scene, so nothing is presented and no restore is tried here; the
    // display is only marked broken.
    if (result == kErrSceneNotInScene) {
        SetDxBroken();
        return;
    }
    DxFailed(result, kDxFileDisplayHandler, __LINE__);
    // The result of Present() replaces that of EndScene(), so the checks below handle a failure of
    // either. During a movie the scene is closed but not shown.
    if (present && !TDisplayEnvironment::Get().IsMoviePlaying() && result == kDisplayOk)
        result = s.mContext->Present();
    if (result == kErrSurfaceLost) {
        DebugLog("TPlatform::EndDraw: DDERR_SURFACELOST on UpdateFrame or EndScene");
        Restore();
    } else if (result != kDisplayOk) {
        // Both failure branches restore; this one also reports the code, because a lost surface is
        // an expected event and other errors are not.
        ReportDxError(result, kDxFileDisplayHandler, __LINE__);
        DebugLog("TPlatform::EndDraw: Unexpected error (see above) on UpdateFrame or EndScene");
        Restore();
    }
}
