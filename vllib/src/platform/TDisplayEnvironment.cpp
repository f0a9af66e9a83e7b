// The default display environment: headless, active, not embedded.
#include "platform/TDisplayEnvironment.h"

#include "core/DebugLog.h"
#include "platform/TDxDisplayHandler.h"

#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

// Gives the program one replaceable set of display services: Get returns the installed
// environment, or a shared default when none is installed. The defaults work without a window:
// sleeping blocks the calling thread, boxes go to the log and exit ends the process.
TDisplayEnvironment* gInstalled = nullptr;

}  // namespace

TDisplayEnvironment& TDisplayEnvironment::Get()
{
    static TDisplayEnvironment fallback;
    return gInstalled ? *gInstalled : fallback;
}

void TDisplayEnvironment::Install(TDisplayEnvironment* environment)
{
    // Only the pointer is kept, so the environment must outlive its use here; null brings the
    // default back.
    gInstalled = environment;
}

void TDisplayEnvironment::Sleep(uint32_t milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void TDisplayEnvironment::SetClientSize(int width, int height)
{
    // The top-left corner stays put: a rect at (10, 20) set to 300 by 200 ends at (310, 220).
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
    std::exit(exitCode);
}
