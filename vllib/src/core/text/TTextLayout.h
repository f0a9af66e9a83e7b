// TTextLayout: a text in the engine's markup laid out into lines of styled
// glyph runs fitted to a box, with its queries (extent, links, scrolling).
// Every change of text, font, size, colour, alignment or rotation lays the
// whole text out again at once; drawing, hit tests and measuring only read
// the lines.
//
// Units: a line's pen runs in quarter pixels (4 per pixel); a run's scale
// turns font units into quarter pixels; stored positions are whole pixels
// unless said otherwise.
#pragma once

#include "core/base/Geometry.h"
#include "core/base/TString.h"
#include "core/text/TTextMarkupState.h"

#include <memory>
#include <vector>

class TTexture;
class TVecFont;
struct TTextDrawCache;

// Alignment flags of layouts, text windows and text sprites.
enum : int {
    kHAlignLeft = 0,
    kHAlignCenter = 1,
    kHAlignRight = 2,
    kVAlignTop = 0,
    kVAlignCenter = 4,
    kVAlignBottom = 8,
};

// One stretch of a line drawn with one style.
struct TTextRun {
    TVecFont* font = nullptr;  // the font whose glyphs it draws; the cache owns it
    float scale = 0;           // quarter pixels per font unit
    int size = 0;              // pixels; 0 for a run that holds no character
    int baseline = 0;          // quarter pixels below the line's top; 0 when empty
    // The style's own font when this run draws from the fall-back font.
    TVecFont* requestedFont = nullptr;
    TColor color;
    TTextStyle style;  // bold, italic, underline, link, outline
    bool cursor = false;
    int first = 0;   // byte indices into the text, both inclusive;
    int last = -1;   // last = first - 1 for a run without bytes
    int startX = 0;  // pixels from the line's pen origin
    int endX = 0;
    int tabPosition = 0;  // quarter pixels; 0 = no tab ended the run
    int fontDepth = 0;    // the markup's font depth when the run began
};

struct TTextLine {
    int height = 0;    // pixels: the largest size of its runs, plus a br's pad
    int baseline = 0;  // quarter pixels: the largest baseline of its runs
    int x = 0;         // pixels: the line's anchor in the box
    float xOffset = 0; // pixels added to x (times the drawing scale): the pen's start
    std::vector<TTextRun> runs;
};

using TTextLineRef = std::shared_ptr<TTextLine>;

class TTextLayout {
public:
    // A laid-out layout; colour may be null (transparent black). Font null
    // or empty names the built-in font "__DEFAULT".
    static TTextLayout* Create(const TString& text, int width, int height, int alignFlags, const char* font,
                               int size, const TColor* colour);
    static void Destroy(TTextLayout* layout);

    TTextLayout();
    ~TTextLayout();
    TTextLayout(const TTextLayout&) = delete;
    TTextLayout& operator=(const TTextLayout&) = delete;

    // Each lays the text out again when the value differs; SetRotation always does.
    void SetText(const TString& text);
    void SetFont(const char* font);
    void SetSize(int size);
    void SetColor(const TColor* colour);
    void SetAlignment(int alignFlags);
    // Degrees about an origin in box pixels.
    void SetRotation(float degrees, int originX, int originY);
    // Drawing goes into a texture whose empty pixels are transparent.
    void SetTransparentTarget()
    {
        mTransparentTarget = true;
        ++mRevision;
    }
    void Layout();

    const TString& GetText() const { return mText; }
    const TString& GetFontName() const { return mFontName; }
    int GetSize() const { return mSize; }
    const TColor& GetColor() const { return mColor; }
    int GetAlignment() const { return mAlignFlags; }
    int GetWidth() const { return mWidth; }
    int GetHeight() const { return mHeight; }
    int GetLineCount() const { return int(mLines.size()); }
    const std::vector<TTextLineRef>& GetLines() const { return mLines; }
    int GetTextHeight() const { return mTextHeight; }
    // 0, half the box height or the box height, by the vertical alignment.
    int GetVerticalOffset() const { return mVerticalOffset; }
    // Pixels at scale 1: 0, minus half or minus the whole text height.
    float GetVerticalAdjustment() const { return mVerticalAdjustment; }
    float GetRotationCos() const { return mCos; }
    float GetRotationSin() const { return mSin; }
    TPoint GetRotationOrigin() const { return TPoint{mRotationOriginX, mRotationOriginY}; }
    bool IsTransparentTarget() const { return mTransparentTarget; }
    // Text sprites place their lines from the box's top in a way of their own.
    bool IsSpriteRenderMode() const { return mSpriteRenderMode; }
    void SetSpriteRenderMode(bool on)
    {
        mSpriteRenderMode = on;
        ++mRevision;
    }

