// Parsing MVC4 data and the font's metrics.
#include "core/text/TVecFont.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr float kStoredPerUnit = 128.0f;
constexpr uint32_t kCodeW = 87;
constexpr uint32_t kCodeUnderscore = 95;
constexpr uint32_t kAsciiEnd = 128;

}  // namespace

// The order matters: mGlyphCount stays 0 until the table has passed, which leaves a rejected font
// empty; the codes must be filled before ReadLineMetrics looks glyphs up, and ComputeFitFactor
// needs the ascent and descent found there.
TVecFont::TVecFont(std::vector<uint8_t> data) : mData(std::move(data))
{
    if (mData.size() < kHeaderSize || std::memcmp(mData.data(), "MVC4", 4) != 0) {
        if (!mData.empty())
            mProblem = "the data is not MVC4";
        return;
    }
    int count = mData[4] | mData[5] << 8;
    if (!CheckTable(count))
        return;
    mGlyphCount = count;
    mCodes.resize(size_t(count));
    for (int i = 0; i < count; ++i)
        mCodes[size_t(i)] = U32(RecordAt(i));
    ReadLineMetrics();
    mFitFactors.resize(size_t(count));
    for (int i = 0; i < count; ++i)
        mFitFactors[size_t(i)] = ComputeFitFactor(i);
}

// Fonts come from files, and font names from saved games: the table and
// every stream must lie inside the data before anything is read through them.
bool TVecFont::CheckTable(int count)
{
    // RecordAt(count) is the end of the last record, so 2 glyphs need 12 + 2 * 18 = 48 bytes. This
    // comes first because the loop below reads the records.
    if (RecordAt(count) > mData.size()) {
        mProblem = "the glyph table runs past the end of the data";
        return false;
    }
    for (int i = 0; i < count; ++i) {
        if (U32(RecordAt(i) + kOffsetField) >= mData.size()) {
            mProblem = "an outline starts past the end of the data";
            return false;
        }
    }
    return true;
}

void TVecFont::ReadLineMetrics()
{
    int w = FindGlyph(kCodeW);
    float tallest = 0;
    for (uint32_t code = 0; code < kAsciiEnd; ++code) {
        int glyph = FindGlyph(code);
        if (glyph < 0)
            continue;
        tallest = std::max(tallest, -GetYMin(glyph));
        if (code != kCodeUnderscore)
            mDescent = std::max(mDescent, GetYMax(glyph));
    }
    mAscent = w >= 0 ? -GetYMin(w) : tallest;
}

float TVecFont::ComputeFitFactor(int glyph) const
{
    // With ascent 40 and descent 10 the top margin is 0.15 * 50 / 0.8 = 9.375, so a glyph may rise
    // 49.375; one rising 98.75 has ratio 2 and factor 0.5. The worse of top and bottom decides,
    // and a glyph that fits keeps 1.
    float up = -GetYMin(glyph);
    float down = GetYMax(glyph);
    float above = GetMargin(true) + mAscent;
    float below = GetMargin(false) + mDescent;
    // A font whose line box has no height squeezes nothing.
    float ratio = std::max(above > 0 ? up / above : 0.0f, below > 0 ? down / below : 0.0f);
    return ratio > 1 ? 1 / ratio : 1;
}

int TVecFont::FindGlyph(uint32_t code) const
{
    // Relies on codes in ascending order. A font without glyphs starts with high at -1, so the
    // loop is skipped.
    int low = 0;
    int high = mGlyphCount - 1;
    while (low <= high) {
        int middle = (low + high) / 2;
        uint32_t found = mCodes[size_t(middle)];
        if (found == code)
            return middle;
        if (found < code)
            low = middle + 1;
        else
            high = middle - 1;
    }
    return -1;
}

uint32_t TVecFont::GetCode(int glyph) const
{
    return glyph >= 0 && glyph < mGlyphCount ? mCodes[size_t(glyph)] : 0;
}

TGlyphOutline TVecFont::GetOutline(int glyph) const
{
    if (glyph < 0 || glyph >= mGlyphCount)
        return {};
    const uint8_t* data = mData.data();
    return {data + U32(RecordAt(glyph) + kOffsetField), data + mData.size()};
}

float TVecFont::GetFitFactor(int glyph) const
{
    return glyph >= 0 && glyph < mGlyphCount ? mFitFactors[size_t(glyph)] : 1.0f;
}

float TVecFont::GetMargin(bool top) const
{
    // Ascent plus descent is 0.8 of the text size, so dividing by 0.8 gives the whole size in font
    // units; the margins of 0.15 and 0.05 fill the rest.
    return (top ? kTopMargin : kBottomMargin) * (mAscent + mDescent) / kEmFraction;
}

float TVecFont::Metric(int glyph, int field) const
{
    if (glyph < 0 || glyph >= mGlyphCount)
        return 0;
    return S16(RecordAt(glyph) + size_t(field)) / kStoredPerUnit;
}

int16_t TVecFont::S16(size_t at) const
{
    // Going through uint16_t restores the sign: bytes 0x40 0xFF make 0xFF40, that is -192, which
    // Metric turns into -1.5.
    return int16_t(uint16_t(mData[at] | mData[at + 1] << 8));
}

uint32_t TVecFont::U32(size_t at) const
{
    // Widened before the shift, as a byte of 128 or more shifted by 24 would overflow an int.
    return uint32_t(mData[at]) | uint32_t(mData[at + 1]) << 8 | uint32_t(mData[at + 2]) << 16
           | uint32_t(mData[at + 3]) << 24;
}
