// Runs a Lua expression in the engine's main window script and gives back
// its value as text ("nil" for none), as the game's scripts would see it.
#pragma once

#include "core/windows/TWindowManager.h"
#include "core/windows/TWindowScript.h"

#include <string>

inline std::string EvalInMainScript(const std::string& expression)
{
    TWindowScript* script = TWindowManager::GetInstance()->GetScript();
    script->DoLuaString(("gResult = tostring(" + expression + ")").c_str());
    lua_State* L = script->GetState();
    lua_getglobal(L, "gResult");
    std::string result = lua_tostring(L, -1) ? lua_tostring(L, -1) : "";
    lua_pop(L, 1);
    return result;
}
