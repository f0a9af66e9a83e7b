/*
 * Holds one registered pointer without owning it; registering again replaces it.
 */
#include "state/ProductionChecks.h"

namespace {
TProductionChecks* gChecks = nullptr;
}

TProductionChecks* GetProductionChecks()
{
    return gChecks;
}

void SetProductionChecks(TProductionChecks* checks)
{
    gChecks = checks;
}
