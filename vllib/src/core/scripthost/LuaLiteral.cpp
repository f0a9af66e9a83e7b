// String literals for script text.
#include "core/scripthost/LuaLiteral.h"

#include <cstdio>
#include <string>

TString LuaQuoted(const TString& text)
{
    std::string quoted = "'";
    const char* bytes = text.CStr();
    for (int at = 0; at < text.Length(); ++at) {
        const unsigned char c = static_cast<unsigned char>(bytes[at]);
        if (c == '\\' || c == '\'') {
            quoted += '\\';
            quoted += char(c);
        } else if (c < 0x20 || c == 0x7F) {
            // Three digits always, so that a digit after it is not read as
            // part of the escape.
            char escape[5];
            std::snprintf(escape, sizeof(escape), "\\%03u", unsigned(c));
            quoted += escape;
        } else {
            quoted += char(c);
        }
    }
    quoted += '\'';
    return TString(quoted.c_str(), unsigned(quoted.size()));
}
