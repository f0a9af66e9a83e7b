// The platform data's host services: the host channel's presence, the
// foreground test, opening addresses and the clipboard.
#include "platform/app/TPlatformData.h"

#include "core/base/DebugLog.h"
#include "platform/host/HostMessages.h"
#include "platform/host/WebAddress.h"

#include <SDL.h>

bool TPlatformData::IsHostAlive() const
{
    THostChannel* channel = GetHostChannel();
    return channel && channel->IsAlive();
}

bool TPlatformData::IsHeadlessVideo()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && (SDL_strcmp(driver, "dummy") == 0 || SDL_strcmp(driver, "offscreen") == 0);
}

// The window has no ancestors of its own here, so a hosted page asks the same.
// SDL's headless drivers give no window the keyboard focus; there the window
// is in front while the program is active, as its window events say.
bool TPlatformData::IsForeground() const
{
    if (!mMainWindow)
        return false;
    if (IsHeadlessVideo())
        return mAppActive;
    return (SDL_GetWindowFlags(mMainWindow) & SDL_WINDOW_INPUT_FOCUS) != 0;
}

bool TPlatformData::OpenURL(const TString& address)
{
    if (!IsWebAddress(address)) {
        DebugLog("Address not opened (only http and https addresses are): %.200s", address.CStr());
        return false;
    }
    // A full-screen host would hide the browser.
    if (IsHostedPage() && IsHostFullScreen())
        SendHostMessage(kHostSysCommandMessage, kHostMinimizeCommand, 0);
    return StartProgram(AddressOpener(mCommandLine, mEmbedded), address);
}

bool TPlatformData::SetClipboardText(const TString& text)
{
    return mVideoStarted && SDL_SetClipboardText(text.CStr()) == 0;
}

TString TPlatformData::GetClipboardText() const
{
    if (!mVideoStarted || !SDL_HasClipboardText())
        return TString();
    char* text = SDL_GetClipboardText();
    TString result = text ? TString(text) : TString();
    SDL_free(text);
    return result;
}

void TPlatformData::ShowArrowCursor(bool show)
{
    if (!mVideoStarted)
        return;
    SDL_SetCursor(SDL_GetDefaultCursor());
    if (show)
        SDL_ShowCursor(SDL_ENABLE);
}

void TPlatformData::ReleaseMouseCapture()
{
    if (mVideoStarted)
        SDL_CaptureMouse(SDL_FALSE);
}
