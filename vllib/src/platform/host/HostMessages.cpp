// Messages between the program and its host.
#include "platform/host/HostMessages.h"

#include "core/base/DebugLog.h"
#include "platform/app/CommandLine.h"
#include "platform/host/TGameState.h"

namespace {

// Passes messages between the program and the host channel and keeps the full-screen flag.
// Outgoing messages go through SendHostMessage; DispatchHostMessage takes incoming ones singly and
// hands them to HandleHostMessage. AddressOpener stands apart and picks the program that opens an
// address.
bool gHostFullScreen = false;

const char kDesktopOpener[] = "xdg-open";
constexpr int kBrowserNameLimit = 259;

}  // namespace

bool IsHostFullScreen()
{
    return gHostFullScreen;
}

void SetHostFullScreen(bool fullScreen)
{
    gHostFullScreen = fullScreen;
    // The result is ignored: the flag holds the wish even when no host took the message.
    SendHostMessage(kHostUserMessage, fullScreen ? 1 : 0, 0);
}

bool SendHostMessage(uint32_t message, uint32_t wParam, uint32_t lParam)
{
    THostChannel* channel = GetHostChannel();
    return channel && channel->Post(THostRecord{message, wParam, lParam});
}

void HandleHostMessage(const THostRecord& record)
{
    switch (record.message) {
    case kHostUserMessage:
        // Without a game state the code is dropped silently.
        if (TGameState* state = TGameState::GetInstance())
            state->SetStateInt("windowmessage", int(record.wParam));
        break;
    case kHostForwardMessage:
        SendHostMessage(record.message, record.wParam, record.lParam);
        break;
    case kHostQuietMessage:
        break;
    default:
        DebugLog("Host message %u ignored", record.message);
        break;
    }
}

bool DispatchHostMessage()
{
    THostChannel* channel = GetHostChannel();
    THostRecord record;
    if (!channel || !channel->Receive(&record))
        return false;
    HandleHostMessage(record);
    return true;
}

void CloseHost()
{
    SetHostChannel(nullptr);
    // Set directly, since SetHostFullScreen would also try to send a message.
    gHostFullScreen = false;
}

TString AddressOpener(const TString& commandLine, bool embedded)
{
    TString browser = embedded ? SwitchWord(commandLine, "-host=") : TString();
    if (browser.Length() > kBrowserNameLimit)
        browser = browser.Mid(0, kBrowserNameLimit);
    return browser.IsEmpty() ? TString(kDesktopOpener) : browser;
}
