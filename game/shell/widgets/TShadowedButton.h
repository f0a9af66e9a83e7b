// TShadowedButton: the game's standard push button (script type
// "ShadowedButton"): a face picture with an optional centred label over a
// drop shadow. Up, the face sits at the button's corner; pressed, it sinks
// towards its shadow; under the mouse it lifts away from it. It builds its
// three layers itself from two picture names, a label and a displacement.
#pragma once

#include "core/windows/TButton.h"

class TShadowedButton : public TButton {
    VL_WINDOW_IDENTITY(TShadowedButton, TButton)

public:
    // The label's defaults, also for an explicit 0 in a script's table.
    static constexpr float kDefaultWidthFraction = 0.67f;
    static constexpr float kDefaultHeightFraction = 1.0f;
    static constexpr int kDefaultLabelFlags = 5;  // centred both ways
    // The shadow lies this far below and right of the face's resting place.
    static constexpr int kShadowOffset = 4;

    // The button's keys first, then "face", "shadow", "mylabel" (shown as
    // it is, not looked up), "displacement", "labelWidthPercentage",
    // "labelHeightPercentage", "flags", "clickSound" and "overSound"; then
    // the layers are built.
    void Init(TWindowStyle& style) override;

    // Builds layers 1 (pressed: face at (d, d)), 2 (rolled over: (-d, -d))
    // and 0 (up: (0, 0)), each a shadow at (d + 4, d + 4) under the face,
    // the label a child of the face; leaves layer 0 selected and fits the
    // button to its children. An empty label makes no text. A second call
    // adds a second set.
    void Build(const TString& face, const TString& shadow, int displacement, const TString& label,
               float widthFraction, float heightFraction, int labelFlags);

private:
    void BuildLayer(uint32_t layer, const TString& face, const TString& shadow, int displacement, int faceOffset,
                    const TString& label, float widthFraction, float heightFraction, int labelFlags);
};
