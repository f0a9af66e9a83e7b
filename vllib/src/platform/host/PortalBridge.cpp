// The portal bridge's state, the host's pause and mute, and its requests.
#include "platform/host/PortalBridge.h"

#include "platform/host/PortalBridgeState.h"
#include "platform/host/TGameState.h"
#include "platform/host/TKivTaskelHandler.h"
#include "platform/app/TPlatform.h"
#include "platform/sound/TSoundManager.h"

// Keeps the one bridge state of the process, through which the host pauses, mutes and restarts the
// game. HandleHostWindowMessage turns host codes into changes of this state and ends by
// recomputing the mute. Restart and menu requests are only flagged there; the game collects them
// through TakeRestartRequest and TakeJumpToMenuRequest, which clear them. Much of it does nothing
// until InstallKivHandler or InstallTaskelHandler has switched a portal mode on.
TPortalBridge gBridge;

bool IsPortalMode()
{
    return gBridge.kiv || gBridge.taskel;
}

uint32_t PortalTickCount()
{
    TPlatform* platform = TPlatform::GetInstance();
    return platform ? platform->GetData()->mSystemClock() : MonotonicMilliseconds();
}

namespace {

TPlatform* Platform()
{
    return TPlatform::GetInstance();
}

void Install(bool taskel)
{
    (taskel ? gBridge.taskel : gBridge.kiv).store(true);
    // The bridge state is one for the process: a second handler would report
    // every event twice.
    if (gBridge.handlerInstalled)
        return;
    gBridge.handlerInstalled = true;
    TGameState::RegisterHandler(new TKivTaskelHandler);
}

}  // namespace

void InstallKivHandler()
{
    Install(false);
}

void InstallTaskelHandler()
{
    Install(true);
}

bool IsKivMode()
{
    return gBridge.kiv;
}

bool IsTaskelMode()
{
    return gBridge.taskel;
}

bool IsHostMuted()
{
    return gBridge.gameMuted;
}

uint32_t GetHostPausedTime()
{
    return IsPortalMode() ? gBridge.hostPausedTotal.load() : 0;
}

uint32_t GetHostPausedTimeSoFar()
{
    if (!IsPortalMode())
        return 0;
    uint32_t total = gBridge.hostPausedTotal;
    // Adds the pause still running to the finished ones. The unsigned subtraction survives a wrap
    // of the tick count: from 0xFFFFFF00 to 0x100 is 512 ms.
    return gBridge.hostPaused ? total + (PortalTickCount() - gBridge.pauseStart) : total;
}

void ResetPortalBridge()
{
    // Made anew in place: its atomics cannot be assigned.
    gBridge.~TPortalBridge();
    new (&gBridge) TPortalBridge;
}

void HostPause()
{
    // A repeated pause must not move the start, or the time already paused would be lost.
    if (!gBridge.hostPaused) {
        gBridge.pauseStart = PortalTickCount();
        gBridge.hostPaused = true;
    }
    // While the game's own pause holds, just the host pause is recorded; clock and cursor stay as
    // they are.
    if (gBridge.gamePaused)
        return;
    gBridge.playClock.Pause();
    if (TPlatform* platform = Platform()) {
        platform->SetMouseVisible(false);
        platform->GetData()->ShowArrowCursor(true);
    }
}

void HostResume()
{
    if (gBridge.hostPaused) {
        gBridge.hostPausedTotal = gBridge.hostPausedTotal + (PortalTickCount() - gBridge.pauseStart);
        gBridge.hostPaused = false;
        gBridge.pauseStart = 0;
    }
    // The host's pause is over, but the game's own pause keeps the clock stopped.
    if (gBridge.gamePaused)
        return;
    gBridge.playClock.Start();
    if (TPlatform* platform = Platform()) {
        // Shown first: a cursor the game set while it was hidden was only
        // remembered, and is set now (which also hides the window system's arrow).
        platform->SetMouseVisible(true);
        const TPlatformData* data = platform->GetData();
        platform->SetCursor(data->mCursorTexture, data->mCursorHotSpotX, data->mCursorHotSpotY);
    }
}

