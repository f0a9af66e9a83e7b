// Text written into script text as a string literal, for native code that
// builds a call to run ("UpdatePlayerChoices(1, 2, {'Anna'})").
#pragma once

#include "core/base/TString.h"

// The text as a single-quoted literal that reads back as the same bytes,
// whatever quotes, backslashes, line breaks or other control bytes it holds.
TString LuaQuoted(const TString& text);
