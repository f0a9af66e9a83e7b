// A TrueType (or OpenType) font's outlines as the converter reads them:
// glyphs in the font's own units, y pointing up, every contour made of
// moves, straight lines and quadratic curves.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct TSourcePoint {
    double x = 0;
    double y = 0;
    bool operator==(const TSourcePoint&) const = default;
};

struct TSourceSegment {
    enum Kind : uint8_t { kMove, kLine, kQuadratic };
    Kind kind = kMove;
    TSourcePoint control;  // quadratic curves only
    TSourcePoint to;
};

struct TSourceGlyph {
    uint32_t code = 0;
    double advance = 0;
    // The ink's exact extent; all 0 for a glyph without contours.
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    std::vector<TSourceSegment> segments;
};

struct TSourceFont {
    int unitsPerEm = 0;
    std::vector<TSourceGlyph> glyphs;  // ascending codes
};

// An inclusive range of character codes.
struct TCodeRange {
    uint32_t first = 0;
    uint32_t last = 0;
};

// Reads "0x20-0x7E,0xA0,8364" (hexadecimal with 0x, else decimal); false on
// anything else, with the reason in error.
bool ParseCodeRanges(const std::string& text, std::vector<TCodeRange>* ranges, std::string* error);

// A character that takes the outline of another.
struct TCodeMapping {
    uint32_t code = 0;
    uint32_t from = 0;
};

// Reads "0x61=0x2606,0x62=0x2605" (each code as ParseCodeRanges reads one);
// false on anything else, with the reason in error.
bool ParseCodeMap(const std::string& text, std::vector<TCodeMapping>* mappings, std::string* error);
// Gives each mapped code a copy of its source glyph (replacing a glyph the
// code had), keeping the glyphs in ascending codes; false, with the reason,
// when a source character is not among the loaded glyphs.
bool ApplyCodeMap(const std::vector<TCodeMapping>& mappings, TSourceFont* font, std::string* error);

// Loads the glyphs of the font file that the ranges name and the font has
// (codes the font maps to no glyph are left out), unscaled. False with the
// reason in error when the file is not a font FreeType can read.
bool LoadSourceFont(const std::string& path, const std::vector<TCodeRange>& ranges, TSourceFont* font,
                    std::string* error);

// Appends quadratic curves (control, end) that follow the cubic curve from p0
// through c1 and c2 to p3 within the tolerance, in font units.
void AppendCubicAsQuadratics(TSourcePoint p0, TSourcePoint c1, TSourcePoint c2, TSourcePoint p3, double tolerance,
                             std::vector<TSourceSegment>* out);
