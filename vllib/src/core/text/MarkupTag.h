// Reading one tag of the text markup: "<name attribute="value" ...>".
#pragma once

#include "core/base/Geometry.h"

// A normalised tag holds at most this many characters; longer tags are cut.
constexpr int kMarkupTagLength = 128;
// Attribute values are cut to this many characters less one.
constexpr int kMarkupValueLength = 128;

// Copies the tag at text (which must start with "<" and have a ">" after it)
// into buffer (kMarkupTagLength + 1 bytes), without its "<" and ">": blanks
// outside quotes are dropped, letters lower-cased except in a value (from an
// "=" to the next blank), quotes toggle being inside quotes. Returns the
// characters consumed, ">" included, or 0 when the text is not a tag. A tag
// longer than kMarkupTagLength is cut there and its tail stays in the text.
int ReadMarkupTag(const char* text, char* buffer);
// The same for a caller that knows where the first ">" after text is (null:
// there is none), so that reading a long text's tags stays linear.
int ReadMarkupTagTo(const char* text, const char* close, char* buffer);

// Whether the normalised tag begins with the name.
bool MarkupTagIs(const char* tag, const char* name);

// The value of an attribute: the name is found anywhere in the tag; the value
// lies between the next pair of double quotes after it (else single quotes).
// False, with value empty, when the name or the quotes are missing.
bool GetMarkupAttribute(const char* tag, const char* name, char* value);

// A decimal number as atoi reads it, kept within +-kMarkupNumberLimit so
// that sizes, pads and positions taken from a text cannot overflow the
// layout's arithmetic.
constexpr int kMarkupNumberLimit = 100000;
int ReadMarkupNumber(const char* value);

// A hexadecimal colour with or without "#": six digits are red, green, blue
// with full alpha; eight are red, green, blue, alpha when withAlpha is set,
// otherwise their low 24 bits are read as six. Text that is not hexadecimal
// reads as 0.
TColor ReadMarkupColor(const char* value, bool withAlpha);
