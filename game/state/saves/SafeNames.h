// Names a saved game hands to the file layer. Saved games are files the
// player can edit, so a name read from one that picks a file is taken only
// as a plain relative asset name, and the scene only when the world map has
// such a place.
#pragma once

#include "core/base/TString.h"

// No "..", no leading "/" or "\", no ":" (an alias), no "//" (either slash),
// no control characters. The empty name (none) is plain.
bool IsPlainAssetName(const TString& name);
// The name when it is plain, else "" with a log line naming what it was.
TString PlainAssetName(const TString& name, const char* what);
// The scene when it is a plain name and a place of "data/worldmap.xml",
// else "italy" (logged).
TString KnownScene(const TString& scene);

// Where a career starts, and the scene of a saved game that names none.
constexpr const char kDefaultScene[] = "italy";
