// Laying a marked-up text out into lines of runs: styles from the markup,
// glyph advances from the fonts, wrapping at spaces (or within a word that
// is wider than the box), the fall-back font, alignment and tabs.
#include "core/text/TextLayoutPass.h"

#include "core/base/DebugLog.h"
#include "core/text/TFontCache.h"
#include "core/text/TVecFont.h"
#include "core/text/TextNumbers.h"
#include "platform/app/Settings.h"

#include <algorithm>

namespace {

// Its font is used for characters that the font of the current style lacks. With no current font
// cache there is no fall-back font either.
const char kFallbackFont[] = "fonts/default.mvec";
// A text size maps ascent + descent to 0.8 of it, in quarter pixels.
constexpr float kScaleFactor = 4 * 0.8f;

// A null font counts as having no glyph, so callers can pass the fall-back or requested font
// unchecked.
bool HasGlyph(const TVecFont* font, uint32_t code)
{
    return font && font->FindGlyph(code) >= 0;
}

}  // namespace

// The revision is part of the key under which Render keeps its last drawing. Without the
// increment, Render could replay the recording of the old lines after a new layout.
void TTextLayout::Layout()
{
    ++mRevision;
    TTextLayoutPass(*this).Run();
}

// The pass borrows the layout's text and markup, so neither may be replaced while it runs. The
// backward scan gives each byte its next ">": for "a<b>c>" the table is 3, 3, 3, 3, 5, 5.
TTextLayoutPass::TTextLayoutPass(TTextLayout& layout)
    : mLayout(layout),
      mMarkup(*layout.mMarkup),
      mText(layout.mText.CStr()),
      mLength(layout.mText.Length()),
      mCache(TFontCache::GetCurrent()),
      mFallback(mCache ? mCache->GetFont(kFallbackFont) : nullptr)
{
    mNextClose.resize(size_t(mLength));
    int close = -1;
    for (int i = mLength - 1; i >= 0; --i) {
        if (mText[i] == '>')
            close = i;
        mNextClose[size_t(i)] = close;
    }
}

// The markup is reset first, then its base font entry is filled from the layout, so text before
// any tag has the layout's own style. The height must start at 0 because PlaceLine adds to it, and
// vertical placement comes last because it needs the sum. An empty text gives no lines.
void TTextLayoutPass::Run()
{
    mLayout.mLines.clear();
    mMarkup.Reset();
    TTextFontState& base = mMarkup.GetFontEntry(0);
    base.face = mLayout.mFontName;
    base.size = mLayout.mSize;
    base.color = mLayout.mColor;
    mLayout.mTextHeight = 0;
    while (mIndex < mLength) {
        auto line = std::make_shared<TTextLine>();
        LayOutLine(*line);
        PlaceLine(*line);
        mLayout.mLines.push_back(std::move(line));
    }
    PlaceVertically();
}

void TTextLayoutPass::LayOutLine(TTextLine& line)
{
    // Only the line's own state starts afresh. The markup style, the use of the fall-back font and
    // an alignment from a tag carry over from the line before.
    mLine = TLineState();
    mLine.first = mLine.lastSpace = mIndex;
    while (mIndex < mLength && !mLine.done) {
        TPendingRun pending = StartRun();
        if (FeedRun(pending, line))
            FinishRun(pending, line);
    }
}

// Gives quarter pixels per font unit: size 20 with ascent + descent of 16 gives 3.2 * 20 / 16 = 4.
// A missing font or one without height gives 0, which also avoids the division.
float TTextLayoutPass::ScaleFor(const TVecFont* font, int size) const
{
    float height = font ? font->GetAscent() + font->GetDescent() : 0;
    return height > 0 ? kScaleFactor * float(size) / height : 0;
}

