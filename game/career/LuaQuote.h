// Text handed to Lua source as a literal: quoted, with every quote,
// backslash and control character escaped, so that no text (a string-table
// entry from a user folder, say) can end the literal and run as code.
#pragma once

#include "core/base/TString.h"

// 'text' with "\\", "\'", "\"" and "\ddd" escapes.
TString LuaQuote(const TString& text);
