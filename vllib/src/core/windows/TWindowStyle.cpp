// Reading window descriptions through the default style chain.
#include "core/windows/TWindowStyle.h"

#include "core/scripthost/LuaValue.h"
#include "core/scripthost/TLuaObjectWrapper.h"
#include "core/scripthost/TLuaTable.h"

namespace {

// Turns keys into C++ values by way of the Lua stack. A typed getter notes the stack height with a
// StackGuard, Lookup pushes the window's table and starts Find, and the value left on top is
// converted before the guard drops it; GetInt goes through GetNumber for this. Find and Lookup
// leave values on the stack, so code that calls them must restore the height itself.
const char kDefaultStyle[] = "gCurrentDefaultStyle";

// Restores the stack height it found when it goes.
class StackGuard {
public:
    explicit StackGuard(lua_State* L) : mL(L), mTop(lua_gettop(L)) {}
    ~StackGuard() { lua_settop(mL, mTop); }

private:
    lua_State* mL;
    int mTop;
};

}  // namespace

bool TWindowStyle::Find(const char* key, bool firstLevel)
{
    lua_State* L = mTable->GetState();
    if (lua_istable(L, -1))
        lua_getfield(L, -1, key);
    else
        lua_getglobal(L, key);
    // False is not nil, so a key set to false counts as found and hides the value of the styles
    // further along.
    if (!lua_isnil(L, -1))
        return true;
    lua_pop(L, 1);
    if (firstLevel)
        lua_getglobal(L, kDefaultStyle);
    else
        lua_getfield(L, -1, "parent");
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        return false;
    }
    if (Find(key, false)) {
        // Takes the style table out from under the value, so that a hit leaves one new slot at
        // each depth and a miss leaves none.
        lua_remove(L, -2);
        return true;
    }
    lua_pop(L, 1);
    return false;
}

bool TWindowStyle::Lookup(const char* key)
{
    if (!mTable)
        return false;
    mTable->Push();
    // Even on a miss the pushed table stays on the stack; the caller's guard removes it.
    return Find(key, true);
}

double TWindowStyle::GetNumber(const char* key, double fallback)
{
    if (!mTable)
        return fallback;
    StackGuard guard(mTable->GetState());
    return Lookup(key) ? lua_tonumber(mTable->GetState(), -1) : fallback;
}

int TWindowStyle::GetInt(const char* key, int fallback)
{
    return NumberToInt32(GetNumber(key, double(fallback)));
}

TString TWindowStyle::GetString(const char* key, const TString& fallback)
{
    if (!mTable)
        return fallback;
    StackGuard guard(mTable->GetState());
    return Lookup(key) ? LuaToStr(mTable->GetState(), -1) : fallback;
}

bool TWindowStyle::GetBool(const char* key, bool fallback)
{
    if (!mTable)
        return fallback;
    StackGuard guard(mTable->GetState());
    // The guard returns to an absolute height, so it does not matter whether the conversion pops
    // the value.
    return Lookup(key) ? LuaPopBool(mTable->GetState()) : fallback;
}

TLuaTable* TWindowStyle::GetTable(const char* key)
{
    if (!mTable)
        return nullptr;
    StackGuard guard(mTable->GetState());
    return Lookup(key) ? new TLuaTable(mTable->GetState()) : nullptr;
}

TLuaFunction* TWindowStyle::GetFunction(const char* key)
{
    if (!mTable)
        return nullptr;
    StackGuard guard(mTable->GetState());
    return Lookup(key) ? new TLuaFunction(mTable->GetState()) : nullptr;
}
