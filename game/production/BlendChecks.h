// Whether the stock holds what one bottle of a blend needs: its maintenance
// supplies and its recipe's grapes, counted per grape kind. Both collect
// every short name, not only the first. The career registers these checks
// with the player state for as long as it runs, so that it can tell whether
// the winery of the current scene can make anything.
#pragma once

#include "core/base/TString.h"

#include <set>

struct TBlend;
class TProductionChecks;

bool HasBlendSupplies(const TBlend& blend, std::set<TString>& missing);
bool HasBlendGrapes(const TBlend& blend, std::set<TString>& missing);

// The checks above behind the player state's view of them.
TProductionChecks* GetBlendChecks();
