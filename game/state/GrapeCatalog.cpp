/*
 * Holds grape and garbage kinds in two separate lists of one type, each function passing its call
 * to one of them. The same index names different things in each, and loading or clearing one
 * leaves the other alone.
 */
#include "state/GrapeCatalog.h"

#include "state/KindList.h"

namespace {
TKindList gGrapeKinds;
TKindList gGarbageKinds;
}  // namespace

void LoadGrapeKinds()
{
    gGrapeKinds.Load("data/grape.xml");
}

void FreeGrapeKinds()
{
    gGrapeKinds.Clear();
}

const GrapeKind* GetGrapeKind(uint8_t index)
{
    return gGrapeKinds.Get(index);
}

int GetGrapeKindCount()
{
    return gGrapeKinds.Count();
}

uint8_t GetGrapeKindId(const TString& name)
{
    return gGrapeKinds.Find(name);
}

void LoadGarbageKinds()
{
    gGarbageKinds.Load("data/garbage.xml");
}

void FreeGarbageKinds()
{
    gGarbageKinds.Clear();
}

const GarbageKind* GetGarbageKind(uint8_t index)
{
    return gGarbageKinds.Get(index);
}

int GetGarbageKindCount()
{
    return gGarbageKinds.Count();
}
