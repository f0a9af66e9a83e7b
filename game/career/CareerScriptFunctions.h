// The script functions that a career gives its quest script and its tutorial
// script, each list in the order the functions are bound. Both scripts are
// coroutines of the main window script, so what they bind are globals of the
// main script. Functions reach the controller, the player state or the
// profile store; QueueFunction is a plain function.
#pragma once

#include "lua.h"

#include <vector>

class TCarreer;
class TPlayerState;
class TProfileManager;
class TScript;

// The 46 functions of the quest script.
const std::vector<const char*>& QuestScriptFunctions();
// The 41 functions of the tutorial script.
const std::vector<const char*>& TutorialScriptFunctions();

// What the functions are bound to. Without a player state its functions are
// left out (and logged).
struct TCareerScriptTargets {
    TCarreer* mCareer = nullptr;
    TPlayerState* mPlayer = nullptr;
    TProfileManager* mProfiles = nullptr;
};

// Binds the named functions, in order, as globals of the state.
void BindCareerScriptFunctions(lua_State* L, const std::vector<const char*>& names,
                               const TCareerScriptTargets& targets);

// A new coroutine of the main window script (owned by the caller) with the
// named functions bound, which then runs the file; a function the file
// returns goes on as the coroutine. Null without a main window script. A
// file that does not run is logged.
TScript* StartCareerScript(const std::vector<const char*>& names, const TCareerScriptTargets& targets,
                           const char* file);
