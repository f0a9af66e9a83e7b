// Display modes: building the display for a size, in a window or on the
// full screen, with the default device state.
#include "platform/renderer/TDxDisplayHandler.h"

#include "core/base/DebugLog.h"
#include "core/base/PlatformTime.h"
#include "core/assets/TAsset.h"
#include "platform/renderer/DxError.h"
#include "platform/app/Settings.h"
#include "platform/renderer/TDisplayEnvironment.h"
#include "platform/renderer/TDxTextureData.h"

namespace {

// In milliseconds: PrepareWindowForMode compares it with the time since mBrokenTime.
constexpr uint32_t kHostRetryMs = 1000;

// Shows the reason and then asks for the process to end with code -1. Callers still return
// straight after it, so no mode change goes on should the exit call come back.
void FatalBox(const char* text)
{
    TDisplayEnvironment& environment = TDisplayEnvironment::Get();
    environment.ShowMessageBox(text, "Error", TDisplayEnvironment::kIconExclamation, false);
    environment.ExitProcess(-1);
}

}  // namespace

// Runs in three stages: checks that may give up or turn a window into full screen, the release of
// the old device, then the creation of the new one. Success ends in FinishDisplayMode, failure in
// SetDisplayFailed, which may call this method again for the other mode. There is no return value,
// so a caller must look at the handler's state to learn the outcome.
void TDxDisplayHandler::SetDisplay(int width, int height, bool fullScreen, bool force, bool quiet, bool embedded)
{
    TDxDisplayState& s = *mState;
    TDisplayEnvironment& environment = TDisplayEnvironment::Get();
    // Cleared before any check, so the early returns below leave it false too. FinishDisplayMode
    // sets it as its last step.
    s.mReady = false;
    TMouseMutexLock lock(s.mContext->GetMouseMutex(), true);
    // A call that arrives while another is still building the display pauses 50 ms and gives up;
    // the request is not queued.
    if (s.mInSetDisplay) {
        environment.Sleep(50);
        return;
    }
    // SetDisplayFailed resets this flag by hand before its nested SetDisplay calls, which would
    // otherwise stop at the check above.
    TStateFlagGuard guard(s.mInSetDisplay);
    if (environment.IsTaskelMode()) {
        fullScreen = false;
        quiet = true;
    }
    // No mode is built in this state. The pause keeps a caller that retries in a loop from
    // spinning.
    if (environment.IsMinimizedFullScreen()) {
        environment.Sleep(100);
        return;
    }
    // Low video memory rules out a window. A hosted page cannot be switched to full screen, so
    // there the program ends instead.
    if (s.mLowMemoryVideo) {
        if (environment.IsHostedPage()) {
            FatalBox("You cannot run this application at your current screen resolution or bit depth (out of "
                     "memory). Change your display settings and run again. Closing other applications might also "
                     "help.");
            return;
        }
        DebugLog("SetDisplay Forcing Fullscreen (MEMORY)");
        fullScreen = true;
    }
    // A program that is not active leaves the display as it is, unless the caller forces the
    // change.
    if (!environment.IsActive() && !force)
        return;
    // Both flags go in by reference and may come back changed, so the comparison below must use
    // the adjusted fullScreen, not the one the caller asked for.
    if (!PrepareWindowForMode(fullScreen, embedded))
        return;
    // The same mode at the same size needs no rebuild; force rebuilds it anyway, for example when
    // the device has to be made anew.
    if (s.mFullScreen == fullScreen && s.mScreenRect.Width() == width && s.mScreenRect.Height() == height && !force)
        return;
    if (!fullScreen && !CheckWindowPossible(width, height, fullScreen))
        return;

    // The assets let go before the old device is released below. FinishDisplayMode calls
    // RestoreAssets once the new device has its default state.
    if (TAssetManager* assets = TAsset::GetAssetManager())
        assets->ReleaseAll();
    environment.NoteDisplayChanged();
    if (!environment.HasExternalParent())
        environment.SetWindowStyle(fullScreen);
    s.mFullScreen = fullScreen;
    // All four rectangles start as the whole new screen, so nothing is clipped at first: 800 by
    // 600 gives (0, 0, 800, 600). SetPerspective later derives its aspect from them, so they must
    // be set before FinishDisplayMode.
    s.mViewport = s.mScreenRect = s.mClipRect = s.mSavedTargetRect = TRect(0, 0, width, height);
    // The handler drops its own three references before the context releases the device. They stay
    // null until FinishDisplayMode fetches the new objects, and code such as SetViewportRect tests
    // mDevice for that reason.
    s.mDirectDraw.reset();
    s.mDirect3D.reset();
    s.mDevice.reset();
    s.mDxBroken = false;
    SetSetting("dxbroken", "0");
    s.mContext->ReleaseDevice();
    // A one-time notice: the flag is cleared once the box has been shown.
    if (s.mReconfigurePending) {
        environment.ShowMessageBox(
            "Your video card doesn't have enough memory in the current mode. Changing to another mode. This setting "
            "will be saved so you won't see this box again. This will take less than a minute. Press OK to continue.",
            "Reconfiguring", TDisplayEnvironment::kIconExclamation, true);
        s.mReconfigurePending = false;
    }
    int bitsPerPixel = s.mLowMemoryVideo ? 16 : 32;
    int flags = CDisplay::kFlagAlways | (embedded ? CDisplay::kFlagEmbedded : 0) |
                (s.mHintAntialias ? CDisplay::kFlagAntialias : 0);
    DisplayWindow window = environment.GetMainWindow();
    bool created = s.mContext->Create(window, fullScreen, width, height, bitsPerPixel, flags);
    // Antialiasing is given up before the mode is. Clearing the flag ends the loop after one
    // retry, and clearing the hint keeps later calls from asking for it again.
    while (!created && (flags & CDisplay::kFlagAntialias)) {
        s.mAntialias = s.mHintAntialias = false;
        flags &= ~CDisplay::kFlagAntialias;
        created = s.mContext->Create(window, fullScreen, width, height, bitsPerPixel, flags);
    }
    if (!created) {
        // Nothing may follow this call but the return: a nested attempt inside it may already have
        // finished a display in the other mode, with other values than the locals here.
        SetDisplayFailed(width, height, fullScreen, force, quiet);
        return;
    }
    // A working display ends the fall-back, so a later failure may try the other mode again.
    s.mFallbackActive = false;
    if (!embedded)
        environment.ShowWindow(fullScreen);
    FinishDisplayMode(fullScreen);
}

