// Settings: the engine's process-wide configuration, a map from key to text,
// and the reactions of the few keys that do something when written.
#pragma once

#include "core/base/TString.h"

// The stored value of a key, even when empty; the default when the key is absent.
TString GetSetting(const TString& key, const TString& defaultValue);
bool HasSetting(const TString& key);
// Stores the value, then reacts: "encryptionkey" and "cheatcode" re-evaluate
// the cheat mode, "legacylinewrap" switches the legacy line wrap on, and the
// installed listener (if any) hears of every change.
void SetSetting(const TString& key, const TString& value);
// True when the key's value converts to a non-zero integer.
bool IsEnabled(const TString& key);
// Empties the map (the platform facade does this at shutdown). The legacy
// line-wrap flag and the listener stay as they are.
void ClearSettings();

// Sets "cheatmode" to "1" when "cheatcode", deciphered with "encryptionkey",
// is exactly the non-empty "computerid", else to "0". Does nothing while the
// code or the key is empty. Reads the three keys directly, so absent ones are
// created empty.
void UpdateCheatMode();

// The text layout's legacy line wrap: false at start, on for the rest of the
// run once "legacylinewrap" has been set to any value.
bool IsLegacyLineWrap();
// Switches it off again, as at the start of a run (for tests, which run many
// layouts in one process).
void ResetLegacyLineWrap();

// Receives every SetSetting after the map and the built-in reactions have
// been updated. The platform data derives from it and extends the reactions
// with the display's; the base handles what needs no platform object.
class TSettingListener {
public:
    virtual ~TSettingListener() = default;
    // "memorymax": the log keeps the value, as an integer, as its memory note.
    virtual void OnSettingChanged(const TString& key, const TString& value);
};

// Installs the one listener (null removes it); the caller keeps ownership and
// removes it before it is destroyed.
void SetSettingListener(TSettingListener* listener);
