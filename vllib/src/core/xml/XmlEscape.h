// The XML escapes of the engine's dialect: the five predefined entities and
// decimal character references, which denote single bytes.
#pragma once

#include "core/base/TString.h"

#include <cstddef>
#include <string>

// Bytes below 32 and from 128 up become "&#<decimal>;" (one reference per
// byte of a UTF-8 sequence); & < > " ' become their entities.
TString XmlEscape(const char* bytes, int length);
TString XmlEscape(const TString& text);
// The same appended to out.
void AppendXmlEscaped(std::string* out, const char* bytes, size_t length);
// "&#<decimal>;" for one byte, appended to out.
void AppendXmlReference(std::string* out, unsigned char byte);

// Decodes in place and updates the length. "&#" with a ';' somewhere after it
// gives the byte of the decimal digits after "&#" (modulo 256) and skips to
// just past that ';'; any other '&' that starts no entity stays. The flag
// (when given) tells whether the first byte came from an escape.
void XmlUnescape(char* text, int* length, bool* startedWithEscape);