// The main window's place for the mode: attached to a host window or not;
// false when the mode change must not go on.
bool TDxDisplayHandler::PrepareWindowForMode(bool& fullScreen, bool& embedded)
{
    TDxDisplayState& s = *mState;
    TDisplayEnvironment& environment = TDisplayEnvironment::Get();
    // An embedded program without an outside parent has no main window of its own here; with one,
    // the window is attached in window mode and detached for full screen.
    if (environment.IsEmbedded() && !environment.IsTestMode()) {
        if (!environment.HasExternalParent()) {
            s.mContext->mMainWindow = nullptr;
        } else {
            // Without its parent the embedded program has nowhere to draw, so it ends.
            if (!environment.IsExternalParentAlive()) {
                DebugLog("Error: mExternalWindowParent is lost, exiting!");
                environment.ExitProcess(-1);
                return false;
            }
            environment.AttachToExternalParent(!fullScreen);
            // Passed back to SetDisplay, where it adds kFlagEmbedded and skips ShowWindow.
            if (!fullScreen)
                embedded = true;
            s.mContext->mMainWindow = environment.GetMainWindow();
            environment.SetWindowStyle(fullScreen);
        }
    }
    // Set by SetDisplayFailed when no mode can work. Any later mode change that gets this far ends
    // the process instead of trying again.
    if (s.mFatal) {
        environment.ExitProcess(-1);
        return false;
    }
    // Inside a host a broken display waits a second before it is tried again;
    // a display never flagged broken (the first one at start-up) goes ahead.
    if (environment.HasExternalParent() && s.mEverBroken && GetPlatformTime() - s.mBrokenTime < kHostRetryMs)
        return false;
    s.mFramesSinceReset = 0;
    // Any value but -1 rules out a window. A program inside a host ends with a box; elsewhere
    // fullScreen is changed for the caller.
    if (!fullScreen && s.mContext->mDesktopColours != -1) {
        if (environment.HasExternalParent()) {
            FatalBox("You cannot run this application when your video mode is 8 bits or less. Change your display "
                     "settings and run again.");
            return false;
        }
        DebugLog("SetDisplay Forcing Fullscreen (PALLETTED)");
        fullScreen = true;
    }
    return true;
}

