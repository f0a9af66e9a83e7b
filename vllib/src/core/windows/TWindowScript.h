// Stand-in for the main window script until the window system arrives: a
// script on a state of its own with the message metatable, the script
// constants of the game-state keys and message types, and the few bindings
// that start-up scripts need to read settings, to post messages (among them
// the quit message), to put text on the clipboard and to play a movie.
#pragma once

#include "core/scripthost/TScript.h"

#include <memory>

class TFlashMovie;

class TWindowScript : public TScript {
public:
    // The main script has no parent.
    explicit TWindowScript(TWindowScript* parent = nullptr);
    ~TWindowScript() override;

    // Stops and deletes the script's movie when one plays.
    void EndMovie();

    // "StartMovie" (file, text variables, cut-scene): plays the movie as the
    // script's one movie; false, with no movie kept, when it does not play.
    bool StartMovie(TString file, bool textVariables, bool cutScene);
    // "IsMoviePlaying", "StopMovie".
    bool IsMoviePlaying();
    void StopMovie() { EndMovie(); }

    // "PostMessage" (message userdata): wraps it and posts it to the window
    // manager's queue without a target.
    int PostMessage(lua_State* L);

private:
    std::unique_ptr<TFlashMovie> mMovie;
};
