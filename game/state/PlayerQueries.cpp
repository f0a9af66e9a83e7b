// Questions about the player state that look at several parts of it at
// once: the wine's value and its sale, whether the player can travel on,
// how long the stock lasts, and whether anything can be produced.
#include "state/TPlayerState.h"

#include "career/TWorldMapWindow.h"
#include "state/BlendCatalog.h"
#include "state/BlendStock.h"
#include "state/DataFile.h"
#include "state/ProductionChecks.h"
#include "state/TWinery.h"
#include "state/WinePrices.h"

#include <algorithm>
#include <limits>

namespace {

// The ticket price no route reaches.
constexpr int kNoTicket = 99999;

}  // namespace

// What the cellar of the current scene would pay, bottle by bottle in whole
// dollars and summed without rounding; the records are the cellar's to keep.
// Lots of a blend the catalogue lacks are worth nothing.
int TPlayerState::GetInventoryValue() const
{
    const WinePriceTable prices = LoadWinePriceTable(CurrentScene());
    int64_t total = 0;
    for (const auto& [kind, bottles] : mInventory->GetWines()) {
        // A price file's negative multiplier makes no wine worth less than nothing.
        total += int64_t(std::max(0, PriceWine(prices, kind, TString(), nullptr))) * bottles;
        if (total >= std::numeric_limits<int>::max())
            return std::numeric_limits<int>::max();
    }
    return int(total);
}

void TPlayerState::SellAllWines(int extra)
{
    int64_t bottles = 0;
    for (uint8_t id : mKnownBlends)
        bottles += mInventory->GetWineQuantity(WineKind{0, id});
    // No stock entry holds more than 2^31 bottles; so many is plenty for a sale.
    bottles = std::min<int64_t>(bottles, std::numeric_limits<int>::max());
    GiveMoneyWide(GetInventoryValue() + bottles * extra);
    mInventory->ClearWines();
}

// A ticket the money pays for at once ends the search. Otherwise the wine's
// value may still make up the cheapest ticket; with no other country at all
// anything above nothing will do.
bool TPlayerState::CanContinue() const
{
    TKeptDataFile map("data/worldmap.xml", "data");
    const TXmlNode* places = map.GetTop() ? map.GetTop()->FindChild("places") : nullptr;
    const TString scene = CurrentScene();
    int cheapest = kNoTicket;
    int countries = 0;
    for (const auto& [name, country] : mCountries) {
        ++countries;
        // Names beginning with "_" are places of the story, never destinations.
        if (name == scene || country.mState != 1 || name.GetAt(0) == '_')
            continue;
        int price = TWorldMapWindow::GetTravelPrice(scene, name, places);
        cheapest = std::min(cheapest, price);
        if (mMoney > price)
            return true;
    }
    if (countries == 1)
        cheapest = 0;
    return int64_t(mMoney) + GetInventoryValue() > cheapest;
}

namespace {

float DaysLeft(int stock, int64_t needPerDay)
{
    if (stock == 0)
        return 0.0f;
    if (needPerDay == 0)
        return std::numeric_limits<float>::infinity();
    return float(uint32_t(stock)) / float(needPerDay);
}

}  // namespace

// Paused wineries still count: they resume with the same need.
float TPlayerState::GetSupplyDaysLeft(const TString& supply) const
{
    int64_t need = 0;
    for (const auto& [name, winery] : mWineries) {
        const TBlend* blend = GetBlend(winery->GetLot().mKind.mBlend);
        if (winery->GetStage() != 1 || !blend)
            continue;
        auto amount = blend->mMaintenance.find(supply);
        if (amount != blend->mMaintenance.end())
            need += int64_t(amount->second) * winery->GetLot().mQuantity;
    }
    return DaysLeft(mInventory->GetSupplyQuantity(supply), need);
}

// Paused wineries do not count: they take no grapes while paused.
float TPlayerState::GetGrapeDaysLeft(const TString& grape) const
{
    int64_t need = 0;
    for (const auto& [name, winery] : mWineries) {
        const TBlend* blend = GetBlend(winery->GetLot().mKind.mBlend);
        if (winery->GetStage() != 1 || winery->IsPaused() || !blend)
            continue;
        RecipeGrapes recipe = CountRecipeGrapes(*blend);
        auto count = recipe.mCounts.find(grape);
        if (count != recipe.mCounts.end())
            need += int64_t(count->second) * winery->GetLot().mQuantity;
    }
    return DaysLeft(mInventory->GetSeedQuantity(grape), need);
}

bool TPlayerState::CanAnyWineryProduce() const
{
    for (const auto& [name, winery] : mWineries) {
        if (winery->GetStage() == 1 && winery->HasGrapes() && winery->HasSupplies())
            return true;
    }
    return false;
}

// Any known blend will do, not only the one the winery makes. Without the
// production library's checks nothing can be produced.
bool TPlayerState::CanProduceHere() const
{
    TProductionChecks* checks = GetProductionChecks();
    if (!OwnsSceneWinery() || !checks)
        return false;
    for (uint8_t id : mKnownBlends) {
        const TBlend* blend = GetBlend(id);
        std::set<TString> missing;
        if (blend && checks->HasBlendGrapes(*blend, missing) && checks->HasBlendSupplies(*blend, missing))
            return true;
    }
    return false;
}

bool TPlayerState::HasEnoughSupplies(const TString& name) const
{
    const TBlend* blend = GetBlend(GetBlendId(name));
    return blend && StockHoldsSupplies(*blend, *mInventory) && StockHoldsGrapes(*blend, *mInventory);
}