// A window that cannot work becomes the full screen, or ends the program
// inside a host window; false when the process was ended.
bool TDxDisplayHandler::CheckWindowPossible(int width, int height, bool& fullScreen)
{
    TDisplayEnvironment& environment = TDisplayEnvironment::Get();
    TDXContext& context = *mState->mContext;
    if (!environment.IsHostedPage()) {
        float scale = environment.GetViewportScale();
        // The size is tested as it will appear after scaling, with fractions cut off: 800 by 600
        // at a scale of 1.25 is tested as 1000 by 750.
        if (context.WindowDoesNotFit(int(float(width) * scale), int(float(height) * scale))) {
            if (environment.HasExternalParent()) {
                FatalBox("You cannot run this application at your current screen resolution. Change your display "
                         "settings and run again.");
                return false;
            }
            DebugLog("SetDisplay Forcing Fullscreen (SMALL)");
            fullScreen = true;
            // Full screen is already chosen, so the window memory test below no longer matters.
            return true;
        }
    }
    if (context.mWindowedOutOfMemory) {
        if (environment.HasExternalParent()) {
            FatalBox("You cannot run this application at your current screen resolution or bit depth (out of "
                     "memory). Change your display settings and run again.");
            return false;
        }
        DebugLog("SetDisplay Forcing Fullscreen (MEMORY)");
        fullScreen = true;
    }
    return true;
}

// What a working device gets: its objects and capabilities, the default
// state, the projection, the assets' device data and the mode's facts.
void TDxDisplayHandler::FinishDisplayMode(bool fullScreen)
{
    TDxDisplayState& s = *mState;
    TDisplayEnvironment& environment = TDisplayEnvironment::Get();
    TDXContext& context = *s.mContext;
    // Fetched again from the context, since SetDisplay dropped the old references. The calls below
    // use mDevice without a test, so this must come first.
    s.mDirectDraw = context.GetDirectDraw();
    s.mDirect3D = context.GetDirect3D();
    s.mDevice = context.GetDevice();
    RenderDeviceDesc caps;
    s.mDevice->GetCaps(caps);
    if (caps.deviceCaps & kDeviceSeparateTextureMemories)
        s.mSeparateTextureMemories = true;
    if (!(caps.shadeCaps & kShadeSpecularGouraud))
        s.mNoSpecularGouraud = true;
    // A limit below 64 to 1 counts as square only: a device that allows 8 to 1 gets square
    // textures, although it could take some oblong ones.
    if ((caps.textureCaps & kTextureSquareOnly) || caps.maxTextureAspectRatio < 64)
        s.mSquareTexturesOnly = true;
    // The back buffer is kept because TDxTextureData::CopyRect draws to it when no target texture
    // is given.
    s.mDevice->GetRenderTarget(s.mBackBuffer);
    s.mCurrentTarget = s.mBackBuffer;
    ApplyDefaultDeviceState();
    // The next texture surface looks its format up again on the new device.
    ForgetAlphaTextureFormat();
    if (TAssetManager* assets = TAsset::GetAssetManager())
        if (assets->EntryCount() > 0 && environment.HasWindowManager() && !environment.IsMoviePlaying())
            context.Present();
    // Leaving here skips the transforms, the assets and mReady, so the display does not count as
    // finished.
    if (!IsReady())
        return;
    SetWorld(TMat4());
    SetView(TMat4());
    // The angle is in radians, about 45 degrees. An aspect of 0 makes SetPerspective work it out
    // from the visible area: 600 / 800 = 0.75.
    SetPerspective(0.1f, 1000.0f, 0.785398f, 0.0f);
    SetAmbient(TColor(1.0f, 1.0f, 1.0f, 1.0f));
    TMaterial material;
    ClearMaterial(material);
    material.diffuse = {1, 1, 1, 1};
    material.ambient = {0.5f, 0.5f, 0.5f, 1};
    material.specular = {1, 1, 1, 1};
    material.emissive = {0, 0, 0, 1};
    material.power = 1.0f;
    SetMaterial(material);
    // The default cursor is set at most once per handler, and not while the context has a cursor
    // texture.
    if (!context.GetCursorTexture() && !mDefaultCursorSet) {
        mDefaultCursorSet = true;
        environment.SetDefaultCursor();
    }
    RestoreAssets();
    environment.InvalidateWindows();
    // SetDisplayFailed reads this: once full screen has worked, a later failure of it marks the
    // display broken instead of trying a window.
    if (fullScreen)
        s.mWasFullScreen = true;
    int hertz = 0;
    // A failed query is stored as "0", whatever it may have left in the variable.
    if (s.mDirectDraw->GetMonitorFrequency(hertz) != kDisplayOk)
        hertz = 0;
    SetSetting("monitorfrequency", TString::Format("%d", hertz));
    SurfaceDesc mode;
    s.mDirectDraw->GetDisplayMode(mode);
    s.mDisplayBitDepth = int(mode.format.bitCount);
    // Last, so that the display is not marked ready before its state, assets and facts are in
    // place.
    s.mReady = true;
}

