// Parsing the converter's list of character code ranges.
#include "SourceFont.h"

#include <cerrno>
#include <cstdlib>

namespace {

// The whole text must be one number up to 0x10FFFF, the last Unicode code. The base is given
// explicitly, so "010" is ten and not octal.
bool ParseCode(const std::string& text, uint32_t* code)
{
    if (text.empty())
        return false;
    // A bare "0x" does not count as hexadecimal; it is then read as decimal, stops at the x and
    // fails.
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const char* start = text.c_str() + (hex ? 2 : 0);
    char* end = nullptr;
    // strtoul sets errno on overflow but does not clear it on success, so an old value would look
    // like a failure.
    errno = 0;
    unsigned long value = std::strtoul(start, &end, hex ? 16 : 10);
    if (errno != 0 || end == start || *end != '\0' || value > 0x10FFFF)
        return false;
    *code = uint32_t(value);
    return true;
}

}  // namespace

// "65-90,0xE4" appends 65 to 90 and then 0xE4 to 0xE4. The list is not cleared first, and ranges
// before a faulty item stay in it. Order and overlaps are left as given; LoadSourceFont sorts and
// skips repeats.
bool ParseCodeRanges(const std::string& text, std::vector<TCodeRange>* ranges, std::string* error)
{
    size_t start = 0;
    while (start <= text.size()) {
        size_t comma = text.find(',', start);
        std::string item = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        size_t dash = item.find('-');
        TCodeRange range;
        bool ok = dash == std::string::npos
                      ? ParseCode(item, &range.first) && ParseCode(item, &range.last)
                      : ParseCode(item.substr(0, dash), &range.first) && ParseCode(item.substr(dash + 1), &range.last);
        if (!ok || range.last < range.first) {
            *error = "not a code or a range of codes: \"" + item + "\"";
            return false;
        }
        ranges->push_back(range);
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return true;
}
