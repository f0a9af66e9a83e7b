// The music and effects volumes kept in the global slot of the preferences
// ("bgVol", "sfxVol", each a 4-byte float from 0 to 1), read into the player
// state by the title screen at every start.
#pragma once

#include "core/base/TString.h"

class TPrefs;

struct TStoredVolume {
    const char* key;
    float fallback;
};

constexpr TStoredVolume kMusicVolume{"bgVol", 0.75f};
constexpr TStoredVolume kEffectsVolume{"sfxVol", 0.85f};

// The stored volume. A value of another size, not a number or outside 0..1
// (a damaged or hand-edited file) counts as absent: the fall-back is written
// in its place with an immediate save, and returned.
float ReadStoredVolume(TPrefs& prefs, const TStoredVolume& volume);
