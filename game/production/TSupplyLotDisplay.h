// TSupplyLotDisplay: a supply or a seed in the inventory tab: the item's
// picture in its best-price tooltip, its short name and the quantity. The
// tab fills a supply's row with SetupSupply when "supply/<name>_inv.png"
// exists, a seed's with SetupSeed otherwise. The parts come from
// "scripts/gui/supplylot_display.lua" or "scripts/gui/seedlot_display.lua".
// It keeps nothing of the lot; every fill makes its parts anew.
#pragma once

#include "core/windows/TImage.h"

struct SupplyItem;

class TSupplyLotDisplay : public TImage {
    VL_WINDOW_IDENTITY(TSupplyLotDisplay, TImage)

public:
    static constexpr const char* kSupplyScript = "scripts/gui/supplylot_display.lua";
    static constexpr const char* kSeedScript = "scripts/gui/seedlot_display.lua";

    // The frame "gui/main/supplylot_frame"; the row takes its size.
    TSupplyLotDisplay();

    // The lot's name and quantity; its price is not used.
    void SetupSupply(const SupplyItem& lot);
    void SetupSeed(const SupplyItem& lot);

    // The short name of the item: its "_short" label, or its name's label
    // when there is none.
    static TString ShortName(const TString& name);

private:
    void Setup(const SupplyItem& lot, TImage* picture, const char* script);
};
