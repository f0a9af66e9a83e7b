// LogoInfo: the player's winery logo as the logo editor makes it and the
// saved game keeps it: a background and an ornament picture (texture names
// under "gui/customlogo/"), and the company name drawn in a font, size and
// colour style at a position inside the 264 by 202 logo.
#pragma once

#include "core/base/TString.h"

#include <cstdint>

struct LogoInfo {
    TString mBackground;   // "bg"; empty for none
    TString mOrnament;     // "ornament"; empty for none
    TString mTextStyle;    // "text_style": the font of the company name
    TString mCompanyName;  // "company_name", as typed
    // "text_colors": a string-table label whose text is the company name's
    // markup, "%1" standing for the name.
    TString mTextColors;
    int32_t mTextScroll = 0;  // "text_scroll": the editor's style index
    int32_t mPosX = 0;        // "pos_x": left edge of the name's box
    int32_t mPosY = 0;        // "pos_y": top edge of the name's box
    int32_t mTextSize = 0;    // "text_size"
    uint8_t mLogoCreated = 0; // "logoCreated"
};

// The logo texture's size, and the box the company name is laid out in.
constexpr int kLogoWidth = 264;
constexpr int kLogoHeight = 202;
constexpr int kLogoCaptionWidth = 240;
constexpr int kLogoCaptionHeight = 80;
