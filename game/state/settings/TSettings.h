// TSettings: the game's settings and its users. It owns the preferences
// store "user:prefs.dat", whose user slots are the players (the profile store
// calls them profiles), and the hiscore store. It holds the game mode (career
// or free), which picks the saved game's branch and the hiscore table; keeps
// the current user in the global "curuser", gives that user's name to the
// hiscore store and that user's sound levels to the sound manager; sets the
// display mode, keeps the full-screen choice, mutes and unmutes, and closes
// the game's layers to return to the main menu. The menu and game scripts
// reach its operations under the same names.
#pragma once

#include "core/base/TString.h"

#include <cstdint>
#include <memory>

class TPrefs;
class TSound;
class TVlHiscores;

// The game modes.
constexpr int kCareerMode = 0;
constexpr int kFreeMode = 1;

class TSettings {
public:
    // Binds the script functions, opens the preferences (saving on) and the
    // hiscores, starts in career mode and applies the stored current user.
    TSettings();
    // Unbinds the script functions, so that a script that kept one gets a
    // script error rather than a call into a deleted object.
    ~TSettings();
    TSettings(const TSettings&) = delete;
    TSettings& operator=(const TSettings&) = delete;

    TPrefs& GetPrefs() { return *mPrefs; }
    TVlHiscores& GetHiscores() { return *mHiscores; }

    // Game mode.
    bool isPlayingCarreer() { return mGameMode == kCareerMode; }
    int GetGameMode() const { return mGameMode; }
    // 0 or 1, with the hiscore table that goes with it; others are ignored.
    void SetCurrentGameMode(int mode);

    // Users.
    int GetNumUsers();
    // "" for a slot that does not exist.
    TString GetUserName(int index) const;
    // The global "curuser"; -1 when none was stored.
    int GetCurrentUser() const;
    TString GetCurrentUserName() const;
    // An index below the number of users (a negative one too) becomes
    // "curuser"; a user's name goes to the hiscores and its sound levels are
    // applied.
    void SetCurrentUser(int index);
    // Renames the current user; refused (logged) when another user has the
    // name, ignoring case.
    void ChangeCurrentUserName(TString name);
    // Deletes the user (nothing for an index out of range) and makes the one
    // before it current, or the last one when it was the first.
    void DeleteUser(int index);
    // The global "active_profile" names a user that has a name (the first
    // start's question and the title screen ask this before the profile
    // store exists).
    bool HasActiveProfile();
    // Some user's name equals the name, ignoring the case of ASCII letters.
    bool IsNameInUse(TString name);
    // The same, leaving out the user slot `self`.
    bool IsNameTakenByOther(const TString& name, int self) const;

    // Display.
    // The global "fullscreen" from the platform's current state.
    void StoreFullscreen();
    // Switches between window and full screen and stores the new state; false
    // (nothing stored) when the switch failed.
    bool ToggleFullScreen();
    // 1024 by 768, full screen when "fullscreen" (default 1) is exactly 1;
    // then the current user's sound levels.
    void ApplyDisplayMode();

    // Sound.
    // The current user's "soundlevel" for groups 1000 and 0, "musiclevel"
    // for group 1001 (thousandths, default 750), master volume 0 while
    // "soundoff". Nothing without a sound manager.
    void ApplySoundLevels();
    // "soundoff" 0 becomes 1 and 1 becomes 0, and goes to the game state's
    // "mute", which decides the master volume.
    void ToggleSoundMute();
    // Plays the interface's pop-up sound once and holds the caller 100 ms.
    void PlayPopupSound();

    // Leaving a game.
    // Pops every modal layer above the bottom one and stops the music.
    void QuitToMainMenu();
    // The same, and the main menu opens its credits.
    void QuitToMainMenuCredits();
    // Whether the main menu should open its credits; the flag is cleared.
    bool TakeCreditsOnReturn();

private:
    void BindScriptFunctions();

    uint8_t mCreditsOnReturn = 0;
    std::unique_ptr<TPrefs> mPrefs;
    std::unique_ptr<TVlHiscores> mHiscores;
    int mGameMode = kCareerMode;
    // Kept: a sound that nobody holds dies, and its voice with it.
    std::shared_ptr<TSound> mPopup;
};

// The instance; null before CreateSettings and after DestroySettings.
TSettings* GetSettings();
// Replaces any instance with a new one (start-up).
void CreateSettings();
void DestroySettings();
// The preferences of the instance, null without one.
TPrefs* GetSettingsPrefs();
// The game mode of the instance; career without one.
int GetCurrentGameMode();

// Whether the two names are equal once their ASCII letters are lower-case.
bool SameNameIgnoringCase(const TString& a, const TString& b);
