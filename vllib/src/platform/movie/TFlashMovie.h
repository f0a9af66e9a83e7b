// TFlashMovie: plays a Flash movie over the game window, as a cut-scene of
// the career or as a movie a script starts. While it plays the window
// manager draws no frames; a cut-scene also keeps mouse clicks from the game
// and right clicks from the movie. The player is the movie host's
// (TMovieControl.h); on this system there is none, so Play reports false and
// the caller goes on without the movie.
#pragma once

#include "core/base/TString.h"
#include "platform/movie/TMovieControl.h"

#include <memory>
#include <vector>

class TFlashMovie {
public:
    // Remembers the file and the platform's cursor-visible flag.
    explicit TFlashMovie(const TString& fileName);
    // Stops the movie.
    ~TFlashMovie();
    TFlashMovie(const TFlashMovie&) = delete;
    TFlashMovie& operator=(const TFlashMovie&) = delete;

    // Starts the movie; false when it does not play (no player, a player too
    // old, no such file, a display that cannot show it). A failure leaves no
    // control behind and the game's cursor as it was.
    bool Play(bool loop, bool textVariables, bool cutScene);
    // The control's "Playing"; false when it cannot be read.
    bool IsPlaying();
    // The player's major version; 0 when it cannot be asked.
    int GetFlashVersion();
    // Ends the movie and gives the window back to the game. On a movie that
    // never started it only restores the cursor flag.
    void Stop();

private:
    bool LoadMovie(bool loop, bool textVariables);
    void SetTextVariables();
    // The movie's file on disk, "" when there is none.
    TString MoviePath() const;
    void ShowBlackFrame();

    // Automation by name; false when the control is gone or the call fails.
    bool Put(const char* name, const TMovieValue& value);
    bool Get(const char* name, TMovieValue* value);
    bool Call(const char* name, const std::vector<std::u16string>& arguments, TMovieValue* result = nullptr);
    bool SetVariable(const TString& name, const TString& value);

    TString mFileName;
    std::unique_ptr<TMovieControl> mControl;
    bool mSavedMouseVisible = true;
    bool mCutScene = false;
};

// Names for the control: each byte widened to one 16-bit unit (0 to 255).
std::u16string WidenBytes(const TString& text);
