// What one bottle of a blend takes from the stock: its maintenance supplies
// and its recipe's grapes counted per grape kind. A recipe entry that names
// no grape kind (a grape the grape file lacks) can never be in stock, so a
// blend with one is never covered.
#pragma once

#include "core/base/TString.h"

#include <map>

struct TBlend;
class TInventoryStore;

struct RecipeGrapes {
    // Grape kind name to the units one bottle needs.
    std::map<TString, int> mCounts;
    // False when an entry names no grape kind.
    bool mComplete = true;
};

RecipeGrapes CountRecipeGrapes(const TBlend& blend);

// Each comparison is unsigned, as the stock counts are taken: a negative
// amount in the data is never covered.
bool StockCovers(int stock, int need);
bool StockHoldsSupplies(const TBlend& blend, const TInventoryStore& stock);
bool StockHoldsGrapes(const TBlend& blend, const TInventoryStore& stock);
