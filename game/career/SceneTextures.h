// The pictures a running game keeps loaded so that its screens open without
// reading large images from disk: the backgrounds of the game's dialogs and
// screens, held from the start of a career or free game to its end, and
// the current destination's landscape, hit masks and guild members, swapped
// when a journey begins. Holding a picture keeps the shared asset alive, so
// every later TTexture::Get of its name returns it at once.
#pragma once

#include "core/base/TString.h"

#include <vector>

// Holds the 16 backgrounds; a name that is already held stays held once,
// a missing one costs a log line.
void PreloadBackgrounds();
void ReleaseBackgrounds();
// Holds the country's 7 scene pictures ("scenes/<country>/bg" and its hit
// masks, "guildmembers/<country>").
void LoadSceneTextures(const TString& country);
void ReleaseSceneTextures();

// The names each set holds now, in name order.
std::vector<TString> HeldBackgrounds();
std::vector<TString> HeldSceneTextures();
