// Reading a script state from a test: the value of an expression as text.
#pragma once

#include "core/scripthost/LuaValue.h"

#include "lauxlib.h"

#include <string>

// The expression's value as text ("nil", "true", "3", ...); a compile or run
// error as "error: " and its message. The stack is left as it was.
inline std::string LuaEvalText(lua_State* L, const std::string& expression)
{
    std::string text = "return " + expression;
    if (luaL_loadstring(L, text.c_str()) != 0 || lua_pcall(L, 0, 1, 0) != 0) {
        std::string error = "error: " + std::string(LuaValueText(L, -1).CStr());
        lua_pop(L, 1);
        return error;
    }
    std::string value = LuaValueText(L, -1).CStr();
    lua_pop(L, 1);
    return value;
}
