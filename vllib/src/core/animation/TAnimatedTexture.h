// TAnimatedTexture: a texture made of one sheet of frames (optionally with a
// separate mask image for its alpha) and a list of frames, each a rectangle
// of the sheet with a registration point, an optional transform, an alpha
// and named anchors; it also carries the animation script that animated
// sprites run. Drawing it draws its current frame, so whatever draws
// textures draws animations. Shared through the asset registry under
// "name:image:mask".
#pragma once

#include "core/animation/AnimationData.h"
#include "platform/renderer/TTexture.h"

#include <memory>

class TAnimatedTexture : public TTexture {
    VL_CLASS_IDENTITY(TAnimatedTexture, TTexture)

public:
    // The animation of that name (the name itself, else with ".xml", else
    // with ".anm"), with the sheet's image and mask file names replaced by
    // non-empty overrides: the live one registered under MakeKey, else loaded
    // now. Empty when it cannot be read or its sheet cannot be loaded.
    static std::shared_ptr<TAnimatedTexture> Get(const TString& name, const TString& image, const TString& mask);
    static TString MakeKey(const TString& name, const TString& image, const TString& mask);

    explicit TAnimatedTexture(const TString& name);

    // The current frame of the sheet, placed by its registration point.
    void DrawSprite(const TDrawSpec& spec) override;
    // The current frame's size; 0 without one.
    unsigned GetWidth() const override;
    unsigned GetHeight() const override;

    int GetFrameCount() const { return int(mAnimation.mFrames.size()); }
    // Accepted from -1 (nothing drawn) to the last frame; else ignored.
    void SetCurrentFrame(int frame);
    int GetCurrentFrame() const { return mCurrentFrame; }
    const TString& GetScript() const { return mAnimation.mScript; }
    const TString& GetFolder() const { return mFolder; }
    const TString& GetName() const { return mName; }
    TPoint GetRegPoint() const { return TPoint{mAnimation.mRegX, mAnimation.mRegY}; }
    // (regx, regy) of a frame; (0, 0) outside the frames.
    TPoint GetFrameRegPoint(int frame) const;
    // The frame's rectangle around its registration point; empty outside the frames.
    TRect GetFrameBounds(int frame) const;
    // The frame's rectangle in the sheet; empty outside the frames.
    TRect GetFrameSourceRect(int frame) const;
    // The union of every frame's bounds; empty without frames.
    TRect GetBounds() const;
    // The frame record, null outside the frames.
    const TAnimationFrame* GetFrame(int frame) const;
    const TAnimationData& GetAnimationData() const { return mAnimation; }

private:
    // Reads the animation file; overrides replace the sheet's names.
    bool LoadDescription(const TString& image, const TString& mask);
    bool LoadSheet();

    TString mName;
    TString mFolder;
    TAnimationData mAnimation;
    int mCurrentFrame = 0;
};

using TAnimatedTextureRef = std::shared_ptr<TAnimatedTexture>;

// The texture as an animated texture (sharing ownership), else empty.
TAnimatedTextureRef AnimatedTextureCast(TTexture* texture);
