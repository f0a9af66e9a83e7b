// The test's program runner, which every end-to-end test relies on.
#include "ProgramRun.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace {

std::string ReadAll(const std::string& path)
{
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The child gets this process's environment with the overrides in it.
TEST(ProgramRunTest, TheChildSeesTheOverridesBesideTheInheritedEnvironment)
{
    TempFolder temp;
    ScopedEnv inherited("VL_TEST_INHERITED", "kept");
    ScopedEnv replaced("VL_TEST_REPLACED", "old");
    TProgramRun run("/bin/sh",
                    {"-c", "echo \"$VL_TEST_INHERITED $VL_TEST_REPLACED $VL_TEST_ADDED\" > \"$VL_TEST_OUT\""},
                    {{"VL_TEST_REPLACED", "new"}, {"VL_TEST_ADDED", "added"}, {"VL_TEST_OUT", temp / "out.txt"}});
    ASSERT_EQ(run.Wait(10000), 0);
    EXPECT_EQ(ReadAll(temp / "out.txt"), "kept new added\n");
}

// Another thread of the test changes the environment all the while (as the
// tests' scoped variables do): a child that took the environment's lock
// along through fork would wait for it for ever.
TEST(ProgramRunTest, ChildrenStartWhileAnotherThreadChangesTheEnvironment)
{
    std::atomic<bool> stop{false};
    std::thread changer([&] {
        for (int i = 0; !stop; ++i)
            setenv("VL_TEST_CHANGING", std::to_string(i).c_str(), 1);
    });
    int ended = 0;
    for (int i = 0; i < 20; ++i)
        ended += TProgramRun("/bin/true", {}, {{"VL_TEST_GIVEN", "1"}}).Wait(5000) == 0;
    stop = true;
    changer.join();
    EXPECT_EQ(ended, 20);
}

}  // namespace
