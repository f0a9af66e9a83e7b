// TSoldSupplyDisplay: one entry of the supplier's cart: the item's picture,
// name and quantity and a button that sends the whole entry back
// (a TSupplyMessage 1017 for a supply, 1019 for a seed). The parts come
// from "scripts/gui/sold_supplylot_display.lua" or
// "scripts/gui/sold_seedlot_display.lua". Made in code only.
#pragma once

#include "core/windows/TImage.h"
#include "state/TSupplyMessage.h"

class TSoldSupplyDisplay : public TImage {
    VL_WINDOW_IDENTITY(TSoldSupplyDisplay, TImage)

public:
    static constexpr const char* kSupplyScript = "scripts/gui/sold_supplylot_display.lua";
    static constexpr const char* kSeedScript = "scripts/gui/sold_seedlot_display.lua";

    // The frame "gui/supplier/totals_frame".
    TSoldSupplyDisplay();

    // Fill the row with a copy of the cart's entry; the row's parts are made
    // anew.
    void SetupSupply(const SupplyItem& item);
    void SetupSeed(const SupplyItem& item);

    // "return_supply" and "return_seed".
    bool OnMessage(TMessage* message) override;

    const SupplyItem& GetItem() const { return mItem; }

private:
    void Setup(const SupplyItem& item, bool seed);

    SupplyItem mItem;
};
