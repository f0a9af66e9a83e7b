// The word reader of the XML dialect.
#pragma once

#include "core/base/TString.h"

#include <cstddef>
#include <string>

struct TXmlToken {
    std::string text;      // unescaped; empty at the end of the input
    bool quoted = false;   // came between double quotes
    bool escaped = false;  // its first byte came from an escape

    // Whether the first byte is ch and not from an escape; the parser looks
    // at no other byte of a word.
    bool StartsWith(char ch) const { return !text.empty() && !escaped && text[0] == ch; }
};

// The bytes being read, all in memory: the reader steps back at most a few
// bytes, never before the start.
struct TXmlSource {
    TXmlSource(const char* data, size_t length)
        : start(reinterpret_cast<const unsigned char*>(data)), next(start), end(start + length)
    {
    }
    const unsigned char* start;
    const unsigned char* next;
    const unsigned char* end;
    // The word being looked at: one for the whole read, so that long words
    // reuse its room. Each word is used up before the next is read.
    TXmlToken word;
    // Names read so far, by a hash of their bytes: the elements of one name
    // share its string instead of each making one.
    TString names[128];
    // The same for short texts (most are small numbers and flags).
    TString texts[128];
};

// Reads one word: white space is skipped; "<", ">" and "=" are words of
// their own; a double quote starts a word that runs to the next one; other
// words run to white space, "<", ">" or "=". A "/" just before ">" is given
// back as a word of its own ("br/>" reads "br", "/", ">"). Bytes are taken
// in UTF-8 sequences: a lead byte of 0xF0 or more brings 3 more bytes with
// it, 0xE0 or more 2, 0xC0 or more 1 (fewer at the end), whatever they are.
void XmlReadToken(TXmlSource& source, TXmlToken* token);
