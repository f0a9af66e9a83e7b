// The settings map.
#include "platform/Settings.h"

#include <map>

namespace {

// Keeps the settings in one static map inside a function, built at first use so that static
// initialisers elsewhere can already call in. Reading a key uses find or count, which never insert
// it.
std::map<TString, TString>& Map()
{
    static std::map<TString, TString> settings;
    return settings;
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
}

bool IsEnabled(const TString& key)
{
    return GetSetting(key, "").ToInt() != 0;
}

void ClearSettings()
{
    Map().clear();
}
