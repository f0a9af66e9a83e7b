// What the game's program does around the engine's start: the settings the
// engine needs before it exists, and the session statistics the game
// declares to the game-state object for the host handlers.
#pragma once

#include "core/base/TString.h"

#include <cstdint>

// "publisher", "gamename", "encryptionkey" (the build's cipher key) and
// "brokenindexedverts", in that order.
void PreInitGame();
// Seven game-state changes that say which values make up a play session.
void DeclareSessionStats();
// "texturememorymax" read as a whole number, doubled in 64 bits and written
// back as decimal text ("0" when absent or not a number).
void DoubleTextureMemorySetting();
// The whole number at the start of the text (an optional sign, then digits),
// held within the 64-bit range; 0 without digits.
int64_t LeadingWholeNumber(const TString& text);
