/*
 * Builds a single-quoted Lua literal byte by byte, writing control characters with three digits so
 * that a digit after them stays separate: a newline followed by 5 becomes \0105.
 */
#include "career/LuaQuote.h"

TString LuaQuote(const TString& text)
{
    TString quoted("'");
    for (int i = 0; i < text.Length(); ++i) {
        // Unsigned, so that bytes from 128 up are copied as they are instead of comparing as less
        // than a space.
        const unsigned char c = static_cast<unsigned char>(text.GetAt(i));
        if (c == '\\' || c == '\'' || c == '"')
            quoted += TString::Format("\\%c", c);
        else if (c < ' ' || c == 127)
            quoted += TString::Format("\\%03u", unsigned(c));
        else
            quoted += TString::Format("%c", c);
    }
    return quoted + "'";
}
