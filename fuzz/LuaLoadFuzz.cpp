// Feeds arbitrary text through the Lua dialect's lexer and parser (8-bit or,
// after a byte-order mark, 16-bit source); precompiled chunks are not source.
#include "lauxlib.h"
#include "lua.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 0 && data[0] == LUA_SIGNATURE[0]) return 0;
    lua_State* L = luaL_newstate();
    if (L == nullptr) return 0;
    luaL_loadbuffer(L, reinterpret_cast<const char*>(data), size, "fuzz");
    lua_close(L);
    return 0;
}
