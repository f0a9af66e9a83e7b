// The word reader of the XML dialect.
#pragma once

#include "core/files/TGetChar.h"

#include <string>

struct TXmlToken {
    std::string text;      // unescaped; empty at the end of the input
    bool quoted = false;   // came between double quotes
    bool escaped = false;  // its first byte came from an escape

    // Whether the first byte is ch and not from an escape; the parser looks
    // at no other byte of a word.
    bool StartsWith(char ch) const { return !text.empty() && !escaped && text[0] == ch; }
};

// Reads one word: white space is skipped; "<", ">" and "=" are words of
// their own; a double quote starts a word that runs to the next one; other
// words run to white space, "<", ">" or "=". A "/" just before ">" is given
// back as a word of its own ("br/>" reads "br", "/", ">").
void XmlReadToken(TGetChar& source, TXmlToken* token);
