// A table's two sizes: the table library's (table.getn, luaL_getn: the field
// n, then the size recorded by setn, then the count from 1 up to the first
// nil) and the engine's LuaTableLength (the field n when it is a number, else
// the largest numeric key), for tables made by source and by compiled chunks.

#include "lauxlib.h"
#include "lua.h"
#include "lualib.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

int Box(lua_State* L) {
    static int target;
    lua_pushboxedpointer(L, &target);
    return 1;
}

int AppendChunk(lua_State*, const void* data, size_t size, void* out) {
    static_cast<std::string*>(out)->append(static_cast<const char*>(data), size);
    return 0;
}

class TableSizeTest : public ::testing::Test {
protected:
    TableSizeTest() : L(luaL_newstate()) {
        luaL_openlibs(L);
        lua_register(L, "box", Box);
    }
    ~TableSizeTest() override { lua_close(L); }

    // Runs the chunk (as source or as its compiled form) and leaves the table it returns.
    void Make(const std::string& source, bool compiled) {
        ASSERT_EQ(luaL_loadstring(L, source.c_str()), 0) << lua_tostring(L, -1);
        if (compiled) {
            std::string chunk;
            ASSERT_EQ(lua_dump(L, AppendChunk, &chunk), 0);
            lua_pop(L, 1);
            ASSERT_EQ(luaL_loadbuffer(L, chunk.data(), chunk.size(), "chunk"), 0) << lua_tostring(L, -1);
        }
        ASSERT_EQ(lua_pcall(L, 0, 1, 0), 0) << lua_tostring(L, -1);
        ASSERT_TRUE(lua_istable(L, -1)) << source;
    }

    // table.getn called by a script on the table at the top.
    int ScriptGetn() {
        lua_getglobal(L, "table");
        lua_getfield(L, -1, "getn");
        lua_remove(L, -2);
        lua_pushvalue(L, -2);
        EXPECT_EQ(lua_pcall(L, 1, 1, 0), 0) << lua_tostring(L, -1);
        int n = int(lua_tonumber(L, -1));
        lua_pop(L, 1);
        return n;
    }

    lua_State* L;
};

struct Shape {
    const char* source;  // a chunk that returns the table
    int getn;            // Lua 5.0's table.getn
    int length;          // LuaTableLength
};

const Shape kShapes[] = {
    // lists and holes
    {"return {}", 0, 0},
    {"return {1, 2, 3}", 3, 3},
    {"return {1, nil, 3}", 1, 3},
    {"return {nil, 2}", 0, 2},
    {"local t = {1, 2, 3} t[2] = nil return t", 1, 3},
    {"local t = {1, 2, 3, 4} t[4] = nil return t", 3, 3},
    {"local t = {} for i = 1, 100 do t[i] = i end t[99] = nil return t", 98, 100},
    {"local t = {} for i = 1, 1000 do t[table.getn(t) + 1] = i end return t", 1000, 1000},
    // numeric keys in the hash part
    {"return {[10] = 1}", 0, 10},
    {"return {[1] = 1, [2] = 2, [4] = 4}", 2, 4},
    {"return {1, 2, [3] = 3, [4] = 4}", 4, 4},
    {"return {[-5] = 1}", 0, 0},
    {"return {1, 2, [7.5] = 1}", 2, 7},
    {"return {[3] = 1, [2] = nil}", 0, 3},
    // the field n, of every kind of value
    {"return {n = 5}", 5, 5},
    {"return {n = 0, 1, 2}", 0, 0},
    {"return {n = 2.7, 1, 2, 3, 4}", 2, 2},
    {"return {n = -0.5, 1}", 0, 0},
    {"return {n = -1, 1, 2}", 2, -1},
    {"return {n = 1e100, 1}", 1, INT_MIN},
    {"return {n = '3', 1}", 3, 1},
    {"return {n = ' 4 ', 1}", 4, 1},
    {"return {n = 'x', 1, 2}", 2, 2},
    {"return {n = L\"4\"}", 4, 0},
    {"return {n = true, 1}", 1, 1},
    {"return {n = {}, 1}", 1, 1},
    {"return {n = box(), 1, 2}", 2, 2},
    {"return setmetatable({1, 2}, {__index = {n = 9}})", 2, 2},
    // sizes recorded by setn, insert and remove
    {"local t = {1, 2, 3} table.setn(t, 7) return t", 7, 3},
    {"local t = {1, 2} table.setn(t, -2) return t", 2, 2},
    {"local t = {n = 1, 1, 2, 3} table.setn(t, 2) return t", 2, 2},
    {"local t = {n = 'x', 1, 2, 3} table.setn(t, 1) return t", 1, 3},
    {"local t = {} table.insert(t, 'a') table.insert(t, 'b') t[5] = 'e' return t", 2, 5},
    {"local t = {1, nil, 3} table.insert(t, 'b') return t", 2, 3},
    {"local t = {1, 2, 3} table.remove(t, 1) return t", 2, 2},
    // wide strings and boxed pointers are values like any other
    {"return {L\"a\", L\"b\", box()}", 3, 3},
    {"return {box(), nil, L\"c\"}", 1, 3},
    // holes made after the size was asked for
    {"local t = {1, 2, 3} table.getn(t) t[2] = nil return t", 1, 3},
    {"local t = {1, 2, 3} table.getn(t) rawset(t, 1, nil) return t", 0, 3},
    {"local t = {1, 2, 3} table.getn(t) t[2] = nil t[2] = 2 return t", 3, 3},
    {"local t = setmetatable({}, {__mode = 'v'}) t[1] = 1 t[2] = {} t[3] = 3"
     " table.getn(t) collectgarbage() return t", 1, 3},
};

