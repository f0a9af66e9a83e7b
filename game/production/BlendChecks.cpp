/*
 * Compares the player's stock with what a blend uses and gathers the names of whatever is short.
 * Both free functions read the stock through one helper and only add to the caller's set, so names
 * from earlier calls stay in it. The class passes both on through an interface, which the last
 * function hands out as one shared object.
 */
#include "production/BlendChecks.h"

#include "state/BlendCatalog.h"
#include "state/BlendStock.h"
#include "state/ProductionChecks.h"
#include "state/TInventoryStore.h"
#include "state/TPlayerState.h"

namespace {

// The player's stock; null without a player, when nothing is in stock.
const TInventoryStore* Stock()
{
    TPlayerState* player = GetPlayerState();
    return player ? &player->GetInventory() : nullptr;
}

class TBlendChecks : public TProductionChecks {
public:
    bool HasBlendGrapes(const TBlend& blend, std::set<TString>& missing) override
    {
        // The leading :: picks the free function; without it the call would find this method and
        // recurse without end.
        return ::HasBlendGrapes(blend, missing);
    }
    bool HasBlendSupplies(const TBlend& blend, std::set<TString>& missing) override
    {
        return ::HasBlendSupplies(blend, missing);
    }
};

}  // namespace

bool HasBlendSupplies(const TBlend& blend, std::set<TString>& missing)
{
    const TInventoryStore* stock = Stock();
    bool result = true;
    for (const auto& [supply, amount] : blend.mMaintenance) {
        // Without a player every listed supply is missing, yet a blend with an empty list still
        // passes.
        if (!stock || !StockCovers(stock->GetSupplyQuantity(supply), amount)) {
            result = false;
            missing.insert(supply);
        }
    }
    return result;
}

bool HasBlendGrapes(const TBlend& blend, std::set<TString>& missing)
{
    const TInventoryStore* stock = Stock();
    const RecipeGrapes grapes = CountRecipeGrapes(blend);
    // A recipe grape the grape file lacks can never be in stock.
    bool result = grapes.mComplete;
    for (const auto& [grape, count] : grapes.mCounts) {
        if (!stock || !StockCovers(stock->GetSeedQuantity(grape), count)) {
            result = false;
            missing.insert(grape);
        }
    }
    return result;
}

TProductionChecks* GetBlendChecks()
{
    static TBlendChecks checks;
    return &checks;
}
