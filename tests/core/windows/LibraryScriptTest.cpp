// The window script's library "gScreenInit" tested by scripts in its own
// dialect (library/*.lua): each runs as the window script's coroutine in the
// running engine, while the test moves the clock and hands the engine idle
// events as its main loop would, until the script has run its cases.
#include "ScriptedWindowFixture.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// A script, and a line that it must have written to the log (or nothing).
struct LibraryScript {
    const char* name;
    const char* logLine;
};

class LibraryScriptTest : public ScriptedWindowTest, public ::testing::WithParamInterface<LibraryScript> {
protected:
    LibraryScriptTest()
    {
        for (const auto& entry : std::filesystem::directory_iterator(VL_LIBRARY_TEST_DIR)) {
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            mTemp.Write("wd/assets/tests/" + entry.path().filename().string(), text.str());
        }
        mTemp.Write("wd/assets/strings.xml",
                    "<Workbook><Table><Row><Cell><Data>PAIR</Data></Cell><Cell><Data>%1 and %2</Data></Cell></Row>"
                    "</Table></Workbook>");
    }

    // One pass of the main loop after the time moved on.
    static void Step(uint32_t ms)
    {
        Advance(ms);
        TPlatform::GetInstance()->GetTaskList()->Run(0);
        Idle();
    }
};

TEST_P(LibraryScriptTest, RunsItsCases)
{
    RunWindows([this](TWindowManager* manager) {
        std::string file = std::string("tests/") + GetParam().name + ".lua";
        ASSERT_TRUE(manager->GetScript()->RunScript(file.c_str())) << LogText();
        // Ten minutes of the game's time at most.
        for (int pass = 0; pass < 60000 && Eval("gDone") != "true"; ++pass)
            Step(10);
        ASSERT_EQ(Eval("gDone"), "true") << "in case " << Eval("gCase") << "\n" << LogText();
        EXPECT_EQ(Eval("gFailed"), "0") << Eval("table.concat(gFailures, \"; \")");
        EXPECT_NE(Eval("gPassed"), "0");
        EXPECT_FALSE(LogHas("Lua error")) << LogText();
        if (GetParam().logLine)
            EXPECT_TRUE(LogHas(GetParam().logLine)) << LogText();
        std::printf("%s: %s passed, %s failed\n", GetParam().name, Eval("gPassed").c_str(), Eval("gFailed").c_str());
    });
}

INSTANTIATE_TEST_SUITE_P(Library, LibraryScriptTest,
                         ::testing::Values(LibraryScript{"messages", nullptr},
                                           LibraryScript{"dialogs", "DisplayDialog called with empty script; aborting"},
                                           LibraryScript{"building", nullptr}),
                         [](const ::testing::TestParamInfo<LibraryScript>& info) { return info.param.name; });

}  // namespace
