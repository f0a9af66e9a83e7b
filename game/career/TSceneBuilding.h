// TSceneBuilding: one clickable building of a country scene, a tooltip
// button whose pictures are the building's in the country's scene folder
// and whose tooltip is the building's name label, shown above the pointer
// while the building is hovered. The scene names it ("show_winery", ...) and
// handles its press.
#pragma once

#include "shell/widgets/TTooltipButton.h"

class TSceneBuilding : public TTooltipButton {
    VL_WINDOW_IDENTITY(TSceneBuilding, TTooltipButton)

public:
    // Where a building's pictures are ("scenes/<country>/") and which
    // building it is ("winery", "cellar", "guild", "supplier", "port").
    struct Description {
        TString folder;
        TString building;
    };

    TSceneBuilding() = default;

    // The pictures and the label; the caller names the button and adds it.
    void Setup(const Description& description);
    // A new label: the picture "scenes/labels/<building>" with the text of
    // "<building>_label" centred in it. The caller owns it.
    static TWindow* MakeLabel(const TString& building);

    const TString& GetBuildingName() const { return mBuildingName; }

private:
    TString mBuildingName;
};
