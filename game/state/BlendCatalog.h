// The blend catalogue ("data/blend.xml"): every wine blend the game knows,
// with its recipe of grape kinds, the supplies one bottle consumes, its
// average price and the countries where it may be made. Blends are numbered
// from 1 in file order; saved games store these numbers, so the file's order
// is part of the saved-game format and new blends are only ever appended.
#pragma once

#include "core/base/TString.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <vector>

struct TBlend {
    TString mName;
    // Grape kind indexes, one per grape of a bottle: a kind listed twice
    // needs two units. kNoGrapeKind stands for a name the grape file lacks.
    std::vector<uint8_t> mRecipe;
    // Supply name to the amount one bottle consumes.
    std::map<TString, int> mMaintenance;
    // Price of a bottle of classification 0.
    int mAveragePrice = 0;
    // Scene names where the blend may be produced; empty: anywhere.
    std::set<TString> mRegions;
    uint8_t mId = 0;
    uint8_t mSpecial = 0;

    uint8_t GetRecipeCount() const { return uint8_t(mRecipe.size()); }
};

// Identifier 0 names no blend; kNoBlend answers a name the catalogue lacks.
constexpr uint8_t kNoBlend = 255;
// A recipe holds at most this many grapes.
constexpr size_t kMaxRecipeGrapes = 8;

// Empties the catalogue, then reads the file. The grape kinds must be loaded
// first: recipes name them.
void LoadBlends();
void FreeBlends();
// Null for 0 and for an identifier above the count.
const TBlend* GetBlend(uint8_t id);
uint8_t GetBlendId(const TString& name);
int GetBlendCount();

// The names of a regions text: runs of characters between commas and blanks.
// A text that ends in separators adds the empty name once.
std::set<TString> ParseRegions(const TString& text);
