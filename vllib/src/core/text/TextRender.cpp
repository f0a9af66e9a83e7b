// Drawing a laid-out text: line by line and run by run, glyph outlines with
// their drawing parameters go to the platform's rasteriser, with bold and
// outline strokes, link hover colours, the caret and underlines, rotated
// about the layout's rotation origin and scrolled by fractions of a line.
#include "core/text/TTextLayout.h"

#include "core/text/TVecFont.h"
#include "core/text/TextDrawCache.h"
#include "core/text/TVlMiniVecDraw.h"
#include "core/text/TextNumbers.h"
#include "platform/renderer/TDisplayEnvironment.h"
#include "platform/renderer/TRenderer.h"

#include <algorithm>
#include <cstring>

namespace {

// Bold strokes are this part of the size wide on each side.
constexpr float kBoldWidth = 0.0125f;
// Outline coordinates are stored as signed 16-bit numbers, 128 to the font unit, so they reach
// from -256 to just under 256.
constexpr float kStoredPerUnit = 128.0f;

bool SameText(const TString& a, const TString& b)
{
    // The lengths are compared first, so memcmp cannot read past the shorter text.
    return a.Length() == b.Length() && std::memcmp(a.CStr(), b.CStr(), a.Length()) == 0;
}

// A filled rectangle from (left, top) to (right, bottom) in font units of
// the rasteriser's scales at pen (x, y) in quarter pixels: an outline built
// in a small buffer and drawn like a glyph.
void DrawTextBar(TVlMiniVecDraw& draw, int right, int x, int y, int left, int top, int bottom)
{
    // Two bytes of header, five points of five bytes and the end mark take 28 bytes. A sixth point
    // would not fit.
    uint8_t buffer[32];
    int size = 0;
    auto add = [&](int value) {
        // The value is clamped before the narrowing cast, so a far coordinate stops at the limit
        // and does not wrap to the other side. The low byte goes first: 3 is stored as 384, bytes
        // 0x80 and 0x01.
        auto stored = uint16_t(int16_t(std::clamp(value * int(kStoredPerUnit), -32768, 32767)));
        buffer[size++] = uint8_t(stored);
        buffer[size++] = uint8_t(stored >> 8);
    };
    auto point = [&](uint8_t op, int px, int py) {
        buffer[size++] = op;
        add(px);
        add(py);
    };
    buffer[size++] = kOutlineLeftFill;
    buffer[size++] = 1;
    point(kOutlineMove, left, top);
    point(kOutlineLine, right, top);
    point(kOutlineLine, right, bottom);
    point(kOutlineLine, left, bottom);
    point(kOutlineLine, left, top);
    buffer[size++] = kOutlineEnd;
    // The outline lives on this function's stack, so nothing may keep its pointers after the
    // return.
    draw.RenderTemporaryGlyph(TGlyphOutline{buffer, buffer + size}, x, y);
}

}  // namespace

// State of a single drawing. Place must come before Run, as it sets the viewport scale that the
// glyph sizes and line origins depend on. The layout, the target and the draw object are held by
// reference and must outlive the pass.
class TTextRenderPass {
public:
    TTextRenderPass(const TTextLayout& layout, TVlMiniVecDraw& draw, const TTextureRef& target, float scale,
                    int spacing, float alpha)
        : mLayout(layout), mDraw(draw), mTarget(target), mScale(scale), mSpacing(spacing), mAlpha(alpha),
          mEffective(scale)
    {
    }

    // The box's top-left corner on the screen (without a target: the
    // viewport's offset added); notes the viewport scale.
    TVec2 Place(TVec2 position);
    void Run(TVec2 placed, int boxHeight);
    bool IsViewportScaled() const { return mViewportScaled; }
    float GetViewportScale() const { return mFactor; }

private:
    void DrawRun(const TTextLine& line, const TTextRun& run, float y);
    TVec2 LineOrigin(const TTextLine& line, float y) const;
    void SetStrokes(const TTextRun& run, const TColor& textColour);
    void DrawGlyphs(const TTextRun& run, float* advances);
    // Steps along the rotated baseline: at a quarter turn the cosine is 0 and the sine 1, so the
    // whole distance goes into y.
    void Move(float distance)
    {
        mPenX += distance * mLayout.mCos;
        mPenY += distance * mLayout.mSin;
    }

