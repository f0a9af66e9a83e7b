// The profile store's life, its profiles and the flags of the active one.
#include "state/saves/TProfileManager.h"

#include "core/base/DebugLog.h"
#include "core/prefs/TPrefs.h"
#include "core/scripthost/LuaBinding.h"
#include "core/windows/TWindowScript.h"
#include "core/xml/TXmlNode.h"
#include "state/TPlayerState.h"
#include "state/settings/TSettings.h"

namespace {

// Empty until GetProfileManager is first called, and again after DestroyProfileManager; a later
// call then makes a new store.
std::unique_ptr<TProfileManager> gProfiles;

constexpr int kGlobal = TPrefs::kGlobalUser;
const char kStartDocument[] = "data/default_profile.xml";

}  // namespace

TProfileManager* GetProfileManager()
{
    if (!gProfiles)
        gProfiles = std::make_unique<TProfileManager>();
    return gProfiles.get();
}

// A script that kept one of the store's functions gets a script error
// rather than a call into the deleted store.
void DestroyProfileManager()
{
    // The bindings are found by the store's address, so they go before the reset. Without a script
    // state only the reset runs.
    if (gProfiles)
        if (lua_State* L = MainScriptState())
            LuaUnbindObject(L, gProfiles.get());
    gProfiles.reset();
}

TProfileManager::TProfileManager()
{
    if (TPrefs* prefs = Prefs())
        prefs->SetInt("version", kSaveVersion, kGlobal, true);
}

TProfileManager::~TProfileManager() = default;

// Asked each time: the settings own the store and may make a new one.
TPrefs* TProfileManager::Prefs()
{
    return GetSettingsPrefs();
}

// The index is cached with the store pointer and the change count it was read under. If either
// differs the preference is read again, so a replaced store or a counted change cannot leave an
// old index in use.
int TProfileManager::ActiveProfile() const
{
    const TPrefs* prefs = Prefs();
    if (!prefs)
        return 0;
    const uint64_t changes = TPrefs::ChangeCount();
    if (prefs != mActiveFrom || changes != mActiveChanges) {
        mActiveIndex = prefs->GetInt("active_profile", 0, kGlobal);
        mActiveFrom = prefs;
        mActiveChanges = changes;
    }
    return mActiveIndex;
}

// Written with the next save of the store: a load or a save writes the
// store once, with all it changed.
void TProfileManager::SetActiveIndex(int index)
{
    if (TPrefs* prefs = Prefs())
        prefs->SetInt("active_profile", index, kGlobal, false);
}

int TProfileManager::GetNumProfiles() const
{
    TPrefs* prefs = Prefs();
    return prefs ? prefs->GetUserCount() : 0;
}

// Two passes: an exact match anywhere wins over one that differs in case. With "vino" at 0 and
// "Vino" at 1, "Vino" gives 1 and "VINO" gives 0. Without preferences the count is 0, so the null
// pointer is not used.
int TProfileManager::FindProfile(const TString& name) const
{
    TPrefs* prefs = Prefs();
    const int count = GetNumProfiles();
    for (int exact = 1; exact >= 0; --exact) {
        for (int index = 0; index < count; ++index) {
            const TString own = prefs->GetString("name", "", index);
            if (exact ? own == name : SameNameIgnoringCase(own, name))
                return index;
        }
    }
    return -1;
}

// Unlike FindProfile this accepts the exact spelling only.
bool TProfileManager::IsProfileName(const TString& name) const
{
    TPrefs* prefs = Prefs();
    const int count = GetNumProfiles();
    for (int index = 0; index < count; ++index)
        if (prefs->GetString("name", "", index) == name)
            return true;
    return false;
}

TString TProfileManager::GetActiveProfileName() const
{
    TPrefs* prefs = Prefs();
    const int active = ActiveProfile();
    // The stored index can lie outside the list, for instance -1 after the last profile is
    // deleted; the name is then empty.
    if (!prefs || active < 0 || active >= prefs->GetUserCount())
        return TString();
    return prefs->GetString("name", "", active);
}

TString TProfileManager::GetLastUserName() const
{
    TPrefs* prefs = Prefs();
    if (!prefs)
        return TString();
    const int last = prefs->GetInt("last_user", 0, kGlobal);
    // -1 stands for no last user. A preference that was never written reads as 0, the first
    // profile.
    return last == -1 ? TString() : prefs->GetString("name", "", last);
}

void TProfileManager::GetProfileNames(std::vector<TString>& names) const
{
    // Names are added in index order, so a position in the list is also the profile's index.
    names.clear();
    TPrefs* prefs = Prefs();
    const int count = GetNumProfiles();
    for (int index = 0; index < count; ++index)
        names.push_back(prefs->GetString("name", "", index));
}

