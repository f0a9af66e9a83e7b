// Reads a script value past the script task: a window script whose
// coroutine waits hands the text it is asked to run to the coroutine, so
// tests evaluate on the state directly.
#pragma once

#include "core/scripthost/LuaValue.h"

#include "lauxlib.h"

#include <gtest/gtest.h>

#include <string>

// The expression's value as text (LuaValueText); a failure is the test's.
inline std::string EvalOnState(lua_State* L, const std::string& expression)
{
    std::string text = "return " + expression;
    if (luaL_loadstring(L, text.c_str()) != 0 || lua_pcall(L, 0, 1, 0) != 0) {
        ADD_FAILURE() << expression << ": " << lua_tostring(L, -1);
        lua_pop(L, 1);
        return "";
    }
    std::string value = LuaValueText(L, -1).CStr();
    lua_pop(L, 1);
    return value;
}
