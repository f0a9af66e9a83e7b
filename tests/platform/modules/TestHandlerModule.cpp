// Game-state handler modules for the tests, one kind per build:
// HANDLER_RECORD consumes "consume", answers "override" and says it is
// paused while "hold" is 1, and writes a line to $VL_TEST_HANDLER_TRACE when
// it is destroyed; HANDLER_NO_DESTROY lacks "DestroyHandler";
// HANDLER_NULL's "CreateHandler" gives nothing.
#include "platform/TGameStateHandler.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

class TModuleHandler : public TGameStateHandler {
public:
    bool HandleEvent(const char* key, const char* value) override
    {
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
    if (const char* trace = std::getenv("VL_TEST_HANDLER_TRACE")) {
        if (FILE* file = std::fopen(trace, "a")) {
            std::fputs("destroyed\n", file);
            std::fclose(file);
        }
    }
    delete handler;
}
#endif
