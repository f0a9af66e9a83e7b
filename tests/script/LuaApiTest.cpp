// The dialect's additions to the native script interface: wide strings, wide
// buffers, boxed pointers, shared type tables, stack growth, coroutines, the
// do-functions, chunk constants and 16-bit source.

#include "lauxlib.h"
#include "lstate.h"
#include "lua.h"
#include "lualib.h"
#include "lyield.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

class LuaApiTest : public ::testing::Test {
protected:
    // The libraries are needed because the scripts below use string, table, coroutine and
    // setmetatable.
    LuaApiTest() : L(luaL_newstate()) { luaL_openlibs(L); }
    ~LuaApiTest() override { lua_close(L); }

    // Runs source text that returns one value and leaves it on the stack.
    void Eval(const char* text) {
        // A failed ASSERT leaves only this helper, not the calling test, which then goes on with
        // the error message on top of the stack.
        ASSERT_EQ(luaL_loadstring(L, text), 0) << lua_tostring(L, -1);
        ASSERT_EQ(lua_pcall(L, 0, 1, 0), 0) << lua_tostring(L, -1);
    }

    std::u16string WideAt(int index) {
        // The conversion must come before lua_objlen, because it replaces a number by its wide
        // text: 1.5 becomes three units, and that is the length wanted.
        const lua_WChar* units = lua_towstring(L, index);
        return units ? std::u16string(reinterpret_cast<const char16_t*>(units), lua_objlen(L, index))
                     : std::u16string();
    }

    lua_State* L;
};

const lua_WChar* Units(const char16_t* text) { return reinterpret_cast<const lua_WChar*>(text); }

TEST_F(LuaApiTest, TowstringConvertsANumberInPlace) {
    lua_pushnumber(L, 1.5);
    EXPECT_EQ(WideAt(-1), u"1.5");
    EXPECT_EQ(lua_type(L, -1), LUA_TWSTRING);
    EXPECT_EQ(lua_tostring(L, -1), nullptr);  // a wide string has no narrow text
    EXPECT_TRUE(lua_isstring(L, -1));
    lua_newtable(L);
    EXPECT_EQ(lua_towstring(L, -1), nullptr);
    EXPECT_EQ(lua_towstring(L, 50), nullptr);
}

TEST_F(LuaApiTest, PushedWideStringsAreInterned) {
    lua_pushwstring(L, nullptr);
    EXPECT_TRUE(lua_isnil(L, -1));
    lua_pushwstring(L, Units(u"ab\u263A"));
    // The explicit length 3 cuts off "xyz", so this push and the zero-terminated one before it
    // name the same three units.
    lua_pushlwstring(L, Units(u"ab\u263Axyz"), 3);
    EXPECT_EQ(lua_strlen(L, -1), 3u);
    EXPECT_TRUE(lua_rawequal(L, -1, -2));
    EXPECT_EQ(lua_towstring(L, -1), lua_towstring(L, -2));  // one object
    EXPECT_EQ(lua_wcslen(Units(u"abcd")), 4u);
    lua_pushstring(L, "ab");
    EXPECT_FALSE(lua_rawequal(L, -1, -2));
}

TEST_F(LuaApiTest, WideBufferYieldsOneWideString) {
    // A count of zero must still give a wide string, and 20000 additions of one unit make the
    // buffer grow. The units run from 0x100 up, so none would survive being narrowed to a byte.
    for (size_t count : {size_t(0), size_t(1), size_t(300), size_t(20000)}) {
        std::u16string expected;
        luaL_Buffer b;
        luaL_wbuffinit(L, &b);
        for (size_t i = 0; i < count; ++i) {
            lua_WChar unit = lua_WChar(0x100 + i % 5000);
            expected.push_back(char16_t(unit));
            luaL_addlwstring(&b, &unit, 1);
        }
        luaL_pushresult(&b);
        EXPECT_EQ(lua_type(L, -1), LUA_TWSTRING) << count;
        EXPECT_EQ(WideAt(-1), expected) << count;
        lua_settop(L, 0);
    }
}

int CheckWide(lua_State* L) {
    size_t length = 0;
    luaL_checkwstring(L, 1, &length);
    // The length counts units: the number 123 is converted to three of them, so f(123) returns 3.
    lua_pushnumber(L, lua_Number(length));
    return 1;
}

