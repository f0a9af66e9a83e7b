// Scaling and encoding a source font as MVC4 data.
#include "Mvc4Encoder.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Four letters, a 16-bit count, a 32-bit float and a 16-bit number make 12 bytes.
constexpr int kHeaderSize = 12;
// The code, five 16-bit values and the stream offset: 4 + 10 + 4 = 18. It must match WriteRecord,
// because EncodeMvc4 computes the stream offsets from it.
constexpr int kRecordSize = 18;
constexpr double kLargestStored = 32767.0;

enum : uint8_t { kLeftFill = 2, kMoveTo = 4, kLineTo = 5, kCurveTo = 6, kEnd = 8 };

// Control points count as well as end points, since a curve's control point can lie outside the
// glyph's box and is stored in 16 bits too.
double LargestMagnitude(const TSourceGlyph& glyph)
{
    double largest = std::max({std::fabs(glyph.advance), std::fabs(glyph.xMin), std::fabs(glyph.xMax),
                               std::fabs(glyph.yMin), std::fabs(glyph.yMax)});
    for (const TSourceSegment& s : glyph.segments)
        largest = std::max({largest, std::fabs(s.to.x), std::fabs(s.to.y), std::fabs(s.control.x),
                            std::fabs(s.control.y)});
    return largest;
}

class TByteWriter {
public:
    explicit TByteWriter(std::vector<uint8_t>* out) : mOut(out) {}
    void U8(uint8_t v) { mOut->push_back(v); }
    void U16(uint16_t v)
    {
        U8(uint8_t(v));
        U8(uint8_t(v >> 8));
    }
    void U32(uint32_t v)
    {
        U16(uint16_t(v));
        U16(uint16_t(v >> 16));
    }
    // A source value scaled, rounded half away from zero and kept in 16 bits.
    void Scaled(double value, double scale)
    {
        // With a scale from Mvc4Scale the clamp has nothing to cut. With a larger one it pins
        // values to the limit, where the plain conversion to 16 bits could not hold them.
        double stored = std::clamp(std::round(value * scale), -32768.0, 32767.0);
        U16(uint16_t(int16_t(stored)));
    }

private:
    std::vector<uint8_t>* mOut;
};

void WriteRecord(TByteWriter& w, const TSourceGlyph& g, double scale, uint32_t streamOffset)
{
    w.U32(g.code);
    w.Scaled(g.xMin, scale);
    w.Scaled(g.xMax, scale);
    // y points down: the top of the ink is the smallest y.
    w.Scaled(-g.yMax, scale);
    // Negating swaps the roles of the two extents: yMax 700 and yMin -200 at scale 1 become a top
    // of -700 and a bottom of 200.
    w.Scaled(-g.yMin, scale);
    w.Scaled(g.advance, scale);
    w.U32(streamOffset);
}

void WriteStream(TByteWriter& w, const TSourceGlyph& g, double scale)
{
    // A glyph without contours, such as a space, skips the fill and consists of the end command
    // alone.
    if (!g.segments.empty()) {
        w.U8(kLeftFill);
        w.U8(1);
    }
    for (const TSourceSegment& s : g.segments) {
        // Indexed by the segment's kind, so the order must follow the values of kMove, kLine and
        // kQuadratic.
        static const uint8_t kCommands[] = {kMoveTo, kLineTo, kCurveTo};
        w.U8(kCommands[s.kind]);
        if (s.kind == TSourceSegment::kQuadratic) {
            w.Scaled(s.control.x, scale);
            w.Scaled(-s.control.y, scale);
        }
        w.Scaled(s.to.x, scale);
        w.Scaled(-s.to.y, scale);
    }
    w.U8(kEnd);
}

}  // namespace

// If the largest magnitude is 2048, the scale is 32767 / 2048, about 15.9995, and that value is
// stored as 32767. A font with no glyphs or only zeros gets 1, which avoids a division by zero.
double Mvc4Scale(const TSourceFont& font)
{
    double largest = 0;
    for (const TSourceGlyph& glyph : font.glyphs)
        largest = std::max(largest, LargestMagnitude(glyph));
    return largest > 0 ? kLargestStored / largest : 1.0;
}

std::vector<uint8_t> EncodeMvc4(const TSourceFont& font, double scale)
{
    std::vector<uint8_t> streams;
    TByteWriter streamWriter(&streams);
    std::vector<uint32_t> offsets;
    // Offsets count from the start of the file. With two glyphs the table ends at 12 + 2 * 18 =
    // 48; if the first has no contours, its stream is one byte at 48 and the second starts at 49.
    const size_t tableEnd = kHeaderSize + kRecordSize * font.glyphs.size();
    for (const TSourceGlyph& glyph : font.glyphs) {
        offsets.push_back(uint32_t(tableEnd + streams.size()));
        WriteStream(streamWriter, glyph, scale);
    }

    std::vector<uint8_t> out;
    TByteWriter w(&out);
    for (char c : {'M', 'V', 'C', '4'})
        w.U8(uint8_t(c));
    w.U16(uint16_t(font.glyphs.size()));
    // The header holds the scale rounded to a float, while the coordinates are multiplied by the
    // full double.
    float stored = float(scale);
    uint32_t bits;
    std::memcpy(&bits, &stored, sizeof bits);
    w.U32(bits);
    w.U16(uint16_t(font.unitsPerEm));
    for (size_t i = 0; i < font.glyphs.size(); ++i)
        WriteRecord(w, font.glyphs[i], scale, offsets[i]);
    // The streams must follow the table directly, as the offsets assume.
    out.insert(out.end(), streams.begin(), streams.end());
    return out;
}
