// TTextSprite: a box of formatted text in the sprite tree, so that text
// moves, scales, turns and fades with the sprites around it. The combined
// draw spec's translation places the box's anchor point, the length of its
// matrix's first row scales the text and that row's angle turns it about
// the anchor. The sprite's texture, when it has one, is drawn under the
// text; only the texture and the children count for bounds and hit tests.
#pragma once

#include "core/base/TString.h"
#include "core/sprites/TSprite.h"

#include <memory>

class TTextLayout;

class TTextSprite : public TSprite {
    VL_CLASS_IDENTITY(TTextSprite, TSprite)

public:
    // A text sprite of the box, alignment flags (1 centred, 2 right,
    // 4 centred vertically, 8 bottom), font (null or empty: the default),
    // size and colour; its text is set with SetText.
    static std::shared_ptr<TTextSprite> Create(unsigned width, unsigned height, int alignment, const char* font,
                                               int size, const TColor& colour, int layer);

    // An empty text in the default font at size 10, opaque black, laid out
    // for sprites.
    TTextSprite(unsigned width, unsigned height, int layer);
    ~TTextSprite() override;

    void Render(const TDrawSpec& parent, int depth) override;
    // Inside the bounds, visible or not, whatever the threshold.
    bool HitTest(const TPoint& point, const TDrawSpec& parent, int threshold, int depth) override;

    // Each lays the text out again when the value changed.
    void SetText(const TString& markup);
    void SetFont(const char* font);
    void SetSize(int size);
    void SetColor(const TColor& colour);
    // Also moves the anchor: the box's centre, right or bottom edge for
    // centred, right- and bottom-aligned text, else its top-left corner.
    void SetAlignment(int alignment);
    void SetLineSpacing(int pixels) { mLineSpacing = pixels; }

    TTextLayout* GetLayout() const { return mLayout.get(); }
    TVec2 GetAnchor() const { return mAnchor; }

private:
    struct TLayoutDeleter {
        void operator()(TTextLayout* layout) const;
    };

    unsigned mWidth;
    unsigned mHeight;
    int mAlignment = 0;
    int mLineSpacing = 0;
    TVec2 mAnchor;
    std::unique_ptr<TTextLayout, TLayoutDeleter> mLayout;
    // The turn last given to the layout: a layout lays its text out again
    // whenever it is turned, and a sprite is drawn every frame.
    bool mTurned = false;
    float mAngle = 0;
};
