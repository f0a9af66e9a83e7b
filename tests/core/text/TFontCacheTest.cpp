// The font cache: one font per name, the built-in font, the fall-backs of a
// missing name, and damaged font files.
#include "FileLayerFixture.h"
#include "Mvc4Builder.h"

#include "core/text/BuiltinFont.h"
#include "core/text/TFontCache.h"
#include "core/text/TVlMiniVecDraw.h"

#include <gtest/gtest.h>

namespace {

// Every test starts with an empty cache of its own, because the test framework builds a new
// fixture object for each. Tests put the files they need in place with WriteAsset and then ask the
// cache by name.
class TFontCacheTest : public FileLayerTest {
protected:
    // The index is rebuilt after each write, so a test can also add a file once the cache has
    // already answered for that name.
    void WriteAsset(const std::string& name, const std::string& bytes)
    {
        mTemp.Write("assets/" + name, bytes);
        BuildAssetIndex();
    }

    // Parses the built-in data directly, without the cache, to give an expected count that does
    // not depend on the code under test.
    int BuiltinGlyphCount() const { return TVecFont(Builtin()).GetGlyphCount(); }
    static std::vector<uint8_t> Builtin() { return {BuiltinFontData(), BuiltinFontData() + BuiltinFontSize()}; }

    TFontCache mCache;
};

}  // namespace

TEST_F(TFontCacheTest, EachNameGetsOneFontObject)
{
    WriteAsset("fonts/round.mvec", RoundFont().BuildString());
    TVecFont* round = mCache.GetFont("fonts/round.mvec");
    ASSERT_NE(round, nullptr);
    // Codes 32 to 126, so 127 - 32 = 95 glyphs.
    EXPECT_EQ(round->GetGlyphCount(), 95);
    EXPECT_EQ(mCache.GetFont("fonts/round.mvec"), round);
    TVecFont* builtin = mCache.GetFont("__DEFAULT");
    EXPECT_EQ(mCache.GetFont("__DEFAULT"), builtin);
    EXPECT_NE(builtin, round);
    EXPECT_EQ(mCache.GetCount(), 2u);
}

TEST_F(TFontCacheTest, TheBuiltInFontCoversTheTextCharacters)
{
    TVecFont* font = mCache.GetFont("__DEFAULT");
    ASSERT_NE(font, nullptr);
    EXPECT_GE(font->GetGlyphCount(), 468);
    // FindGlyph gives an index, or -1 for a character the font lacks, so index 0 counts as found.
    for (uint32_t code = 32; code < 127; ++code)
        EXPECT_GE(font->FindGlyph(code), 0) << code;
    // Beyond ASCII: e with acute accent, the OE ligature, the em dash, the ellipsis, and the euro
    // and trade mark signs.
    for (uint32_t code : {0xE9u, 0x152u, 0x2014u, 0x2026u, 0x20ACu, 0x2122u})
        EXPECT_GE(font->FindGlyph(code), 0) << code;
    EXPECT_GT(font->GetAscent(), 0);
    EXPECT_GT(font->GetDescent(), 0);
}

TEST_F(TFontCacheTest, DefaultAndTheDefaultFileAreTwoEntriesEvenWhenBothAreBuiltIn)
{
    TVecFont* builtin = mCache.GetFont("__DEFAULT");
    TVecFont* file = mCache.GetFont("fonts/default.mvec");
    ASSERT_NE(builtin, nullptr);
    ASSERT_NE(file, nullptr);
    EXPECT_NE(builtin, file);
    EXPECT_EQ(file->GetGlyphCount(), builtin->GetGlyphCount());
    EXPECT_EQ(mCache.GetCount(), 2u);
}

TEST_F(TFontCacheTest, AMissingNameFallsBackToTheDefaultFileAndIsKeptUnderItsOwnName)
{
    WriteAsset("fonts/default.mvec", RoundFont().BuildString());
    TVecFont* missing = mCache.GetFont("fonts/nothere.mvec");
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->GetGlyphCount(), 95);  // the round font, not the built-in one
    EXPECT_EQ(mCache.GetFont("fonts/nothere.mvec"), missing);
    // Made once: writing the file later does not change the cached font.
    WriteAsset("fonts/nothere.mvec", TMvc4Builder().Add('A', 1, 0, 1, -1, 0).BuildString());
    // The file written above holds one glyph, so a reload would show as a count of 1 instead of
    // 95.
    EXPECT_EQ(mCache.GetFont("fonts/nothere.mvec"), missing);
    EXPECT_EQ(missing->GetGlyphCount(), 95);
    EXPECT_NE(mCache.GetFont("fonts/default.mvec"), missing);
}

