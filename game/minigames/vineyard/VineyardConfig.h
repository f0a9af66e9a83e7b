// The vineyard's settings from "minigame1/config.xml" (document element
// "config"): the rows' timers and random ranges, and the time limits that
// rate a round. Each group starts from its defaults; when the file and its
// element exist every key is read, and a key the element lacks reads as 0.
#pragma once

#include "core/base/TString.h"

class TRandom;

constexpr const char* kVineyardConfigFile = "minigame1/config.xml";

struct SeedbedConfig {
    int waterMin = 25000;
    int waterMax = 40000;
    int initialWaterMin = 12000;
    int initialWaterMax = 17000;
    int fertilizerMin = 45000;
    int fertilizerMax = 60000;
    int initialFertilizer = 1000;
    int herbPestMin = 45000;
    int herbPestMax = 60000;
    // The first weeds after sowing; the file is expected to give both, and
    // without it they come as late as later weeds do.
    int initialHoeMin = 45000;
    int initialHoeMax = 60000;
    int timeToGrowMin = 4000;
    int timeToGrowMax = 7000;
    int initialTimeToGrowMin = 3000;
    int initialTimeToGrowMax = 5000;
    int timeToFinish = 30000;
    float growPercentage1 = 0.2f;
    float growPercentage2 = 0.01f;
    float growPercentage3 = 0.001f;

    static SeedbedConfig Read(const TString& path = kVineyardConfigFile);
};

// A round's grapes a day by its play time: the first limit that the time
// does not pass gives its grapes.
struct VineyardResultConfig {
    int production1Day = 120000;
    int production2Day = 150000;
    int production3Day = 180000;
    int grapes1Day = 3;
    int grapes2Day = 2;
    int grapes3Day = 1;
    int grapesNDay = 1;

    static VineyardResultConfig Read(const TString& path = kVineyardConfigFile);
    int GrapesFor(int elapsedMs) const;
};

// The rows' one generator, seeded once as the engine seeds every generator;
// tests reseed it to replay a round.
TRandom& VineyardRandom();
// A uniform whole number in [min, max] of the vineyard's generator.
int VineyardRange(int min, int max);
