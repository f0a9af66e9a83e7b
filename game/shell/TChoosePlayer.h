// TChoosePlayer: the player chooser (script type "ChoosePlayerWindow"). Its
// dialog's script lays out up to ten radio buttons "button0" to "button9"
// and defines UpdatePlayerChoices( current, count, names ), which the window
// calls once the buttons exist: the current user (-1 for none), the number
// of stored users (all of them, also past ten) and the first ten names. The
// script asks back which button is on with GetCurrentSelectedUser and
// GetSelectedPlayerName; SetPlayerChoices passes the users again.
#pragma once

#include "core/windows/TWindow.h"

#include <cstdint>

class TChoosePlayer : public TWindow {
    VL_WINDOW_IDENTITY(TChoosePlayer, TWindow)

public:
    // The most users the chooser shows.
    static constexpr int kMaxShown = 10;

    // Binds SetPlayerChoices, GetCurrentSelectedUser and GetSelectedPlayerName.
    TChoosePlayer();
    // Sets the three functions to nil.
    ~TChoosePlayer() override;

    // Fitting and placement, then the users go to the script.
    void PostInit(TWindowStyle& style) override;

    // Script functions.
    // Calls the script's UpdatePlayerChoices with the stored users.
    void SetPlayerChoices();
    // The first of "button0" to "button9" that is a checked button; 0 when
    // none is.
    int32_t GetCurrentSelectedUser();
    // That user's name ("" when there is no such user).
    TString GetSelectedPlayerName();
};
