// Arbitrary bytes as a vector font: every glyph looked up, measured, its
// outline read to its end, and rendered by the glyph rasteriser plain and
// with strokes, italic and a turn.
#include "core/text/GlyphOutline.h"
#include "core/text/TVecFont.h"
#include "core/text/TVlMiniVecDraw.h"

#include <cstdint>
#include <vector>

namespace {

// Counts the runs; nothing is drawn.
class TRunCounter : public TLineSink {
public:
    void DrawLines(const TVertex*, int count) override { lines += count / 2; }
    long lines = 0;
};

void RenderEveryGlyph(const TVecFont& font)
{
    static TRunCounter counter;
    static TVlMiniVecDraw draw;
    draw.SetLineSink(&counter);
    // Glyphs are cached by where their outlines lie; this font's data is new.
    draw.GetGlyphCache().Clear();
    TColor colour(1.0f, 1.0f, 1.0f, 1.0f);
    draw.SetFillColor(1, &colour, 1.0f);
    draw.SetFillColor(255, &colour, 0.5f);
    draw.SetFillColor(254, &colour, 0.5f);
    struct TPass {
        float scale, fit, cosine, sine, stroke0, stroke1;
        bool italic;
    };
    const TPass passes[] = {{1.6f, 1.0f, 1, 0, 0, 0, false}, {3.0f, 0.5f, 0.8f, 0.6f, 1.5f, 0.5f, true}};
    for (const TPass& pass : passes) {
        draw.SetScales(pass.scale, pass.scale * pass.fit);
        draw.SetRotation(pass.cosine, pass.sine);
        draw.SetStrokeWidths(pass.stroke0, pass.stroke1);
        draw.SetItalic(pass.italic);
        draw.BeginText(10.25f, -3.5f, nullptr);
        for (int glyph = 0; glyph < font.GetGlyphCount(); ++glyph)
            draw.RenderGlyph(font.GetOutline(glyph), 4 * glyph + 1, 3 - glyph);
        draw.Finish();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TVecFont font(std::vector<uint8_t>(data, data + size));
    float sum = font.GetAscent() + font.GetDescent() + font.GetMargin(true) + font.GetMargin(false);
    for (int glyph = -1; glyph <= font.GetGlyphCount(); ++glyph) {
        int found = font.FindGlyph(font.GetCode(glyph));
        sum += float(found) + font.GetAdvance(glyph) + font.GetXMin(glyph) + font.GetXMax(glyph) + font.GetYMin(glyph)
               + font.GetYMax(glyph) + font.GetFitFactor(glyph);
        TOutlineReader reader(font.GetOutline(glyph));
        TOutlineCommand command;
        while (reader.Next(&command))
            sum += float(command.x + command.y + command.controlX + command.controlY + command.style + command.red);
    }
    for (uint32_t code : {0u, 32u, 87u, 0x20ACu, 0xFFFFFFFFu})
        sum += float(font.FindGlyph(code));
    RenderEveryGlyph(font);
    static volatile float sink;
    sink = sum;
    return 0;
}