void TProfileManager::CreateProfile(TString name)
{
    TSettings* settings = GetSettings();
    // A name already in use ends the call silently: nothing is created and the active profile
    // stays.
    if (!settings || settings->IsNameInUse(name))
        return;
    TPrefs& prefs = settings->GetPrefs();
    // The count is the first free index: with profiles 0 and 1 the new one goes to 2. It is read
    // before the name is written, since writing to that index creates the slot.
    const int index = prefs.GetUserCount();
    prefs.SetString("name", name, index, true);
    SetActiveIndex(index);
    TXmlNode start;
    start.LoadFile(kStartDocument);
    TXmlNode* profile = start.FindChild("profile");
    if (!profile)
        DebugLog("%s has no <profile>; the profile %s starts without a saved game", kStartDocument, name.CStr());
    // The whole starting game is kept as the text of one element under a single key.
    prefs.SetString("SAVE", profile ? profile->ToString() : TString(), index, true);
    prefs.SetInt("data_saved", 1, index, true);
    prefs.SetInt("freeMode_data_saved", 0, index, true);
    // The first three are the keys MinigameKey forms, so AlreadyPlayedMinigame answers false for a
    // new profile.
    for (const char* key : {"played_minigame1", "played_minigame2", "played_minigame3", "completed_tutorial"})
        prefs.SetInt(key, 0, index, true);
    prefs.SetString("tutorial_chapter", "chapter1", index, true);
    prefs.Save();
}

void TProfileManager::DeleteProfile(TString name)
{
    TPrefs* prefs = Prefs();
    if (!prefs)
        return;
    int index = FindProfile(name);
    if (index < 0)
        index = prefs->GetUserCount();
    prefs->DeleteUser(index);
    // The later profiles moved down: a kept document may now belong to
    // another index.
    DropDocument();
    // The profile before the deleted one becomes active. Deleting index 2 gives 1; deleting index
    // 0 of three leaves two and wraps to the last, 1. Deleting the only profile gives -1, which
    // ExistingActiveSlot treats as none. The count must be read after the deletion for this to
    // hold.
    const int active = index - 1 >= 0 ? index - 1 : prefs->GetUserCount() - 1;
    prefs->SetInt("active_profile", active, kGlobal, false);
    prefs->Save();
}

bool TProfileManager::RenameProfile(const TString& oldName, const TString& newName)
{
    TSettings* settings = GetSettings();
    const int index = FindProfile(oldName);
    if (!settings || index < 0)
        return false;
    // The profile's own index is passed so that its present name does not count against it, as
    // when only the case changes.
    if (settings->IsNameTakenByOther(newName, index)) {
        DebugLog("The name %s belongs to another profile; %s keeps its name", newName.CStr(), oldName.CStr());
        return false;
    }
    // Only the name changes. The saved game and flags are stored by index, so they stay with the
    // profile.
    settings->GetPrefs().SetString("name", newName, index, true);
    return true;
}

void TProfileManager::SetActiveProfile(TString name)
{
    // The reset has to come before saved sections are read: readers such as ReadCountries keep
    // entries that are already there, so the previous profile's would survive. The document and
    // logo are handled even without a player state.
    if (TPlayerState* player = GetPlayerState()) {
        player->ResetPlayerState();
        player->SetProfileName(name);
    }
    RereadDocument();
    LoadLogo(name);
}

void TProfileManager::ClearPlayerLogo()
{
    TPlayerState* player = GetPlayerState();
    if (!player)
        return;
    LogoInfo& logo = player->GetLogo();
    // Assigning a fresh LogoInfo resets every field, so the created flag is set aside and put
    // back.
    const uint8_t created = logo.mLogoCreated;
    logo = LogoInfo();
    logo.mLogoCreated = created;
}

namespace {

// The active profile's slot when it exists; -1 otherwise, so that a flag
// never creates empty slots that would show as nameless profiles.
int ExistingActiveSlot(TPrefs* prefs)
{
    if (!prefs)
        return -1;
    const int active = prefs->GetInt("active_profile", 0, kGlobal);
    // With two profiles, a stored index of 2 or -1 gives -1.
    return active >= 0 && active < prefs->GetUserCount() ? active : -1;
}

void SetActiveFlag(const TString& key)
{
    TPrefs* prefs = GetSettingsPrefs();
    const int slot = ExistingActiveSlot(prefs);
    if (slot < 0) {
        DebugLog("No active profile to record %s in", key.CStr());
        return;
    }
    prefs->SetInt(key, 1, slot, true);
}

bool ActiveFlag(const TString& key)
{
    TPrefs* prefs = GetSettingsPrefs();
    const int slot = ExistingActiveSlot(prefs);
    // Without an active profile a flag reads as not set, the same as a stored 0.
    return slot >= 0 && prefs->GetInt(key, 0, slot) != 0;
}

TString MinigameKey(int number)
{
    return TString::Format("played_minigame%d", number);
}

}  // namespace

// CreateProfile does not write this key, so HasPlayed relies on the default of 0 until this is
// called.
void TProfileManager::SetHasPlayed()
{
    SetActiveFlag("has_played");
}

bool TProfileManager::HasPlayed()
{
    return ActiveFlag("has_played");
}

void TProfileManager::SetPlayedMinigame(int number)
{
    SetActiveFlag(MinigameKey(number));
}

bool TProfileManager::AlreadyPlayedMinigame(int number)
{
    return ActiveFlag(MinigameKey(number));
}
