// Arbitrary text laid out with the built-in font in a small box, then
// measured, scrolled and hit-tested. The first four bytes choose the box,
// the alignment and the size; the rest is the text.
#include "core/text/TFontCache.h"
#include "core/text/TTextLayout.h"

#include <cstdint>
#include <cstdlib>

namespace {

// Every run must lie inside the text and every line hold its runs in order.
void CheckLines(const TTextLayout& layout)
{
    const int length = layout.GetText().Length();
    for (const TTextLineRef& line : layout.GetLines()) {
        int previous = 0;
        for (const TTextRun& run : line->runs) {
            if (run.first < previous || run.first > length || run.last >= length || run.last < run.first - 1)
                std::abort();
            previous = run.first;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static TFontCache cache;
    TFontCache::SetCurrent(&cache);
    if (size < 4)
        return 0;
    const int width = data[0] % 200;
    const int height = data[1] % 100;
    const int align = data[2] & 15;
    const int fontSize = data[3] % 60;
    TString text(reinterpret_cast<const char*>(data + 4), unsigned(size - 4));
    TColor colour(1.0f, 1.0f, 1.0f, 1.0f);
    TTextLayout* layout = TTextLayout::Create(text, width, height, align, "__DEFAULT", fontSize, &colour);
    CheckLines(*layout);
    TRect extent;
    layout->GetTextExtent(extent, 1);
    layout->GetTextExtent(extent, 1.5f);
    layout->SetFirstVisibleLine(float(layout->GetMaxFirstLine(1, 2)) + 0.5f);
    layout->GetTextExtent(extent, 0.5f);
    for (int y = -10; y < height + 10; y += 7)
        for (int x = -10; x < width + 10; x += 9) {
            TPoint point{x, y};
            layout->UpdateHoverLink(&point, 3);
        }
    layout->SetRotation(30, width / 2, height / 2);
    layout->SetSize(fontSize + 7);
    layout->SetAlignment(align ^ 5);
    CheckLines(*layout);
    TTextLayout::Destroy(layout);
    // Font tags name fonts that end up cached; keep the cache small.
    if (cache.GetCount() > 8)
        cache.Clear();
    return 0;
}