TTextLayoutPass::TPendingRun TTextLayoutPass::StartRun()
{
    const TTextFontState& style = mMarkup.GetFont();
    TVecFont* styleFont = mCache ? mCache->GetFont(style.face) : nullptr;
    TPendingRun pending;
    TTextRun& run = pending.run;
    // requestedFont is set only while the fall-back font stands in. It lets ReadCharacter notice
    // when the style's font can take over again, and BreakAtSpace restore the right choice of
    // font.
    run.font = mUseFallback ? mFallback : styleFont;
    run.requestedFont = mUseFallback ? styleFont : nullptr;
    run.size = style.size;
    run.scale = ScaleFor(run.font, run.size);
    if (run.font)
        run.baseline = Truncated((run.font->GetMargin(true) + run.font->GetAscent()) * run.scale);
    run.color = style.color;
    run.style = mMarkup.mStyle;
    run.first = mIndex;
    // The pen is rounded to a whole quarter pixel, then the integer division cuts to pixels: a pen
    // of 10.5 becomes 11, then 2.
    run.startX = RoundHalfAway(mLine.pen) / 4;
    // Together with the style, this depth is what RestoreStyle needs to go back to the run when a
    // line breaks.
    run.fontDepth = mMarkup.GetFontDepth();
    if (run.style.italic != mLine.italic) {
        // The slant leans the top right: turning italic on makes room for the
        // foot, turning it off for the leaning top of the text before.
        float extent = !run.font ? 0 : run.style.italic ? run.font->GetDescent() : run.font->GetAscent();
        pending.italicShift = run.scale / 3 * extent;
        mLine.pen += pending.italicShift;
        mLine.italic = run.style.italic;
    }
    return pending;
}

// A run ends at the end of the text, at a tag, or where ReadCharacter says so. A "<" that does not
// parse as a tag falls through and is read as a plain character.
bool TTextLayoutPass::FeedRun(TPendingRun& pending, TTextLine& line)
{
    for (;;) {
        if (mIndex >= mLength) {
            pending.run.last = mLength - 1;
            return true;
        }
        if (mText[mIndex] == '<' && ReadTag(pending))
            return true;
        bool dropped = false;
        if (!ReadCharacter(pending, line, &dropped))
            return !dropped;
    }
}

bool TTextLayoutPass::ReadTag(TPendingRun& pending)
{
    int close = mNextClose[size_t(mIndex)];
    int consumed = 0;
    TMarkupReport report;
    if (!mMarkup.Parse(mText + mIndex, &consumed, &report, close < 0 ? nullptr : mText + close))
        return false;
    TTextRun& run = pending.run;
    // The run stops before the tag, and the next StartRun picks up the changed style. A tag right
    // at the run's start leaves last at first - 1, an empty run.
    run.last = mIndex - 1;
    mIndex += consumed;
    if (report.cursor) {
        mLine.pen -= pending.italicShift;
        run.cursor = true;
    }
    // A held run keeps its size and baseline in FinishRun, so a line with only a caret or a line
    // end still has height.
    if (report.cursor || report.lineEnd)
        pending.held = true;
    if (report.lineEnd) {
        mLine.pad = report.pad;
        mLine.done = true;
    }
    if (report.alignmentChanged)
        mLine.alignmentChanged = mLine.done = true;
    if (report.tabPosition != 0) {
        // The tab is an absolute pen position in quarter pixels, not a distance, and 0 means the
        // tag set none.
        run.tabPosition = report.tabPosition;
        mLine.pen = float(report.tabPosition);
    }
    return true;
}

