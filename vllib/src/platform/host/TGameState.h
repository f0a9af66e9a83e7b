// TGameState: the named values through which the game, its scripts and the
// host integration report to each other. Registered handlers see every
// change in registration order, may consume it, may override what a read
// returns and answer the four yes/no questions.
#pragma once

#include "core/base/TString.h"

#include <map>

class TGameStateHandler;

class TGameState {
public:
    // Created on first use once the platform facade exists; null before.
    static TGameState* GetInstance();
    // Deletes the instance and every handler (the facade's shutdown).
    static void Destroy();
    // Deletes every handler in registration order and empties the list.
    static void DeleteHandlers();
    virtual ~TGameState();
    TGameState(const TGameState&) = delete;
    TGameState& operator=(const TGameState&) = delete;

    // Stores the value and tells the handlers until one consumes the change.
    // A key "++name" stores name's integer value plus one instead. An
    // unconsumed "mute" turning on silences the sound and turning off
    // restores the volume it had.
    void SetState(const TString& key, const TString& value);
    void SetStateInt(const TString& key, int value);
    // The stored value (a key never stored is added empty), as the handlers
    // override it; the last handler's answer wins.
    TString GetState(const TString& key);

    // Appends to the handler list, which takes ownership. Works before the
    // instance exists: portal handlers are installed first thing at start-up.
    static void RegisterHandler(TGameStateHandler* handler);
    static int HandlerCount();

    // True as soon as a handler, asked in registration order, says so.
    bool QueryRestartMode();
    bool QueryJumpToMenu();
    bool QueryPaused();
    // A handler's yes, else whether the stored "mute" is a non-zero number.
    bool QueryMuteGame();

    // The scripts' entry: SetState on the instance.
    static void _SetState(TString key, TString value);

private:
    // Binds "GetState", "_SetState", "QueryMuteGame", "QueryRestartMode" and
    // "QueryJumpToMenu" into the main window script.
    TGameState();
    void ApplyMute(const TString& previous, const TString& value);

    std::map<TString, TString> mValues;
    float mSavedVolume = 0.0f;
};
