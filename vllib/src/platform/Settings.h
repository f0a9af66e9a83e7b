// Settings: the engine's process-wide configuration, a map from key to text.
#pragma once

#include "core/TString.h"

// The stored value of a key, even when empty; the default when the key is absent.
TString GetSetting(const TString& key, const TString& defaultValue);
bool HasSetting(const TString& key);
void SetSetting(const TString& key, const TString& value);
// True when the key's value converts to a non-zero integer.
bool IsEnabled(const TString& key);
// Empties the map (the platform facade does this at shutdown).
void ClearSettings();
