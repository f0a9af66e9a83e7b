// Creating and changing text layouts, and the queries over their lines.
#include "core/text/TTextLayout.h"

#include "core/text/TextDrawCache.h"
#include "core/text/TextNumbers.h"
#include "platform/app/Settings.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// Creates text layouts, changes their inputs and answers questions about the finished lines. Most
// setters pass through Change, which runs Layout when the value differs; the queries then read the
// lines and vertical offsets that Layout left behind. Link lookup and extent begin at the first
// visible line, so their answers follow the scroll position. Two helpers at the end step through
// UTF-8 text.
const char kBuiltinFontName[] = "__DEFAULT";
constexpr float kSnap = 0.0001f;

// Byte comparison for texts: a collation may call different texts equal.
bool Same(const TString& a, const TString& b)
{
    // The length test comes first so that the comparison cannot run past the end of b.
    return a.Length() == b.Length() && std::equal(a.CStr(), a.CStr() + a.Length(), b.CStr());
}

bool Same(const TColor& a, const TColor& b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

bool Same(int a, int b)
{
    return a == b;
}

}  // namespace

TTextLayout* TTextLayout::Create(const TString& text, int width, int height, int alignFlags, const char* font,
                                 int size, const TColor* colour)
{
    auto* layout = new TTextLayout;
    layout->mAlignFlags = alignFlags;
    layout->SetFont(font);
    // Size, colour and box go straight into their fields without a layout of their own; SetText
    // below then lays out a non-empty text with all of them in place.
    layout->mSize = size;
    if (colour)
        layout->mColor = *colour;
    layout->mWidth = width;
    layout->mHeight = height;
    layout->SetText(text);
    return layout;
}

void TTextLayout::Destroy(TTextLayout* layout)
{
    delete layout;
}

// The setting is read once, when the layout is made; a number above 0 turns the mode on.
TTextLayout::TTextLayout()
    : mMarkup(std::make_unique<TTextMarkupState>()),
      mSpriteRenderMode(GetSetting("textspriterender", "0").ToFloat() > 0)
{
}

TTextLayout::~TTextLayout() = default;

template <class T>
void TTextLayout::Change(T& field, const T& value)
{
    // An equal value returns before Layout, so repeating a setter costs no more than a comparison.
    if (Same(field, value))
        return;
    field = value;
    Layout();
}

void TTextLayout::SetText(const TString& text)
{
    Change(mText, text);
}

void TTextLayout::SetFont(const char* font)
{
    // The default is filled in before comparing, so null, an empty name and "__DEFAULT" count as
    // the same font.
    Change(mFontName, TString(font && *font ? font : kBuiltinFontName));
}

void TTextLayout::SetSize(int size)
{
    Change(mSize, size);
}

void TTextLayout::SetColor(const TColor* colour)
{
    Change(mColor, colour ? *colour : TColor());
}

void TTextLayout::SetAlignment(int alignFlags)
{
    Change(mAlignFlags, alignFlags);
}

void TTextLayout::SetRotation(float degrees, int originX, int originY)
{
    float radians = degrees * float(M_PI) / 180.0f;
    mCos = std::cos(radians);
    mSin = std::sin(radians);
    // A full turn leaves a tiny sine through rounding; snapping makes it exactly the unrotated
    // state.
    if (std::fabs(mCos - 1) < kSnap && std::fabs(mSin) < kSnap) {
        mCos = 1;
        mSin = 0;
    }
    mRotationOriginX = originX;
    mRotationOriginY = originY;
    Layout();
}

int TTextLayout::FirstVisibleIndex() const
{
    return std::max(0, Truncated(mFirstVisibleLine));
}

int TTextLayout::GetMaxFirstLine(float scale, int spacing) const
{
    float sum = 0;
    for (int i = GetLineCount() - 1; i >= 0; --i) {
        sum += float(mLines[size_t(i)]->height + spacing) * scale;
        if (sum > float(mHeight))
            return i + 1;
    }
    return 0;
}

TString TTextLayout::GetLinkAt(const TPoint& point, int spacing) const
{
    // For centred text 40 high in a box of 100, this is 50 - 20 = 30, where the first visible line
    // begins.
    float y = float(mVerticalOffset) + mVerticalAdjustment;
    for (size_t i = size_t(FirstVisibleIndex()); i < mLines.size(); ++i) {
        const TTextLine& line = *mLines[i];
        // The gap above a line belongs to it: with y 30, spacing 4 and height 20 it takes 26 up to
        // but not including 50, where the next line's range begins.
        if (y - float(spacing) <= float(point.y) && float(point.y) < y + float(line.height)) {
            float origin = float(line.x) + line.xOffset;
            for (const TTextRun& run : line.runs)
                if (origin + float(run.startX) <= float(point.x) && float(point.x) < origin + float(run.endX))
                    return run.style.linkId;
            return TString();
        }
        y += float(line.height + spacing);
    }
    return TString();
}

bool TTextLayout::UpdateHoverLink(const TPoint* point, int spacing)
{
    TString link = point ? GetLinkAt(*point, spacing) : TString();
    bool changed = !Same(link, mHoverLinkId);
    mHoverLinkId = link;
    // Adds 1 on a change and 0 otherwise, so a kept drawing stays usable while the hovered link is
    // the same.
    mRevision += changed;
    return changed;
}

void TTextLayout::GetTextExtent(TRect& out, float scale) const
{
    int left = INT_MAX;
    int right = INT_MIN;
    for (size_t i = size_t(FirstVisibleIndex()); i < mLines.size(); ++i) {
        const TTextLine& line = *mLines[i];
        // A line without runs has no front or back to read.
        if (line.runs.empty())
            continue;
        float start = line.xOffset * scale + float(line.x);
        left = std::min(left, Truncated(start + float(line.runs.front().startX)));
        right = std::max(right, Truncated(start + float(line.runs.back().endX)));
    }
    // When no visible line has a run, both sides become 0 instead of the search's start values.
    out.left = left == INT_MAX ? 0 : left;
    out.right = right == INT_MIN ? 0 : right;
    out.top = SaturatedAdd(mVerticalOffset, Truncated(mVerticalAdjustment * scale));
    // With offset 50, adjustment -20, text height 40 and scale 2, top is 50 - 40 = 10 and bottom
    // 80 + 10 = 90, still centred on 50.
    out.bottom = Truncated(float(mTextHeight) * scale + float(out.top));
}

// The index must be below length on entry, because the lead byte is read untested. The bytes E2 82
// AC give 2, then 0x82, then 0x20AC; a sequence cut off by length returns the bits gathered so
// far.
uint32_t NextUtf8Char(const char* text, int* index, int length)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    unsigned char lead = bytes[(*index)++];
    int more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    uint32_t code = lead >= 0xF0 ? lead & 0x07u : lead >= 0xE0 ? lead & 0x0Fu : lead >= 0xC0 ? lead & 0x1Fu : lead;
    for (; more > 0 && *index < length; --more)
        code = code << 6 | (bytes[(*index)++] & 0x3Fu);
    return code;
}

// Bytes 0x80 to 0xBF pass too, since NextUtf8Char also takes them as one character each. The scan
// ends at the first zero byte, and an empty text gives true.
bool IsSingleByteString(const TString& text)
{
    for (const char* p = text.CStr(); *p; ++p)
        if (static_cast<unsigned char>(*p) >= 0xC0)
            return false;
    return true;
}