TEST_F(TableSizeTest, GetnCountsAsLuaFiveZeroAndTableLengthReadsTheLargestKey) {
    for (bool compiled : {false, true}) {
        for (const Shape& shape : kShapes) {
            SCOPED_TRACE(std::string(compiled ? "compiled: " : "source: ") + shape.source);
            ASSERT_NO_FATAL_FAILURE(Make(shape.source, compiled));
            EXPECT_EQ(luaL_getn(L, -1), shape.getn);
            EXPECT_EQ(ScriptGetn(), shape.getn);
            EXPECT_EQ(LuaTableLength(L, -1), shape.length);
            lua_pop(L, 1);
        }
    }
}

TEST_F(TableSizeTest, NativeStoresOfNilOpenHoles) {
    ASSERT_NO_FATAL_FAILURE(Make("local t = {} for i = 1, 8 do t[i] = i end return t", false));
    ASSERT_EQ(luaL_getn(L, -1), 8);
    lua_pushnil(L);
    lua_rawseti(L, -2, 5);
    EXPECT_EQ(luaL_getn(L, -1), 4);
    lua_pushnumber(L, 5);
    lua_rawseti(L, -2, 5);
    EXPECT_EQ(luaL_getn(L, -1), 8);
    lua_pushnumber(L, 1);
    lua_pushnil(L);
    lua_settable(L, -3);
    EXPECT_EQ(luaL_getn(L, -1), 0);
    EXPECT_EQ(LuaTableLength(L, -1), 8);
}

TEST_F(TableSizeTest, SetnWritesTheFieldNWhenTheTableHasOne) {
    ASSERT_NO_FATAL_FAILURE(Make("return {n = '2', 1, 2, 3}", false));
    luaL_setn(L, -1, 3);
    lua_getfield(L, -1, "n");
    EXPECT_EQ(lua_type(L, -1), LUA_TNUMBER);
    EXPECT_EQ(lua_tonumber(L, -1), 3);
    lua_pop(L, 1);
    ASSERT_NO_FATAL_FAILURE(Make("return {n = false, 1, 2, 3}", false));
    luaL_setn(L, -1, 1);
    lua_getfield(L, -1, "n");
    EXPECT_EQ(lua_type(L, -1), LUA_TBOOLEAN);  // not a size: the size is kept aside
    lua_pop(L, 1);
    EXPECT_EQ(luaL_getn(L, -1), 1);
    EXPECT_EQ(LuaTableLength(L, -1), 3);
}

}  // namespace
