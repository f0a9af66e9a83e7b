// Arbitrary bytes as a vector font: every glyph looked up, measured and its
// outline read to its end.
#include "core/text/GlyphOutline.h"
#include "core/text/TVecFont.h"

#include <cstdint>
#include <vector>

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
    static volatile float sink;
    sink = sum;
    return 0;
}
