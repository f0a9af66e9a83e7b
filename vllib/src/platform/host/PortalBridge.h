// The web-portal bridge: inside a portal's page ("-kiv", "-taskel", or a
// hosted page "-pq=", which uses the Kiv rules) the game reports its events
// to the host as texts in 8-byte pieces, obeys the host's pause, mute,
// restart and menu requests, keeps a play clock for the host, accounts for
// the time the host keeps it paused and stays silent while it should not be
// heard. One bridge state serves the whole process; TKivTaskelHandler
// connects it to the game state.
#pragma once

#include "core/base/TString.h"

#include <cstdint>

// Host codes (the wParam of the host's kHostUserMessage).
enum THostCode : int {
    kHostCodeMenu = 1,
    kHostCodeMute = 2,
    kHostCodeUnmute = 3,
    kHostCodePause = 4,
    kHostCodeResume = 5,
    kHostCodeResume2 = 6,
    kHostCodeRestart = 7,
    kHostCodeRestartRequest = 8,
    kHostCodeResume3 = 9,
    kHostCodeResume4 = 10,
};

// Set the portal mode and register the bridge's game-state handler (one
// handler, however many switches ask for it). Work before the game state exists.
void InstallKivHandler();
void InstallTaskelHandler();
bool IsKivMode();
bool IsTaskelMode();
// The game's own "mute" state, as the bridge saw it.
bool IsHostMuted();
// The time the host has kept the game paused, in a portal mode; else 0.
uint32_t GetHostPausedTime();
// The same, with the pause in progress counted up to now: the platform time
// subtracts it, so that it stands still while the host holds the game.
uint32_t GetHostPausedTimeSoFar();
// Forgets every bridge state (the handler's end, at shutdown).
void ResetPortalBridge();

// Posts the text with its zero byte to the host in 8-byte pieces; then,
// outside Taskel mode, pauses for the host when asked to. In a hosted page
// nothing is posted: a game only counts as running from then on.
void SendHostEvent(const TString& text, bool pauseAfter);
void HostPause();
void HostResume();
// Silences the sound while the game should not be heard, and gives it back
// the volume it had when it should again.
void HostUpdateMute();
void HandleHostWindowMessage(int code);

void SendScoreSubmit(long score);
void SendGameEnd();
void SendScoreBroadcast(long score);
void SendGameBreak();
void SendGameReady(const TString& mode);
void SendLoadBroadcast(int percent);
void SendSessionReady();
void SendGamePause(bool paused);
void SendRestart();

void SetHostLevel(int level, int sublevel);
void SetCommercialInterval(int seconds);
// The interval is set and the play clock has passed it (whole seconds).
bool CommercialIntervalElapsed();
// The play clock in milliseconds.
int32_t GetPlayTime();
void SetGameMuted(bool muted);

// The requests that the handler's questions take (and clear).
bool TakeRestartRequest();
bool TakeJumpToMenuRequest();
bool IsHostPaused();
