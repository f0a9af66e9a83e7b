// Arbitrary text laid out with the built-in font in a small box, then
// measured, scrolled, hit-tested and drawn into a small texture. The first
// four bytes choose the box, the alignment and the size; the rest is the
// text.
#include "core/assets/TAsset.h"
#include "core/text/TFontCache.h"
#include "core/text/TTextLayout.h"
#include "core/text/TVlMiniVecDraw.h"
#include "platform/display/DisplayDevice.h"
#include "platform/renderer/TDxDisplayHandler.h"
#include "platform/renderer/TRenderer.h"
#include "platform/renderer/TTexture.h"

#include <cstdint>
#include <cstdlib>

namespace {

// A headless display of the software device, a rasteriser drawing with the
// offsets it calibrates to there, and the texture the text goes into.
struct TDrawing {
    TDrawing()
    {
        auto hardware = std::make_shared<DisplayHardware>();
        hardware->SetPresenter(std::make_shared<KeepFramePresenter>());
        DisplayHardware::SetCurrent(hardware);
        TAsset::SetAssetManager(&assets);
        TRenderer::GetInstance()->GetDisplayHandler()->SetDisplay(64, 64, false, true, true, false);
        texture = TTexture::Create(48, 32, true);
        draw.SetLineOffsets(TLineOffsets{-0.25f, 0, 0.25f});
        TVlMiniVecDraw::SetCurrent(&draw);
    }

    TAssetManager assets;
    TVlMiniVecDraw draw;
    TTextureRef texture;
};

// Into a texture whose pixels are transparent or opaque, at a place, scale
// and turn the box chooses.
void DrawIntoTexture(TTextLayout& layout, const uint8_t* choice)
{
    static TDrawing* drawing = new TDrawing;
    if (!drawing->texture)
        std::abort();
    if (choice[2] & 16)
        layout.SetTransparentTarget();
    TVec2 position(float(int(choice[0] % 40) - 20), float(int(choice[1] % 30) - 10));
    float scale = float(choice[3] % 5) * 0.5f - 0.5f;
    layout.Render(&position, choice[1] % 100, scale, choice[0] % 5, 0.75f, drawing->texture);
    layout.SetRotation(float(choice[0]) * 3, choice[2] % 50, choice[3] % 20);
    layout.Render(&position, 100, 1, 0, 1, drawing->texture);
}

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
    DrawIntoTexture(*layout, data);
    TTextLayout::Destroy(layout);
    // Font tags name fonts that end up cached; keep the cache small.
    if (cache.GetCount() > 8)
        cache.Clear();
    return 0;
}
