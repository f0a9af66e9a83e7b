// TVecFont: a vector font parsed from "MVC4" data, answering glyph lookups,
// glyph metrics and outlines, and the font's line metrics.
//
// MVC4 data (little-endian): "MVC4", u16 glyph count, six free bytes, then
// 18-byte glyph records sorted by code {u32 code; s16 xmin, xmax, ymin, ymax,
// advance; u32 offset of the outline stream from the start of the data},
// then the streams. Stored values are 1/128 font unit; y points down.
#pragma once

#include "core/text/GlyphOutline.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class TVecFont {
public:
    // Takes the data over. Data without "MVC4", or whose glyph table or
    // stream offsets reach past its end, gives a font without glyphs.
    explicit TVecFont(std::vector<uint8_t> data);
    TVecFont(const TVecFont&) = delete;
    TVecFont& operator=(const TVecFont&) = delete;

    int GetGlyphCount() const { return mGlyphCount; }
    // Why the data gave no glyphs, null when it did or was empty.
    const char* GetProblem() const { return mProblem; }

    // The glyph index of a character code by halving the sorted codes; -1
    // when the font has none.
    int FindGlyph(uint32_t code) const;
    uint32_t GetCode(int glyph) const;

    // Font units; 0 for an index outside the font.
    float GetAdvance(int glyph) const { return Metric(glyph, kAdvanceField); }
    float GetXMin(int glyph) const { return Metric(glyph, kXMinField); }
    float GetXMax(int glyph) const { return Metric(glyph, kXMaxField); }
    float GetYMin(int glyph) const { return Metric(glyph, kYMinField); }
    float GetYMax(int glyph) const { return Metric(glyph, kYMaxField); }
    // The glyph's outline stream up to the end of the data; empty outside.
    TGlyphOutline GetOutline(int glyph) const;
    // The vertical squeeze that keeps the glyph inside the line box; 1 outside.
    float GetFitFactor(int glyph) const;

    // Above the baseline: minus the top of "W" (without a "W", of the
    // tallest glyph of codes 0 to 127).
    float GetAscent() const { return mAscent; }
    // Below it: the deepest glyph of codes 0 to 127 but "_", at least 0.
    float GetDescent() const { return mDescent; }
    // A text size in pixels maps ascent + descent to this part of the size.
    static constexpr float GetEmFraction() { return kEmFraction; }
    // The space kept above (top) or below the ink of a line, in font units.
    float GetMargin(bool top) const;

    static constexpr int kHeaderSize = 12;
    static constexpr int kRecordSize = 18;

private:
    static constexpr float kEmFraction = 0.8f;
    static constexpr float kTopMargin = 0.15f;
    static constexpr float kBottomMargin = 0.05f;
    enum : int { kXMinField = 4, kXMaxField = 6, kYMinField = 8, kYMaxField = 10, kAdvanceField = 12,
                 kOffsetField = 14 };

    bool CheckTable(int count);
    void ReadLineMetrics();
    float ComputeFitFactor(int glyph) const;
    float Metric(int glyph, int field) const;
    size_t RecordAt(int glyph) const { return kHeaderSize + size_t(glyph) * kRecordSize; }
    int16_t S16(size_t at) const;
    uint32_t U32(size_t at) const;

    std::vector<uint8_t> mData;
    int mGlyphCount = 0;
    const char* mProblem = nullptr;
    std::vector<uint32_t> mCodes;
    std::vector<float> mFitFactors;
    float mAscent = 0;
    float mDescent = 0;
};