    const TTextLayout& mLayout;
    TVlMiniVecDraw& mDraw;
    const TTextureRef& mTarget;
    float mScale;
    int mSpacing;
    float mAlpha;
    // The text scale times the viewport scale, used for glyph sizes and advances; equal to mScale
    // unless Place finds an embedded display.
    float mEffective;
    // The platform's viewport scale when the picture is drawn scaled.
    bool mViewportScaled = false;
    float mFactor = 1;
    // The box's corner after Run has taken off the scrolled fraction of a line.
    TVec2 mPosition;
    // The pen along the line, quarter pixels from the line's origin.
    float mPenX = 0, mPenY = 0;
    // The slant of the run before on the same line, the counterpart of the layout's own italic
    // flag.
    bool mItalic = false;
};

TVec2 TTextRenderPass::Place(TVec2 position)
{
    // A texture has its own coordinates, so neither the viewport's offset nor its scale applies.
    if (mTarget)
        return position;
    TDisplayEnvironment& environment = TDisplayEnvironment::Get();
    if (environment.IsEmbedded()) {
        mViewportScaled = true;
        mFactor = environment.GetViewportScale();
        mEffective = mFactor * mScale;
    }
    if (TRenderer::HasInstance()) {
        TRect viewport;
        TRenderer::GetInstance()->GetViewport(viewport);
        position += TVec2(float(viewport.left), float(viewport.top));
    }
    return position;
}

void TTextRenderPass::Run(TVec2 position, int boxHeight)
{
    const TTextLayout& l = mLayout;
    mDraw.SetTransparentTarget(l.mTransparentTarget);
    mDraw.SetRotation(l.mCos, l.mSin);
    // In sprite mode y is kept unscaled, since LineOrigin multiplies it by the scale: an offset of
    // 50 at scale 2 is held as 25 and comes out as 50 again.
    float y = l.mSpriteRenderMode ? float(l.mVerticalOffset) / mScale + l.mVerticalAdjustment
                                  : l.mVerticalAdjustment * mScale + float(l.mVerticalOffset);
    int first = l.FirstVisibleIndex();
    // Scrolling by part of a line lifts the whole text. With a first visible line of 2.25, a first
    // index of 2, size 16 and scale 1, it moves up by 4 pixels.
    position.y -= (l.mFirstVisibleLine - float(first)) * float(l.mSize) * mScale;
    mPosition = position;
    for (size_t i = size_t(first); i < l.mLines.size(); ++i) {
        const TTextLine& line = *l.mLines[i];
        float bottom = l.mSpriteRenderMode ? (float(l.mSize) + y) * mScale : float(line.height) * mScale + y;
        // A line reaching out of the box is left out whole.
        if (!(bottom > float(boxHeight) || bottom < 0)) {
            // The pen and slant start anew for each line but run on from one run to the next, so
            // the runs must be drawn in order.
            mPenX = mPenY = 0;
            mItalic = false;
            for (const TTextRun& run : line.runs)
                DrawRun(line, run, y);
        }
        // Lines left out still take their height, so the later ones keep their places.
        y += float(line.height + mSpacing);
    }
    mDraw.Finish();
}

TVec2 TTextRenderPass::LineOrigin(const TTextLine& line, float y) const
{
    const TTextLayout& l = mLayout;
    // Only the offset scales with the text; the anchor x is a place in the box. The baseline is in
    // quarter pixels, hence the 0.25 below.
    float lx = float(line.x) + line.xOffset * mScale;
    float ly = (float(line.baseline) * 0.25f + y) * mScale;
    if (l.mSin != 0) {
        float ox = float(l.mRotationOriginX), oy = float(l.mRotationOriginY);
        float dx = lx - ox, dy = ly - oy;
        lx = ox + dx * l.mCos - dy * l.mSin;
        ly = oy + dx * l.mSin + dy * l.mCos;
    }
    // The box's corner is snapped to a whole pixel after scaling, while the line's offset keeps
    // its fraction. A corner at 11 with factor 1.5 gives 16.5 + 0.5, so 17.
    if (mViewportScaled)
        return TVec2(float(Truncated(mFactor * mPosition.x + 0.5f)) + lx * mFactor,
                     float(Truncated(mFactor * mPosition.y + 0.5f)) + ly * mFactor);
    return TVec2(mPosition.x + lx, mPosition.y + ly);
}

