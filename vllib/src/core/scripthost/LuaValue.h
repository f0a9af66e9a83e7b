// Readers and pushers of single script values that the script host shares:
// engine strings, numbers as the engine's integer types, userdata pointers.
// None of them raises a script error.
#pragma once

#include "core/base/TString.h"

#include "lua.h"

#include <cstdint>

// The text of the value as an engine string: lua_tostring's text, empty for
// a value without one (nil, none, a table, a boolean, a wide string).
TString LuaToStr(lua_State* L, int index);
void LuaPushStr(lua_State* L, const TString& text);

// Numbers become integers by truncation toward zero; a number beyond the
// 64-bit range (or NaN) reads as the nearest bound (NaN as 0), and the
// narrower types keep the low bits of that, so 300 gives 44 as a byte and
// 4294967295 gives -1 as a signed 32-bit integer. A non-number reads as 0.
int32_t LuaToInt32(lua_State* L, int index);
// The same rule for a number already read.
int32_t NumberToInt32(double number);
uint32_t LuaToUInt32(lua_State* L, int index);
uint8_t LuaToUInt8(lua_State* L, int index);

// Pops the top as a flag: nil false, a boolean itself, a number when it is
// not 0; a string or any other type logs a line and gives false (an empty
// stack too).
bool LuaPopBool(lua_State* L);

// The userdata pointer at the index (for a boxed pointer, the pointer it
// holds); null for nil, an absent slot or any value that is not a userdata.
void* LuaOptUserdata(lua_State* L, int index);

// A readable text for any value, for log lines: strings as they are (wide
// ones in UTF-8), numbers in Lua's format, booleans and nil by name, else
// "(a <type> value)".
TString LuaValueText(lua_State* L, int index);

// A wide string's text in UTF-8 (lone surrogates become U+FFFD).
TString LuaWideToUtf8(const lua_WChar* units, size_t count);