TEST_F(LuaApiTest, CheckWstringConvertsNumbersAndRejectsOthers) {
    lua_register(L, "f", CheckWide);
    Eval("return f(123)");
    EXPECT_EQ(lua_tonumber(L, -1), 3);
    ASSERT_EQ(luaL_loadstring(L, "f({})"), 0);
    ASSERT_NE(lua_pcall(L, 0, 0, 0), 0);
    EXPECT_STREQ(lua_tostring(L, -1), "[string \"f({})\"]:1: bad argument #1 to `f' (wstring expected, got table)");
}

TEST_F(LuaApiTest, BoxedPointersGiveTheirPointerBack) {
    int target = 0;
    lua_pushboxedpointer(L, &target);
    EXPECT_EQ(lua_touserdata(L, -1), &target);
    EXPECT_EQ(lua_objlen(L, -1), 1u);
    void* block = lua_newuserdata(L, 3);
    // The requested 3 bytes are rounded up to 4.
    EXPECT_EQ(lua_objlen(L, -1), 4u);  // lengths are even
    EXPECT_EQ(lua_touserdata(L, -1), block);
    lua_pushlightuserdata(L, &target);
    EXPECT_EQ(lua_touserdata(L, -1), &target);
}

TEST_F(LuaApiTest, NewUserdataStartsWithTheSharedUserdataTable) {
    lua_newuserdata(L, 8);
    ASSERT_EQ(lua_getmetatable(L, -1), 1);
    lua_getfield(L, LUA_REGISTRYINDEX, "_userdata");
    EXPECT_TRUE(lua_rawequal(L, -1, -2));
    lua_pushboxedpointer(L, L);
    ASSERT_EQ(lua_getmetatable(L, -1), 1);
    // The stack is now block, its table, registry table, boxed pointer, its table; so -3 is the
    // registry's "_userdata" table.
    EXPECT_TRUE(lua_rawequal(L, -1, -3));
    EXPECT_EQ(lua_getmetatable(L, 100), 0);  // no value there
}

TEST_F(LuaApiTest, CollectorAccountsWideStringsAndBoxedPointers) {
    lua_gc(L, LUA_GCCOLLECT, 0);
    // LUA_GCCOUNT gives whole kilobytes and LUA_GCCOUNTB the remaining bytes, so the sum is the
    // exact total. A full collection precedes both measurements, so that garbage does not count.
    int before = lua_gc(L, LUA_GCCOUNTB, 0) + 1024 * lua_gc(L, LUA_GCCOUNT, 0);
    for (int i = 0; i < 20000; ++i) {
        lua_pushboxedpointer(L, &before);
        lua_newuserdata(L, size_t(i % 7));
        // The last unit is i itself, which makes all 20000 strings distinct; otherwise interning
        // would reuse one object and allocate nothing.
        std::u16string text = u"unit" + std::u16string(size_t(i % 13), u'x') + char16_t(i);
        lua_pushlwstring(L, Units(text.c_str()), text.size());
        lua_settop(L, 0);
    }
    lua_gc(L, LUA_GCCOLLECT, 0);
    int after = lua_gc(L, LUA_GCCOUNTB, 0) + 1024 * lua_gc(L, LUA_GCCOUNT, 0);
    // The slack covers small lasting growth of the state, yet a single byte miscounted per round
    // would add up to 20000 and fail.
    EXPECT_LT(std::abs(after - before), 4096);
}

int PushMany(lua_State* L) {
    int count = int(lua_tonumber(L, 1));
    // The pushes deliberately come without lua_checkstack, so the stack has to grow by itself.
    for (int i = 0; i < count; ++i) lua_pushnumber(L, i);
    return count;
}

TEST_F(LuaApiTest, PushesBeyondTheReservedSlotsGrowTheStack) {
    // Both counts exceed the 20 slots that stock Lua reserves for a native function.
    for (int count : {100, 10000}) {
        lua_settop(L, 0);
        lua_pushcfunction(L, PushMany);
        lua_pushnumber(L, count);
        ASSERT_EQ(lua_pcall(L, 1, LUA_MULTRET, 0), 0);
        EXPECT_EQ(lua_gettop(L), count);
        EXPECT_EQ(lua_tonumber(L, -1), count - 1);
    }
}

