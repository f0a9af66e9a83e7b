// A script table held by native code, with typed accessors. Each accessor
// leaves the stack as it found it, except the two Push operations.
#pragma once

#include "core/base/Geometry.h"
#include "core/scripthost/TLuaObjectWrapper.h"
#include "core/base/TString.h"

class TLuaTable : public TLuaObjectWrapper {
public:
    // Anchors the stack top (popped); its type is not checked here, and a
    // value that is not a table reads as an empty table.
    explicit TLuaTable(lua_State* L) : TLuaObjectWrapper(L) {}

    // Push table[key] (through its metamethods) and return true when it is
    // not nil; else push nothing and return false.
    bool PushField(const char* key) const;
    bool PushIndex(int index) const;

    // The default for a nil entry; else the entry's text, empty when it has
    // none (a table, a boolean).
    TString GetString(const char* key, const TString& fallback = TString()) const;
    TString GetStringAt(int index, const TString& fallback = TString()) const;
    // The default for a nil entry; else lua_tonumber (0 for a non-number).
    double GetNumber(const char* key, double fallback = 0) const;
    double GetNumberAt(int index, double fallback = 0) const;
    // New wrappers owned by the caller, or null when the entry is of another type.
    TLuaFunction* GetFunction(const char* key) const;
    TLuaTable* GetTable(const char* key) const;
    TLuaTable* GetTableAt(int index) const;
    // Entry index as a table {r, g, b, a}, each missing part from the
    // default; the default when the entry is no table.
    TColor GetColor(int index, const TColor& fallback) const;

    // Hands this wrapper to the script that owns the state (the global
    // "_SCRIPT"), which deletes it at its next call into Lua.
    void ReleaseLater();

private:
    // Pushes the entry (nil when the held value is no table).
    void PushEntry(const char* key) const;
    void PushEntryAt(int index) const;
    bool KeepIfPresent() const;
    TString PopString(const TString& fallback) const;
    double PopNumber(double fallback) const;
    TLuaTable* PopTable() const;
};
