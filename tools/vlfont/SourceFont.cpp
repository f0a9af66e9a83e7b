// Reading glyph outlines with FreeType, unscaled and unhinted.
#include "SourceFont.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_BBOX_H

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// What the outline callbacks build for one glyph.
struct TDecomposer {
    // Points into the glyph being loaded; the decomposer does not own the list.
    std::vector<TSourceSegment>* segments;
    TSourcePoint current;
    double tolerance;
};

TSourcePoint ToPoint(const FT_Vector* v)
{
    return TSourcePoint{double(v->x), double(v->y)};
}

// Like the other callbacks it returns 0, because any other value makes FT_Outline_Decompose stop
// with an error. It also sets current, from which the next segment starts.
int MoveTo(const FT_Vector* to, void* user)
{
    auto* d = static_cast<TDecomposer*>(user);
    d->current = ToPoint(to);
    d->segments->push_back({TSourceSegment::kMove, {}, d->current});
    return 0;
}

int LineTo(const FT_Vector* to, void* user)
{
    auto* d = static_cast<TDecomposer*>(user);
    TSourcePoint end = ToPoint(to);
    // FreeType closes every contour with a line, also one of no length.
    if (end == d->current)
        return 0;
    d->current = end;
    d->segments->push_back({TSourceSegment::kLine, {}, end});
    return 0;
}

int ConicTo(const FT_Vector* control, const FT_Vector* to, void* user)
{
    auto* d = static_cast<TDecomposer*>(user);
    d->current = ToPoint(to);
    d->segments->push_back({TSourceSegment::kQuadratic, ToPoint(control), d->current});
    return 0;
}

// The curve starts at current, so that may move to the end point only after the pieces have been
// appended.
int CubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user)
{
    auto* d = static_cast<TDecomposer*>(user);
    AppendCubicAsQuadratics(d->current, ToPoint(c1), ToPoint(c2), ToPoint(to), d->tolerance, d->segments);
    d->current = ToPoint(to);
    return 0;
}

// Two overloads let one deleter serve both handles.
struct TFreeTypeDeleter {
    void operator()(FT_Library library) const { FT_Done_FreeType(library); }
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};

bool LoadGlyph(FT_Face face, uint32_t code, FT_UInt index, TSourceGlyph* glyph, std::string* error)
{
    // Without scaling, coordinates and advance are in the font's own units, and no hinting shifts
    // the points. The format test turns down glyphs that are not outlines.
    if (FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP) != 0
        || face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) {
        *error = "cannot load the outline of character " + std::to_string(code);
        return false;
    }
    glyph->code = code;
    glyph->advance = double(face->glyph->metrics.horiAdvance);
    FT_Outline* outline = &face->glyph->outline;
    // A glyph such as a space is valid without contours: it keeps its code and advance, has no
    // segments and leaves its box as constructed.
    if (outline->n_contours == 0)
        return true;
    FT_BBox box;
    // Measures the curves themselves, not their control points, so the box is the true extent of
    // the ink.
    FT_Outline_Get_BBox(outline, &box);
    glyph->xMin = double(box.xMin);
    glyph->yMin = double(box.yMin);
    glyph->xMax = double(box.xMax);
    glyph->yMax = double(box.yMax);
    // The two zeros are FreeType's shift and delta, so the callbacks receive the coordinates
    // unchanged.
    static const FT_Outline_Funcs kFuncs = {MoveTo, LineTo, ConicTo, CubicTo, 0, 0};
    // A thousandth of the em is finer than any size the engine draws.
    TDecomposer decomposer{&glyph->segments, {}, face->units_per_EM / 1000.0};
    if (FT_Outline_Decompose(outline, &kFuncs, &decomposer) != 0) {
        *error = "cannot read the outline of character " + std::to_string(code);
        return false;
    }
    return true;
}

}  // namespace

