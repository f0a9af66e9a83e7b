// TItemTooltipWindow: the tooltip of a tradeable item (grape, supply,
// wine). Its content is a frame picture that "scripts/gui/item_tooltip.lua"
// fills with the item's name, the best price known for it with the stamp of
// the country where it was seen (or "price_unknown") and the stock, which
// the subclass gives again each time the tooltip shows.
//
// The script must make, under the frame, TTexts "best_price", "item_name"
// and "in_stock" and a TImage "location_image"; one that is missing or of
// another kind is left unfilled.
#pragma once

#include "shell/widgets/TTooltipWindow.h"

class TImage;
class TText;

class TItemTooltipWindow : public TTooltipWindow {
    VL_WINDOW_IDENTITY(TItemTooltipWindow, TTooltipWindow)

public:
    static constexpr const char* kScript = "scripts/gui/item_tooltip.lua";

    TItemTooltipWindow() = default;

    // Builds a new content and installs it. name: a string-table label and
    // the item's key in the inventory; bestPrice: the price line as shown;
    // frame: the frame picture; location: the country's stamp, "" when no
    // price is known.
    void SetItem(const TString& name, const TString& bestPrice, const TString& frame, const TString& location);
    // The stock line, current each time the tooltip shows.
    void OnShow() override;
    // The stock line's text; "" here.
    virtual TString GetStockText() { return TString(); }

    const TString& GetItemName() const { return mItemName; }
    TImage* GetFrame() const { return mFrame; }

private:
    TImage* mFrame = nullptr;
    TImage* mLocationImage = nullptr;
    TText* mBestPrice = nullptr;
    TText* mItemNameText = nullptr;
    TText* mStockText = nullptr;
    TString mItemName;
};
