// Message userdata: pushing, field reading and collection.
#include "core/scripthost/LuaMessage.h"

#include "core/scripthost/LuaBinding.h"
#include "core/scripthost/LuaValue.h"

#include <cstring>

// Presents messages to scripts as userdata recognised by one metatable kept in the registry.
// LuaRegisterMessageMetatable has to run before LuaPushMessage, which otherwise leaves its
// userdata without a metatable. LuaToMessage compares that metatable by identity, and MessageIndex
// depends on it before answering a field read.
TMessage* LuaToMessage(lua_State* L, int index)
{
    // lua_getmetatable pushes nothing when it fails, so this early return leaves the stack
    // balanced.
    if (lua_type(L, index) != LUA_TUSERDATA || !lua_getmetatable(L, index))
        return nullptr;
    lua_getfield(L, LUA_REGISTRYINDEX, kMessageMetatableName);
    bool isMessage = lua_rawequal(L, -1, -2) != 0;
    lua_pop(L, 2);
    return isMessage ? static_cast<TMessage*>(lua_touserdata(L, index)) : nullptr;
}

void LuaPushMessage(lua_State* L, TMessage* message)
{
    if (!message) {
        lua_pushnil(L);
        return;
    }
    lua_pushboxedpointer(L, message);
    lua_getfield(L, LUA_REGISTRYINDEX, kMessageMetatableName);
    if (lua_istable(L, -1))
        lua_setmetatable(L, -2);
    else
        lua_pop(L, 1);
}

int MessageIndex(lua_State* L)
{
    TMessage* message = LuaToMessage(L, 1);
    if (!message)
        return 0;
    const char* key = lua_tostring(L, 2);
    if (key && std::strcmp(key, "type") == 0)
        lua_pushnumber(L, message->mType);
    else if (key && std::strcmp(key, "name") == 0)
        LuaPushStr(L, message->mName);
    else
        lua_pushnil(L);
    return 1;
}

void MessageGC(TMessage* message)
{
    delete message;
}

void LuaRegisterMessageMetatable(lua_State* L)
{
    lua_newtable(L);
    // Index -1 is made absolute before the binding pushes anything, so it keeps meaning the new
    // table.
    LuaBindFunction(L, "__gc", &MessageGC, -1);
    lua_pushcfunction(L, &MessageIndex);
    lua_setfield(L, -2, "__index");
    lua_setfield(L, LUA_REGISTRYINDEX, kMessageMetatableName);
}
