// Windows-1252 and Unicode.
#include "core/base/CodePage.h"

#include <iterator>

namespace {

// Windows-1252's characters from 0x80 to 0x9F (0: none).
const uint16_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

}  // namespace

int NarrowCharacter(uint32_t codePoint)
{
    // Outside 0x80 to 0x9F the byte and the code point are equal, so only that block needs the
    // table.
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF))
        return int(codePoint);
    // The table index is the offset from 0x80: U+2018 stands at index 17 and gives 0x91.
    for (int i = 0; i < int(std::size(kCp1252High)); ++i)
        if (kCp1252High[i] != 0 && kCp1252High[i] == codePoint)
            return 0x80 + i;
    return '?';
}

uint32_t WideCharacter(uint8_t narrow)
{
    if (narrow < 0x80 || narrow >= 0xA0)
        return narrow;
    // A byte without a character does not survive the round trip: 0x81 becomes U+FFFD, which
    // narrows to '?'.
    uint32_t codePoint = kCp1252High[narrow - 0x80];
    return codePoint ? codePoint : 0xFFFD;
}
