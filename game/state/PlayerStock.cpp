// The player state's stock: the wrappers that mark the career HUD for a
// refresh after each change, and the stock as the scripts see it.
#include "state/TPlayerState.h"

#include "core/base/DebugLog.h"
#include "state/BlendCatalog.h"
#include "state/CareerViews.h"
#include "state/Saturate.h"

namespace {

// A script's blend name as a wine kind; false for a name the catalogue
// lacks, whose identifier (255) must not become a lot.
bool KindOf(const TString& blend, uint8_t classification, WineKind* kind)
{
    uint8_t id = GetBlendId(blend);
    if (!GetBlend(id))
        return false;
    // Written only once the blend is known; on false the caller's kind is left as it was.
    kind->mBlend = id;
    kind->mClassification = classification;
    return true;
}

TWineLot LotOf(const WineKind& kind, int count)
{
    TWineLot lot;
    lot.mKind = kind;
    lot.mQuantity = uint32_t(count);
    return lot;
}

}  // namespace

void TPlayerState::AddWine(const TWineLot& lot)
{
    mInventory->AddWine(lot);
    FlagCareerRefresh();
}

// Returns the number the stock reports as removed; the HUD is flagged whatever that number is.
int TPlayerState::RemoveWine(const TWineLot& lot)
{
    int removed = mInventory->RemoveWine(lot);
    FlagCareerRefresh();
    return removed;
}

void TPlayerState::AddSupply(const TString& name, int count)
{
    mInventory->AddSupply(name, count);
    FlagCareerRefresh();
}

void TPlayerState::RemoveSupply(const TString& name, int count)
{
    mInventory->RemoveSupply(name, count);
    FlagCareerRefresh();
}

void TPlayerState::AddSeed(const TString& name, int count)
{
    mInventory->AddSeed(name, count);
    FlagCareerRefresh();
}

void TPlayerState::RemoveSeed(const TString& name, int count)
{
    mInventory->RemoveSeed(name, count);
    FlagCareerRefresh();
}

// Both checks come before the stock is touched, so a refused gift changes nothing but the log. A
// valid one goes through AddWine, which flags the HUD.
void TPlayerState::GiveWine(const TString& blend, uint8_t classification, int count)
{
    WineKind kind;
    if (!KindOf(blend, classification, &kind)) {
        DebugLog("GiveWine: no blend %s, no wine given", blend.CStr());
        return;
    }
    if (classification > kTopClassification) {
        DebugLog("GiveWine: classification %d of %s does not exist, no wine given", classification, blend.CStr());
        return;
    }
    AddWine(LotOf(kind, count));
}

void TPlayerState::RemoveWine(const TString& blend, uint8_t classification, int count)
{
    WineKind kind;
    if (!KindOf(blend, classification, &kind)) {
        DebugLog("RemoveWine: no blend %s, no wine removed", blend.CStr());
        return;
    }
    // This goes to the stock directly and not through the RemoveWine that takes a lot, so the HUD
    // has to be flagged here as well.
    mInventory->RemoveWineUpward(LotOf(kind, count));
    FlagCareerRefresh();
}

// The scripts ask these on every step of a quest: an unknown name answers
// without a log line.
int TPlayerState::GetWineQnt(const TString& blend, uint8_t classification) const
{
    WineKind kind;
    // An unknown blend counts as 0 bottles; the kind is read only when KindOf has filled it.
    return KindOf(blend, classification, &kind) ? mInventory->GetWineQuantity(kind) : 0;
}

bool TPlayerState::HasThisLot(const TString& blend, uint8_t classification, int count) const
{
    WineKind kind;
    if (!KindOf(blend, classification, &kind))
        return false;
    // Compared as unsigned numbers, so a stock of 2^31 bottles is not taken for a negative one. A
    // negative count becomes huge: -1 asks for 4294967295 bottles.
    return uint32_t(mInventory->GetWineQuantity(kind)) >= uint32_t(count);
}

bool TPlayerState::HasThisSupply(const TString& name, int count) const
{
    // The entry must exist as well as suffice: a supply without one answers false even for a count
    // of 0.
    return mInventory->GetSupplies().count(name) != 0 && mInventory->GetSupplyQuantity(name) >= count;
}

bool TPlayerState::HasThisSeed(const TString& name, int count) const
{
    return mInventory->GetSeeds().count(name) != 0 && mInventory->GetSeedQuantity(name) >= count;
}

int TPlayerState::GetItemsQty() const
{
    // Wines and items are left out. The sum is kept in 64 bits, so 2,000,000,000 supplies and
    // 1,000,000,000 seeds give 2147483647 and not a wrapped negative number.
    int64_t total = 0;
    for (const auto& [name, count] : mInventory->GetSupplies())
        total += count;
    for (const auto& [name, count] : mInventory->GetSeeds())
        total += count;
    return ClampToInt(total);
}

void TPlayerState::GiveItem(const TString& name)
{
    mInventory->AddItem(name);
    FlagCareerRefresh();
}

void TPlayerState::RemoveItem(const TString& name)
{
    mInventory->RemoveItem(name);
    FlagCareerRefresh();
}

// Wines and items stay; one flag after both steps covers the whole change.
void TPlayerState::ClearSeedsAndSupplies()
{
    mInventory->ClearSeeds();
    mInventory->ClearSupplies();
    FlagCareerRefresh();
}