TEST_F(LuaApiTest, TypeTablesAreSharedAndNamedInTheRegistry) {
    lua_gettypemetatable(L, LUA_TNIL);
    EXPECT_TRUE(lua_isnil(L, -1));
    lua_gettypemetatable(L, LUA_TNUMBER);
    lua_getfield(L, LUA_REGISTRYINDEX, "_number");
    EXPECT_TRUE(lua_istable(L, -1));
    EXPECT_TRUE(lua_rawequal(L, -1, -2));
    lua_gettypemetatable(L, LUA_TSTRING);
    lua_getglobal(L, "string");
    EXPECT_TRUE(lua_rawequal(L, -1, -2));
    lua_pushnumber(L, 1);
    lua_settypemetatable(L, LUA_TBOOLEAN);  // not a table: dropped
    lua_gettypemetatable(L, LUA_TBOOLEAN);
    EXPECT_TRUE(lua_istable(L, -1));
    lua_newtable(L);
    lua_pushnumber(L, 9);
    lua_setfield(L, -2, "answer");
    lua_settypemetatable(L, LUA_TBOOLEAN);
    // Indexing a boolean finds "answer" directly in the type table; no __index entry was set.
    Eval("return (true).answer");
    EXPECT_EQ(lua_tonumber(L, -1), 9);
}

TEST_F(LuaApiTest, ResumeReturnsZeroOnAYield) {
    lua_State* co = lua_newthread(L);
    ASSERT_EQ(luaL_loadstring(co, "coroutine.yield(1) return 2"), 0);
    // Stock Lua returns LUA_YIELD here. With zero for both a yield and a normal end, only
    // lua_status tells them apart.
    EXPECT_EQ(lua_resume(co, 0), 0);
    EXPECT_EQ(lua_status(co), LUA_YIELD);
    // Drops the yielded 1, so that the second resume starts without leftover values.
    lua_settop(co, 0);
    EXPECT_EQ(lua_resume(co, 0), 0);
    EXPECT_EQ(lua_status(co), 0);
    EXPECT_EQ(lua_tonumber(co, -1), 2);
}

// What lua_canyield said at each call of the native function "probe", and
// whether the call then yielded (it does where it can).
std::vector<int> gCanYield;

int Probe(lua_State* L) {
    gCanYield.push_back(lua_canyield(L));
    // lua_yield must be the return expression of the native function. Where it is refused, the
    // probe returns no results and the script simply runs on.
    return gCanYield.back() ? lua_yield(L, 0) : 0;
}

TEST_F(LuaApiTest, CanYieldTellsWhereAYieldWouldRaiseAnError) {
    gCanYield.clear();
    lua_register(L, "probe", Probe);
    lua_State* co = lua_newthread(L);
    const char* script =
        "probe() "                                            // straight from the coroutine: yields
        "pcall(probe) "                                       // under a native pcall: refused
        "table.foreach({1}, function() probe() end) "         // in a library's callback: refused
        "local v = setmetatable({}, {__index = function() probe() end}).x "  // in a metamethod: refused
        "probe()";                                            // and straight again: yields
    // The first resume stops at the first probe, the second passes the three refused ones and
    // stops at the last, and the third runs to the end.
    ASSERT_EQ(luaL_loadstring(co, script), 0);
    EXPECT_EQ(lua_resume(co, 0), 0);
    EXPECT_EQ(lua_status(co), LUA_YIELD);
    EXPECT_EQ(lua_resume(co, 0), 0);
    EXPECT_EQ(lua_status(co), LUA_YIELD);
    EXPECT_EQ(lua_resume(co, 0), 0);
    EXPECT_EQ(lua_status(co), 0);
    EXPECT_EQ(gCanYield, (std::vector<int>{1, 0, 0, 0, 1}));
    // The main state is no coroutine: it never yields.
    gCanYield.clear();
    ASSERT_EQ(luaL_dostring(L, "probe()"), 0);
    EXPECT_EQ(gCanYield, std::vector<int>{0});
}

std::vector<std::string> gAlerts;

int Alert(lua_State* L) {
    // Copies the text, since Lua may free its own once the argument leaves the stack.
    gAlerts.push_back(lua_tostring(L, 1));
    return 0;
}

