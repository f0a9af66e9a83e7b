// Typed reading of a held script table.
#include "core/scripthost/TLuaTable.h"

#include "core/base/DebugLog.h"
#include "core/scripthost/LuaValue.h"
#include "core/scripthost/TScript.h"

namespace {

// Pushes table[key], the key pushed by pushKey; nil when the value is no table.
template <class PushKey>
void PushEntryOf(const TLuaTable& table, lua_State* L, PushKey pushKey)
{
    // The stack goes [held], [held, key], [held, value] and ends as [value], so exactly one value
    // is added whether or not the held one is a table.
    table.Push();
    if (lua_istable(L, -1)) {
        pushKey();
        lua_gettable(L, -2);
    } else {
        lua_pushnil(L);
    }
    lua_remove(L, -2);
}

}  // namespace

void TLuaTable::PushEntry(const char* key) const
{
    PushEntryOf(*this, mL, [&] { lua_pushstring(mL, key); });
}

void TLuaTable::PushEntryAt(int index) const
{
    PushEntryOf(*this, mL, [&] { lua_pushnumber(mL, index); });
}

bool TLuaTable::KeepIfPresent() const
{
    // Works on the entry just pushed: a value stays for the caller, a nil is popped so that false
    // means nothing was added.
    if (!lua_isnil(mL, -1))
        return true;
    lua_pop(mL, 1);
    return false;
}

bool TLuaTable::PushField(const char* key) const
{
    PushEntry(key);
    return KeepIfPresent();
}

bool TLuaTable::PushIndex(int index) const
{
    PushEntryAt(index);
    return KeepIfPresent();
}

TString TLuaTable::PopString(const TString& fallback) const
{
    TString text = lua_isnil(mL, -1) ? fallback : LuaToStr(mL, -1);
    lua_pop(mL, 1);
    return text;
}

double TLuaTable::PopNumber(double fallback) const
{
    // Only nil takes the fallback: with a fallback of 5, a missing entry gives 5 but the entry
    // "abc" gives 0.
    double number = lua_isnil(mL, -1) ? fallback : lua_tonumber(mL, -1);
    lua_pop(mL, 1);
    return number;
}

TLuaTable* TLuaTable::PopTable() const
{
    // The wrapper's constructor pops the table, so the entry leaves the stack on both paths.
    if (lua_istable(mL, -1))
        return new TLuaTable(mL);
    lua_pop(mL, 1);
    return nullptr;
}

TString TLuaTable::GetString(const char* key, const TString& fallback) const
{
    PushEntry(key);
    return PopString(fallback);
}

TString TLuaTable::GetStringAt(int index, const TString& fallback) const
{
    PushEntryAt(index);
    return PopString(fallback);
}

double TLuaTable::GetNumber(const char* key, double fallback) const
{
    PushEntry(key);
    return PopNumber(fallback);
}

double TLuaTable::GetNumberAt(int index, double fallback) const
{
    PushEntryAt(index);
    return PopNumber(fallback);
}

TLuaFunction* TLuaTable::GetFunction(const char* key) const
{
    PushEntry(key);
    // The type test must come before the wrapper is made, as TLuaFunction accepts any value.
    if (lua_isfunction(mL, -1))
        return new TLuaFunction(mL);
    lua_pop(mL, 1);
    return nullptr;
}

TLuaTable* TLuaTable::GetTable(const char* key) const
{
    PushEntry(key);
    return PopTable();
}

TLuaTable* TLuaTable::GetTableAt(int index) const
{
    PushEntryAt(index);
    return PopTable();
}

TColor TLuaTable::GetColor(int index, const TColor& fallback) const
{
    // An entry {0.5, 1} gives r 0.5 and g 1, with b and a from the fallback. The wrapper is owned
    // here and deleted once its parts are read.
    TLuaTable* parts = GetTableAt(index);
    if (!parts)
        return fallback;
    TColor color(float(parts->GetNumberAt(1, fallback.r)), float(parts->GetNumberAt(2, fallback.g)),
                 float(parts->GetNumberAt(3, fallback.b)), float(parts->GetNumberAt(4, fallback.a)));
    delete parts;
    return color;
}

void TLuaTable::ReleaseLater()
{
    // The TScript constructor sets this global only for a state it opened itself, as a light
    // userdata; any other kind of value counts as no owner.
    lua_getglobal(mL, "_SCRIPT");
    auto* script = lua_islightuserdata(mL, -1) ? static_cast<TScript*>(lua_touserdata(mL, -1)) : nullptr;
    lua_pop(mL, 1);
    if (script)
        script->AddPendingRelease(this);
    else
        DebugLog("TLuaTable::ReleaseLater: no script owns this state; the table stays held");
}