namespace {

// One step of a new device's default state: a render state, or a state of texture stage 0.
struct DefaultState {
    // Tells which enum the number in state came from; ApplyDefaultDeviceState casts it back
    // accordingly.
    bool stage;
    int state;
    uint32_t value;
};

// RS and TS build the table's entries. Taking the enum as a typed parameter keeps the flag and the
// state from being mismatched.
constexpr DefaultState RS(RenderState state, uint32_t value)
{
    return {false, int(state), value};
}

constexpr DefaultState TS(StageState state, uint32_t value)
{
    return {true, int(state), value};
}

// In order, after the ambient colour and the depth switches.
constexpr DefaultState kDefaultStates[] = {
    RS(RenderState::kColorVertex, 1),
    RS(RenderState::kLighting, 1),
    RS(RenderState::kNormalizeNormals, 1),
    RS(RenderState::kDiffuseMaterialSource, kMaterialFromMaterial),
    RS(RenderState::kAmbientMaterialSource, kMaterialFromMaterial),
    RS(RenderState::kSpecularMaterialSource, kMaterialFromMaterial),
    RS(RenderState::kEmissiveMaterialSource, kMaterialFromMaterial),
    RS(RenderState::kSrcBlend, kBlendSrcAlpha),
    RS(RenderState::kDestBlend, kBlendInvSrcAlpha),
    RS(RenderState::kAlphaBlendEnable, 1),
    RS(RenderState::kWrap0, 0),
    TS(StageState::kMagFilter, kFilterLinear),
    TS(StageState::kMinFilter, kFilterLinear),
    TS(StageState::kMipFilter, kFilterLinear),
    TS(StageState::kColorArg1, kArgTexture),
    TS(StageState::kColorArg2, kArgCurrent),
    TS(StageState::kColorOp, kOpModulate),
    TS(StageState::kAlphaArg1, kArgTexture),
    TS(StageState::kAlphaArg2, kArgCurrent),
    TS(StageState::kAlphaOp, kOpModulate),
    RS(RenderState::kAlphaTestEnable, 1),
    RS(RenderState::kAlphaRef, 1),
    RS(RenderState::kAlphaFunc, kCompareGreaterEqual),
};

}  // namespace

void TDxDisplayHandler::ApplyDefaultDeviceState()
{
    SetRenderState(RenderState::kAmbient, 0xFFFFFFFFu, __LINE__);
    SetZEnable(true);
    SetZWriteEnable(true);
    // The table runs from top to bottom. Its alpha test, greater or equal to 1, drops wholly
    // transparent pixels and keeps those with an alpha of 1 or more; its blend weighs source
    // against destination by source alpha.
    for (const DefaultState& step : kDefaultStates) {
        if (step.stage)
            SetStageState(StageState(step.state), step.value, __LINE__);
        else
            SetRenderState(RenderState(step.state), step.value, __LINE__);
    }
    SetShadeMode(2);
}

namespace {

const char kBoxPalettized[] =
    "DirectX requires that you have your screen set to 256 color mode or higher for any DirectX application to run. "
    "Please go to your control panel and select 256 color mode or install new video drivers to run this game. Exiting.";
const char kBoxWindowColours[] = "Cannot run in 256 color mode or lower in a window. Switching to full screen.";
const char kBoxWindowSmall[] =
    "Cannot run in a window when your desktop is set to 800x600 or lower resolution. Switching to full screen.";
const char kBoxWindowMemory[] = "Cannot run in a window: Insufficient video memory. Switching to full screen.";
const char kBoxFallbackFailed[] =
    "Failed to initialize window. Please try running the game again. If that doesn't help, try changing the screen "
    "resolution and color depth. If that fails, then your video card does not support this game.";
const char kBoxFullScreenFailed[] =
    "Failed to initialize full screen mode. Your video card is not supported. Trying to run in a window.";
const char kBoxWindowFailed[] = "Failed to initialize windowed mode. Trying full screen.";

// Unlike FatalBox it leaves the process running; the caller decides what follows.
void PlainBox(const char* text)
{
    TDisplayEnvironment::Get().ShowMessageBox(text, "Error", TDisplayEnvironment::kIconNone, false);
}

}  // namespace

