// The prices of hired work, from "data/hiringprocess.xml" (document element
// "data"): the selection's price multipliers per level ("selecting",
// "price_multiplier1" to "price_multiplier4") and the combining's step of
// bottles per day and growth factor ("combining", "nIncrement",
// "price_multiplier"). A missing file or element reads as 0.
#pragma once

#include "core/base/TString.h"

struct THiringProcess {
    // Levels 1, 2 and 3, then every other level.
    float mSelectingMultiplier[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    int mIncrement = 0;
    float mCombiningMultiplier = 0.0f;
};

// Read afresh at every call.
THiringProcess ReadHiringProcess(const TString& path);

// x to the power n by squaring and multiplying, every product rounded to
// single precision; 1 / x^|n| for a negative n, 1 for 0.
float IntPow(float x, int n);

// The price of selecting the grapes up to a level: the blend's average
// price times the level's multiplier, truncated.
int SelectingPrice(int averagePrice, const THiringProcess& process, int level);

// Where the combining's prices start: the bottles per day raised to a
// multiple of 5 (the step for a winery that makes none), and the price
// there: growth ^ (start / step) x average price x start, truncated. A
// step below 1 counts as 1.
struct TCombiningStart {
    int mProduction = 0;
    int mValue = 0;
    int mIncrement = 1;
};
TCombiningStart CombiningStart(int bottlesPerDay, int averagePrice, const THiringProcess& process);
