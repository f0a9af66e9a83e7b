// Single-value conversions between the script host and Lua.
#include "core/scripthost/LuaValue.h"

#include "core/base/DebugLog.h"

#include <cmath>

namespace {

// Truncation toward zero that is defined for every double.
int64_t TruncateNumber(double number)
{
    // NaN fails both range tests below, and casting it to an integer is undefined, so it has to be
    // caught first.
    if (std::isnan(number))
        return 0;
    // The literal rounds up to 2^63 as a double, the first value that no longer fits, so >= is
    // needed rather than >.
    if (number >= 9223372036854775807.0)
        return INT64_MAX;
    if (number <= -9223372036854775808.0)
        return INT64_MIN;
    return int64_t(number);
}

int64_t NumberAt(lua_State* L, int index)
{
    return TruncateNumber(lua_tonumber(L, index));
}

bool IsHighSurrogate(uint32_t unit)
{
    return unit >= 0xD800 && unit < 0xDC00;
}

bool IsLowSurrogate(uint32_t unit)
{
    return unit >= 0xDC00 && unit < 0xE000;
}

}  // namespace

TString LuaToStr(lua_State* L, int index)
{
    size_t length = 0;
    const char* text = lua_tolstring(L, index, &length);
    return text ? TString(text, unsigned(length)) : TString();
}

void LuaPushStr(lua_State* L, const TString& text)
{
    // The text goes over as a C string, so it ends at its first zero byte.
    lua_pushstring(L, text.CStr());
}

int32_t LuaToInt32(lua_State* L, int index)
{
    // Going through the unsigned types keeps the low 32 bits: 4294967298 gives 2, and -1 stays -1.
    return int32_t(uint32_t(uint64_t(NumberAt(L, index))));
}

int32_t NumberToInt32(double number)
{
    return int32_t(uint32_t(uint64_t(TruncateNumber(number))));
}

uint32_t LuaToUInt32(lua_State* L, int index)
{
    return uint32_t(uint64_t(NumberAt(L, index)));
}

uint8_t LuaToUInt8(lua_State* L, int index)
{
    // Negative numbers wrap too: -1 gives 255.
    return uint8_t(uint64_t(NumberAt(L, index)));
}

bool LuaPopBool(lua_State* L)
{
    // With nothing on the stack there is no slot to read and the lua_pop below would underflow, so
    // this case returns early.
    if (lua_gettop(L) == 0) {
        DebugLog("PopBool used on a type that isn't a number, a boolean, or nil. (type: %d)", LUA_TNONE);
        return false;
    }
    bool value = false;
    switch (int type = lua_type(L, -1)) {
    case LUA_TNIL:
        break;
    case LUA_TBOOLEAN:
        value = lua_toboolean(L, -1) != 0;
        break;
    case LUA_TNUMBER:
        value = lua_tonumber(L, -1) != 0;
        break;
    case LUA_TSTRING:
    case LUA_TWSTRING:
        DebugLog("PopBool used on lua string %s", LuaValueText(L, -1).CStr());
        break;
    default:
        DebugLog("PopBool used on a type that isn't a number, a boolean, or nil. (type: %d)", type);
        break;
    }
    // Each case of the switch ends here, so exactly one value comes off whatever its type was.
    lua_pop(L, 1);
    return value;
}

void* LuaOptUserdata(lua_State* L, int index)
{
    int type = lua_type(L, index);
    if (type != LUA_TUSERDATA && type != LUA_TLIGHTUSERDATA)
        return nullptr;
    return lua_touserdata(L, index);
}

TString LuaWideToUtf8(const lua_WChar* units, size_t count)
{
    TString text;
    char encoded[4];
    for (size_t i = 0; i < count; ++i) {
        uint32_t unit = units[i];
        // A pair is joined and its second unit skipped by ++i: 0xD83D, 0xDE00 gives 0x10000 +
        // 0xF400 + 0x200 = 0x1F600. The i + 1 < count test keeps a high surrogate at the end from
        // reading past the units.
        if (IsHighSurrogate(unit) && i + 1 < count && IsLowSurrogate(units[i + 1]))
            unit = 0x10000 + ((unit - 0xD800) << 10) + (units[++i] - 0xDC00);
        else if (IsHighSurrogate(unit) || IsLowSurrogate(unit))
            unit = 0xFFFD;
        text.Append(encoded, Utf8Encode(unit, encoded));
    }
    return text;
}

TString LuaValueText(lua_State* L, int index)
{
    switch (lua_type(L, index)) {
    case LUA_TSTRING:
        return LuaToStr(L, index);
    case LUA_TNUMBER: {
        lua_pushvalue(L, index);  // lua_tostring would turn the slot itself into a string
        TString text = LuaToStr(L, -1);
        lua_pop(L, 1);
        return text;
    }
    case LUA_TWSTRING:
        return LuaWideToUtf8(lua_towstring(L, index), lua_objlen(L, index));
    case LUA_TBOOLEAN:
        return lua_toboolean(L, index) ? "true" : "false";
    case LUA_TNIL:
        return "nil";
    default:
        return TString::Format("(a %s value)", lua_typename(L, lua_type(L, index)));
    }
}
