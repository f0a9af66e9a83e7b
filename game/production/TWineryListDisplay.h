// TWineryListDisplay: the HUD's wineries tab ("wineries_window"). Its
// country list shows a button for each country whose winery the player
// owns and the country's greyed picture for the others, with a supply
// warning on each owned winery; a button opens the winery's page: its
// blend, class and bottles a day, one row per grape and supply that the
// blend consumes with the stock's state for each, and the vineyard's grape
// and production. The page follows the player state while it shows.
// Scripts read the winery on show through "GetWinerySelected".
#pragma once

#include "core/base/TString.h"
#include "shell/widgets/CTabWindow.h"

#include <array>
#include <map>

class TWinery;
struct TBlend;

class TWineryListDisplay : public CTabWindow {
    VL_WINDOW_IDENTITY(TWineryListDisplay, CTabWindow)

public:
    static constexpr const char* kListScript = "scripts/gui/wineries.lua";
    static constexpr const char* kInfoScript = "scripts/gui/wineryinfo.lua";
    static constexpr const char* kSeedRowScript = "scripts/gui/wineries_seed_display.lua";
    static constexpr const char* kSupplyRowScript = "scripts/gui/wineries_supply_display.lua";
    // The countries of the list, in their order; the USA has no winery in
    // the world and always shows greyed.
    static constexpr std::array<const char*, 6> kCountries = {"italy",    "germany", "south_africa",
                                                              "portugal", "france",  "usa"};
    // The width an ingredient row is given on the page.
    static constexpr int kRowWidth = 70;
    static constexpr uint32_t kPollMs = 32;

    enum CountryState : int { kNotOwned = 0, kOwned = 1, kSelected = 2 };

    // The name "wineries_window" and "GetWinerySelected".
    TWineryListDisplay();
    ~TWineryListDisplay() override;

    // A country's button opens its winery; "back" the country list (and
    // goes on to the ancestors).
    bool OnMessage(TMessage* message) override;
    // The page shown again when the player state changed.
    bool OnTimer() override;
    // Shown: the country list. Hidden: nothing selected, no timer.
    void OnTabShown(bool shown) override;

    // The selected winery's page again; nothing on the country list.
    void Refresh();
    // Each owned winery's warning on the country list, from the HUD's
    // wineries status.
    void UpdateStatusIcons();
    // The same from a status table: 1 low, 2 halted; another value clears
    // the warning, a winery without an entry keeps no picture and its place.
    void ShowStatusIcons(const std::map<TString, int>& status);

    // "GetWinerySelected": the winery on show, "" on the country list.
    TString GetWinerySelected() const { return mSelected; }
    // A country's state on the list: not owned, owned, owned and selected.
    CountryState GetCountryState(const char* country) const;
    // The x of each of n rows in a container of the width: the gap between
    // them, (width - 70 n) / (n + 1) cut toward zero, before each row.
    static int RowX(int index, int count, int width);

private:
    void ShowCountryList();
    void UpdateCountryButtons();
    void SetCountryButtonState(const char* country, CountryState state);
    void SetStatusIcon(const TString& winery, const std::map<TString, int>& status);
    // The winery's page; the country list when the player owns no winery
    // of that name (any more).
    void ShowWinery(const TString& name);
    void ShowWineryBlend(const TWinery& winery, const TBlend& blend);
    void ShowWineryIngredients(const TBlend& blend);
    void ShowWineryGrapes(const TWinery& winery);

    TString mSelected;
};
