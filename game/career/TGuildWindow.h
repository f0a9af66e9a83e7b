// TGuildWindow: the guild of the country the player is in. Until the
// guild's requests and members exist it is a plain screen that shows its
// title and goes back to the scene.
#pragma once

#include "production/TPlainScreen.h"

struct CountryRecord;

class TGuildWindow : public TPlainScreen {
    VL_WINDOW_IDENTITY(TGuildWindow, TPlainScreen)

public:
    TGuildWindow();

    // The player's record of the country (null when it has none).
    void SetCountry(CountryRecord* country) { mCountry = country; }
    CountryRecord* GetCountry() const { return mCountry; }
    // Shows the requests again after a skipped day.
    void Refresh() {}

private:
    CountryRecord* mCountry = nullptr;
};
