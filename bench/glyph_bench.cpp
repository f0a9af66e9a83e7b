// The glyph rasteriser against FreeType's anti-aliasing rasteriser, on the
// outlines of every drawn glyph of the built-in font (DejaVu Sans) at text
// sizes 12, 16, 24 and 48 pixels:
// - ours, cache misses: each pass draws every glyph with a key of its own
//   (the scale one step of a float higher), so each is scan-converted into
//   runs; the runs go to a sink that only counts them;
// - ours, replays: the same glyphs again from the glyph cache;
// - FreeType: the same DejaVu Sans outlines, unhinted, at the same size,
//   scaled and placed once, rendered with FT_Outline_Render into 8-bit
//   coverage bitmaps.
// Prints glyphs per second and the ratios.
#include "BenchOnce.h"
#include "RatioReporter.h"

#include "core/text/BuiltinFont.h"
#include "core/text/TVecFont.h"
#include "core/text/TVlMiniVecDraw.h"

#include <benchmark/benchmark.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kSizes[] = {12, 16, 24, 48};

// The built-in font and the glyphs that draw something.
struct TBuiltinGlyphs {
    TBuiltinGlyphs() : font(std::vector<uint8_t>(BuiltinFontData(), BuiltinFontData() + BuiltinFontSize()))
    {
        for (int glyph = 0; glyph < font.GetGlyphCount(); ++glyph) {
            TGlyphOutline outline = font.GetOutline(glyph);
            if (!outline.IsEmpty() && *outline.begin != kOutlineEnd)
                drawn.push_back(glyph);
        }
    }

    // Quarter pixels per font unit at a text size, as the text layout scales runs.
    float Scale(int size) const { return 3.2f * float(size) / (font.GetAscent() + font.GetDescent()); }

    // Pixels per em of the source font at that size: the converter's header
    // keeps its scale (stored units per source unit) and the units per em.
    double PixelsPerEm(int size) const
    {
        float stored;
        std::memcpy(&stored, BuiltinFontData() + 6, 4);
        uint16_t unitsPerEm = uint16_t(BuiltinFontData()[10] | BuiltinFontData()[11] << 8);
        return double(Scale(size)) / 4 * unitsPerEm * stored / 128;
    }

    TVecFont font;
    std::vector<int> drawn;
};

const TBuiltinGlyphs& Glyphs()
{
    static TBuiltinGlyphs glyphs;
    return glyphs;
}

class TRunCounter : public TLineSink {
public:
    void DrawLines(const TVertex*, int count) override { runs += count / 2; }
    long runs = 0;
};

void DrawAll(TVlMiniVecDraw& draw, float scale)
{
    const TBuiltinGlyphs& g = Glyphs();
    draw.BeginText(0, 0, nullptr);
    for (int glyph : g.drawn) {
        draw.SetScales(scale, scale * g.font.GetFitFactor(glyph));
        draw.RenderGlyph(g.font.GetOutline(glyph), 0, 0);
    }
    draw.Finish();
}

void SetGlyphCounters(benchmark::State& state, long runs)
{
    double glyphs = double(Glyphs().drawn.size()) * double(state.iterations());
    state.counters["glyphs_per_s"] = benchmark::Counter(glyphs, benchmark::Counter::kIsRate);
    state.counters["runs_per_glyph"] = double(runs) / glyphs;
}

// A rasteriser drawing white text into a run counter.
struct TCountingDraw {
    TCountingDraw()
    {
        draw.SetLineSink(&counter);
        TColor white(1.0f, 1.0f, 1.0f, 1.0f);
        draw.SetFillColor(1, &white, 1.0f);
    }
    TRunCounter counter;
    TVlMiniVecDraw draw;
};

void OursMiss(benchmark::State& state, int size)
{
    TCountingDraw d;
    float scale = Glyphs().Scale(size);
    for (auto _ : state) {
        scale = std::nextafter(scale, 1e9f);
        DrawAll(d.draw, scale);
    }
    SetGlyphCounters(state, d.counter.runs);
}

void OursReplay(benchmark::State& state, int size)
{
    TCountingDraw d;
    float scale = Glyphs().Scale(size);
    DrawAll(d.draw, scale);
    d.counter.runs = 0;
    for (auto _ : state)
        DrawAll(d.draw, scale);
    SetGlyphCounters(state, d.counter.runs);
}

