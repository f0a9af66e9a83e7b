// Pictures of catalogue entries as image windows: a blend's bottle with the
// player's logo on its label, and a grape kind's bunch. The caller owns the
// window it gets.
#pragma once

#include "core/base/TString.h"

#include <cstdint>

class TImage;

// The bottle "bottles/<blend>" at the scale. Its label carries the player's
// logo, a child image named "logo" at a quarter of the scale, placed where
// "data/bottles.xml" says (scaled); "vino_ultimae" has no logo, nor does a
// blend without a label place (logged) or a bottle made while there is no
// player state.
TImage* CreateBottleImage(float scale, const TString& blend);
// Where the logo's top-left corner lies on the blend's unscaled bottle, as
// "data/bottles.xml" says; false (logged) when it names no place for it.
bool FindLabelPlace(const TString& blend, int* x, int* y);
// The 264 by 202 logo is drawn this much smaller than the bottle on a label.
constexpr float kLabelLogoScale = 0.25f;
// The legendary wine's bottle is a picture of its own, with no label.
constexpr const char* kUnlabelledBlend = "vino_ultimae";

// The bunch "grapes/bunches/<grape>" at scale 1; null, and nothing made,
// when the index names no grape kind.
TImage* CreateGrapeBunchImage(uint8_t index);