    // The scroll position, in lines; the text window writes it.
    float GetFirstVisibleLine() const { return mFirstVisibleLine; }
    void SetFirstVisibleLine(float line) { mFirstVisibleLine = line; }
    // The first visible line that still shows the end of the text, when lines
    // are (height + spacing) * scale apart; 0 when everything fits.
    int GetMaxFirstLine(float scale, int spacing) const;

    // The link id of the run under a point in box pixels at scale 1; empty
    // when no run with a link is there.
    TString GetLinkAt(const TPoint& point, int spacing) const;
    // The link under the point (none for null) becomes the hovered link; true
    // when that changed.
    bool UpdateHoverLink(const TPoint* point, int spacing);
    const TString& GetHoverLinkId() const { return mHoverLinkId; }

    // The box that the visible lines' runs cover at the scale.
    void GetTextExtent(TRect& out, float scale) const;

    // Draws the text with the platform's rasteriser (TextRender.cpp): the
    // box's top-left corner at position (without a target: relative to the
    // renderer's viewport), boxHeight the visible height, scale over the
    // whole drawing, spacing pixels added between lines, alpha over every
    // colour. With a target the text goes into its pixels instead of the
    // screen. A negative scale draws nothing. Drawn through the renderer, the
    // calls are kept, and a drawing with the same lines, hover link, scroll,
    // position, box, scale, spacing, alpha and rasteriser hands on the same
    // calls without rasterising again.
    void Render(const TVec2* position, int boxHeight, float scale, int spacing, float alpha,
                const std::shared_ptr<TTexture>& target) const;
    // Render at the rectangle's top-left corner with its height.
    static void DrawInRect(const TTextLayout* layout, const TRect& rect, float scale, int spacing, float alpha,
                           const std::shared_ptr<TTexture>& target);

private:
    friend class TTextLayoutPass;
    friend class TTextRenderPass;

    int FirstVisibleIndex() const;
    // Counts every change of what is drawn besides the scroll position: the
    // lines (each layout), the hover link, the drawing modes.
    uint64_t mRevision = 0;
    mutable std::unique_ptr<TTextDrawCache> mDrawCache;
    // Sets the field and lays the text out again when the value differs.
    template <class T>
    void Change(T& field, const T& value);

    TString mText;
    std::unique_ptr<TTextMarkupState> mMarkup;
    int mVerticalOffset = 0;
    int mTextHeight = 0;
    int mWidth = 0;
    int mHeight = 0;
    float mCos = 1;
    float mSin = 0;
    int mRotationOriginX = 0;
    int mRotationOriginY = 0;
    bool mTransparentTarget = false;
    std::vector<TTextLineRef> mLines;
    TString mFontName;
    int mSize = 0;
    TColor mColor;
    float mFirstVisibleLine = 0;
    float mVerticalAdjustment = 0;
    TString mHoverLinkId;
    int mAlignFlags = 0;
    bool mSpriteRenderMode = false;
};

// The next character of a UTF-8 text from index (which it advances), never
// reading at or past length: a lead byte from 0xF0 starts 4 bytes, from 0xE0
// 3, from 0xC0 2; continuation bytes give their 6 low bits whatever they are.
uint32_t NextUtf8Char(const char* text, int* index, int length);

// True when no byte of the text is 0xC0 or above.
bool IsSingleByteString(const TString& text);

// Gives the renderer (its statistics overlay and text rectangles) the text
// layouts; the platform does this when it starts.
void InstallTextLayoutHooks();
