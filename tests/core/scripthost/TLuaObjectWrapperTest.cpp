/*
 * Checks that native wrappers keep Lua values alive exactly as long as they should and read them
 * without upsetting the stack. Values are pushed by running a chunk, and a wrapper's constructor
 * takes the top one. Lifetime is observed through a weak table: Watch notes a value there without
 * holding it, and Collected forces a full cycle and looks whether the entry has gone. For that to
 * work, a test must first drop its own globals and stack copies. The accessor tests cover
 * defaults, wrong types and stack balance, the last ones coroutines and delayed release.
 */
#include "core/scripthost/LuaValue.h"
#include "core/scripthost/TLuaObjectWrapper.h"
#include "core/scripthost/TLuaTable.h"
#include "core/scripthost/TScript.h"

#include "FileLayerFixture.h"

#include "lauxlib.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

class LuaWrapperTest : public FileLayerTest {
protected:
    // Runs a chunk that must succeed.
    void Run(const char* text)
    {
        // A failed ASSERT returns from this helper only; the calling test goes on with the failure
        // recorded.
        ASSERT_EQ(luaL_loadstring(L, text), 0) << lua_tostring(L, -1);
        ASSERT_EQ(lua_pcall(L, 0, 0, 0), 0) << lua_tostring(L, -1);
    }

    // Pushes the result of an expression.
    void Push(const char* expression)
    {
        std::string text = std::string("return ") + expression;
        ASSERT_EQ(luaL_loadstring(L, text.c_str()), 0);
        ASSERT_EQ(lua_pcall(L, 0, 1, 0), 0);
    }

    // Pushes the value and lets the constructor take it at once, so the stack is as high
    // afterwards as before.
    template <class Wrapper>
    std::unique_ptr<Wrapper> Wrap(const char* expression)
    {
        Push(expression);
        return std::make_unique<Wrapper>(L);
    }

    // Whether the value noted with Watch has been collected after a full cycle.
    bool Collected()
    {
        // The comparison runs inside Lua and leaves a boolean, so the check does not itself put a
        // new reference to the watched value on the stack.
        lua_gc(L, LUA_GCCOLLECT, 0);
        Push("watched[1] == nil");
        bool gone = lua_toboolean(L, -1);
        lua_pop(L, 1);
        return gone;
    }

    void Watch(const char* expression)
    {
        // Mode 'v' makes the values weak: the entry does not keep its value alive and vanishes
        // once the value is collected. Each call replaces the table, so one value is watched at a
        // time.
        Run("watched = setmetatable({}, { __mode = 'v' })");
        std::string text = std::string("watched[1] = ") + expression;
        Run(text.c_str());
    }

    // Declared before L, which is read from it. As a fixture member it also outlives wrappers
    // local to a test, which release their values into this state.
    TScript mScript;
    lua_State* L = mScript.GetState();
};

}  // namespace

TEST_F(LuaWrapperTest, AWrappedTableSurvivesCollectionUntilTheWrapperGoes)
{
    Run("made = {}");
    Watch("made");
    auto table = Wrap<TLuaTable>("made");
    // From here the wrapper holds the table's last strong reference.
    Run("made = nil");
    EXPECT_EQ(lua_gettop(L), 0);  // the constructor took the value off the stack
    EXPECT_FALSE(Collected());
    table.reset();
    EXPECT_TRUE(Collected());
}

TEST_F(LuaWrapperTest, TwoWrappersOfOneValueHoldSeparateEntries)
{
    Run("made = {}");
    Watch("made");
    auto first = Wrap<TLuaTable>("made");
    auto second = Wrap<TLuaTable>("made");
    Run("made = nil");
    // Releasing one wrapper must not free the entry of the other, although both refer to the same
    // table.
    first.reset();
    EXPECT_FALSE(Collected());
    second->Push();
    Push("watched[1]");
    EXPECT_TRUE(lua_rawequal(L, -1, -2));
    // Both copies have to leave the stack, or they would keep the table alive through the final
    // check.
    lua_pop(L, 2);
    second.reset();
    EXPECT_TRUE(Collected());
}

