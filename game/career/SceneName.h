// A scene's name forms file names ("scenes/<scene>/bg", the country's
// jingle, its windows' script): only a name of a-z, 0-9 and "_" is taken,
// anything else becomes "italy" with a log line.
#pragma once

#include "core/base/TString.h"

TString SafeSceneName(const TString& scene);