// Characters the font lacks are skipped without an error, whereas an outline that fails to load
// ends the whole read, with font already partly filled.
bool LoadSourceFont(const std::string& path, const std::vector<TCodeRange>& ranges, TSourceFont* font,
                    std::string* error)
{
    FT_Library rawLibrary = nullptr;
    if (FT_Init_FreeType(&rawLibrary) != 0) {
        *error = "FreeType cannot start";
        return false;
    }
    std::unique_ptr<FT_LibraryRec_, TFreeTypeDeleter> library(rawLibrary);
    FT_Face rawFace = nullptr;
    if (FT_New_Face(rawLibrary, path.c_str(), 0, &rawFace) != 0) {
        *error = path + " is not a font that FreeType reads";
        return false;
    }
    // Declared after library and so destroyed before it, as FreeType needs: closing the library
    // first would already free the face.
    std::unique_ptr<FT_FaceRec_, TFreeTypeDeleter> face(rawFace);
    if (!FT_IS_SCALABLE(rawFace) || FT_Select_Charmap(rawFace, FT_ENCODING_UNICODE) != 0) {
        *error = path + " has no outlines or no Unicode character map";
        return false;
    }
    font->unitsPerEm = rawFace->units_per_EM;
    font->glyphs.clear();
    // One flag for each code from 0 to 0x10FFFF, so overlapping ranges such as 65-90 and 80-100
    // load a character once. Codes above that would index past the end; ParseCodeRanges lets none
    // through.
    std::vector<bool> seen(0x110000, false);
    for (const TCodeRange& range : ranges) {
        for (uint32_t code = range.first; code <= range.last; ++code) {
            FT_UInt index = FT_Get_Char_Index(rawFace, code);
            // Index 0 is the font's glyph for missing characters, which must not be stored as if
            // it were the character.
            if (index == 0 || seen[code])
                continue;
            seen[code] = true;
            TSourceGlyph glyph;
            if (!LoadGlyph(rawFace, code, index, &glyph, error))
                return false;
            font->glyphs.push_back(std::move(glyph));
        }
    }
    // The ranges may come in any order, but ApplyCodeMap searches by halving and the encoded glyph
    // table has to be sorted by code.
    std::sort(font->glyphs.begin(), font->glyphs.end(),
              [](const TSourceGlyph& a, const TSourceGlyph& b) { return a.code < b.code; });
    return true;
}

// Cuts the cubic into pieces of equal parameter length and appends one quadratic for each. No move
// is written, so the list must already end at p0.
void AppendCubicAsQuadratics(TSourcePoint p0, TSourcePoint c1, TSourcePoint c2, TSourcePoint p3, double tolerance,
                             std::vector<TSourceSegment>* out)
{
    auto at = [&](double t) {
        double u = 1 - t;
        return TSourcePoint{u * u * u * p0.x + 3 * u * u * t * c1.x + 3 * u * t * t * c2.x + t * t * t * p3.x,
                            u * u * u * p0.y + 3 * u * u * t * c1.y + 3 * u * t * t * c2.y + t * t * t * p3.y};
    };
    // The derivative of the curve with respect to t, which gives the tangents where pieces meet.
    auto slope = [&](double t) {
        double u = 1 - t;
        return TSourcePoint{3 * (u * u * (c1.x - p0.x) + 2 * u * t * (c2.x - c1.x) + t * t * (p3.x - c2.x)),
                            3 * (u * u * (c1.y - p0.y) + 2 * u * t * (c2.y - c1.y) + t * t * (p3.y - c2.y))};
    };
    // One quadratic per piece strays from its cubic piece by at most
    // sqrt(3) / 36 * |p3 - 3 c2 + 3 c1 - p0|, which shrinks with the cube of
    // the number of pieces.
    double dx = p3.x - 3 * c2.x + 3 * c1.x - p0.x;
    double dy = p3.y - 3 * c2.y + 3 * c1.y - p0.y;
    double error = std::sqrt(3.0) / 36.0 * std::hypot(dx, dy);
    // An error of 16 with a tolerance of 2 gives a ratio of 8, whose cube root asks for 2 pieces.
    // A cubic that is really a quadratic has error 0 and still needs one piece, hence the lower
    // bound of 1. The tiny minimum keeps a tolerance of 0 from dividing by zero.
    int pieces = std::max(1, int(std::ceil(std::cbrt(error / std::max(tolerance, 1e-9)))));
    for (int i = 0; i < pieces; ++i) {
        // A cubic's inner control points lie a third of the parameter length along the end
        // tangents, so h turns the slopes into k1 and k2.
        double t0 = double(i) / pieces, t1 = double(i + 1) / pieces, h = (t1 - t0) / 3;
        TSourcePoint a = at(t0), b = at(t1), da = slope(t0), db = slope(t1);
        TSourcePoint k1{a.x + h * da.x, a.y + h * da.y};
        TSourcePoint k2{b.x - h * db.x, b.y - h * db.y};
        // Averages the two control points that the piece's ends suggest, (3 * k1 - a) / 2 and (3 *
        // k2 - b) / 2. In one coordinate, a = 0, k1 = 2, k2 = 4, b = 6 gives (18 - 6) / 4 = 3. A
        // piece that is exactly quadratic gets its own control point back.
        TSourcePoint control{(3 * (k1.x + k2.x) - (a.x + b.x)) / 4, (3 * (k1.y + k2.y) - (a.y + b.y)) / 4};
        // The last piece ends on p3 itself, the point CubicTo keeps as current, so the next
        // segment joins without a gap.
        out->push_back({TSourceSegment::kQuadratic, control, i + 1 == pieces ? p3 : b});
    }
}
