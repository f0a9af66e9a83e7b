// What a country's cellar pays for a bottle of wine: the blend's average
// price, raised by a fifth per quality class, times the country's multiplier
// for the blend from "data/wineprices.xml". The one price rule of the game:
// the cellar buys at it, the goals tab's advice quotes it and the wine in
// stock is valued by it. Worked out in single precision, so that 5 x 1.4
// gives exactly 7.
#pragma once

#include "core/base/TString.h"
#include "state/WineKind.h"

#include <cstdint>
#include <map>

class TPlayerState;
class TXmlNode;

constexpr const char* kWinePricesFile = "data/wineprices.xml";

// Blend identifier to the multiplier of one country.
using WinePriceTable = std::map<uint8_t, float>;

// The multiplier of the blend in the country, from the file's "wineprices"
// element (null when the file could not be read): 1.0 when the country or
// the blend has no element, and the value of its "multiplier" attribute
// otherwise, 0.0 when that is missing or not a number.
float FindWineMultiplier(const TXmlNode* prices, const TString& country, const TString& blend);

// Every blend of the catalogue with its multiplier in the country.
WinePriceTable LoadWinePriceTable(const TString& country);

// The unit price before it is cut to whole dollars: the average price
// times (classification / 5 + 1), times the multiplier when there is one,
// each step held as a 32-bit float.
float WinePriceProduct(int averagePrice, int classification, const float* multiplier);

// A price truncated toward zero, held within the 32-bit range.
int WholeDollars(float product);

// The whole-dollar price of the kind in the table's country (0 for a blend
// the catalogue lacks). It also keeps the player's best-price record: a kind
// without one, or whose record lies below the untruncated price, gets
// (country, price), so a record of 10 moves to a country that pays 10.5.
int PriceWine(const WinePriceTable& table, const WineKind& kind, const TString& country, TPlayerState* player);
