// The settings map and the reactions of its keys.
#include "platform/app/Settings.h"

#include "core/base/DebugLog.h"
#include "core/prefs/TEncryption.h"

#include <cstring>
#include <map>

namespace {

std::map<TString, TString>& Map()
{
    static std::map<TString, TString> settings;
    return settings;
}

bool gLegacyLineWrap = false;
TSettingListener* gListener = nullptr;

// Byte equality: the cheat code must match the identifier exactly, whatever
// collation is loaded.
bool SameBytes(const TString& a, const TString& b)
{
    return a.Length() == b.Length() && std::memcmp(a.CStr(), b.CStr(), size_t(a.Length())) == 0;
}

}  // namespace

TString GetSetting(const TString& key, const TString& defaultValue)
{
    auto found = Map().find(key);
    return found != Map().end() ? found->second : defaultValue;
}

bool HasSetting(const TString& key)
{
    return Map().count(key) != 0;
}

void SetSetting(const TString& key, const TString& value)
{
    Map()[key] = value;
    if (key == "encryptionkey" || key == "cheatcode")
        UpdateCheatMode();
    if (key == "legacylinewrap")
        gLegacyLineWrap = true;
    if (gListener)
        gListener->OnSettingChanged(key, value);
}

bool IsEnabled(const TString& key)
{
    return GetSetting(key, "").ToInt() != 0;
}

void ClearSettings()
{
    Map().clear();
}

void UpdateCheatMode()
{
    const TString code = Map()["cheatcode"];
    const TString key = Map()["encryptionkey"];
    if (code.IsEmpty() || key.IsEmpty())
        return;
    const TString deciphered = TEncryption(key).DecryptString(code);
    const TString& computerId = Map()["computerid"];
    // A code that deciphers to the empty text must not match an identifier
    // that is not known yet.
    const bool match = !deciphered.IsEmpty() && SameBytes(deciphered, computerId);
    Map()["cheatmode"] = match ? "1" : "0";
}

bool IsLegacyLineWrap()
{
    return gLegacyLineWrap;
}

void ResetLegacyLineWrap()
{
    gLegacyLineWrap = false;
}

void TSettingListener::OnSettingChanged(const TString& key, const TString& value)
{
    if (key == "memorymax")
        ConfigureDebugLog(TString::Format("__MEMORYMAX__=%d", value.ToInt()).CStr());
}

void SetSettingListener(TSettingListener* listener)
{
    gListener = listener;
}
