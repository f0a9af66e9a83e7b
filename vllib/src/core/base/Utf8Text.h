// Counting and stepping through the characters of UTF-8 text.
#pragma once

#include "core/base/TString.h"

#include <cstdint>

// The number of characters of the text (the bytes that start one).
inline int Utf8CharacterCount(const TString& text)
{
    int count = 0;
    for (int i = 0; i < text.Length(); ++i)
        count += (uint8_t(text.GetAt(i)) & 0xC0) != 0x80;
    return count;
}

// The index where the character before the index starts (0 at the start).
inline int Utf8PreviousStart(const TString& text, int index)
{
    int start = index - 1;
    while (start > 0 && (uint8_t(text.GetAt(start)) & 0xC0) == 0x80)
        --start;
    return start < 0 ? 0 : start;
}
