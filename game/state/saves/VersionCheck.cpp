// The start-up check of the saved games' version.
#include "state/saves/TProfileManager.h"

#include "core/base/DebugLog.h"
#include "core/prefs/TPrefs.h"
#include "state/settings/TSettings.h"

namespace {

constexpr int kGlobal = TPrefs::kGlobalUser;
constexpr int kNoVersion = -1;

}  // namespace

// A store of another version loses every profile: its saved games do not
// fit this program. The file is copied aside first, so that the player's
// games survive the wipe (the store's own backup is overwritten by the
// wipe's saves).
void CheckSaveVersion()
{
    TPrefs* prefs = GetSettingsPrefs();
    if (!prefs)
        return;
    const int version = prefs->GetInt("version", kNoVersion, kGlobal);
    if (version == kSaveVersion)
        return;
    if (prefs->GetUserCount() > 0) {
        const TString suffix =
            version == kNoVersion ? TString(".version-none") : TString::Format(".version-%d", version);
        const TString copy = prefs->KeepCopy(suffix.CStr());
        if (copy.IsEmpty()) {
            DebugLog("The saved games are of version %d, not %d, and could not be copied aside; they are kept",
                     version, kSaveVersion);
            return;
        }
        DebugLog("The saved games are of version %d, not %d: the preferences are kept as %s and their %d "
                 "profiles removed",
                 version, kSaveVersion, copy.CStr(), prefs->GetUserCount());
        while (prefs->GetUserCount() > 0)
            prefs->DeleteUser(0);
    }
    prefs->SetInt("active_profile", 0, kGlobal, true);
    prefs->SetInt("curuser", 0, kGlobal, true);
    prefs->SetInt("active_profile", -1, kGlobal, true);
    prefs->SetInt("last_user", 0, kGlobal, true);
}
