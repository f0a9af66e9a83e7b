// TText: the window that shows a label (script type "Text"): a box of
// marked-up text laid out in vector fonts, with links that press buttons,
// hover colours on links, vertical scrolling and rotation. Game screens make
// it with the constructor and Setup; the text entry field derives from it.
#pragma once

#include "core/base/Geometry.h"
#include "core/windows/TWindow.h"

class TTextLayout;

class TText : public TWindow {
    VL_WINDOW_IDENTITY(TText, TWindow)

public:
    // The font of a style without "font": the built-in font at 16 pixels in
    // opaque green, so that a forgotten font shows.
    static constexpr const char* kDefaultFont = "__DEFAULT";
    static constexpr int kDefaultSize = 16;

    // With toTexture the window takes part in the render-target pass.
    explicit TText(bool toTexture = false);
    ~TText() override;

    // "font", "name", "label" (a string-table label while labels are keys),
    // "defflags", "flags", "padding", "rotation", "rotationOriginX",
    // "rotationOriginY", "rotationAlign", then the name and placement; a
    // window that has a size lays its label out.
    void Init(TWindowStyle& style) override;
    // The laid-out text in the window's box, with its scale, line spacing
    // and alpha.
    void Draw() override;
    // Scrolls: position 0 shows the first line, 1 the end of the text.
    void SetScale(float position, int ignored) override;
    bool OnMouseDown(const TPoint& point) override;
    bool OnMouseUp(const TPoint& point) override;
    bool OnMouseMove(const TPoint& point) override;
    bool OnMouseLeave() override;

    // A new layout of the text in a box of width x height, the window sized
    // to the box; false, doing nothing, for a width or height of 0. Font
    // null names the built-in font; colour null is transparent black.
    bool Setup(const TString& text, int width, int height, int alignFlags, const char* font, int size,
               const TColor* colour);
    // The shown text; a text window that shows nothing yet is not redrawn
    // for its first text.
    virtual void SetText(const TString& text);
    virtual TString GetText();

    // The laid-out text's box at scale 1.
    void GetTextBounds(TRect& out) const;
    int GetLineCount() const;
    void SetRotation(float degrees, int originX, int originY);
    void SetAlpha(float alpha) { mAlpha = alpha; }
    float GetAlpha() const { return mAlpha; }
    float GetScale() const { return mScale; }
    int GetLineSpacing() const { return mLineSpacing; }
    // The extra room between lines (the style key "padding").
    void SetLineSpacing(int spacing) { mLineSpacing = spacing; }
    TTextLayout* GetLayout() const { return mLayout; }

protected:
    // Resolves the rotation origin against the window's and the parent's size.
    TPoint RotationOrigin(int originX, int originY, int alignBits) const;

    TTextLayout* mLayout = nullptr;
    float mScale = 1.0f;
    float mAlpha = 1.0f;
    int mLineSpacing = 0;
    float mScrollBias = 0.5f;
    TString mPressedLink;
};
