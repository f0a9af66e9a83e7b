/*
 * Compiles Lua files through TScriptCode::Get and runs the resulting chunks in the fixture's state
 * L. While somebody holds the returned pointer, the same name gives the same object; once the last
 * holder lets go, the file is compiled afresh. To tell which version ran, the tests rewrite the
 * file between calls and then read a global that the chunk sets. The closing tests turn to
 * LuaLoadFile, which leaves either a callable chunk or an error message on the stack.
 */
#include "core/scripthost/TScriptCode.h"

#include "core/scripthost/ScriptFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class ScriptCodeTest : public ScriptTest {
protected:
    // Loads the chunk bytes of a compiled script and runs them; the global
    // "result" as text.
    std::string RunChunk(const TScriptCode& code)
    {
        // A compiled chunk is binary and may contain zero bytes, so its length is passed along. If
        // loading fails, the call is skipped; either failure leaves one message on the stack.
        if (luaL_loadbuffer(L, code.GetChunk().CStr(), code.GetLength(), "chunk") != 0 ||
            lua_pcall(L, 0, 0, 0) != 0) {
            // The text is copied before the pop, because Lua may free a string that is no longer
            // on its stack.
            std::string error = lua_tostring(L, -1);
            lua_pop(L, 1);
            return "error: " + error;
        }
        return Global("result");
    }
};

}  // namespace

TEST_F(ScriptCodeTest, ALiveCompiledScriptIsSharedWithoutCompilingAgain)
{
    WriteAsset("scripts/value.lua", "result = 'first'");
    auto first = TScriptCode::Get("scripts/value.lua");
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first->GetClassName(), "TScriptCode");
    EXPECT_TRUE(first->IsKindOf(TAsset::ClassId()));
    EXPECT_EQ(RunChunk(*first), "first");

    WriteAsset("scripts/value.lua", "result = 'second'");
    auto again = TScriptCode::Get("scripts/value.lua");
    EXPECT_EQ(again, first);  // a cache hit: the edit is not seen
    EXPECT_EQ(RunChunk(*again), "first");

    // Both pointers must go: "again" owns the same object, and on its own would keep the old chunk
    // alive.
    first.reset();
    again.reset();
    auto fresh = TScriptCode::Get("scripts/value.lua");
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(RunChunk(*fresh), "second");  // compiled anew once nobody held it
}

TEST_F(ScriptCodeTest, RunScriptUsesTheSharedChunk)
{
    WriteAsset("scripts/count.lua", "runs = (runs or 0) + 1");
    auto held = TScriptCode::Get("scripts/count.lua");
    // Reading the file again would set runs to -100. The held chunk counts from nil to 1 and then
    // to 2.
    WriteAsset("scripts/count.lua", "runs = -100");
    ASSERT_TRUE(mScript->RunScript("scripts/count.lua"));
    ASSERT_TRUE(mScript->RunScript("scripts/count.lua"));
    EXPECT_EQ(Global("runs"), "2");
}

TEST_F(ScriptCodeTest, CompileErrorsGiveTheMessageAndAreNotCached)
{
    WriteAsset("scripts/bad.lua", "local = 1");
    TString error;
    EXPECT_EQ(TScriptCode::Get("scripts/bad.lua", "", &error), nullptr);
    EXPECT_NE(std::string(error.CStr()).find("scripts/bad.lua:1:"), std::string::npos) << error.CStr();
    EXPECT_EQ(TScriptCode::Get("scripts/bad.lua"), nullptr);  // no place for the text: fine

    // A failed compile must leave nothing behind under the name, or the mended file would still
    // give null.
    WriteAsset("scripts/bad.lua", "result = 'mended'");
    auto mended = TScriptCode::Get("scripts/bad.lua");
    ASSERT_NE(mended, nullptr);
    EXPECT_EQ(RunChunk(*mended), "mended");
    EXPECT_EQ(TScriptCode::Get(""), nullptr);
}

TEST_F(ScriptCodeTest, WithoutAnAssetManagerNothingIsShared)
{
    TAsset::SetAssetManager(nullptr);
    WriteAsset("scripts/free.lua", "result = 1");
    auto first = TScriptCode::Get("scripts/free.lua");
    auto second = TScriptCode::Get("scripts/free.lua");
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(mAssets.EntryCount(), 0u);
}

TEST_F(ScriptCodeTest, AnAssetOfAnotherKindUnderTheNameIsNotUsed)
{
    class TOther : public TAsset {
        VL_CLASS_IDENTITY(TOther, TAsset)
    };
    auto other = std::make_shared<TOther>();
    // The name is taken by a live asset of another class. Get must not hand it out as code; it
    // compiles the file, and the new code takes over the entry, as the last check shows.
    mAssets.Add("scripts/shared.lua", other);
    EXPECT_EQ(AssetCast<TScriptCode>(other.get()), nullptr);
    WriteAsset("scripts/shared.lua", "result = 'compiled'");
    auto code = TScriptCode::Get("scripts/shared.lua");
    ASSERT_NE(code, nullptr);
    EXPECT_EQ(RunChunk(*code), "compiled");
    EXPECT_EQ(AssetCast<TScriptCode>(mAssets.Find("scripts/shared.lua").get()), code);
}

TEST_F(ScriptCodeTest, LoadFileReadsLongTextInBlocksAndCompiledChunksUnchanged)
{
    // CR LF line ends, over several 512-byte blocks.
    std::string text = "result = 0\r\n";
    int expected = 0;
    // The lines add up to 6804 bytes and the numbers to 45150, so a byte lost or doubled where two
    // blocks meet would break a line or change the sum.
    for (int i = 1; i <= 300; ++i) {
        text += "result = result + " + std::to_string(i) + "\r\n";
        expected += i;
    }
    ASSERT_GT(text.size(), 2048u);
    WriteAsset("scripts/long.lua", text);
    ASSERT_EQ(LuaLoadFile(L, "scripts/long.lua"), 0);
    ASSERT_EQ(lua_pcall(L, 0, 0, 0), 0);
    EXPECT_EQ(Global("result"), std::to_string(expected));
    EXPECT_EQ(lua_gettop(L), 0);

    WriteAsset("scripts/source.lua", "result = 'from a chunk'\r\n");
    auto code = TScriptCode::Get("scripts/source.lua");
    ASSERT_NE(code, nullptr);
    // The string is built with an explicit length, so zero bytes in the chunk reach the file.
    WriteAsset("scripts/compiled.luac", std::string(code->GetChunk().CStr(), code->GetLength()));
    ASSERT_EQ(LuaLoadFile(L, "scripts/compiled.luac"), 0) << lua_tostring(L, -1);
    ASSERT_EQ(lua_pcall(L, 0, 0, 0), 0);
    EXPECT_EQ(Global("result"), "from a chunk");
    ASSERT_TRUE(mScript->RunScript("scripts/compiled.luac"));
}

TEST_F(ScriptCodeTest, LoadFileOfAMissingFileSaysSo)
{
    lua_pushstring(L, "below");
    EXPECT_EQ(LuaLoadFile(L, "scripts/none.lua"), LUA_ERRFILE);
    EXPECT_EQ(lua_gettop(L), 2);  // the message only; the chunk name is gone
    // Searching backwards from position 0 can match only at the start, so this checks the prefix
    // and leaves the rest of the message open.
    EXPECT_EQ(std::string(lua_tostring(L, -1)).rfind("cannot read scripts/none.lua: ", 0), 0u);
    lua_settop(L, 0);
}
