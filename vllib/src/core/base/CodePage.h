// The program's code page, Windows-1252: the characters that narrow
// character events carry, to and from Unicode code points.
#pragma once

#include <cstdint>

// The Windows-1252 byte of a code point, or '?' when it has none.
int NarrowCharacter(uint32_t codePoint);
// The code point of a Windows-1252 byte; the five bytes without a character
// give U+FFFD.
uint32_t WideCharacter(uint8_t narrow);