bool TTextLayoutPass::ReadCharacter(TPendingRun& pending, TTextLine& line, bool* dropped)
{
    TTextRun& run = pending.run;
    // Kept from before a backslash, so that a character handed to the next run or line is read
    // again with its escape.
    const int start = mIndex;
    // The escaped character is decoded here without a look for tags, which makes "\<" a literal
    // "<". A backslash that ends the text ends the run as well.
    if (mText[mIndex] == '\\' && ++mIndex >= mLength) {
        run.last = mLength - 1;
        return false;
    }
    const uint32_t code = NextUtf8Char(mText, &mIndex, mLength);
    auto endBefore = [&] {
        run.last = start - 1;
        mIndex = start;
        return false;
    };
    // The line end is consumed but stays outside the run, so the drawing never meets it.
    if (code == '\n') {
        pending.held = true;
        run.last = start - 1;
        mLine.done = true;
        return false;
    }
    int glyph = -1;
    if (run.font) {
        // The style's font is taken back at the first character it has. If it lacks only B, "ABC"
        // becomes three runs: A in the style's font, B in the fall-back font, C in the style's
        // font.
        if (mUseFallback && HasGlyph(run.requestedFont, code)) {
            mUseFallback = false;
            return endBefore();
        }
        glyph = run.font->FindGlyph(code);
        if (glyph < 0 && !mUseFallback && HasGlyph(mFallback, code)) {
            mUseFallback = true;
            return endBefore();
        }
    }
    // The character is this run's, drawn or not.
    const bool heldBefore = pending.held;
    pending.held = true;
    // Once the run has a character, a later caret must not take the italic shift back.
    pending.italicShift = 0;
    if (!run.font) {
        DebugLog("ERROR: FONT missing in text when attempting to render string %s.", mText);
        return true;
    }
    if (glyph < 0)
        return true;  // no font has it: skipped without advance
    const TPenState before = SavePen();
    // The pen from before the space is kept, so a line broken here does not count the space in its
    // width.
    if (code == ' ') {
        mLine.lastSpacePen = mLine.pen;
        mLine.lastSpace = start;
        mLine.afterSpace = mIndex;
    }
    Advance(run, glyph);
    if (Overflows()) {
        mLine.done = true;
        // A lastSpacePen of 0 stands for no usable space, so a space at the very start of a line
        // is no place to break. The line's first character stays even if it is too wide; otherwise
        // the layout would never get past it.
        if (mLine.lastSpacePen != 0) {
            *dropped = !BreakAtSpace(pending, line);
            return false;
        }
        // A word wider than the box: the character moves whole to the next
        // line, unless the line would begin with it anyway.
        if (start != mLine.first && !IsLegacyLineWrap()) {
            RestorePen(before);
            pending.held = heldBefore;
            return endBefore();
        }
        run.last = mIndex - 1;
        return false;
    }
    return true;
}

void TTextLayoutPass::Advance(const TTextRun& run, int glyph)
{
    const TVecFont& font = *run.font;
    // With advance 10, xmax 12 and scale 2 the pen moves by 24 and the carry is -4, so the next
    // glyph starts at 20. Overflows meanwhile sees the true right edge of the ink.
    mLine.pen += mLine.carry;
    float advance = font.GetAdvance(glyph);
    float xmax = font.GetXMax(glyph);
    // A glyph whose ink reaches beyond its advance pushes the pen to its
    // right edge now and gives the difference back at the next glyph.
    if (xmax > advance) {
        mLine.pen += xmax * run.scale;
        mLine.carry = (advance - xmax) * run.scale;
    } else {
        mLine.pen += advance * run.scale;
        mLine.carry = 0;
    }
    if (mLine.firstGlyph) {
        // In quarter pixels: with an xmin of 1 and scale 2 the adjustment is 2, and the ink starts
        // at 4, one pixel in.
        mLine.firstAdjust = 4 - font.GetXMin(glyph) * run.scale;
        mLine.pen += mLine.firstAdjust;
        mLine.leftOutline = run.style.outlineWidth;
        mLine.firstGlyph = false;
    }
    mLine.outline = run.style.outlineWidth;
}

bool TTextLayoutPass::Overflows() const
{
    // Outline widths are in pixels, hence the factor 4, and one more pixel is kept free. Without
    // outlines a box 100 wide holds a pen up to 396: 396 + 4 equals 400 and fits, 397 does not.
    double right = double(mLine.leftOutline + 1 + mLine.outline) * 4 + double(mLine.pen);
    return RoundHalfAway(right) > SaturatedInt(4.0 * mLayout.mWidth);
}

bool TTextLayoutPass::BreakAtSpace(TPendingRun& pending, TTextLine& line)
{
    mLine.pen = mLine.lastSpacePen;
    const int space = mLine.lastSpace;
    auto& runs = line.runs;
    // Runs begun after the space go, since their text is read again for the next line. A run that
    // begins at the space itself stays.
    runs.erase(std::remove_if(runs.begin(), runs.end(), [&](const TTextRun& r) { return r.first > space; }),
               runs.end());
    mIndex = mLine.afterSpace;
    // The space lies either in the current run or in the last one left on the line. In the second
    // case the current run is dropped whole, and the caller must not push it.
    const bool keepCurrent = pending.run.first <= space || runs.empty();
    TTextRun& holder = keepCurrent ? pending.run : runs.back();
    holder.last = space - 1;
    holder.endX = RoundHalfAway(mLine.pen) / 4;
    // The space was the run's first byte, so nothing is left in it. Its size must not raise the
    // line's height, whether it is the current run or a stored one.
    if (holder.last < holder.first) {
        pending.held = false;
        holder.size = 0;
        holder.baseline = 0;
    }
    // Tags after the space have already changed the markup and will be read again, so the state
    // goes back to that of the run that held the space.
    RestoreStyle(holder);
    mUseFallback = holder.requestedFont != nullptr;
    return keepCurrent;
}

