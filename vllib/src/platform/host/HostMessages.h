// The program's side of the host protocol: the full-screen wish of a hosted
// page, messages sent to the host, and what the main window does with the
// messages the host sends (only those that come through the host channel).
#pragma once

#include "core/base/TString.h"
#include "platform/host/THostChannel.h"

#include <cstdint>

// The state last asked of a hosted page; false at start.
bool IsHostFullScreen();
// Remembers the state and tells the host: kHostUserMessage with 1 or 0.
void SetHostFullScreen(bool fullScreen);
// Sends to the host; false when there is none or it did not take the message.
bool SendHostMessage(uint32_t message, uint32_t wParam, uint32_t lParam);

// One message from the host: kHostUserMessage stores its code as the game
// state "windowmessage", kHostForwardMessage goes back to the host unchanged,
// kHostQuietMessage does nothing; any other message is logged and dropped.
void HandleHostMessage(const THostRecord& record);
// Takes and handles the next message from the host; false when none waits.
bool DispatchHostMessage();

// Closes the host channel and forgets the full-screen state (shutdown).
void CloseHost();

// The program that opens addresses: in a host window the browser named
// after "-host=" (up to the first blank, at most 259 characters), otherwise,
// and when that is empty, the desktop's opener.
TString AddressOpener(const TString& commandLine, bool embedded);