TEST_F(LuaApiTest, DoFunctionsReportErrorsToAlert) {
    gAlerts.clear();
    lua_register(L, "_ALERT", Alert);
    EXPECT_EQ(lua_dostring(L, "x = 1"), 0);
    EXPECT_NE(lua_dostring(L, "error('runtime')"), 0);
    // The length 7 covers the whole text, and the leading = makes the message use the name
    // "buffer" as it stands.
    EXPECT_NE(lua_dobuffer(L, "x = = 1", 7, "=buffer"), 0);
    // The successful call must not have raised an alert, and the two entries must exist before
    // they are indexed.
    ASSERT_EQ(gAlerts.size(), 2u);
    EXPECT_EQ(gAlerts[0], "[string \"error('runtime')\"]:1: runtime");
    EXPECT_EQ(gAlerts[1], "buffer:1: unexpected symbol near `='");
    // Neither success nor failure may leave anything on the stack, error messages included.
    EXPECT_EQ(lua_gettop(L), 0);
}

struct Unwound {
    bool* flag;
    // Runs during an error only if the error unwinds C++ frames, as an exception does; a plain
    // longjmp would leave the flag false.
    ~Unwound() { *flag = true; }
};

bool gUnwound = false;

int FailInsideAFrame(lua_State* L) {
    Unwound guard{&gUnwound};
    return luaL_error(L, "failed");
}

TEST_F(LuaApiTest, ErrorsUnwindNativeFrames) {
    gUnwound = false;
    lua_pushcfunction(L, FailInsideAFrame);
    EXPECT_NE(lua_pcall(L, 0, 0, 0), 0);
    EXPECT_TRUE(gUnwound);
}

TEST_F(LuaApiTest, SizeHintsPresizeTables) {
    Eval("return { & 10 }");
    const Table* hashed = hvalue(L->top - 1);
    // lsizenode is a base-2 logarithm: ten entries need 4, which gives 16 nodes.
    EXPECT_GE(1 << hashed->lsizenode, 10);
    EXPECT_EQ(hashed->sizearray, 0);
    // The first hint sizes the hash part and the second the array part, so the array gets room for
    // 100 although only two items are listed.
    Eval("return { & 0 & 100; 1, 2 }");
    const Table* array = hvalue(L->top - 1);
    EXPECT_GE(array->sizearray, 100);
    Eval("return {}");
    EXPECT_EQ(hvalue(L->top - 1)->sizearray, 0);
}

int AppendChunk(lua_State*, const void* data, size_t size, void* out) {
    static_cast<std::string*>(out)->append(static_cast<const char*>(data), size);
    // Zero tells lua_dump to continue; any other value would end the dump.
    return 0;
}

TEST_F(LuaApiTest, WideConstantsDumpAndLoad) {
    ASSERT_EQ(luaL_loadstring(L, "return L\"ab\", L\"ab\""), 0);
    std::string chunk;
    ASSERT_EQ(lua_dump(L, AppendChunk, &chunk), 0);
    // The length is explicit because the bytes contain zeros. The count 3 includes the terminating
    // zero unit: 1 + 4 + 3 * 2 = 11 bytes.
    std::string constant("\x09\x03\0\0\0a\0b\0\0\0", 11);  // type, 4-byte count, units
    EXPECT_NE(chunk.find(constant), std::string::npos);
    EXPECT_EQ(chunk.find(constant, chunk.find(constant) + 1), std::string::npos);  // one constant
    ASSERT_EQ(luaL_loadbuffer(L, chunk.data(), chunk.size(), "chunk"), 0);
    ASSERT_EQ(lua_pcall(L, 0, 2, 0), 0);
    EXPECT_EQ(WideAt(-1), u"ab");
    EXPECT_TRUE(lua_rawequal(L, -1, -2));
}

TEST_F(LuaApiTest, SixteenBitSourceStartsWithAByteOrderMark) {
    std::u16string text = u"return L\"\u03B1\u65E5\", 1 + 1";
    // The mark FF FE announces little-endian units, which is how this host stores the text; each
    // unit takes two bytes.
    std::string source = "\xFF\xFE" + std::string(reinterpret_cast<const char*>(text.data()), text.size() * 2);
    ASSERT_EQ(luaL_loadbuffer(L, source.data(), source.size(), "utf16"), 0) << lua_tostring(L, -1);
    ASSERT_EQ(lua_pcall(L, 0, 2, 0), 0);
    EXPECT_EQ(lua_tonumber(L, -1), 2);
    EXPECT_EQ(WideAt(-2), u"\u03B1\u65E5");
}

}  // namespace
