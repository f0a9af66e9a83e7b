// The default display environment: headless, active, not embedded.
#include "platform/renderer/TDisplayEnvironment.h"

#include "core/base/DebugLog.h"
#include "core/base/TTask.h"
#include "platform/renderer/TDxDisplayHandler.h"

#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

// Supplies the headless defaults for what display code asks of the platform: real sleeping and
// process exit, logged message boxes, a client rectangle kept in memory and a mouse position
// shared between threads. Callers go through Get(), which follows this pointer or falls back to a
// function-local object. The pointer owns nothing, so an installed environment must stay alive
// until another one or null replaces it.
TDisplayEnvironment* gInstalled = nullptr;

}  // namespace

TDisplayEnvironment& TDisplayEnvironment::Get()
{
    static TDisplayEnvironment fallback;
    return gInstalled ? *gInstalled : fallback;
}

void TDisplayEnvironment::Install(TDisplayEnvironment* environment)
{
    gInstalled = environment;
}

void TDisplayEnvironment::Sleep(uint32_t milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void TDisplayEnvironment::SetClientSize(int width, int height)
{
    // Only the size changes; the top-left corner stays where it was.
    mClientRect = TRect(mClientRect.left, mClientRect.top, mClientRect.left + width, mClientRect.top + height);
}

void TDisplayEnvironment::OnOutOfVideoMemory()
{
    if (TDxDisplayHandler* handler = TDxDisplayHandler::GetInstance())
        handler->OutOfVideoMemory();
}

void TDisplayEnvironment::ShowMessageBox(const char* text, const char* caption, BoxIcon, bool)
{
    // Nobody can see a box here; the log keeps what it said.
    DebugLog("%s: %s", caption, text);
}

void TDisplayEnvironment::ExitProcess(int exitCode)
{
    // Static destructors run here, but destructors of the callers' local objects do not.
    std::exit(exitCode);
}

TPoint TDisplayEnvironment::GetMouseOnScreen() const
{
    // One atomic load fetches both halves, so a reader cannot pair the x of one move with the y of
    // another.
    uint64_t packed = mMouse.load();
    return {int32_t(uint32_t(packed >> 32)), int32_t(uint32_t(packed))};
}

void TDisplayEnvironment::SetMouseOnScreen(TPoint at)
{
    // The uint32_t cast on y stops a negative value from sign-extending over x: (5, -1) packs to
    // 0x00000005FFFFFFFF.
    mMouse = uint64_t(uint32_t(at.x)) << 32 | uint32_t(at.y);
}

void TDisplayEnvironment::AddRefreshListener(TTask* task)
{
    delete task;
}
