// TInventoryStore: the player's stock. Supplies bought from suppliers, seeds
// (grapes in stock, by grape kind name), bottled wine by kind, and named item
// flags that scripts and screens set and test. Every entry holds 1 or more;
// an entry that would fall below 1 is dropped. After each change the store
// tells the inventory tab and the career HUD when they are linked.
#pragma once

#include "core/base/TString.h"
#include "state/WineKind.h"

#include <cstdint>
#include <map>
#include <set>

class TCareerHudView;
class TInventoryView;

class TInventoryStore {
public:
    // Links, set by the windows while they exist (null: none).
    void SetDisplay(TInventoryView* display) { mDisplay = display; }
    void ClearDisplay() { mDisplay = nullptr; }
    TInventoryView* GetDisplay() const { return mDisplay; }
    void SetCareerGui(TCareerHudView* hud) { mCareerHud = hud; }

    // A signed count added to the entry, or a new entry for a count above 0.
    void AddSupply(const TString& name, int count);
    // Removes up to count and returns how many went; the views are told
    // even when nothing changed.
    int RemoveSupply(const TString& name, int count);
    int GetSupplyQuantity(const TString& name) const;
    // Empties the supplies and sends 1021 to the linked display.
    void ClearSupplies();

    void AddSeed(const TString& name, int count);
    int RemoveSeed(const TString& name, int count);
    int GetSeedQuantity(const TString& name) const;
    void ClearSeeds();

    // The lot's quantity added to exactly its kind (taken as signed).
    void AddWine(const TWineLot& lot);
    // Up to the lot's quantity from exactly its kind; the number removed.
    int RemoveWine(const TWineLot& lot);
    // The lot's quantity of its blend, from its classification upward to 5.
    int RemoveWineUpward(const TWineLot& lot);
    // Bottles of the kind's blend at its classification and above, up to 5.
    int GetWineQuantity(const WineKind& kind) const;
    void ClearWines();
    // The blend of the first lot, in kind order, whose blend's average
    // price beats every earlier one (0 when none is above 0).
    uint8_t GetMostValuableBlend() const;
    // The classification of the first lot whose classification plus its
    // blend's average price beats every earlier score (starting from 0).
    uint8_t GetBestClassification() const;

    void AddItem(const TString& name) { mItems.insert(name); }
    void RemoveItem(const TString& name) { mItems.erase(name); }
    bool HasItem(const TString& name) const { return mItems.count(name) != 0; }
    void ClearItems() { mItems.clear(); }

    // Empties everything without telling anybody.
    void Clear();

    const std::map<TString, int>& GetSupplies() const { return mSupplies; }
    const std::map<TString, int>& GetSeeds() const { return mSeeds; }
    const std::map<WineKind, int>& GetWines() const { return mWines; }
    const std::set<TString>& GetItems() const { return mItems; }

private:
    void NotifySupplies();
    void NotifyWines();
    void SendStockChanged();

    TInventoryView* mDisplay = nullptr;
    TCareerHudView* mCareerHud = nullptr;
    std::map<TString, int> mSupplies;
    std::map<TString, int> mSeeds;
    std::map<WineKind, int> mWines;
    std::set<TString> mItems;
};
