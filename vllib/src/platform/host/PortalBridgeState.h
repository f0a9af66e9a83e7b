// The portal bridge's one state for the process, shared by the files of the
// bridge (PortalBridge.cpp: pauses, mute and requests; PortalEvents.cpp: the
// event texts). Nothing outside the bridge includes it.
#pragma once

#include "core/base/TClock.h"

#include <atomic>
#include <cstdint>

struct TPortalBridge {
    // Read by the platform time, which any thread may ask.
    std::atomic<bool> kiv{false};
    std::atomic<bool> taskel{false};
    bool handlerInstalled = false;
    bool readySent = false;
    bool jumpToMenuRequest = false;
    bool restartRequest = false;
    bool hostMute = false;
    bool gameMuted = false;
    bool volumeSaved = false;
    float savedVolume = 0.0f;
    // Read by the platform time, which any thread may ask.
    std::atomic<bool> hostPaused{false};
    std::atomic<uint32_t> pauseStart{0};
    std::atomic<uint32_t> hostPausedTotal{0};
    bool gameRunning = false;
    bool gamePaused = false;
    bool scoreSubmitted = false;
    int breakpoints = 0;
    uint32_t lastScoreBroadcast = 0;
    int level = 0;
    int sublevel = 0;
    int commercialInterval = -1;
    bool atMenu = true;
    // Created paused; runs only while neither the host nor the game pauses.
    TClock playClock;
};

extern TPortalBridge gBridge;

bool IsPortalMode();
// The system's millisecond tick count (the platform's system clock).
uint32_t PortalTickCount();
