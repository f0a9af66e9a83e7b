// Stand-in for the main window script until the window system arrives: a
// script on a state of its own with the message metatable, the script
// constants of the game-state keys and message types, and the few bindings
// that start-up scripts need to read settings, to post messages (among them
// the quit message) and to put text on the clipboard.
#pragma once

#include "core/TScript.h"

class TWindowScript : public TScript {
public:
    // The main script has no parent.
    explicit TWindowScript(TWindowScript* parent = nullptr);
    ~TWindowScript() override;

    // Stops the script's movie when one plays; there are no movies yet.
    void EndMovie() {}

    // "PostMessage" (message userdata): wraps it and posts it to the window
    // manager's queue without a target.
    int PostMessage(lua_State* L);
};