// The outline (style 255) lies under the bold stroke (254 then), which
// takes the text colour; both widen every contour.
void TTextRenderPass::SetStrokes(const TTextRun& run, const TColor& textColour)
{
    const TTextStyle& style = run.style;
    float widths[2] = {0, 0};
    bool outline = style.outlineWidth != 0;
    if (outline) {
        widths[0] = style.outlineWidth;
        mDraw.SetFillColor(255, &style.outlineColor, mAlpha);
    }
    if (style.bold) {
        float bold = float(run.size) * mScale * kBoldWidth;
        widths[outline ? 1 : 0] = bold;
        // The outline is widened by the bold stroke so that its full width still shows outside it.
        // With outline 2, size 40 and scale 1, the bold stroke is 0.5 and the outline 2.5.
        if (outline)
            widths[0] = style.outlineWidth + bold;
        mDraw.SetFillColor(outline ? 254 : 255, &textColour, mAlpha);
    }
    if (mViewportScaled)
        widths[0] *= mFactor, widths[1] *= mFactor;
    // Set even when both widths are 0, so the strokes of the run before do not carry over.
    mDraw.SetStrokeWidths(widths[0], widths[1]);
}

void TTextRenderPass::DrawRun(const TTextLine& line, const TTextRun& run, float y)
{
    const TVecFont* font = run.font;
    if (!font)
        return;
    const TTextLayout& l = mLayout;
    // An empty hover id must match nothing; otherwise runs without a link would be drawn in their
    // link colour.
    bool hovered = l.mHoverLinkId.Length() > 0 && SameText(l.mHoverLinkId, run.style.linkId);
    const TColor& textColour = hovered ? run.style.linkColor : run.color;
    mDraw.SetItalic(run.style.italic);
    SetStrokes(run, textColour);
    TVec2 origin = LineOrigin(line, y);
    mDraw.BeginText(origin.x, origin.y, mTarget);
    mDraw.SetFillColor(1, &textColour, mAlpha);
    // The same shift as in StartRun, here times the drawing scale. The two must stay in step, or
    // italic text would drift from the width it was laid out with.
    if (run.style.italic != mItalic) {
        Move(run.scale * mScale / 3 * (run.style.italic ? font->GetDescent() : font->GetAscent()));
        mItalic = run.style.italic;
    }
    // Taken after the italic shift, so the underline begins where the glyphs do.
    float startX = mPenX, startY = mPenY;
    float advances = 0;
    DrawGlyphs(run, &advances);
    if (run.tabPosition) {
        mPenX = float(run.tabPosition) * l.mCos;
        mPenY = float(run.tabPosition) * l.mSin;
    }
    // A caret tag ends its run, so the pen now stands at the caret. The horizontal scale of 1
    // keeps the bar equally thin at any text size, while its height follows the font's ascent and
    // descent.
    if (run.cursor) {
        mDraw.SetScales(1, run.scale * mEffective);
        DrawTextBar(mDraw, 3, RoundHalfAway(mPenX), Truncated(mPenY), 0, -RoundHalfAway(font->GetAscent()),
                    RoundHalfAway(font->GetDescent()));
    }
    if (run.style.underline) {
        // Two to 2.75 pixels below the baseline whatever the size, as long as the advances.
        mDraw.SetItalic(false);
        // The bar is one unit wide and stretched to the run's length: advances of 50 at an
        // effective scale of 2 give 100 quarter pixels. Slant and strokes are switched off first,
        // as they would bend or thicken it.
        mDraw.SetScales(run.scale * mEffective * advances, 1);
        mDraw.SetStrokeWidths(0, 0);
        DrawTextBar(mDraw, 1, RoundHalfAway(startX), Truncated(startY), 0, 8, 11);
    }
}

