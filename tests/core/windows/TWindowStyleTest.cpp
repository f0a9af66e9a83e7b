// Reading window descriptions: the window's own table, then the current
// default style and its "parent" chain, converted to the type asked for.
#include "FileLayerFixture.h"

#include "core/scripthost/TLuaObjectWrapper.h"
#include "core/scripthost/TLuaTable.h"
#include "core/windows/TWindowScript.h"
#include "core/windows/TWindowStyle.h"

#include <memory>
#include <string>

namespace {

// The key "shadowed" exists in the window, the default style and its parent, so the value read
// tells which level won. "deep" is two parents down, and "notFollowed" lies only under the
// window's own parent. The fractions 2.9 and -2.9 show how numbers become integers.
const char kTables[] = R"(
gCurrentDefaultStyle = { fromDefault = "default", flag = true, shadowed = "default",
    parent = { fromParent = 7, shadowed = "parent", parent = { deep = "grandparent" } } }
gWindow = { own = "own", flag = false, shadowed = "own", up = 2.9, down = -2.9, letters = "abc",
    numeric = "12.5", digits = "12", yes = "yes", zero = 0, one = 1, list = { 1 },
    action = function() return "acted" end,
    parent = { notFollowed = "window's parent" } }
)";

class WindowStyleReadTest : public FileLayerTest {
protected:
    WindowStyleReadTest()
    {
        // The tables must exist before gWindow is fetched. lua_getglobal puts it on the stack,
        // where the wrapper built from the state finds it.
        EXPECT_EQ(mScript.DoLuaString(kTables), 0);
        lua_getglobal(mScript.GetState(), "gWindow");
        mTable = std::make_unique<TLuaTable>(mScript.GetState());
    }

    TWindowScript mScript;
    // Declared after mScript and so destroyed before it, while the Lua state it refers to still
    // exists.
    std::unique_ptr<TLuaTable> mTable;
};

// Each read as text: s GetString, n GetNumber, i GetInt, b GetBool.
struct StyleRead {
    const char* key;
    char kind;
    // Text for every kind, so one table can hold all the cases. Numbers are printed with %g, which
    // gives "7" and not "7.000000".
    const char* expected;
};

TEST_F(WindowStyleReadTest, KeysAreFoundAlongTheChainAndConverted)
{
    // The fallbacks used below are "fallback", -1, 5 and false. They show whether a value was
    // found: "letters" as a number gives 0, not -1, so a failed conversion does not count as
    // absent. -2.9 gives -2, cut towards zero, where rounding down would give -3.
    const StyleRead reads[] = {
        {"own", 's', "own"},
        {"fromDefault", 's', "default"},
        {"fromParent", 'n', "7"},
        {"deep", 's', "grandparent"},
        {"shadowed", 's', "own"},
        // The window's own "parent" is not followed.
        {"notFollowed", 's', "fallback"},
        {"absent", 'i', "5"},
        // An own false is a hit, over the default style's true.
        {"flag", 'b', "false"},
        {"zero", 'b', "false"},
        {"one", 'b', "true"},
        {"up", 'i', "2"},
        {"down", 'i', "-2"},
        {"up", 's', "2.9"},
        {"letters", 'n', "0"},
        {"numeric", 'n', "12.5"},
        {"digits", 'i', "12"},
        {"list", 's', ""},
        {"action", 's', ""},
    };
    TWindowStyle style(mTable.get());
    lua_State* L = mScript.GetState();
    int top = lua_gettop(L);
    for (const StyleRead& read : reads) {
        std::string got;
        switch (read.kind) {
        case 's':
            got = style.GetString(read.key, "fallback").CStr();
            break;
        case 'n':
            got = TString::Format("%g", style.GetNumber(read.key, -1.0)).CStr();
            break;
        case 'i':
            got = std::to_string(style.GetInt(read.key, 5));
            break;
        default:
            got = style.GetBool(read.key, false) ? "true" : "false";
        }
        EXPECT_EQ(got, read.expected) << read.key << " as " << read.kind;
        // Each read has to leave the Lua stack at its old height, however far along the chain it
        // went.
        EXPECT_EQ(lua_gettop(L), top) << read.key;
    }
}

TEST_F(WindowStyleReadTest, TextOrATableReadAsABooleanIsLoggedAndFalse)
{
    TWindowStyle style(mTable.get());
    // The fallback is true on purpose: false can then only come from the value that was found.
    // Just the absent key returns the fallback.
    EXPECT_FALSE(style.GetBool("yes", true));
    EXPECT_TRUE(LogHas("PopBool used on lua string yes"));
    EXPECT_FALSE(style.GetBool("list", true));
    // Type 5 is Lua's number for a table.
    EXPECT_TRUE(LogHas("PopBool used on a type that isn't a number, a boolean, or nil. (type: 5)"));
    EXPECT_TRUE(style.GetBool("absent", true));
}

TEST_F(WindowStyleReadTest, TablesAndFunctionsComeAsNewWrappers)
{
    TWindowStyle style(mTable.get());
    EXPECT_EQ(style.GetTable("absent"), nullptr);
    EXPECT_EQ(style.GetFunction("absent"), nullptr);
    // The caller owns each wrapper returned, so it goes into a unique_ptr; an absent key gives
    // null.
    std::unique_ptr<TLuaFunction> action(style.GetFunction("action"));
    ASSERT_TRUE(action);
    EXPECT_TRUE(action->Call());
    // Call leaves the function's result on the Lua stack, and PopString takes it off.
    EXPECT_EQ(mScript.PopString(), "acted");
    // Asked for by name, "parent" is an ordinary key and the window's own entry wins. Only the
    // search for other keys passes it by.
    std::unique_ptr<TLuaTable> parent(style.GetTable("parent"));
    ASSERT_TRUE(parent);
    EXPECT_EQ(parent->GetString("notFollowed"), "window's parent");
    std::unique_ptr<TLuaTable> list(style.GetTable("list"));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->GetNumberAt(1), 1);
}

TEST_F(WindowStyleReadTest, WithoutADefaultStyleOnlyTheOwnTableCounts)
{
    // With no default style the search ends after the window's table, and a missing key gives the
    // fallback instead of an error.
    ASSERT_EQ(mScript.DoLuaString("gCurrentDefaultStyle = nil"), 0);
    TWindowStyle style(mTable.get());
    EXPECT_EQ(style.GetString("own", ""), "own");
    EXPECT_EQ(style.GetString("fromDefault", "none"), "none");
}

}  // namespace
