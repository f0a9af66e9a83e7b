// A test harness module: replaces the command line with $VL_TEST_HARNESS_LINE
// and, when the game has ended, writes what it saw to $VL_TEST_HARNESS_TRACE.
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::string gSeen;
int gHandle = 1;

}  // namespace

extern "C" __attribute__((visibility("default"))) void* TestHook(const char** commandLine)
{
    gSeen = *commandLine;
    if (const char* line = std::getenv("VL_TEST_HARNESS_LINE"))
        *commandLine = line;
    return &gHandle;
}

extern "C" __attribute__((visibility("default"))) void TestQuit(void* handle)
{
    const char* trace = std::getenv("VL_TEST_HARNESS_TRACE");
    FILE* file = trace ? std::fopen(trace, "w") : nullptr;
    if (!file)
        return;
    std::fprintf(file, "hook saw [%s], quit %s\n", gSeen.c_str(), handle == &gHandle ? "with its handle" : "?");
    std::fclose(file);
}
