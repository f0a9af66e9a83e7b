// The event texts that the portal bridge posts to the host.
#include "platform/host/PortalBridge.h"

#include "platform/host/HostMessages.h"
#include "platform/host/PortalBridgeState.h"
#include "platform/app/TPlatform.h"

#include <algorithm>
#include <cstring>

namespace {

// Turns game events into texts such as GameEnd("...") and posts them to the host, keeping in
// gBridge the flags and counters the texts depend on. A sender first checks the portal mode and
// its own conditions, then builds a payload and hands the text to SendHostEvent, which cuts it
// into pieces, may pause for the host and brings the mute up to date. Order matters for some of
// them: score broadcasts need gameRunning, and load broadcasts end with SendSessionReady.
constexpr uint32_t kScoreBroadcastInterval = 5000;
constexpr int kPieceSize = 8;

bool IsHostedPageMode()
{
    TPlatform* platform = TPlatform::GetInstance();
    return platform && platform->GetData()->IsHostedPage();
}

uint32_t LittleEndianWord(const char* bytes)
{
    // Goes from the highest byte down, so the bytes "Game" give 0x656D6147. The cast to uint8_t
    // keeps a negative char from filling the upper bits with ones.
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = value << 8 | uint8_t(bytes[i]);
    return value;
}

// The text and its zero byte in 8-byte pieces, the last one zero-filled.
void PostInPieces(const TString& text)
{
    // Counting the zero byte means that "Restart" (7 + 1) fits one piece, while a text of 8
    // characters takes a second piece of zeros only.
    const int length = text.Length() + 1;
    for (int at = 0; at < length; at += kPieceSize) {
        char piece[kPieceSize] = {};
        std::memcpy(piece, text.CStr() + at, size_t(std::min(kPieceSize, length - at)));
        SendHostMessage(kHostUserMessage, LittleEndianWord(piece), LittleEndianWord(piece + 4));
    }
}

// An event text: the name, then the payload in parentheses and double quotes.
TString EventText(const char* name, const TString& payload)
{
    return TString::Format("%s(\"%s\")", name, payload.CStr());
}

long PlaySeconds()
{
    return long(GetPlayTime() / 1000);
}

}  // namespace

void SendHostEvent(const TString& text, bool pauseAfter)
{
    if (IsHostedPageMode()) {
        gBridge.gameRunning = true;
        return;
    }
    PostInPieces(text);
    if (gBridge.taskel)
        pauseAfter = false;
    if (pauseAfter)
        HostPause();
    // Comes after the possible pause, so that the mute follows from the state the pause leaves.
    HostUpdateMute();
}

void SendScoreSubmit(long score)
{
    if (!IsPortalMode())
        return;
    TString payload;
    if (gBridge.taskel) {
        payload = TString::Format("<game><score>%ld</score><time>%ld</time><level>%d</level><sublevel>%d</sublevel></game>",
                                  score, PlaySeconds(), gBridge.level, gBridge.sublevel);
        // SendRestart posts nothing until this is set.
        gBridge.scoreSubmitted = true;
    } else {
        payload = TString::Format("<game><score>%ld</score><time>%ld</time></game>", score, PlaySeconds());
    }
    SendHostEvent(EventText("ScoreSubmit", payload), false);
}

void SendGameEnd()
{
    if (!IsPortalMode())
        return;
    gBridge.gameRunning = false;
    SendHostEvent(EventText("GameEnd", "<gamedata></gamedata>"), true);
}

void SendScoreBroadcast(long score)
{
    if (!IsPortalMode() || !gBridge.gameRunning)
        return;
    const uint32_t now = PortalTickCount();
    // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFF00 to 0x1300 is
    // 5120 ms, so the score goes out. A score that comes too early is dropped, not kept for later.
    if (now - gBridge.lastScoreBroadcast < kScoreBroadcastInterval)
        return;
    gBridge.lastScoreBroadcast = now;
    TString payload = TString::Format("<game><score>%ld</score><time>%ld</time></game>", score, PlaySeconds());
    SendHostEvent(EventText("ScoreBroadcast", payload), false);
}

void SendGameBreak()
{
    if (!IsPortalMode())
        return;
    ++gBridge.breakpoints;
    TString payload = TString::Format("<data><breakpoint>%d</breakpoint></data>", gBridge.breakpoints);
    SendHostEvent(EventText("GameBreak", payload), true);
}

void SendGameReady(const TString& mode)
{
    if (!IsPortalMode())
        return;
    SendHostEvent(EventText("GameReady", TString::Format("<data><mode>%s</mode></data>", mode.CStr())), true);
}

void SendLoadBroadcast(int percent)
{
    if (!gBridge.kiv || gBridge.readySent)
        return;
    percent = std::clamp(percent, 0, 100);
    TString payload = TString::Format("<data><percentcomplete>%d</percentcomplete></data>", percent);
    SendHostEvent(EventText("LoadBroadcast", payload), true);
}

void SendSessionReady()
{
    if (!IsPortalMode() || gBridge.readySent)
        return;
    // Set before posting; from here on this method and SendLoadBroadcast both return early.
    gBridge.readySent = true;
    SendHostEvent(EventText("SessionReady", "<data></data>"), true);
}

void SendGamePause(bool paused)
{
    if (!IsPortalMode() || paused == gBridge.gamePaused)
        return;
    gBridge.gamePaused = paused;
    // While the host holds the game, only the flag changes: the play clock stays as it is and no
    // event is posted.
    if (!gBridge.hostPaused) {
        if (paused)
            gBridge.playClock.Pause();
        else
            gBridge.playClock.Start();
        // The request to pause has no effect here, since SendHostEvent drops it in Taskel mode.
        if (gBridge.taskel)
            SendHostEvent(EventText("GamePause", paused ? "<data>true</data>" : "<data>false</data>"), true);
    }
    HostUpdateMute();
}

void SendRestart()
{
    if (gBridge.taskel && CommercialIntervalElapsed() && gBridge.scoreSubmitted)
        SendHostEvent("Restart", false);
}