// Why a window cannot work, as the box that says so; null when it could.
const char* TDxDisplayHandler::WindowRefusal(int width, int height) const
{
    const TDXContext& context = *mState->mContext;
    // The first reason that applies wins, so a desktop with too few colours is named before its
    // size or memory.
    if (context.mDesktopColours != -1)
        return kBoxWindowColours;
    if (context.WindowDoesNotFit(width, height))
        return kBoxWindowSmall;
    if (context.mWindowedOutOfMemory)
        return kBoxWindowMemory;
    return nullptr;
}

// The display could not be made: a desktop that cannot run the program ends
// it; otherwise the other mode is tried once, and when that fails too the
// program is told to quit. Each nested attempt clears the re-entry guard first.
void TDxDisplayHandler::SetDisplayFailed(int width, int height, bool fullScreen, bool force, bool quiet)
{
    TDxDisplayState& s = *mState;
    TDisplayEnvironment& environment = TDisplayEnvironment::Get();
    // No mode can help here, so neither the window nor the full screen is tried. Quiet suppresses
    // the box but not the exit.
    if (s.mContext->mPalettizedDesktop) {
        if (!quiet)
            PlainBox(kBoxPalettized);
        s.mFatal = true;
        environment.ExitProcess(-1);
        return;
    }
    // A program inside a host window does not switch modes by itself; the display is marked broken
    // for a later attempt.
    if (environment.HasExternalParent()) {
        SetDxBroken();
        return;
    }
    // Full screen has worked before, so the failure is treated as passing: mark it broken, pause,
    // and leave the mode alone.
    if (s.mWasFullScreen && fullScreen) {
        SetDxBroken();
        environment.Sleep(150);
        return;
    }
    bool active = environment.IsActive();
    bool foreground = environment.IsForeground();
    // Creation can fail just because another program is in front, so this does not count against
    // the mode. During a fall-back the test is skipped, and the failure goes on to the checks
    // below.
    if (!s.mFallbackActive && (!active || !foreground)) {
        DebugLog("SetDisplay marking DirectX Broken: %s, %s", active ? "ACTIVE" : "INACTIVE",
                 foreground ? "BACKGROUND" : "FOREGROUND");
        SetDxBroken();
        return;
    }
    // A window with a known obstacle goes to full screen with a box that names it. Without one,
    // the general fall-back below takes over.
    if (!fullScreen) {
        if (const char* refusal = WindowRefusal(width, height)) {
            if (!quiet)
                PlainBox(refusal);
            s.mFallbackActive = true;
            s.mInSetDisplay = false;
            SetDisplay(width, height, true, force, false, false);
            return;
        }
    }
    // The nested attempt has failed as well. The quit is posted rather than immediate, and mFatal
    // makes PrepareWindowForMode refuse further modes until it takes effect.
    if (s.mFallbackActive) {
        DebugLog("ERROR FALLBACK FAILED");
        environment.ShowMessageBox(kBoxFallbackFailed, "Error", TDisplayEnvironment::kIconError, true);
        environment.PostQuit(0);
        s.mFatal = true;
        return;
    }
    // Set before the nested call, so that a second failure reaches the branch above rather than
    // switching back and forth without end.
    s.mFallbackActive = true;
    s.mInSetDisplay = false;
    if (fullScreen) {
        SetDisplay(width, height, false, force, false, false);
        // Shown after the window attempt has returned, while in the other direction the box comes
        // before the attempt.
        if (!quiet)
            PlainBox(kBoxFullScreenFailed);
    } else {
        if (!quiet)
            PlainBox(kBoxWindowFailed);
        // Not forced, so it does nothing if the program has become inactive in the meantime.
        SetDisplay(width, height, true, false, false, false);
    }
}

bool TDxDisplayHandler::ToggleFullScreen(bool fullScreen)
{
    TDxDisplayState& s = *mState;
    TDXContext& context = *s.mContext;
    int width = s.mScreenRect.Width(), height = s.mScreenRect.Height();
    // The obstacles that would turn a window back into full screen are tested first, so a refusal
    // leaves the present display untouched.
    if (!fullScreen && (context.mDesktopColours != -1 || context.WindowDoesNotFit(width, height) ||
                        context.mWindowedOutOfMemory || s.mLowMemoryVideo))
        return false;
    SetDisplay(width, height, fullScreen, false, false, false);
    // True means that the change was asked for, not that it worked: SetDisplay may still have
    // given up or fallen back.
    return true;
}
