// Bringing the display back after device loss: in place when the device is
// established and healthy, otherwise by building the display again.
#include "platform/renderer/TDxDisplayHandler.h"

#include "core/base/DebugLog.h"
#include "core/assets/TAsset.h"
#include "platform/renderer/DxError.h"
#include "platform/app/Settings.h"
#include "platform/renderer/TDisplayEnvironment.h"

namespace {

// Frames a display must have begun since it was built before it counts as
// established enough to restore its surfaces in place.
constexpr int kEstablishedFrames = 3;
constexpr int kWaitPasses = 5;
constexpr uint32_t kWaitMs = 100;

}  // namespace

void TDxDisplayHandler::Restore()
{
    TDxDisplayState& s = *mState;
    TDisplayEnvironment& environment = TDisplayEnvironment::Get();
    if (s.mInRestore) {
        SetDxBroken();
        environment.Sleep(50);
        return;
    }
    TStateFlagGuard guard(s.mInRestore);
    if (environment.IsMinimizedFullScreen()) {
        environment.Sleep(100);
        return;
    }
    // Before any display was set there is no size to build one at; the
    // display stays broken until the program sets a mode.
    if (s.mScreenRect.Width() <= 0 || s.mScreenRect.Height() <= 0) {
        SetDxBroken();
        return;
    }
    if (TAssetManager* assets = TAsset::GetAssetManager())
        assets->ReleaseAll();
    if (!s.mDirectDraw || s.mReconfigurePending) {
        DebugLog("TPlatformData::Restore: mDirectDraw NULL. Calling SetDisplay()");
        RebuildDisplay(true);
        return;
    }
    DisplayResult result = s.mDirectDraw->TestCooperativeLevel();
    if (result != kDisplayOk)
        RestoreAfterWait(result);
    else
        RestoreInPlace();
}

void TDxDisplayHandler::RebuildDisplay(bool quiet)
{
    TDxDisplayState& s = *mState;
    SetDisplay(s.mScreenRect.Width(), s.mScreenRect.Height(), s.mFullScreen, true, quiet, false);
}

// The device cannot be used now: wait for it a few passes, take the full
// screen back when another owner let it go, and rebuild once it works.
void TDxDisplayHandler::RestoreAfterWait(DisplayResult result)
{
    TDxDisplayState& s = *mState;
    TDisplayEnvironment& environment = TDisplayEnvironment::Get();
    for (int pass = 1;; ++pass) {
        if (result == kErrWrongMode) {
            RebuildDisplay(false);
            return;
        }
        if (!environment.IsActive())
            return;
        environment.Sleep(kWaitMs);
        if (result == kErrNoExclusiveMode)
            return;
        if (result == kErrExclusiveModeAlreadySet)
            result = s.mDirectDraw->SetCooperativeLevel(environment.GetMainWindow(), kCoopExclusive | kCoopFullScreen);
        if (pass == kWaitPasses)
            return;
        if (DisplayFailed(result))
            continue;
        if (result != kDisplayOk)
            ReportDxError(result, kDxFileDisplayHandler, __LINE__);
        DebugLog("Restore: Test Cooperative level failed. Calling SetDisplay");
        RebuildDisplay(false);
        return;
    }
}

// A healthy device: an established one gets its surfaces back in place and
// every asset rebuilds its device data; a young one is built again.
void TDxDisplayHandler::RestoreInPlace()
{
    TDxDisplayState& s = *mState;
    TDisplayEnvironment& environment = TDisplayEnvironment::Get();
    if (s.mFramesSinceReset < kEstablishedFrames) {
        if (!environment.IsActive()) {
            SetDxBroken();
            return;
        }
        DebugLog("TPlatformData::Restore: Working count too small (%d). Calling SetDisplay()", s.mFramesSinceReset);
        RebuildDisplay(false);
        return;
    }
    s.mFramesSinceReset = 0;
    s.mDxBroken = false;
    SetSetting("dxbroken", "0");
    DisplayResult result = s.mDirectDraw->RestoreAllSurfaces();
    if (result == kDisplayOk) {
        RestoreAssets();
        environment.InvalidateWindows();
        return;
    }
    if (result == kErrWrongMode) {
        DebugLog("Restore: RestoreAllSurfaces resulted in DDERR_WRONGMODE. Calling SetDisplay.");
    } else {
        DebugLog("RestoreAllSurfaces failed!\n");
        ReportDxError(result, kDxFileDisplayHandler, __LINE__);
    }
    RebuildDisplay(false);
}
