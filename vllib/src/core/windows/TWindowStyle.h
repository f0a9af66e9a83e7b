// TWindowStyle: the read view of a window's description table. A key is
// looked up in the window's own table, then in the script's current default
// style (the global "gCurrentDefaultStyle") and along that style's "parent"
// chain, and converted to the type asked for; an absent key gives the default.
#pragma once

#include "core/base/TString.h"

class TLuaFunction;
class TLuaTable;

class TWindowStyle {
public:
    // The creator of the style keeps the table alive and deletes it.
    explicit TWindowStyle(TLuaTable* table) : mTable(table) {}
    virtual ~TWindowStyle() = default;
    TWindowStyle(const TWindowStyle&) = delete;
    TWindowStyle& operator=(const TWindowStyle&) = delete;

    // The lookup from the table on the stack top (the global table when the
    // top is no table): on a hit the value is left on the top of the stack.
    // The first level goes on in the default style, later levels in their
    // table's "parent".
    bool Find(const char* key, bool firstLevel);

    // A number, or a string that holds one; any other value gives 0.
    double GetNumber(const char* key, double fallback);
    // GetNumber truncated toward zero.
    int GetInt(const char* key, int fallback);
    // A string or a number's text; any other value gives the empty text.
    TString GetString(const char* key, const TString& fallback);
    // Nil false, a boolean itself, a number when it is not 0; strings and
    // other types are logged and give false.
    bool GetBool(const char* key, bool fallback);
    // New wrappers of the value found (whatever its type), owned by the
    // caller; null for an absent key.
    TLuaTable* GetTable(const char* key);
    TLuaFunction* GetFunction(const char* key);

    TLuaTable* GetLuaTable() const { return mTable; }

private:
    // Pushes the table and looks the key up; on a hit the value is on top.
    bool Lookup(const char* key);

    TLuaTable* mTable;
};
