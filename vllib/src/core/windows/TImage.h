// TImage: the window that shows one texture (script type "Bitmap"). It sizes
// itself to the texture times a scale, draws it with an alpha, optional
// mirroring and an optional quarter turn, and counts as opaque while it
// covers its rectangle completely, so that the window manager can skip
// what lies under a full-screen picture.
#pragma once

#include "core/windows/TWindow.h"

#include <memory>

class TTexture;

class TImage : public TWindow {
    VL_WINDOW_IDENTITY(TImage, TWindow)

public:
    // With toTexture the image takes part in the render-target pass. A new
    // image counts as opaque until SetAlpha or Init says otherwise.
    explicit TImage(bool toTexture = false);
    ~TImage() override;

    // Keys "image", "mask", "scale", "alpha", "mipmap", "hflip", "vflip" and
    // "rotate", then the name and the placement.
    void Init(TWindowStyle& style) override;
    void Draw() override;

    // Stores both and, with a texture, sizes the window to the texture
    // times the scale (turned: width and height swapped). The opaque flag
    // stays as it is.
    void SetTexture(const std::shared_ptr<TTexture>& texture, float scale);
    // Opaque exactly when the alpha is 1, a texture is set and it has no
    // alpha channel.
    void SetAlpha(float alpha);
    // A quarter turn clockwise; the window's size follows.
    void SetRotated(bool rotated);
    // kDrawSpecHFlip and kDrawSpecVFlip.
    void SetDrawFlags(unsigned flags);

    const std::shared_ptr<TTexture>& GetTexture() const { return mTexture; }
    float GetScale() const { return mScale; }
    float GetAlpha() const { return mAlpha; }
    unsigned GetDrawFlags() const { return mDrawFlags; }
    bool IsRotated() const { return mRotated; }

private:
    // The window's size from the texture, the scale and the turn.
    void SizeToTexture();

    std::shared_ptr<TTexture> mTexture;
    float mScale = 1.0f;
    float mAlpha = 1.0f;
    unsigned mDrawFlags = 0;
    bool mRotated = false;
};
