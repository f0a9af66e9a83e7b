/*
 * Decides whether the stock covers one bottle, with one check for supplies and one for grapes,
 * both resting on the same comparison. Either check alone is not enough to make a bottle.
 */
#include "state/BlendStock.h"

#include "state/BlendCatalog.h"
#include "state/GrapeCatalog.h"
#include "state/TInventoryStore.h"

#include <cstdint>

bool StockCovers(int stock, int need)
{
    // A need of -1 becomes 4294967295, which a stock of 5 does not cover; a need of 0 is always
    // covered.
    return uint32_t(stock) >= uint32_t(need);
}

RecipeGrapes CountRecipeGrapes(const TBlend& blend)
{
    RecipeGrapes grapes;
    // Indexes 2, 2, 5 give two units of kind 2 and one of kind 5, so a single unit in stock cannot
    // serve both entries.
    for (uint8_t index : blend.mRecipe) {
        if (const GrapeKind* kind = GetGrapeKind(index))
            ++grapes.mCounts[kind->mName];
        else
            grapes.mComplete = false;
    }
    return grapes;
}

bool StockHoldsSupplies(const TBlend& blend, const TInventoryStore& stock)
{
    for (const auto& [supply, amount] : blend.mMaintenance) {
        if (!StockCovers(stock.GetSupplyQuantity(supply), amount))
            return false;
    }
    return true;
}

bool StockHoldsGrapes(const TBlend& blend, const TInventoryStore& stock)
{
    RecipeGrapes grapes = CountRecipeGrapes(blend);
    if (!grapes.mComplete)
        return false;
    for (const auto& [grape, count] : grapes.mCounts) {
        if (!StockCovers(stock.GetSeedQuantity(grape), count))
            return false;
    }
    return true;
}
