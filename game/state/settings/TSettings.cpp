// The settings' life, the game mode and the users.
#include "state/settings/TSettings.h"

#include "core/base/DebugLog.h"
#include "core/prefs/TPrefs.h"
#include "core/prefs/TVlHiscores.h"
#include "core/scripthost/LuaBinding.h"
#include "core/windows/TWindowScript.h"
#include "platform/sound/TSound.h"
#include "state/settings/StoreNotices.h"

namespace {

// The one settings object. It is null before CreateSettings and after DestroySettings, so the free
// functions below allow for that.
std::unique_ptr<TSettings> gSettings;

constexpr int kGlobal = TPrefs::kGlobalUser;

// The hiscore table of each game mode.
const char* const kHiscoreModes[] = {"kestrane_gamemode1", "kestrane_gamemode2"};

// Hiscore store fields.
constexpr int kHiscoreUser = 1;
constexpr int kHiscoreMode = 2;

// Works on its own copy, so the caller's name keeps its case.
TString Lower(TString text)
{
    text.ToLower();
    return text;
}

}  // namespace

TSettings* GetSettings()
{
    return gSettings.get();
}

// A new settings object begins a session: what the player was told of the
// saved games is told again.
void CreateSettings()
{
    // The old object must go first: its destructor clears the save-failure listener, which would
    // otherwise silence the new one. The notices are reset before construction because the
    // constructor may already post one.
    gSettings.reset();
    ResetStoreNotices();
    gSettings = std::make_unique<TSettings>();
}

void DestroySettings()
{
    gSettings.reset();
}

TPrefs* GetSettingsPrefs()
{
    return gSettings ? &gSettings->GetPrefs() : nullptr;
}

int GetCurrentGameMode()
{
    return gSettings ? gSettings->GetGameMode() : kCareerMode;
}

bool SameNameIgnoringCase(const TString& a, const TString& b)
{
    return Lower(a) == Lower(b);
}

TSettings::TSettings()
{
    BindScriptFunctions();
    // Set before the store is opened, so that its first failed save is reported too.
    TPrefs::SetSaveFailureListener(&TellSaveFailure);
    mPrefs = std::make_unique<TPrefs>(true);
    if (mPrefs->GetLoadState() != TPrefs::TLoadState::kWhole)
        TellStoreRecovered(mPrefs->GetLoadState() == TPrefs::TLoadState::kFromBackup);
    mHiscores = std::make_unique<TVlHiscores>(true);
    mGameMode = kCareerMode;
    mHiscores->SetInfo(kHiscoreMode, kHiscoreModes[kCareerMode]);
    // Selects the stored user again, which also applies that user's sound levels. It has to follow
    // the creation of the hiscores, since SetCurrentUser hands them the name.
    SetCurrentUser(mPrefs->GetInt("curuser", -1, kGlobal));
    mCreditsOnReturn = 0;
}

TSettings::~TSettings()
{
    // The script bindings hold a pointer to this object, so they are removed with it; a script
    // call made later would reach freed memory.
    TPrefs::SetSaveFailureListener(nullptr);
    if (lua_State* L = MainScriptState())
        LuaUnbindObject(L, this);
}

void TSettings::BindScriptFunctions()
{
    lua_State* L = MainScriptState();
    if (!L)
        return;
    LuaBindMember(L, "ToggleFullScreen", this, &TSettings::ToggleFullScreen);
    LuaBindMember(L, "ToggleSoundMute", this, &TSettings::ToggleSoundMute);
    LuaBindMember(L, "SetCurrentGameMode", this, &TSettings::SetCurrentGameMode);
    LuaBindMember(L, "GetNumUsers", this, &TSettings::GetNumUsers);
    LuaBindMember(L, "SetCurrentUser", this, &TSettings::SetCurrentUser);
    LuaBindMember(L, "ChangeCurrentUserName", this, &TSettings::ChangeCurrentUserName);
    LuaBindMember(L, "DeleteUser", this, &TSettings::DeleteUser);
    LuaBindMember(L, "IsNameInUse", this, &TSettings::IsNameInUse);
    LuaBindMember(L, "HasActiveProfile", this, &TSettings::HasActiveProfile);
    LuaBindMember(L, "QuitToMainMenu", this, &TSettings::QuitToMainMenu);
    LuaBindMember(L, "QuitToMainMenuCredits", this, &TSettings::QuitToMainMenuCredits);
    LuaBindMember(L, "isPlayingCarreer", this, &TSettings::isPlayingCarreer);
}

