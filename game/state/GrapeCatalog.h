// The grape kinds ("data/grape.xml") and the garbage kinds that the grape
// selecting game mixes among the grapes ("data/garbage.xml"). Kinds are
// numbered from 0 in file order; recipes and the press board name grape
// kinds by index, the seed stock and the wineries by name.
#pragma once

#include "core/base/TString.h"

#include <cstdint>

// A grape or garbage kind: its index, its element name and the texture of
// its sprite (the text of "imgfile").
struct GrapeKind {
    uint8_t mIndex = 0;
    TString mName;
    TString mImageFile;
};
using GarbageKind = GrapeKind;

// The index that answers a name that is not a grape kind.
constexpr uint8_t kNoGrapeKind = 255;

void LoadGrapeKinds();
void FreeGrapeKinds();
// Null when the index is not below the count.
const GrapeKind* GetGrapeKind(uint8_t index);
int GetGrapeKindCount();
uint8_t GetGrapeKindId(const TString& name);

void LoadGarbageKinds();
void FreeGarbageKinds();
const GarbageKind* GetGarbageKind(uint8_t index);
int GetGarbageKindCount();
