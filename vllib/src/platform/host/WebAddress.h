// Opening web addresses: only http and https addresses are opened, and the
// opener is started directly (no shell) with the address as its one argument.
#pragma once

#include "core/base/TString.h"

// "http://" or "https://" (any case) and something after it, with no blank
// or control character anywhere.
bool IsWebAddress(const TString& address);

// Starts the program (looked up on PATH) with the one argument, its input
// from /dev/null, and reaps it when it ends. False (logged) when it cannot
// be started.
bool StartProgram(const TString& program, const TString& argument);
