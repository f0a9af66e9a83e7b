// The markup's tag reader, name matching, attributes and colours.
#include "core/text/MarkupTag.h"

#include "core/base/TString.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

// Turns one raw markup tag into a normalised string and picks values out of it. The tag readers
// fill the caller's buffer, name matching and attribute lookup then work on that buffer, and the
// number and colour readers convert the value text copied out. No state is kept between calls.
// Since the reader lower-cases names, they must be asked for in lower case.
bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool IsQuote(char c)
{
    return c == '"' || c == '\'';
}

// The first of the two quote kinds after from: a double quote, else a single one.
const char* FindQuote(const char* from)
{
    const char* quote = std::strchr(from, '"');
    return quote ? quote : std::strchr(from, '\'');
}

}  // namespace

int ReadMarkupTag(const char* text, char* buffer)
{
    // An empty text is caught here because a search from text + 1 would begin beyond its
    // terminator.
    return ReadMarkupTagTo(text, text[0] ? std::strchr(text + 1, '>') : nullptr, buffer);
}

int ReadMarkupTagTo(const char* text, const char* close, char* buffer)
{
    buffer[0] = '\0';
    if (text[0] != '<' || !close)
        return 0;
    int kept = 0;
    bool inQuotes = false;
    bool inValue = false;
    const char* at = text + 1;
    for (; at != close; ++at) {
        char c = *at;
        if (IsBlank(c)) {
            // A blank ends case keeping even inside quotes: face="My Font" is stored as face="My
            // font".
            inValue = false;
            if (!inQuotes)
                continue;
        } else if (c == '=') {
            inValue = true;
        }
        if (kept == kMarkupTagLength)
            break;
        buffer[kept++] = inValue ? c : char(std::tolower(static_cast<unsigned char>(c)));
        if (IsQuote(c))
            inQuotes = !inQuotes;
    }
    buffer[kept] = '\0';
    // After a cut, at stands on the first character that was not stored, so it is left uncounted
    // and the text resumes there.
    return int(at - text) + (at == close ? 1 : 0);
}

bool MarkupTagIs(const char* tag, const char* name)
{
    // This is a prefix test: "b" also matches a tag "br", so the longer name has to be tried
    // first.
    return std::strncmp(tag, name, std::strlen(name)) == 0;
}

bool GetMarkupAttribute(const char* tag, const char* name, char* value)
{
    value[0] = '\0';
    const char* found = std::strstr(tag, name);
    if (!found)
        return false;
    const char* open = FindQuote(found + std::strlen(name));
    if (!open)
        return false;
    const char* close = FindQuote(open + 1);
    if (!close)
        return false;
    size_t length = std::min(size_t(close - open - 1), size_t(kMarkupValueLength - 1));
    std::memcpy(value, open + 1, length);
    value[length] = '\0';
    return true;
}

int ReadMarkupNumber(const char* value)
{
    return std::clamp(TString(value).ToInt(), -kMarkupNumberLimit, kMarkupNumberLimit);
}

TColor ReadMarkupColor(const char* value, bool withAlpha)
{
    if (*value == '#')
        ++value;
    uint64_t number = 0;
    int digits = 0;
    for (; std::isxdigit(static_cast<unsigned char>(value[digits])); ++digits) {
        char c = char(std::tolower(static_cast<unsigned char>(value[digits])));
        // The mask keeps the last eight digits of a longer number.
        number = (number << 4 | uint64_t(c <= '9' ? c - '0' : c - 'a' + 10)) & 0xFFFFFFFFu;
    }
    if (value[digits] != '\0')
        number = 0;
    auto channel = [&](int shift) { return int(number >> shift & 0xFF); };
    // For "#ff8000" the number is 0xff8000, which gives red 255, green 128, blue 0 and alpha 255
    // below.
    if (withAlpha && digits == 8)
        return TColor(channel(24), channel(16), channel(8), channel(0));
    return TColor(channel(16), channel(8), channel(0), 255);
}
