// Native holders of script values. A wrapper keeps one Lua value in the
// registry under its own address, so the value lives (and stays reachable
// from native code) as long as the wrapper does. Every wrapper must be
// deleted before its state is closed.
#pragma once

#include "lua.h"

#include <memory>

class TLuaObjectWrapper {
public:
    // Anchors the value on the stack top and pops it.
    explicit TLuaObjectWrapper(lua_State* L);
    // Clears the registry entry.
    virtual ~TLuaObjectWrapper();
    TLuaObjectWrapper(const TLuaObjectWrapper&) = delete;
    TLuaObjectWrapper& operator=(const TLuaObjectWrapper&) = delete;

    // Pushes the held value.
    void Push() const;
    // The same onto another thread of the state (they share the registry).
    void PushOn(lua_State* L) const;
    // The held value's userdata pointer (LuaOptUserdata); the stack is left
    // as it was.
    void* GetUserdata() const;
    lua_State* GetState() const { return mL; }

protected:
    lua_State* mL;

private:
    // A wrapper made on a coroutine also keeps that coroutine alive, so the
    // state it talks to outlives it (argument wrappers of a coroutine are
    // deleted later by the owning script).
    bool mHoldsThread = false;
};

// A script function that native code can call.
class TLuaFunction : public TLuaObjectWrapper {
public:
    explicit TLuaFunction(lua_State* L) : TLuaObjectWrapper(L) {}

    // Calls the held function protected, with no arguments and "_ALERT" as
    // error handler, and leaves its one result on the stack (nil after an
    // error); returns true. A held value that is not a function pushes
    // nothing and returns false.
    bool Call();
};

// A coroutine of a parent state, anchored in the parent's registry.
class TLuaThread {
public:
    explicit TLuaThread(lua_State* parent);
    // Drops the anchor, so the coroutine can be collected.
    virtual ~TLuaThread();
    TLuaThread(const TLuaThread&) = delete;
    TLuaThread& operator=(const TLuaThread&) = delete;

    lua_State* GetState() const { return mThread; }

private:
    std::unique_ptr<TLuaObjectWrapper> mAnchor;
    lua_State* mThread;
};

// Pushes the global "_ALERT" below the stack slot at index (absolute), as the
// error handler of a protected call of the function there; returns its index.
int LuaInsertAlertHandler(lua_State* L, int functionIndex);
