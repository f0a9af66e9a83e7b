// What the goals tab advises: which wine to sell, where and for how much,
// from the most valuable wine in stock and what the countries' cellars pay
// for it (state/WinePrices); and the hint, the next step of the accepted
// quests, or the advice when there is none. A text for a script command is
// passed as a quoted Lua literal (LuaQuote), whatever characters it holds.
#pragma once

#include "core/base/TString.h"

// The country whose multiplier for the blend is highest, first in name
// order among equals, over the countries the player knows (a country or
// blend the price file lacks pays 1.0); "italy" and 0 when none is above 0.
struct TBestMarket {
    TString mCountry = "italy";
    float mMultiplier = 0.0f;
};
TBestMarket FindBestMarket(const TString& blend);

// "giusepe_sell_hint" for the most valuable wine in stock, or
// "giusepe_idle_hint" without wine.
TString AdviceText();

// The current step's hint of each country's accepted request (the last
// country in name order wins), else the advice, else the idle hint.
TString HintText();
