// Writing a source font as "MVC4" data: a glyph table sorted by code, then
// one outline stream per glyph, y pointing down, in 1/128 font units.
#pragma once

#include "SourceFont.h"

#include <cstdint>
#include <vector>

// The header's six free bytes after the glyph count hold, for people who
// look at a file, how it was made: the scale as a little-endian float at
// offset 6 and the source's units per em as a u16 at offset 10.
constexpr int kMvc4ScaleOffset = 6;
constexpr int kMvc4UnitsPerEmOffset = 10;

// Stored units per source unit: the largest that keeps every coordinate,
// extent and advance of the font within a signed 16-bit value.
double Mvc4Scale(const TSourceFont& font);

// The font as MVC4 data with the given scale. A glyph with contours is
// "2 1", its moves, lines and curves (commands 4, 5, 6), "8"; one without
// contours is "8" alone.
std::vector<uint8_t> EncodeMvc4(const TSourceFont& font, double scale);