void TTextRenderPass::DrawGlyphs(const TTextRun& run, float* advances)
{
    const char* text = mLayout.mText.CStr();
    // The run's last byte is inclusive, so an empty run, with last at first - 1, draws nothing.
    int end = std::min(run.last + 1, int(mLayout.mText.Length()));
    for (int i = std::max(run.first, 0); i < end;) {
        // Escapes and characters must be decoded just as ReadCharacter does, or the drawn glyphs
        // would differ from the measured ones.
        if (text[i] == '\\' && ++i >= end)
            break;
        uint32_t code = NextUtf8Char(text, &i, end);
        int glyph = run.font->FindGlyph(code);
        // A character without a glyph takes no room, as in the layout.
        if (glyph < 0)
            continue;
        float xScale = mEffective * run.scale;
        mDraw.SetScales(xScale, run.font->GetFitFactor(glyph) * xScale);
        mDraw.RenderGlyph(run.font->GetOutline(glyph), RoundHalfAway(mPenX), Truncated(mPenY));
        float advance = run.font->GetAdvance(glyph);
        // The plain advance is enough here: the layout's push to the ink edge and the carry after
        // it add up to the same distance. The sum for the underline stays in unscaled font units.
        Move(advance * run.scale * mEffective);
        *advances += advance;
    }
}

// Draws the text, or replays its last drawing if nothing that drawing depended on has changed. A
// scale that is not a number is turned away as well, because the comparison is then false.
void TTextLayout::Render(const TVec2* position, int boxHeight, float scale, int spacing, float alpha,
                         const std::shared_ptr<TTexture>& target) const
{
    TVlMiniVecDraw* draw = TVlMiniVecDraw::GetCurrent();
    // A scale of 0 draws nothing visible either.
    if (!draw || !position || !(scale > 0))
        return;
    TTextRenderPass pass(*this, *draw, target, scale, spacing, alpha);
    // Comes before the key is built, since the key holds the placed corner and the viewport scale
    // found here.
    TVec2 placed = pass.Place(*position);
    // A drawing that cannot be recorded goes straight out and leaves the kept one untouched.
    if (!draw->CanRecord(target)) {
        pass.Run(placed, boxHeight);
        return;
    }
    TTextDrawKey key{draw,    draw->GetRevision(), mRevision, mFirstVisibleLine, placed.x,
                     placed.y, boxHeight,           scale,     spacing,           alpha,
                     pass.IsViewportScaled(), pass.GetViewportScale()};
    if (!mDrawCache)
        mDrawCache = std::make_unique<TTextDrawCache>();
    TTextDrawCache& cache = *mDrawCache;
    if (cache.valid && cache.key == key) {
        draw->Replay(cache.recording);
        return;
    }
    // The old calls are cleared first, or the new ones would be added to them. Recording is
    // switched off right after the run, so later drawing by others does not end up in this text's
    // cache.
    cache.recording.Clear();
    draw->SetRecording(&cache.recording);
    pass.Run(placed, boxHeight);
    draw->SetRecording(nullptr);
    cache.key = key;
    cache.valid = true;
}

// The rectangle gives only the corner and the height for leaving out lines. Its width is not used:
// the text keeps the wrapping it was laid out with.
void TTextLayout::DrawInRect(const TTextLayout* layout, const TRect& rect, float scale, int spacing, float alpha,
                             const std::shared_ptr<TTexture>& target)
{
    if (!layout)
        return;
    TVec2 position(float(rect.left), float(rect.top));
    layout->Render(&position, rect.Height(), scale, spacing, alpha, target);
}

// Each hook only forwards to TTextLayout, so code that holds the hooks needs no direct call to the
// class. A layout made by the create hook is given back through the destroy hook.
void InstallTextLayoutHooks()
{
    TTextLayoutHooks hooks;
    hooks.create = [](const TString& text, int width, int height, int alignment, const char* font, int size,
                      const TColor& colour) {
        return TTextLayout::Create(text, width, height, alignment, font, size, &colour);
    };
    hooks.setText = [](TTextLayout* layout, const TString& markup) { layout->SetText(markup); };
    hooks.render = [](TTextLayout* layout, const TVec2& topLeft, int boxHeight, float scale, int spacing,
                      float alpha, const TTextureRef& target) {
        layout->Render(&topLeft, boxHeight, scale, spacing, alpha, target);
    };
    hooks.destroy = [](TTextLayout* layout) { TTextLayout::Destroy(layout); };
    SetTextLayoutHooks(hooks);
}
