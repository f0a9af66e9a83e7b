// The portal bridge's game-state handler.
#include "platform/host/TKivTaskelHandler.h"

#include "platform/host/PortalBridge.h"
#include "platform/host/TGameState.h"

#include <cstring>

namespace {

// The stored value of a key, as the game state reads it.
TString Stored(const char* key)
{
    TGameState* state = TGameState::GetInstance();
    // Without a game state every key reads as an empty text, so callers convert the result with no
    // null check of their own.
    return state ? state->GetState(key) : TString();
}

bool Is(const char* key, const char* name)
{
    // The whole name must match, case included, so "sublevel" is never taken for "level".
    return std::strcmp(key, name) == 0;
}

}  // namespace

TKivTaskelHandler::~TKivTaskelHandler()
{
    ResetPortalBridge();
}

void TKivTaskelHandler::ReadCommandLine(const TString& commandLine)
{
    if (IsTaskelMode()) {
        // As an array, the switch has a sizeof that counts its closing null: 14 for 13 characters.
        // With the switch at position 0, Mid(14) therefore starts behind the separator, and
        // "-com_interval=90" leaves "90".
        const char kSwitch[] = "-com_interval";
        int at = commandLine.Find(kSwitch);
        // The number begins one separator character after the switch.
        SetCommercialInterval(at < 0 ? -1 : commandLine.Mid(at + int(sizeof kSwitch)).ToInt());
    } else if (commandLine.Find("-oqx") >= 0) {
        mOqx = true;
    }
}

// Returns true when the change is consumed here. The first four keys return at once; every other
// key, known or not, reaches the false at the end.
bool TKivTaskelHandler::HandleEvent(const char* key, const char* value)
{
    const TString text(value);
    if (Is(key, "windowmessage")) {
        HandleHostWindowMessage(text.ToInt());
        return true;
    }
    if (Is(key, "loadbroadcast")) {
        SendLoadBroadcast(100);
        return true;
    }
    if (Is(key, "sessionready")) {
        SendSessionReady();
        return true;
    }
    if (Is(key, "mute")) {
        SetGameMuted(text.ToInt() != 0);
        return true;
    }
    // These changes are passed on to the host without being consumed. For a level pair, the half
    // that changed comes from the event's text and the other half from the stored state.
    if (Is(key, "cmdline"))
        ReadCommandLine(text);
    else if (Is(key, "level"))
        SetHostLevel(text.ToInt(), Stored("sublevel").ToInt());
    else if (Is(key, "sublevel"))
        SetHostLevel(Stored("level").ToInt(), text.ToInt());
    else if (Is(key, "pause"))
        SendGamePause(text.ToInt() != 0);
    else if (Is(key, "breaknow"))
        SendGameBreak();
    else if (Is(key, "score"))
        SendScoreBroadcast(text.ToInt());
    else if (Is(key, "gamemode"))
        SendGameReady(text);
    else if (Is(key, "gameover")) {
        // The event's own value is not used: the final score is read from the stored state and
        // submitted before the game's end is announced.
        SendScoreSubmit(Stored("score").ToInt());
        SendGameEnd();
    } else if (Is(key, "restartbutton"))
        SendRestart();
    return false;
}

const char* TKivTaskelHandler::GetValue(const char* key, const char* current)
{
    TString answer(current);
    // The checks are not exclusive and the last match wins: oqx over kiv, kiv over taskel. With
    // none set, the current value stands.
    if (Is(key, "systemmode")) {
        if (IsTaskelMode())
            answer = "taskel";
        if (IsKivMode())
            answer = "kiv";
        if (mOqx)
            answer = "oqx";
    } else if (Is(key, "restartbutton")) {
        answer = CommercialIntervalElapsed() ? "1" : "0";
    }
    // The local text is destroyed on return, so the pointer handed out must come from the member.
    mAnswer = answer;
    return mAnswer.CStr();
}

bool TKivTaskelHandler::QueryRestartMode()
{
    return TakeRestartRequest();
}

bool TKivTaskelHandler::QueryJumpToMenu()
{
    return TakeJumpToMenuRequest();
}

bool TKivTaskelHandler::QueryMuteGame()
{
    // Outside the kiv and taskel modes the answer is no, even while the host's mute is set.
    return (IsKivMode() || IsTaskelMode()) && IsHostMuted();
}

bool TKivTaskelHandler::QueryPaused()
{
    return IsHostPaused();
}