void TSettings::SetCurrentGameMode(int mode)
{
    // The mode is used as an index into kHiscoreModes, so other values are ignored and the
    // previous mode stays.
    if (mode != kCareerMode && mode != kFreeMode)
        return;
    mGameMode = mode;
    mHiscores->SetInfo(kHiscoreMode, kHiscoreModes[mode]);
}

int TSettings::GetNumUsers()
{
    return mPrefs->GetUserCount();
}

TString TSettings::GetUserName(int index) const
{
    return mPrefs->GetString("name", "", index);
}

int TSettings::GetCurrentUser() const
{
    return mPrefs->GetInt("curuser", -1, kGlobal);
}

TString TSettings::GetCurrentUserName() const
{
    // With no user stored, this falls back to the name of user 0, whereas GetCurrentUser answers
    // -1.
    return GetUserName(mPrefs->GetInt("curuser", 0, kGlobal));
}

void TSettings::SetCurrentUser(int index)
{
    // An index past the end changes nothing. A negative one is stored and means no current user;
    // the hiscore name and sound levels then stay as they were.
    if (index >= mPrefs->GetUserCount())
        return;
    mPrefs->SetInt("curuser", index, kGlobal, true);
    if (index < 0)
        return;
    mHiscores->SetInfo(kHiscoreUser, GetCurrentUserName());
    ApplySoundLevels();
}

void TSettings::ChangeCurrentUserName(TString name)
{
    const int user = mPrefs->GetInt("curuser", 0, kGlobal);
    // The user's own entry is left out of the comparison, so a player may change just the case of
    // the name.
    if (IsNameTakenByOther(name, user)) {
        DebugLog("The name %s belongs to another player; user %d keeps its name", name.CStr(), user);
        return;
    }
    mPrefs->SetString("name", name, user, true);
}

void TSettings::DeleteUser(int index)
{
    const int count = mPrefs->GetUserCount();
    if (index < 0 || index >= count)
        return;
    mPrefs->DeleteUser(index);
    // Selects the user before the deleted one, or the last one left when the first is deleted.
    // `count` is from before the deletion: of three users, deleting 2 selects 1, and deleting 0
    // selects 3 - 2 = 1. Deleting the only user gives -1, no user.
    SetCurrentUser(index - 1 >= 0 ? index - 1 : count - 2);
}

bool TSettings::HasActiveProfile()
{
    const int active = mPrefs->GetInt("active_profile", 0, kGlobal);
    // An index alone is not enough: the profile counts only if its user has a name.
    return active >= 0 && !GetUserName(active).IsEmpty();
}

bool TSettings::IsNameInUse(TString name)
{
    // No user has index -1, so none is left out of the comparison.
    return IsNameTakenByOther(name, -1);
}

bool TSettings::IsNameTakenByOther(const TString& name, int self) const
{
    const int count = mPrefs->GetUserCount();
    for (int user = 0; user < count; ++user)
        if (user != self && SameNameIgnoringCase(GetUserName(user), name))
            return true;
    return false;
}

bool TSettings::TakeCreditsOnReturn()
{
    // Reading clears the request, so one return to the menu shows the credits once.
    const bool credits = mCreditsOnReturn != 0;
    mCreditsOnReturn = 0;
    return credits;
}
