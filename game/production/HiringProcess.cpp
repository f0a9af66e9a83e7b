/*
 * Loads the hiring figures into a plain struct and turns them into whole prices. ReadHiringProcess
 * runs first, and its result is handed to SelectingPrice or CombiningStart, which touch no file
 * and keep no state. Both multiply in double and cut to int once, at the end, so fractions are not
 * lost between factors.
 */
#include "production/HiringProcess.h"

#include "state/DataFile.h"

#include <cstdint>

THiringProcess ReadHiringProcess(const TString& path)
{
    THiringProcess process;
    TDataFile file(path, "data");
    const TXmlNode* data = file.GetTop();
    if (!data)
        return process;
    if (const TXmlNode* selecting = data->FindChild("selecting"))
        for (int level = 1; level <= 4; ++level)
            process.mSelectingMultiplier[level - 1] =
                selecting->GetChildText(TString::Format("price_multiplier%d", level)).ToFloat();
    if (const TXmlNode* combining = data->FindChild("combining")) {
        process.mIncrement = combining->GetChildText("nIncrement").ToInt();
        process.mCombiningMultiplier = combining->GetChildText("price_multiplier").ToFloat();
    }
    return process;
}

float IntPow(float x, int n)
{
    // Square and multiply over the bits of |n|, each product in single
    // precision.
    uint32_t bits = n < 0 ? 0u - uint32_t(n) : uint32_t(n);
    // For n = 5, binary 101, the result takes x, skips x squared and takes x to the 4th.
    float result = 1.0f;
    float base = x;
    while (bits != 0) {
        if (bits & 1u)
            result = result * base;
        base = base * base;
        bits >>= 1;
    }
    return n < 0 ? 1.0f / result : result;
}

int SelectingPrice(int averagePrice, const THiringProcess& process, int level)
{
    // Levels 0, 4 and -1 all land on index 3, so no level can index outside the array.
    const int index = level >= 1 && level <= 3 ? level - 1 : 3;
    return int(double(averagePrice) * double(process.mSelectingMultiplier[index]));
}

TCombiningStart CombiningStart(int bottlesPerDay, int averagePrice, const THiringProcess& process)
{
    TCombiningStart start;
    // A step of no bottles would divide by zero and price nothing: one
    // bottle is the smallest step.
    start.mIncrement = process.mIncrement >= 1 ? process.mIncrement : 1;
    // 7 bottles become (7 + 4) / 5 * 5 = 10, while 10 stays 10.
    if (bottlesPerDay == 0)
        start.mProduction = start.mIncrement;
    else
        start.mProduction = (bottlesPerDay + 4) / 5 * 5;
    // Whole steps only: 10 bottles at a step of 4 count as 2, and a step above the production
    // gives 0, hence a growth of 1.
    const int steps = start.mProduction / start.mIncrement;
    start.mValue = int(double(IntPow(process.mCombiningMultiplier, steps)) * double(averagePrice) *
                       double(start.mProduction));
    return start;
}
