// The production screens' test of whether the stock holds one bottle's
// worth of a blend: its recipe grapes among the seeds and its maintenance
// supplies. The production library provides it and registers it while it
// lives; the player state asks it whether the winery of the current scene
// can make anything.
#pragma once

#include "core/base/TString.h"

#include <set>

struct TBlend;

class TProductionChecks {
public:
    virtual ~TProductionChecks() = default;
    // True when the seeds hold the recipe's grapes for one bottle, counted
    // per grape kind; every short grape's name is added to missing.
    virtual bool HasBlendGrapes(const TBlend& blend, std::set<TString>& missing) = 0;
    // True when the supplies hold one bottle's maintenance; every short
    // supply's name is added to missing.
    virtual bool HasBlendSupplies(const TBlend& blend, std::set<TString>& missing) = 0;
};

// Null while no production library has registered its checks.
TProductionChecks* GetProductionChecks();
void SetProductionChecks(TProductionChecks* checks);
