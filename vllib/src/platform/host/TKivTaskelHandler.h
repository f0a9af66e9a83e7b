// TKivTaskelHandler: the portal bridge's game-state handler. It turns the
// game's changes into the bridge's events for the host, takes the host's
// codes ("windowmessage"), answers "systemmode" and "restartbutton", and
// answers the game's questions from the host's requests.
#pragma once

#include "core/base/TString.h"
#include "platform/host/TGameStateHandler.h"

class TKivTaskelHandler : public TGameStateHandler {
public:
    TKivTaskelHandler() = default;
    // The bridge's state ends with its handler.
    ~TKivTaskelHandler() override;

    bool HandleEvent(const char* key, const char* value) override;
    const char* GetValue(const char* key, const char* current) override;
    bool QueryRestartMode() override;
    bool QueryJumpToMenu() override;
    bool QueryMuteGame() override;
    bool QueryPaused() override;

private:
    void ReadCommandLine(const TString& commandLine);

    bool mOqx = false;
    // The last answer of GetValue, valid until the next call.
    TString mAnswer;
};