void TTextLayoutPass::RestoreStyle(const TTextRun& run)
{
    mMarkup.SetFontDepth(run.fontDepth);
    mMarkup.mStyle = run.style;
}

void TTextLayoutPass::FinishRun(TPendingRun& pending, TTextLine& line)
{
    TTextRun& run = pending.run;
    run.endX = RoundHalfAway(mLine.pen) / 4;
    if (!pending.held) {
        run.size = 0;
        run.baseline = 0;
    }
    line.runs.push_back(std::move(run));
}

void TTextLayoutPass::PlaceLine(TTextLine& line)
{
    // Height and baseline come from the runs that stayed on the line, so a
    // run moved to the next line by a break at a space leaves no trace.
    for (const TTextRun& run : line.runs) {
        line.height = std::max(line.height, run.size);
        line.baseline = std::max(line.baseline, run.baseline);
    }
    line.height = SaturatedAdd(line.height, mLine.pad);
    const int width = RoundHalfAway(mLine.pen) / 4;
    // An alignment from a tag outranks the layout's flags, and -1 means that no tag has set one.
    const int alignment = mMarkupAlignment != -1 ? mMarkupAlignment : mLayout.mAlignFlags;
    if (alignment & kHAlignCenter) {
        line.x = mLayout.mWidth / 2;
        line.xOffset = float(-width) * 0.5f;
    } else if (alignment & kHAlignRight) {
        line.x = SaturatedAdd(mLayout.mWidth, -RoundHalfAway(mLine.outline) - 1);
        line.xOffset = float(-width);
    } else {
        line.x = RoundHalfAway(mLine.leftOutline);
        line.xOffset = 0;
    }
    line.xOffset += mLine.firstAdjust * 0.25f + 0.5f;
    // An alignment tag takes effect from the next line on.
    if (mLine.alignmentChanged)
        mMarkupAlignment = mMarkup.GetAlignment();
    mLayout.mTextHeight = SaturatedAdd(mLayout.mTextHeight, line.height);
}

// The box's part and the text's part are kept apart because only the second grows with the drawing
// scale. A box 100 high with 40 of text gives 50 and -20 when centred. Alignment tags have no say
// here.
void TTextLayoutPass::PlaceVertically()
{
    const int flags = mLayout.mAlignFlags;
    const float height = float(mLayout.mTextHeight);
    if (flags & kVAlignCenter) {
        mLayout.mVerticalOffset = mLayout.mHeight / 2;
        mLayout.mVerticalAdjustment = -height * 0.5f;
    } else if (flags & kVAlignBottom) {
        mLayout.mVerticalOffset = mLayout.mHeight;
        mLayout.mVerticalAdjustment = -height;
    } else {
        mLayout.mVerticalOffset = 0;
        mLayout.mVerticalAdjustment = 0;
    }
}

TTextLayoutPass::TPenState TTextLayoutPass::SavePen() const
{
    // The values follow the member order of TPenState; a changed order there would swap the floats
    // silently.
    return {mLine.pen, mLine.carry, mLine.firstAdjust, mLine.leftOutline, mLine.outline, mLine.firstGlyph};
}

// Covers each field that Advance changes. A field added to Advance must be saved and restored too,
// or a character moved to the next line leaves its trace on this one.
void TTextLayoutPass::RestorePen(const TPenState& saved)
{
    mLine.pen = saved.pen;
    mLine.carry = saved.carry;
    mLine.firstAdjust = saved.firstAdjust;
    mLine.leftOutline = saved.leftOutline;
    mLine.outline = saved.outline;
    mLine.firstGlyph = saved.firstGlyph;
}
