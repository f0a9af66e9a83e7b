// Game-state handler modules for the tests, one kind per build:
// HANDLER_RECORD consumes "consume", answers "override" and says it is
// paused while "hold" is 1, writes each change as "key=value" to
// $VL_TEST_HANDLER_EVENTS and a line to $VL_TEST_HANDLER_TRACE when it is
// destroyed; HANDLER_NO_DESTROY lacks "DestroyHandler";
// HANDLER_NULL's "CreateHandler" gives nothing.
#include "platform/TGameStateHandler.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void AppendLine(const char* variable, const char* text)
{
    const char* path = std::getenv(variable);
    FILE* file = path ? std::fopen(path, "a") : nullptr;
    if (!file)
        return;
    std::fprintf(file, "%s\n", text);
    std::fclose(file);
}

class TModuleHandler : public TGameStateHandler {
public:
    bool HandleEvent(const char* key, const char* value) override
    {
        std::string line = std::string(key) + "=" + value;
        AppendLine("VL_TEST_HANDLER_EVENTS", line.c_str());
        if (std::strcmp(key, "hold") == 0)
            mHold = std::strcmp(value, "1") == 0;
        return std::strcmp(key, "consume") == 0;
    }
    const char* GetValue(const char* key, const char* current) override
    {
        return std::strcmp(key, "override") == 0 ? "from module" : current;
    }
    bool QueryPaused() override { return mHold; }

private:
    bool mHold = false;
};

}  // namespace

extern "C" __attribute__((visibility("default"))) TGameStateHandler* CreateHandler()
{
#if defined(HANDLER_NULL)
    return nullptr;
#else
    return new TModuleHandler;
#endif
}

#if !defined(HANDLER_NO_DESTROY)
extern "C" __attribute__((visibility("default"))) void DestroyHandler(TGameStateHandler* handler)
{
    AppendLine("VL_TEST_HANDLER_TRACE", "destroyed");
    delete handler;
}
#endif
