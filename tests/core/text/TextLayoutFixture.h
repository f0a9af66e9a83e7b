// Layouts over small fixture fonts: the round font (Mvc4Builder.h) as
// "fonts/round.mvec" and, as the fall-back "fonts/default.mvec", a font of
// the same height that has an "e" with an acute accent 20 units wide.
#pragma once

#include "FileLayerFixture.h"
#include "Mvc4Builder.h"

#include "core/text/TFontCache.h"
#include "core/text/TTextLayout.h"

#include <memory>
#include <string>

inline TMvc4Builder FallbackFont()
{
    return TMvc4Builder().Add('W', 10, 0, 10, -12, 0).Add('g', 10, 0, 10, -8, 4).Add(' ', 5, 0, 0, 0, 0)
        .Add(0xE9, 20, 0, 20, -10, 0);
}

struct TLayoutDeleter {
    void operator()(TTextLayout* layout) const { TTextLayout::Destroy(layout); }
};
using TLayoutPtr = std::unique_ptr<TTextLayout, TLayoutDeleter>;

class TextLayoutTest : public FileLayerTest {
protected:
    TextLayoutTest()
    {
        mTemp.Write("assets/fonts/round.mvec", RoundFont().BuildString());
        mTemp.Write("assets/fonts/default.mvec", FallbackFont().BuildString());
        BuildAssetIndex();
        TFontCache::SetCurrent(&mCache);
        ResetLegacyLineWrap();
    }
    ~TextLayoutTest() override
    {
        TFontCache::SetCurrent(nullptr);
        ResetLegacyLineWrap();
    }

    // At size 20 a round-font letter is 10 pixels (40 quarter pixels) wide
    // and the first glyph of a line adds 4 quarter pixels.
    TLayoutPtr Lay(const std::string& text, int width = 200, int height = 100, int align = kHAlignLeft, int size = 20)
    {
        TColor white(1.0f, 1.0f, 1.0f, 1.0f);
        return TLayoutPtr(TTextLayout::Create(text.c_str(), width, height, align, "fonts/round.mvec", size, &white));
    }

    static const TTextLine& Line(const TLayoutPtr& layout, int i) { return *layout->GetLines().at(size_t(i)); }
    static const TTextRun& Run(const TLayoutPtr& layout, int line, int run)
    {
        return Line(layout, line).runs.at(size_t(run));
    }
    // The bytes of the text that a run holds.
    static std::string Held(const TLayoutPtr& layout, const TTextRun& run)
    {
        return run.last < run.first ? "" : std::string(layout->GetText().CStr() + run.first, size_t(run.last - run.first + 1));
    }
    // The bytes held by a line's runs, one after another.
    static std::string LineText(const TLayoutPtr& layout, int line)
    {
        std::string text;
        for (const TTextRun& run : Line(layout, line).runs)
            text += Held(layout, run);
        return text;
    }

    TFontCache mCache;
};