void HostUpdateMute()
{
    TPlatform* platform = Platform();
    TSoundManager* sound = platform ? platform->GetSoundManager() : nullptr;
    if (!sound)
        return;
    bool silent = gBridge.hostMute || gBridge.gamePaused || gBridge.hostPaused || gBridge.gameMuted;
    // Outside Taskel mode the sound also stays off while no game is running.
    if (!gBridge.taskel && !gBridge.gameRunning)
        silent = true;
    // volumeSaved marks the change to silence. Without it a second call would save the volume 0
    // and the real one could not be restored.
    if (silent && !gBridge.volumeSaved) {
        gBridge.volumeSaved = true;
        gBridge.savedVolume = sound->GetGroupVolume(-1);
        sound->SetVolume(0.0f);
    } else if (!silent && gBridge.volumeSaved) {
        gBridge.volumeSaved = false;
        sound->SetVolume(gBridge.savedVolume);
        gBridge.savedVolume = 0.0f;
    }
}

void HandleHostWindowMessage(int code)
{
    if (!IsPortalMode())
        return;
    switch (code) {
    case kHostCodeMenu:
        gBridge.jumpToMenuRequest = true;
        break;
    case kHostCodeMute:
    case kHostCodeUnmute:
        gBridge.hostMute = code == kHostCodeMute;
        break;
    case kHostCodePause:
        if (Platform() && Platform()->GetData()->IsHostedPage())
            Platform()->GetData()->ReleaseMouseCapture();
        HostPause();
        break;
    case kHostCodeResume:
    case kHostCodeResume2:
    case kHostCodeResume3:
    case kHostCodeResume4:
        HostResume();
        break;
    case kHostCodeRestart:
        gBridge.gameRunning = true;
        gBridge.lastScoreBroadcast = 0;
        // Cleared before HostResume, which would otherwise return early and leave the cursor
        // hidden.
        gBridge.gamePaused = false;
        HostResume();
        gBridge.playClock.Reset();
        gBridge.playClock.Start();
        gBridge.breakpoints = 0;
        // At the menu a restart just leaves the menu state; otherwise the game is asked to
        // restart.
        if (gBridge.atMenu)
            gBridge.atMenu = false;
        else
            gBridge.restartRequest = true;
        break;
    case kHostCodeRestartRequest:
        gBridge.restartRequest = true;
        break;
    default:
        break;
    }
    // Runs after every code, since pause, mute and restart all feed into the silence test.
    HostUpdateMute();
}

void SetHostLevel(int level, int sublevel)
{
    gBridge.level = level;
    gBridge.sublevel = sublevel;
}

void SetCommercialInterval(int seconds)
{
    gBridge.commercialInterval = seconds;
}

bool CommercialIntervalElapsed()
{
    // A negative interval turns this off. Whole seconds must exceed it: with 120, a play time of
    // 120999 ms is not enough and 121000 is.
    return gBridge.commercialInterval >= 0 && GetPlayTime() / 1000 > gBridge.commercialInterval;
}

int32_t GetPlayTime()
{
    return gBridge.playClock.GetTime();
}

void SetGameMuted(bool muted)
{
    gBridge.gameMuted = muted;
    if (IsPortalMode())
        HostUpdateMute();
}

bool TakeRestartRequest()
{
    if (!IsPortalMode() || !gBridge.restartRequest)
        return false;
    // Cleared on reading, so one request is answered once.
    gBridge.restartRequest = false;
    gBridge.gameRunning = true;
    HostUpdateMute();
    return true;
}

bool TakeJumpToMenuRequest()
{
    if (!IsPortalMode() || !gBridge.jumpToMenuRequest)
        return false;
    gBridge.jumpToMenuRequest = false;
    gBridge.atMenu = true;
    // Makes HostUpdateMute silence the sound at the menu, except in Taskel mode.
    gBridge.gameRunning = false;
    HostUpdateMute();
    return true;
}

bool IsHostPaused()
{
    return IsPortalMode() && gBridge.hostPaused;
}
