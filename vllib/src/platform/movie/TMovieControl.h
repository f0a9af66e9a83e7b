// The movie player behind TFlashMovie: a host that makes player controls over
// the game window, and the controls, driven by property and method names as
// the Flash control's automation interface is. Texts cross as UTF-16.
//
// No Flash player exists on this system: the built-in host makes controls
// that report no player (version 0, every call fails), so a movie never
// starts and cut-scenes are skipped. Tests install a host of their own.
#pragma once

#include "core/base/Geometry.h"
#include "core/base/TString.h"

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

// A property value or a method's result: nothing, bool, 32-bit integer or text.
using TMovieValue = std::variant<std::monostate, bool, int32_t, std::u16string>;

class TMovieControl {
public:
    virtual ~TMovieControl() = default;  // the control's window goes with it

    // The control's window still exists.
    virtual bool Exists() = 0;
    // False when the name is unknown or the call fails.
    virtual bool PutProperty(const std::u16string& name, const TMovieValue& value) = 0;
    virtual bool GetProperty(const std::u16string& name, TMovieValue* value) = 0;
    // A method with up to two text arguments, first argument first; its
    // result, when it gives one, goes to result (which may be null).
    virtual bool CallMethod(const std::u16string& name, const std::vector<std::u16string>& arguments,
                            TMovieValue* result) = 0;
    // Right-button presses on the movie do nothing from now on (cut-scenes).
    virtual void BlockRightButton() = 0;
};

class TMovieHost {
public:
    virtual ~TMovieHost() = default;

    // The host's one-time start (the control library), done on first use.
    bool EnsureStarted();
    // A control made by its program identifier over the area of the game
    // window; with blockGameInput a window under it keeps the mouse from the
    // game. Null when it cannot be made.
    virtual std::unique_ptr<TMovieControl> CreateControl(const TString& programId, const TRect& area,
                                                         bool blockGameInput) = 0;

protected:
    // False when the control library is missing.
    virtual bool Start() = 0;

private:
    bool mTried = false;
    bool mStarted = false;
};

// The installed host, else the built-in one that has no player.
TMovieHost& GetMovieHost();
// Installs a host (the caller keeps it); null goes back to the built-in one.
void SetMovieHost(TMovieHost* host);
