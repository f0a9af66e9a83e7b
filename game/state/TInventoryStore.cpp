/*
 * Keeps the supply, seed and wine counts in ordered maps, with the arithmetic in three shared
 * templates that keep every entry at 1 or more. The public methods pick the map, let a template
 * change it, then notify the linked views. Supply and seed changes reach both the display and the
 * career HUD, while wine changes reach the display only. Emptying one kind of stock sends the
 * display's window a message instead, and the full clear tells nobody. The wine queries walk
 * classifications or lots over the same map.
 */
#include "state/TInventoryStore.h"

#include "state/BlendCatalog.h"
#include "state/GameMessages.h"
#include "state/InventoryViews.h"
#include "state/Saturate.h"

#include <algorithm>

namespace {

// The entry rule shared by every kind of stock.
template <class Key>
void AddCount(std::map<Key, int>& stock, const Key& key, int count)
{
    auto found = stock.find(key);
    if (found == stock.end()) {
        // A missing entry counts as zero, so a count of zero or below has nothing to take from and
        // must not create an entry.
        if (count > 0)
            stock.emplace(key, count);
        return;
    }
    // Held at 2^31 - 1: a full entry does not wrap into a negative count.
    found->second = ClampToInt(int64_t(found->second) + count);
    // Adding -3 to an entry of 3 gives 0, so the entry goes; code that walks the maps can rely on
    // never meeting an empty one.
    if (found->second < 1)
        stock.erase(found);
}

template <class Key>
int RemoveCount(std::map<Key, int>& stock, const Key& key, int count)
{
    auto found = stock.find(key);
    // A negative count would add to the stock (and the lowest one overflow).
    if (found == stock.end() || count < 0)
        return 0;
    // With 5 held, a request for 8 returns 5 and drops the entry, while a request for 3 returns 3
    // and leaves 2. Equality belongs to this branch, since subtracting would leave an entry of 0.
    if (found->second <= count) {
        int all = found->second;
        stock.erase(found);
        return all;
    }
    found->second -= count;
    return count;
}

template <class Key>
int CountOf(const std::map<Key, int>& stock, const Key& key)
{
    // Looked up with find because indexing would insert a zero entry, which the map must not hold
    // and a const map does not allow.
    auto found = stock.find(key);
    return found == stock.end() ? 0 : found->second;
}

}  // namespace

void TInventoryStore::AddSupply(const TString& name, int count)
{
    AddCount(mSupplies, name, count);
    NotifySupplies();
}

int TInventoryStore::RemoveSupply(const TString& name, int count)
{
    int removed = RemoveCount(mSupplies, name, count);
    NotifySupplies();
    return removed;
}

int TInventoryStore::GetSupplyQuantity(const TString& name) const
{
    return CountOf(mSupplies, name);
}

void TInventoryStore::ClearSupplies()
{
    mSupplies.clear();
    SendStockChanged();
}

void TInventoryStore::AddSeed(const TString& name, int count)
{
    AddCount(mSeeds, name, count);
    NotifySupplies();
}

int TInventoryStore::RemoveSeed(const TString& name, int count)
{
    int removed = RemoveCount(mSeeds, name, count);
    NotifySupplies();
    return removed;
}

int TInventoryStore::GetSeedQuantity(const TString& name) const
{
    return CountOf(mSeeds, name);
}

void TInventoryStore::ClearSeeds()
{
    mSeeds.clear();
    SendStockChanged();
}

void TInventoryStore::AddWine(const TWineLot& lot)
{
    int count = int(lot.mQuantity);
    AddCount(mWines, lot.mKind, count);
    NotifyWines();
    if (mCareerHud && count >= 1)
        mCareerHud->PlayAddWineEffect();
}

int TInventoryStore::RemoveWine(const TWineLot& lot)
{
    int removed = RemoveCount(mWines, lot.mKind, int(lot.mQuantity));
    NotifyWines();
    return removed;
}

int TInventoryStore::RemoveWineUpward(const TWineLot& lot)
{
    int wanted = int(lot.mQuantity);
    int removed = 0;
    WineKind level = lot.mKind;
    // Takes the lowest acceptable classification first, so better bottles are spared. Wanting 10
    // with 4 at classification 2 and 8 at 3 takes 4, then 6, and leaves 2. A quantity of zero or
    // below never enters the loop.
    for (int classification = lot.mKind.mClassification; classification <= kTopClassification && removed < wanted;
         ++classification) {
        level.mClassification = uint8_t(classification);
        removed += RemoveCount(mWines, level, wanted - removed);
    }
    NotifyWines();
    return removed;
}

int TInventoryStore::GetWineQuantity(const WineKind& kind) const
{
    // Summed in 64 bits because two full entries already make 4294967294, which is then held at
    // 2147483647.
    int64_t total = 0;
    WineKind level = kind;
    for (int classification = kind.mClassification; classification <= kTopClassification; ++classification) {
        level.mClassification = uint8_t(classification);
        total += CountOf(mWines, level);
    }
    return ClampToInt(total);
}

void TInventoryStore::ClearWines()
{
    mWines.clear();
    SendStockChanged();
}

// A lot whose blend the catalogue lacks (an unknown name gives 255, and a
// saved game may hold any number) has no price: it is passed over.
uint8_t TInventoryStore::GetMostValuableBlend() const
{
    uint8_t best = 0;
    int bestPrice = 0;
    for (const auto& [kind, count] : mWines) {
        const TBlend* blend = GetBlend(kind.mBlend);
        if (blend && blend->mAveragePrice > bestPrice) {
            bestPrice = blend->mAveragePrice;
            best = kind.mBlend;
        }
    }
    return best;
}

uint8_t TInventoryStore::GetBestClassification() const
{
    uint8_t best = 0;
    int bestScore = 0;
    for (const auto& [kind, count] : mWines) {
        const TBlend* blend = GetBlend(kind.mBlend);
        if (!blend)
            continue;
        // The price joins the score, so a higher classification can lose: classification 2 at
        // price 40 scores 42 and beats classification 3 at price 38, which scores 41. Equal scores
        // keep the earlier lot.
        int score = kind.mClassification + blend->mAveragePrice;
        if (score > bestScore) {
            bestScore = score;
            best = kind.mClassification;
        }
    }
    return best;
}

// Views that are still linked keep showing the old stock until something else refreshes them.
void TInventoryStore::Clear()
{
    mSupplies.clear();
    mSeeds.clear();
    mWines.clear();
    mItems.clear();
}

void TInventoryStore::NotifySupplies()
{
    if (mDisplay)
        mDisplay->ShowSupplies();
    if (mCareerHud)
        mCareerHud->RefreshWineriesStatus();
}

void TInventoryStore::NotifyWines()
{
    if (mDisplay)
        mDisplay->ShowWines();
}

void TInventoryStore::SendStockChanged()
{
    if (mDisplay)
        SendGameMessage(mDisplay->GetViewWindow(), kGameStockChanged);
}