TEST_F(LuaWrapperTest, TableAccessorsGiveDefaultsOnlyForMissingEntries)
{
    // Index 1 is left out on purpose, and count is text that Lua can convert to a number.
    auto table = Wrap<TLuaTable>(
        "{ name = 'n', flag = false, count = '12', sub = { 1 }, fn = print, [2] = 'two', [3] = {}, "
        "color = { 1, 0.5 } }");
    EXPECT_STREQ(table->GetString("name", "d").CStr(), "n");
    EXPECT_STREQ(table->GetString("flag", "d").CStr(), "");  // false is present
    EXPECT_STREQ(table->GetString("missing", "d").CStr(), "d");
    // An entry that is present but of the wrong type gives the type's empty value, not the
    // default: "" for text, 0 for a number.
    EXPECT_STREQ(table->GetString("sub", "d").CStr(), "");
    EXPECT_STREQ(table->GetStringAt(2, "d").CStr(), "two");
    EXPECT_STREQ(table->GetStringAt(1, "d").CStr(), "d");
    EXPECT_EQ(table->GetNumber("count", 5), 12);
    EXPECT_EQ(table->GetNumber("name", 5), 0);
    EXPECT_EQ(table->GetNumber("missing", 5), 5);
    EXPECT_EQ(table->GetNumberAt(9, -1), -1);

    // The accessor returns a new wrapper that the caller owns, or null when the entry is no table.
    std::unique_ptr<TLuaTable> sub(table->GetTable("sub"));
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->GetNumberAt(1), 1);
    EXPECT_EQ(table->GetTable("name"), nullptr);
    std::unique_ptr<TLuaTable> third(table->GetTableAt(3));
    EXPECT_NE(third, nullptr);
    EXPECT_EQ(table->GetTableAt(2), nullptr);
    std::unique_ptr<TLuaFunction> function(table->GetFunction("fn"));
    EXPECT_NE(function, nullptr);
    EXPECT_EQ(table->GetFunction("sub"), nullptr);

    EXPECT_TRUE(table->PushField("flag"));
    EXPECT_TRUE(lua_isboolean(L, -1));
    lua_pop(L, 1);
    // When there is no entry nothing stays on the stack, so a caller pops only after true; the
    // height check at the end relies on that.
    EXPECT_FALSE(table->PushField("missing"));
    EXPECT_TRUE(table->PushIndex(2));
    lua_pop(L, 1);
    EXPECT_FALSE(table->PushIndex(1));
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(LuaWrapperTest, ColorsFillMissingPartsFromTheDefault)
{
    auto table = Wrap<TLuaTable>("{ { 1, 0.5 }, 'red', { 0.1, 0.2, 0.3, 0.4 } }");
    TColor fallback(0.0f, 0.0f, 0.0f, 1.0f);
    // { 1, 0.5 } supplies red and green; blue 0 and alpha 1 come from the fallback.
    TColor partial = table->GetColor(1, fallback);
    EXPECT_FLOAT_EQ(partial.r, 1.0f);
    EXPECT_FLOAT_EQ(partial.g, 0.5f);
    EXPECT_FLOAT_EQ(partial.b, 0.0f);
    EXPECT_FLOAT_EQ(partial.a, 1.0f);
    // Text in place of a table gives the whole fallback, and so does the absent entry 4 below.
    TColor notTable = table->GetColor(2, fallback);
    EXPECT_FLOAT_EQ(notTable.a, 1.0f);
    EXPECT_FLOAT_EQ(notTable.r, 0.0f);
    EXPECT_FLOAT_EQ(table->GetColor(3, fallback).a, 0.4f);
    EXPECT_FLOAT_EQ(table->GetColor(4, fallback).a, 1.0f);
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(LuaWrapperTest, AWrapperOfANonTableReadsAsEmpty)
{
    // The constructor accepts any value; the accessors treat a non-table as having no entries, so
    // callers need no type check of their own.
    auto number = Wrap<TLuaTable>("5");
    EXPECT_STREQ(number->GetString("x", "d").CStr(), "d");
    EXPECT_FALSE(number->PushIndex(1));
    EXPECT_EQ(number->GetTable("x"), nullptr);
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(LuaWrapperTest, FunctionCallsLeaveOneResultAndErrorsLeaveNil)
{
    auto function = Wrap<TLuaFunction>("function() return 42, 43 end");
    int top = lua_gettop(L);
    // The function returns two values, but one slot is added: 42 stays and 43 is dropped.
    EXPECT_TRUE(function->Call());
    EXPECT_EQ(lua_gettop(L), top + 1);
    EXPECT_EQ(lua_tonumber(L, -1), 42);
    lua_pop(L, 1);

    auto failing = Wrap<TLuaFunction>("function() error('called and failed') end");
    // True means that a function was called, not that it succeeded. The error goes to the log and
    // nil takes the result's place, so the caller pops one value either way.
    EXPECT_TRUE(failing->Call());
    EXPECT_TRUE(lua_isnil(L, -1));
    lua_pop(L, 1);
    EXPECT_TRUE(LogHas("Lua error: "));
    EXPECT_TRUE(LogHas("called and failed"));

    auto notFunction = Wrap<TLuaFunction>("'text'");
    // Nothing was called and nothing pushed, so after false there is no result to pop.
    EXPECT_FALSE(notFunction->Call());
    EXPECT_EQ(lua_gettop(L), top);
}

TEST_F(LuaWrapperTest, GetUserdataReadsBoxedPointersAndKeepsTheStack)
{
    int marker = 0;
    lua_pushboxedpointer(L, &marker);
    TLuaObjectWrapper boxed(L);
    // Lies on top while the wrapper is read, which shows that the pointer comes from the wrapped
    // value and not from whatever the stack holds.
    lua_pushstring(L, "unrelated");
    EXPECT_EQ(boxed.GetUserdata(), &marker);
    EXPECT_EQ(lua_gettop(L), 1);
    auto text = Wrap<TLuaObjectWrapper>("'text'");
    EXPECT_EQ(text->GetUserdata(), nullptr);
    EXPECT_EQ(lua_gettop(L), 1);
    lua_pop(L, 1);
}

TEST_F(LuaWrapperTest, AThreadLivesWhileAnchored)
{
    auto thread = std::make_unique<TLuaThread>(L);
    lua_State* coroutine = thread->GetState();
    ASSERT_NE(coroutine, nullptr);
    EXPECT_EQ(lua_gettop(L), 0);
    // Watch takes an expression, and no script name leads to this coroutine. It is pushed on its
    // own stack and moved to the main one.
    lua_pushthread(coroutine);
    lua_xmove(coroutine, L, 1);
    Run("watched = setmetatable({}, { __mode = 'v' })");
    lua_getglobal(L, "watched");
    // Puts the weak table below the thread, because lua_rawseti stores the top value and pops it.
    // The table is popped next, leaving the anchor as the one strong reference.
    lua_insert(L, -2);
    lua_rawseti(L, -2, 1);
    lua_pop(L, 1);
    EXPECT_FALSE(Collected());
    thread.reset();
    EXPECT_TRUE(Collected());
}

// Wrappers made on a coroutine (binding arguments of a coroutine script) are
// deleted later by the owning script; they keep the coroutine alive so that
// their release does not touch a collected state (run under ASan).
TEST_F(LuaWrapperTest, AWrapperMadeOnACoroutineOutlivesItsThreadAnchor)
{
    auto thread = std::make_unique<TLuaThread>(L);
    lua_State* coroutine = thread->GetState();
    lua_newtable(coroutine);
    auto table = std::make_unique<TLuaTable>(coroutine);
    // The anchor goes first, so through the collection the table's wrapper alone has to keep the
    // coroutine usable. Pushing onto its stack afterwards would otherwise touch freed memory.
    thread.reset();
    lua_gc(L, LUA_GCCOLLECT, 0);
    table->Push();
    EXPECT_TRUE(lua_istable(coroutine, -1));
    lua_pop(coroutine, 1);
    table.reset();
    lua_gc(L, LUA_GCCOLLECT, 0);
}

TEST_F(LuaWrapperTest, ReleaseLaterHandsTheTableToTheOwningScript)
{
    Run("made = {}");
    Watch("made");
    // ReleaseLater passes ownership to the script, so the unique_ptr must let go or the wrapper
    // would be deleted twice.
    auto* table = Wrap<TLuaTable>("made").release();
    Run("made = nil");
    table->ReleaseLater();
    // The wrapper is still pending at this point and goes on holding its table.
    EXPECT_FALSE(Collected());
    // A function that does nothing, pushed because RunFunction needs one to run; the run is what
    // gets the pending wrapper deleted.
    lua_pushcfunction(L, [](lua_State*) { return 0; });
    EXPECT_EQ(mScript.RunFunction(0, 0), 0);  // deletes the pending wrapper first
    EXPECT_TRUE(Collected());
}
