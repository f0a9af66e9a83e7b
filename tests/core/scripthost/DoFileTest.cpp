// Scripts that scripts run with dofile and loadfile are read through the
// engine's file layer: loose asset files by any spelling, entries of packed
// archives and blocks in memory.
#include "core/files/AssetIndex.h"
#include "core/files/TMemoryFile.h"
#include "core/scripthost/ScriptFixture.h"

#include <cstdlib>
#include <string>

namespace {

// Feeds small Lua expressions to the script host and compares what they yield as text, so one
// table row can cover one way of finding a script.
class DoFileTest : public ScriptTest {
protected:
    // Value keeps a single result, so this global lets an expression pick out the second one, such
    // as the message after pcall's false.
    DoFileTest() { EXPECT_EQ(mScript->DoLuaString("function Second(a, b) return b end"), 0); }

    // The script's value of the expression, as text.
    std::string Value(const std::string& expression)
    {
        EXPECT_EQ(mScript->DoLuaString(("return tostring(" + expression + ")").c_str(), -1, 1), 0) << expression;
        return mScript->PopString().CStr();
    }
};

const char kInMemory[] = "gRan = (gRan or '') .. 'memory' return 'from memory'";

TEST_F(DoFileTest, DofileRunsLooseArchivedAndMemoryScripts)
{
    // Written outside assets/, so the script can be reached through the archive alone.
    mTemp.Write("source/scripts/packed.lua", "return 'from the archive', 2");
    std::string command =
        std::string(VL_TOOLS_DIR "/vlpack ") + At("assets/scripts.vlp") + " " + At("source") + " > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    // WriteAsset also rebuilds the asset index, by now with the archive in place.
    WriteAsset("Scripts/Loose.lua", "return 'loose'");
    RegisterMemoryFile("memory/script.lua", kInMemory, sizeof kInMemory - 1);
    const char* const cases[][2] = {
        {"dofile('scripts/loose.lua')", "loose"},
        {"dofile('assets/SCRIPTS/LOOSE.LUA')", "loose"},
        {"dofile('scripts/packed.lua')", "from the archive"},
        {"Second(dofile('scripts/packed.lua'))", "2"},
        {"dofile('memory/script.lua')", "from memory"},
        {"loadfile('memory/script.lua')()", "from memory"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Value(c[0]), c[1]) << c[0];
    RegisterMemoryFile("memory/script.lua", nullptr, 0);
}

TEST_F(DoFileTest, AScriptThatCannotBeReadOrCompiledIsAnError)
{
    WriteAsset("broken.lua", "return (");
    // pcall gives false and a message, loadfile gives nil and a message; Second picks the message,
    // and without it the nil shows.
    const char* const cases[][2] = {
        {"Second(pcall(dofile, 'missing.lua'))", "cannot read missing.lua"},
        {"Second(pcall(dofile, 'broken.lua'))", "broken.lua:1:"},
        {"Second(loadfile('missing.lua'))", "cannot read missing.lua"},
        {"loadfile('broken.lua')", "nil"},
    };
    // Position 0 means the text must start with the expected part, which leaves the parser's
    // wording after "broken.lua:1:" open.
    for (const auto& c : cases)
        EXPECT_EQ(Value(c[0]).find(c[1]), 0u) << c[0] << ": " << Value(c[0]);
}

}  // namespace
