// CBlendInfoDisplay: a blend's page in the blends book (script type
// "BlendInfo", made by "scripts/gui/blendinfo.lua" as "blend_info"). Message
// 1022 names the blend; the page then shows its title, bottle and average
// price, its grape recipe (one entry per kind with its count), one icon per
// supply unit a bottle uses, and the countries its production is limited
// to. Grapes and supplies carry tooltips with the best price seen and a
// mark when none is in stock. "wine_facts" opens the blend's facts and
// "produce_wine" makes the production screen on show produce the blend.
#pragma once

#include "core/windows/TWindow.h"

#include <cstdint>

struct TBlend;
class TImage;
class TItemTooltipWindow;
class TText;

class CBlendInfoDisplay : public TWindow {
    VL_WINDOW_IDENTITY(CBlendInfoDisplay, TWindow)

public:
    static constexpr const char* kGrapeScript = "scripts/gui/grapeqty_display.lua";
    static constexpr const char* kSupplyScript = "scripts/gui/maintenanceqty_display.lua";
    static constexpr const char* kFactsScript = "scripts/gui/winefacts.lua";
    // The mark over an item of which the player has none.
    static constexpr const char* kNoneMark = "gui/customlogo/backgrounds_09";
    // Entries of the recipe fill columns of this many, top to bottom.
    static constexpr int kGrapesPerColumn = 3;

    CBlendInfoDisplay() = default;

    // "grapes_separation_x" and "_y", "maintenance_items_per_line".
    void Init(TWindowStyle& style) override;
    // Finds the page's parts.
    void PostInit(TWindowStyle& style) override;
    // 1022 shows the named blend; "wine_facts" and "produce_wine".
    bool OnMessage(TMessage* message) override;

    // The blend of that catalogue name; a name the catalogue lacks leaves
    // the page as it was.
    void ShowBlend(const TString& name);
    const TBlend* GetBlend() const { return mBlend; }

private:
    void BuildGrapes();
    void BuildSupplies();
    void ShowRegions();
    void ShowWineFacts();
    void ProduceBlend();
    // A fresh container for one item, added to the holder and filled by the
    // script; null when the holder refused it.
    TWindow* AddItem(TWindow* holder, const char* script);
    // The tooltip's offset and content for the item (a grape or a supply).
    static void FillTooltip(TItemTooltipWindow* tooltip, const TString& item);

    const TBlend* mBlend = nullptr;
    int mItemsPerLine = 0;
    int mGrapesSeparationX = 0;
    int mGrapesSeparationY = 0;
    TText* mTitle = nullptr;
    TImage* mBottle = nullptr;
    TText* mNotes = nullptr;
    TWindow* mMaintenance = nullptr;
    TWindow* mRecipe = nullptr;
    TText* mAveragePrice = nullptr;
};
