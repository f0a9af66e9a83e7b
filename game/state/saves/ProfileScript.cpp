// The profile store's script functions, bound on the one instance by the
// main menu and by the career while they run.
#include "state/saves/TProfileManager.h"

#include "core/scripthost/LuaBinding.h"

namespace {

// Each name bound below must also stand in its list, or unbinding leaves it callable.
const char* const kMainMenuFunctions[] = {"CreateProfile", "SetActiveProfile", "HasPlayed", "SetHasPlayed"};
const char* const kCareerFunctions[] = {"AlreadyPlayedMinigame", "SaveBeforeQuit", "SaveTutorialChapter",
                                        "LoadTutorialChapter"};

}  // namespace

void BindMainMenuProfileFunctions(lua_State* L)
{
    if (!L)
        return;
    // This creates the store on first use, so the pointer is never null; the null check on L comes
    // first so that a call without a script state creates nothing.
    TProfileManager* profiles = GetProfileManager();
    LuaBindMember(L, "CreateProfile", profiles, &TProfileManager::CreateProfile);
    LuaBindMember(L, "SetActiveProfile", profiles, &TProfileManager::SetActiveProfile);
    LuaBindMember(L, "HasPlayed", profiles, &TProfileManager::HasPlayed);
    LuaBindMember(L, "SetHasPlayed", profiles, &TProfileManager::SetHasPlayed);
}

void UnbindMainMenuProfileFunctions(lua_State* L)
{
    // Unbinding goes by name and does not ask for the store, so it cannot create one.
    if (L)
        for (const char* name : kMainMenuFunctions)
            LuaUnbind(L, name);
}

// The career's names do not overlap the main menu's, so unbinding one set leaves the other in
// place.
void BindCareerProfileFunctions(lua_State* L)
{
    if (!L)
        return;
    TProfileManager* profiles = GetProfileManager();
    LuaBindMember(L, "AlreadyPlayedMinigame", profiles, &TProfileManager::AlreadyPlayedMinigame);
    LuaBindMember(L, "SaveBeforeQuit", profiles, &TProfileManager::SaveBeforeQuit);
    LuaBindMember(L, "SaveTutorialChapter", profiles, &TProfileManager::SaveTutorialChapter);
    LuaBindMember(L, "LoadTutorialChapter", profiles, &TProfileManager::LoadTutorialChapter);
}

void UnbindCareerProfileFunctions(lua_State* L)
{
    if (L)
        for (const char* name : kCareerFunctions)
            LuaUnbind(L, name);
}
