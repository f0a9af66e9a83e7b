// Binding records: table arguments, and the per-object lists that let an
// object disarm the closures it leaves behind.
#include "core/scripthost/LuaBinding.h"

#include "core/scripthost/TLuaTable.h"

#include "lauxlib.h"

namespace {

// registry[kBoundObjects][owner] = weak-keyed {record = name}: each object's records.
const char kBoundObjects[] = "vlBoundObjects";
// registry[kBindingOwners] = weak-keyed {record = owner}: every tracked record.
const char kBindingOwners[] = "vlBindingOwners";

// Pushes a new table whose keys do not keep their values alive, so a record
// leaves the lists when its closure is collected.
void PushWeakKeyedTable(lua_State* L)
{
    lua_newtable(L);
    lua_newtable(L);
    lua_pushstring(L, "k");
    lua_setfield(L, -2, "__mode");
    lua_setmetatable(L, -2);
}

// Pushes the registry table of that name, creating it (weak-keyed when asked).
void PushRegistryTable(lua_State* L, const char* name, bool weakKeys)
{
    lua_getfield(L, LUA_REGISTRYINDEX, name);
    if (lua_istable(L, -1))
        return;
    lua_pop(L, 1);
    if (weakKeys)
        PushWeakKeyedTable(L);
    else
        lua_newtable(L);
    lua_pushvalue(L, -1);
    lua_setfield(L, LUA_REGISTRYINDEX, name);
}

// Pushes the record list of owner, creating it when asked (else nil when absent).
void PushOwnerRecords(lua_State* L, const void* owner, bool create)
{
    PushRegistryTable(L, kBoundObjects, false);
    lua_pushlightuserdata(L, const_cast<void*>(owner));
    lua_rawget(L, -2);
    if (lua_isnil(L, -1) && create) {
        lua_pop(L, 1);
        PushWeakKeyedTable(L);
        lua_pushlightuserdata(L, const_cast<void*>(owner));
        lua_pushvalue(L, -2);
        lua_rawset(L, -4);
    }
    lua_remove(L, -2);
}

void ClearObjectPointer(lua_State* L, int recordIndex)
{
    *static_cast<void**>(lua_touserdata(L, recordIndex)) = nullptr;
}

// Disarms the record at index and takes it off its owner's list, when it is
// a tracked record; false for any other value.
bool DisarmRecord(lua_State* L, int record)
{
    record = LuaAbsoluteIndex(L, record);
    PushRegistryTable(L, kBindingOwners, true);
    lua_pushvalue(L, record);
    lua_rawget(L, -2);
    if (!lua_islightuserdata(L, -1)) {
        lua_pop(L, 2);
        return false;
    }
    const void* owner = lua_touserdata(L, -1);
    lua_pop(L, 1);
    lua_pushvalue(L, record);
    lua_pushnil(L);
    lua_rawset(L, -3);
    lua_pop(L, 1);
    PushOwnerRecords(L, owner, false);
    if (lua_istable(L, -1)) {
        lua_pushvalue(L, record);
        lua_pushnil(L);
        lua_rawset(L, -3);
    }
    lua_pop(L, 1);
    ClearObjectPointer(L, record);
    return true;
}

// Pushes upvalue 1 of the function at index (nil when there is none).
void PushFirstUpvalue(lua_State* L, int function)
{
    if (!lua_iscfunction(L, function) || !lua_getupvalue(L, function, 1))
        lua_pushnil(L);
}

}  // namespace

TLuaTable* LuaArgTable(lua_State* L, int index)
{
    lua_pushvalue(L, index);
    auto* table = new TLuaTable(L);
    table->ReleaseLater();
    return table;
}

void LuaResult<TParticleMemberHandle>::Push(lua_State* L, const TParticleMemberHandle& handle)
{
    lua_pushboxedpointer(L, handle.mMember);
    lua_getglobal(L, "ParticleMemberMT");
    if (lua_istable(L, -1))
        lua_setmetatable(L, -2);
    else
        lua_pop(L, 1);
}

int LuaObjectGoneError(lua_State* L)
{
    return luaL_error(L, "bound function called after its object was destroyed");
}

int LuaAbsoluteIndex(lua_State* L, int index)
{
    return index < 0 && index > LUA_REGISTRYINDEX ? lua_gettop(L) + index + 1 : index;
}

void LuaTrackRecord(lua_State* L, const void* owner, const char* name)
{
    int record = lua_gettop(L);
    PushRegistryTable(L, kBindingOwners, true);
    lua_pushvalue(L, record);
    lua_pushlightuserdata(L, const_cast<void*>(owner));
    lua_rawset(L, -3);
    lua_pop(L, 1);
    PushOwnerRecords(L, owner, true);
    lua_pushvalue(L, record);
    lua_pushstring(L, name);
    lua_rawset(L, -3);
    lua_pop(L, 1);
}

void LuaUnbind(lua_State* L, const char* name)
{
    lua_getglobal(L, name);
    PushFirstUpvalue(L, -1);
    DisarmRecord(L, -1);
    lua_pop(L, 2);
    lua_pushnil(L);
    lua_setglobal(L, name);
}

void LuaUnbindObject(lua_State* L, const void* owner)
{
    PushOwnerRecords(L, owner, false);
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        return;
    }
    int list = lua_gettop(L);
    lua_pushnil(L);
    while (lua_next(L, list)) {
        // key: record, value: name
        lua_getglobal(L, lua_tostring(L, -1));
        PushFirstUpvalue(L, -1);
        if (lua_rawequal(L, -1, -4)) {
            lua_pushnil(L);
            lua_setglobal(L, lua_tostring(L, -4));
        }
        lua_pop(L, 3);
        ClearObjectPointer(L, -1);
        PushRegistryTable(L, kBindingOwners, true);
        lua_pushvalue(L, -2);
        lua_pushnil(L);
        lua_rawset(L, -3);
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
    PushRegistryTable(L, kBoundObjects, false);
    lua_pushlightuserdata(L, const_cast<void*>(owner));
    lua_pushnil(L);
    lua_rawset(L, -3);
    lua_pop(L, 1);
}
