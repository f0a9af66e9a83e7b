// A game-state handler: told of every game-state change, asked when values
// are read and when the game wants to know whether to restart, jump to its
// menu, stay muted or stay paused. Handler modules speak the C interface of
// "platform/host/VlHandlerModule.h" instead; TDllGameState forwards to them.
#pragma once

class TGameStateHandler {
public:
    virtual ~TGameStateHandler() = default;
    // True when the handler consumed the change.
    virtual bool HandleEvent(const char* key, const char* value) = 0;
    // The value to use for the key; valid until the next call.
    virtual const char* GetValue(const char* key, const char* current) { return current; }
    virtual bool QueryRestartMode() { return false; }
    virtual bool QueryJumpToMenu() { return false; }
    virtual bool QueryMuteGame() { return false; }
    virtual bool QueryPaused() { return false; }
};
