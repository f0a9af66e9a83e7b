// Registry anchoring of script values.
#include "core/scripthost/TLuaObjectWrapper.h"

#include "core/scripthost/LuaValue.h"

namespace {

// registry[table of this name][wrapper] = the coroutine a wrapper was made on.
const char kWrapperThreads[] = "vlWrapperThreads";

// Expects the value on the stack top and pops it; the key is pushed above it and then moved below,
// the order lua_settable wants.
void SetRegistryEntry(lua_State* L, const void* key)
{
    lua_pushlightuserdata(L, const_cast<void*>(key));
    lua_insert(L, -2);
    lua_settable(L, LUA_REGISTRYINDEX);
}

void PushThreadTable(lua_State* L)
{
    lua_getfield(L, LUA_REGISTRYINDEX, kWrapperThreads);
    if (lua_istable(L, -1))
        return;
    lua_pop(L, 1);
    lua_newtable(L);
    // lua_setfield pops this copy, so the new table itself stays on the stack for the caller.
    lua_pushvalue(L, -1);
    lua_setfield(L, LUA_REGISTRYINDEX, kWrapperThreads);
}

void SetThreadEntry(lua_State* L, const void* key, bool keep)
{
    PushThreadTable(L);
    lua_pushlightuserdata(L, const_cast<void*>(key));
    if (keep)
        lua_pushthread(L);
    else
        lua_pushnil(L);
    lua_settable(L, -3);
    lua_pop(L, 1);
}

}  // namespace

TLuaObjectWrapper::TLuaObjectWrapper(lua_State* L) : mL(L)
{
    SetRegistryEntry(L, this);
    mHoldsThread = lua_pushthread(L) == 0;  // 1 for the main thread
    lua_pop(L, 1);
    if (mHoldsThread)
        SetThreadEntry(L, this, true);
}

TLuaObjectWrapper::~TLuaObjectWrapper()
{
    // Storing nil removes the entry; this goes through mL, so the state must still be open.
    lua_pushnil(mL);
    SetRegistryEntry(mL, this);
    if (mHoldsThread)
        SetThreadEntry(mL, this, false);
}

void TLuaObjectWrapper::Push() const
{
    PushOn(mL);
}

void TLuaObjectWrapper::PushOn(lua_State* L) const
{
    lua_pushlightuserdata(L, const_cast<TLuaObjectWrapper*>(this));
    lua_gettable(L, LUA_REGISTRYINDEX);
}

void* TLuaObjectWrapper::GetUserdata() const
{
    Push();
    void* pointer = LuaOptUserdata(mL, -1);
    lua_pop(mL, 1);
    return pointer;
}

int LuaInsertAlertHandler(lua_State* L, int functionIndex)
{
    // Inserting moves the function and its arguments up by one: with the function at 3, the
    // handler takes 3 and the function moves to 4.
    lua_getglobal(L, "_ALERT");
    lua_insert(L, functionIndex);
    return functionIndex;
}

bool TLuaFunction::Call()
{
    Push();
    if (!lua_isfunction(mL, -1)) {
        lua_pop(mL, 1);
        return false;
    }
    int handler = LuaInsertAlertHandler(mL, lua_gettop(mL));
    // Either way one value is left above the handler, so removing the handler leaves the result on
    // top.
    if (lua_pcall(mL, 0, 1, handler) != 0) {
        lua_pop(mL, 1);  // nil from "_ALERT", or a text when it is missing
        lua_pushnil(mL);
    }
    lua_remove(mL, handler);
    return true;
}

TLuaThread::TLuaThread(lua_State* parent)
{
    mThread = lua_newthread(parent);
    // lua_newthread left the coroutine on the parent's stack; the wrapper pops it and keeps it
    // from being collected.
    mAnchor = std::make_unique<TLuaObjectWrapper>(parent);
}

TLuaThread::~TLuaThread() = default;