// DejaVu Sans's outlines at the size, each moved onto its own bitmap.
class TFreeTypeGlyphs {
public:
    explicit TFreeTypeGlyphs(int size)
    {
        if (FT_Init_FreeType(&mLibrary) != 0 || FT_New_Face(mLibrary, VL_DEJAVU_SANS, 0, &mFace) != 0)
            return;
        FT_Set_Char_Size(mFace, 0, FT_F26Dot6(std::lround(Glyphs().PixelsPerEm(size) * 64)), 72, 72);
        for (int glyph : Glyphs().drawn) {
            FT_UInt index = FT_Get_Char_Index(mFace, Glyphs().font.GetCode(glyph));
            if (FT_Load_Glyph(mFace, index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0)
                continue;
            TPlaced placed;
            FT_Outline_New(mLibrary, FT_UInt(mFace->glyph->outline.n_points),
                           FT_Int(mFace->glyph->outline.n_contours), &placed.outline);
            FT_Outline_Copy(&mFace->glyph->outline, &placed.outline);
            FT_BBox box;
            FT_Outline_Get_CBox(&placed.outline, &box);
            box.xMin &= ~63, box.yMin &= ~63;
            FT_Outline_Translate(&placed.outline, -box.xMin, -box.yMin);
            placed.width = int((box.xMax - box.xMin + 63) >> 6);
            placed.height = int((box.yMax - box.yMin + 63) >> 6);
            mPlaced.push_back(placed);
        }
    }
    ~TFreeTypeGlyphs()
    {
        for (TPlaced& placed : mPlaced)
            FT_Outline_Done(mLibrary, &placed.outline);
        if (mFace)
            FT_Done_Face(mFace);
        if (mLibrary)
            FT_Done_FreeType(mLibrary);
    }

    bool Ready() const { return !mPlaced.empty(); }

    // Every glyph into an 8-bit bitmap of its size, cleared first.
    void RenderAll()
    {
        for (TPlaced& placed : mPlaced) {
            size_t bytes = size_t(placed.width) * size_t(placed.height);
            if (mBuffer.size() < bytes)
                mBuffer.resize(bytes);
            std::memset(mBuffer.data(), 0, bytes);
            FT_Bitmap bitmap{};
            bitmap.rows = unsigned(placed.height);
            bitmap.width = unsigned(placed.width);
            bitmap.pitch = placed.width;
            bitmap.buffer = mBuffer.data();
            bitmap.num_grays = 256;
            bitmap.pixel_mode = FT_PIXEL_MODE_GRAY;
            FT_Raster_Params params{};
            params.target = &bitmap;
            params.flags = FT_RASTER_FLAG_AA;
            FT_Outline_Render(mLibrary, &placed.outline, &params);
        }
        benchmark::DoNotOptimize(mBuffer.data());
    }

private:
    struct TPlaced {
        FT_Outline outline{};
        int width = 0, height = 0;
    };
    FT_Library mLibrary = nullptr;
    FT_Face mFace = nullptr;
    std::vector<TPlaced> mPlaced;
    std::vector<uint8_t> mBuffer;
};

void FreeType(benchmark::State& state, int size)
{
    TFreeTypeGlyphs glyphs(size);
    if (!glyphs.Ready()) {
        state.SkipWithError("FreeType cannot read " VL_DEJAVU_SANS);
        return;
    }
    for (auto _ : state)
        glyphs.RenderAll();
    SetGlyphCounters(state, 0);
}

void RegisterAll()
{
    for (int size : kSizes) {
        std::string suffix = "/" + std::to_string(size);
        benchmark::RegisterBenchmark(("OursMiss" + suffix).c_str(), OursMiss, size)->Apply(OnceWhenAsked);
        benchmark::RegisterBenchmark(("OursReplay" + suffix).c_str(), OursReplay, size)->Apply(OnceWhenAsked);
        benchmark::RegisterBenchmark(("FreeType" + suffix).c_str(), FreeType, size)->Apply(OnceWhenAsked);
    }
}

void PrintRatios(const RatioReporter& results)
{
    std::printf("\n%4s %16s %16s %16s %12s %12s\n", "size", "misses glyphs/s", "replays glyphs/s",
                "FreeType glyphs/s", "miss ratio", "replay ratio");
    for (int size : kSizes) {
        std::string suffix = "/" + std::to_string(size);
        double miss, replay, freetype;
        if (!results.Get("OursMiss" + suffix, "glyphs_per_s", &miss) ||
            !results.Get("OursReplay" + suffix, "glyphs_per_s", &replay) ||
            !results.Get("FreeType" + suffix, "glyphs_per_s", &freetype) || freetype <= 0)
            continue;
        std::printf("%4d %16.4g %16.4g %16.4g %11.2fx %11.2fx\n", size, miss, replay, freetype, miss / freetype,
                    replay / freetype);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RegisterAll();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintRatios(reporter);
    benchmark::Shutdown();
    return 0;
}
