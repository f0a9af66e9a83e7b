// Text sprites: a text layout placed, scaled, turned and faded by the
// sprite tree.
#include "core/sprites/TTextSprite.h"

#include "core/text/TTextLayout.h"
#include "platform/renderer/TTexture.h"

#include <cmath>
#include <numbers>

// Makes a text layout behave as a node of the sprite tree. The setters pass their values on to the
// layout, which the sprite owns and frees through its own deleter. Drawing takes the combined
// matrix apart into a position, a scale and an angle, the form in which the layout accepts them.
// The anchor derived from the alignment is both the offset of that position and the centre of the
// turn.
void TTextSprite::TLayoutDeleter::operator()(TTextLayout* layout) const
{
    TTextLayout::Destroy(layout);
}

std::shared_ptr<TTextSprite> TTextSprite::Create(unsigned width, unsigned height, int alignment, const char* font,
                                                 int size, const TColor& colour, int layer)
{
    auto sprite = std::make_shared<TTextSprite>(width, height, layer);
    sprite->SetColor(colour);
    if (alignment != 0)
        sprite->SetAlignment(alignment);
    if (font && *font)
        sprite->SetFont(font);
    sprite->SetSize(size);
    return sprite;
}

TTextSprite::TTextSprite(unsigned width, unsigned height, int layer) : TSprite(layer), mWidth(width), mHeight(height)
{
    TColor black(0.0f, 0.0f, 0.0f, 1.0f);
    mLayout.reset(TTextLayout::Create(TString(), int(width), int(height), 0, "", 10, &black));
    mLayout->SetSpriteRenderMode(true);
}

TTextSprite::~TTextSprite() = default;

void TTextSprite::SetText(const TString& markup)
{
    mLayout->SetText(markup);
}

void TTextSprite::SetFont(const char* font)
{
    mLayout->SetFont(font);
}

void TTextSprite::SetSize(int size)
{
    mLayout->SetSize(size);
}

void TTextSprite::SetColor(const TColor& colour)
{
    mLayout->SetColor(&colour);
}

void TTextSprite::SetAlignment(int alignment)
{
    mLayout->SetAlignment(alignment);
    mAlignment = alignment;
    // A 200 by 50 box with flags 9 (centred, bottom) gets the anchor (100, 50). Centring wins when
    // both flags of an axis are set.
    unsigned x = (alignment & kHAlignCenter) ? mWidth / 2 : (alignment & kHAlignRight) ? mWidth : 0;
    unsigned y = (alignment & kVAlignCenter) ? mHeight / 2 : (alignment & kVAlignBottom) ? mHeight : 0;
    mAnchor = TVec2(float(x), float(y));
    // Makes the next Render pass the new anchor to the layout even if the angle is unchanged.
    mTurned = false;
}

void TTextSprite::Render(const TDrawSpec& parent, int depth)
{
    if (!IsVisible())
        return;
    TDrawSpec combined = mDrawSpec.Concat(parent);
    RenderChildrenUnder(combined, depth);
    if (GetTexture())
        GetTexture()->DrawSprite(combined);
    const float(&m)[3][3] = combined.mMatrix.m;
    // The anchor has to land on the translation: for translation (300, 100) and anchor (100, 50)
    // the box starts at (200, 50).
    TVec2 position(m[2][0] - mAnchor.x, m[2][1] - mAnchor.y);
    // The row's length does not change with rotation: a first row of (0, 2, 0) gives scale 2 here
    // and 90 degrees below.
    float scale = std::sqrt(m[0][0] * m[0][0] + m[0][1] * m[0][1] + m[0][2] * m[0][2]);
    float angle = float(std::atan2(double(m[0][1]), double(m[0][0])) / (2 * std::numbers::pi) * 360);
    if (!mTurned || angle != mAngle) {
        mLayout->SetRotation(angle, int(mAnchor.x), int(mAnchor.y));
        mTurned = true;
        mAngle = angle;
    }
    mLayout->Render(&position, int(mHeight), scale, mLineSpacing, combined.mAlpha, nullptr);
    RenderChildrenOver(combined, depth);
}

bool TTextSprite::HitTest(const TPoint& point, const TDrawSpec& parent, int, int depth)
{
    // The base class's checks of visibility, texture and pixel alpha are bypassed; the inherited
    // GetBounds decides alone.
    TRect bounds;
    return GetBounds(bounds, parent, depth).Contains(point);
}