TEST_F(TFontCacheTest, WithoutTheDefaultFileAMissingNameGetsTheBuiltInFont)
{
    // Neither this file nor fonts/default.mvec exists here, so the lookup goes through both steps
    // of the fall-back.
    TVecFont* missing = mCache.GetFont("logo/Script.mvec");
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->GetGlyphCount(), BuiltinGlyphCount());
    EXPECT_FALSE(LogHas("Font not found"));
}

TEST_F(TFontCacheTest, ADamagedFontFileGivesAFontWithoutGlyphsAndALogLine)
{
    std::string data = RoundFont().BuildString();
    // Keeps the 12-byte header, which still announces 95 glyphs, and ten 18-byte records: 192
    // bytes where the table needs 12 + 95 * 18 = 1722.
    WriteAsset("fonts/cut.mvec", data.substr(0, 12 + 18 * 10));
    TVecFont* font = mCache.GetFont("fonts/cut.mvec");
    ASSERT_NE(font, nullptr);
    // The ten whole records are not kept either, and a damaged file does not fall back to another
    // font as a missing one does.
    EXPECT_EQ(font->GetGlyphCount(), 0);
    EXPECT_EQ(font->FindGlyph('A'), -1);
    EXPECT_TRUE(LogHas("Font fonts/cut.mvec has no glyphs: the glyph table runs past the end of the data"));
}

TEST_F(TFontCacheTest, AFontFileTooLargeToReadGivesAFontWithoutGlyphsAndALogLine)
{
    WriteAsset("fonts/huge.mvec", RoundFont().BuildString());
    // The valid font stays at the front and zeros follow up to 65 MiB, so only the size can cause
    // the refusal.
    std::filesystem::resize_file(At("assets/fonts/huge.mvec"), 65u << 20);  // sparse: nothing is written
    TVecFont* font = mCache.GetFont("fonts/huge.mvec");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->GetGlyphCount(), 0);
    EXPECT_TRUE(LogHas("Font fonts/huge.mvec is too large to read"));
}

TEST_F(TFontCacheTest, ClearDeletesEveryFont)
{
    mCache.GetFont("__DEFAULT");
    // A missing name still takes an entry of its own, which makes the count 2.
    mCache.GetFont("a.mvec");
    EXPECT_EQ(mCache.GetCount(), 2u);
    mCache.Clear();
    EXPECT_EQ(mCache.GetCount(), 0u);
}

// The rasteriser's cache knows glyphs by where their outlines lie in a
// font's data; once the fonts are gone that memory may hold others.
TEST_F(TFontCacheTest, ClearAlsoForgetsTheGlyphsRasterisedFromTheFonts)
{
    class TNoLines : public TLineSink {
        void DrawLines(const TVertex*, int) override {}
    } none;
    // Declared after the sink it points to, so it is destroyed first.
    TVlMiniVecDraw draw;
    draw.SetLineSink(&none);
    // The test never hands the rasteriser to the font cache; being current is what lets Clear
    // reach its glyphs.
    TVlMiniVecDraw::SetCurrent(&draw);
    TVecFont* font = mCache.GetFont("__DEFAULT");
    draw.RenderGlyph(font->GetOutline(font->FindGlyph('A')), 0, 0);
    draw.Finish();
    // One glyph must be held first, or the zero after Clear would prove nothing. From Clear on,
    // the font pointer must not be used.
    EXPECT_EQ(draw.GetGlyphCache().GetGlyphCount(), 1u);
    mCache.Clear();
    EXPECT_EQ(draw.GetGlyphCache().GetGlyphCount(), 0u);
    // The rasteriser is a local, so leaving it current would give later tests a dangling pointer.
    TVlMiniVecDraw::SetCurrent(nullptr);
}
