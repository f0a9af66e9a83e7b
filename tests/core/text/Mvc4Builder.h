// Builds MVC4 font data for tests: glyph records from metrics in font units
// and outline streams from commands, laid out as the format says.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

// One outline stream, command by command; coordinates in font units.
class TStreamBuilder {
public:
    TStreamBuilder& Fill(uint8_t style) { return Op(2).U8(style); }
    TStreamBuilder& Move(float x, float y) { return Op(4).Coord(x).Coord(y); }
    TStreamBuilder& Line(float x, float y) { return Op(5).Coord(x).Coord(y); }
    TStreamBuilder& Curve(float cx, float cy, float x, float y) { return Op(6).Coord(cx).Coord(cy).Coord(x).Coord(y); }
    TStreamBuilder& End() { return Op(8); }
    TStreamBuilder& Byte(uint8_t b) { return U8(b); }
    std::vector<uint8_t> Bytes() const { return mBytes; }

    // A filled rectangle, as a plain glyph is written.
    static std::vector<uint8_t> Box(float left, float top, float right, float bottom)
    {
        return TStreamBuilder().Fill(1).Move(left, top).Line(right, top).Line(right, bottom).Line(left, bottom)
            .Line(left, top).End().Bytes();
    }

private:
    TStreamBuilder& Op(uint8_t op) { return U8(op); }
    TStreamBuilder& U8(uint8_t v)
    {
        mBytes.push_back(v);
        return *this;
    }
    TStreamBuilder& Coord(float v)
    {
        auto stored = uint16_t(int16_t(std::lround(v * 128)));
        mBytes.push_back(uint8_t(stored));
        mBytes.push_back(uint8_t(stored >> 8));
        return *this;
    }

    std::vector<uint8_t> mBytes;
};

class TMvc4Builder {
public:
    struct TGlyph {
        uint32_t code;
        float advance, xmin, xmax, ymin, ymax;
        std::vector<uint8_t> stream;
    };

    // Metrics in font units; y points down (ink above the baseline negative).
    // Without a stream the glyph is a box over its extent.
    TMvc4Builder& Add(uint32_t code, float advance, float xmin, float xmax, float ymin, float ymax,
                      std::vector<uint8_t> stream = {})
    {
        if (stream.empty())
            stream = xmax > xmin ? TStreamBuilder::Box(xmin, ymin, xmax, ymax) : std::vector<uint8_t>{8};
        mGlyphs.push_back({code, advance, xmin, xmax, ymin, ymax, std::move(stream)});
        return *this;
    }

    // The data with records sorted by code and streams after the table.
    std::vector<uint8_t> Build() const
    {
        std::vector<TGlyph> glyphs = mGlyphs;
        std::sort(glyphs.begin(), glyphs.end(), [](const TGlyph& a, const TGlyph& b) { return a.code < b.code; });
        std::vector<uint8_t> out = {'M', 'V', 'C', '4'};
        U16(out, uint16_t(glyphs.size()));
        out.resize(12, 0);
        uint32_t offset = uint32_t(12 + 18 * glyphs.size());
        for (const TGlyph& g : glyphs) {
            U32(out, g.code);
            for (float v : {g.xmin, g.xmax, g.ymin, g.ymax, g.advance})
                U16(out, uint16_t(int16_t(std::lround(v * 128))));
            U32(out, offset);
            offset += uint32_t(g.stream.size());
        }
        for (const TGlyph& g : glyphs)
            out.insert(out.end(), g.stream.begin(), g.stream.end());
        return out;
    }

    std::string BuildString() const
    {
        std::vector<uint8_t> bytes = Build();
        return std::string(bytes.begin(), bytes.end());
    }

private:
    static void U16(std::vector<uint8_t>& out, uint16_t v)
    {
        out.push_back(uint8_t(v));
        out.push_back(uint8_t(v >> 8));
    }
    static void U32(std::vector<uint8_t>& out, uint32_t v)
    {
        U16(out, uint16_t(v));
        U16(out, uint16_t(v >> 16));
    }

    std::vector<TGlyph> mGlyphs;
};

// A font with round metrics: ascent 12 ("W"), descent 4 ("g"), so that at
// size 20 a font unit is one pixel (4 quarter pixels). Printable ASCII but
// "e" with an acute accent; letters advance 10, the space 5; "f" overhangs
// its advance by 2.
inline TMvc4Builder RoundFont()
{
    TMvc4Builder font;
    for (uint32_t code = 32; code < 127; ++code) {
        float ymin = code == 'W' ? -12 : -8;
        float ymax = code == 'g' ? 4 : 0;
        if (code == ' ')
            font.Add(code, 5, 0, 0, 0, 0);
        else if (code == 'f')
            font.Add(code, 10, 0, 12, ymin, ymax);
        else
            font.Add(code, 10, 0, 10, ymin, ymax);
    }
    return font;
}
