// Animated textures: finding and loading the animation file and its sheet,
// the frame queries, and drawing the current frame.
#include "core/animation/TAnimatedTexture.h"

#include "core/animation/AnimationFiles.h"
#include "core/base/DebugLog.h"
#include "core/files/TFile.h"
#include "core/sprites/TDrawSpec.h"

namespace {

// The file of the animation: the name itself, else with ".xml", else with
// ".anm"; empty when none exists.
TString FindAnimationFile(const TString& name)
{
    // With both walk.xml and walk.anm present, "walk" finds the .xml file, unless a file named
    // just "walk" exists.
    if (FileExists(name.CStr()))
        return name;
    for (const char* extension : {".xml", ".anm"})
        if (FileExists((name + extension).CStr()))
            return name + extension;
    return TString();
}

// The name up to and including its last "/" or "\".
TString FolderOf(const TString& name)
{
    // The later of the two separators wins, so names mixing both work: "art/hero\walk" has them at
    // 3 and 8 and gives "art/hero\".
    int slash = name.FindChar('/', TString::kBackwards);
    int backslash = name.FindChar('\\', TString::kBackwards);
    int last = slash > backslash ? slash : backslash;
    return last >= 0 ? name.Mid(0, last + 1) : TString();
}

bool IsFrameIndex(int frame, int count)
{
    return frame >= 0 && frame < count;
}

}  // namespace

TString TAnimatedTexture::MakeKey(const TString& name, const TString& image, const TString& mask)
{
    // Both separators stay even when a part is empty, so an image override "a:b:" and a mask
    // override "a::b" remain different keys.
    return name + ":" + image + ":" + mask;
}

TAnimatedTexture::TAnimatedTexture(const TString& name) : mName(name)
{
}

std::shared_ptr<TAnimatedTexture> TAnimatedTexture::Get(const TString& name, const TString& image,
                                                        const TString& mask)
{
    // The key uses the name as requested, so "walk" and "walk.xml" are separate entries even when
    // they read the same file.
    TString key = MakeKey(name, image, mask);
    TAssetManager* manager = GetAssetManager();
    // Without an asset manager nothing is shared, and each call loads a texture of its own.
    if (manager)
        if (auto found = AssetCast<TAnimatedTexture>(manager->Find(key).get()))
            return found;
    auto texture = std::make_shared<TAnimatedTexture>(name);
    if (manager)
        manager->Add(key, texture);
    if (!texture->LoadDescription(image, mask) || !texture->LoadSheet())
        return nullptr;
    return texture;
}

bool TAnimatedTexture::LoadDescription(const TString& image, const TString& mask)
{
    // The reader is chosen by finding the extension anywhere in the path, ignoring case, with .xml
    // tested first. An empty path matches neither, and the load fails.
    TString path = FindAnimationFile(mName);
    bool read = false;
    if (path.Find(".xml", TString::kIgnoreCase) >= 0)
        read = ReadAnimationXml(path, mName, mAnimation);
    else if (path.Find(".anm", TString::kIgnoreCase) >= 0)
        read = ReadAnimationAnm(path, mName, mAnimation);
    if (!read)
        return false;
    // The rectangle sums in the frame queries and in DrawSprite rely on this check to stay within
    // an int.
    int misplaced = FindMisplacedFrame(mAnimation);
    if (misplaced >= 0) {
        DebugLog("Animation %s: frame %d lies outside any sheet", mName.CStr(), misplaced);
        return false;
    }
    mFolder = FolderOf(mName);
    // Overrides are applied after the read, so they replace the names the file gave, and before
    // LoadSheet uses them.
    if (!image.IsEmpty())
        mAnimation.mImageFile = image;
    if (!mask.IsEmpty())
        mAnimation.mMaskFile = mask;
    return true;
}

// The sheet beside the animation file, else under its own name.
bool TAnimatedTexture::LoadSheet()
{
    TTextureData* data = GetData();
    if (!data)
        return false;
    // The sheet is marked as having alpha, with detection switched off, before its pixels are
    // loaded.
    data->mFlags = uint8_t((data->mFlags | kTextureHasAlpha) & ~kTextureDetectAlpha);
    const TString& image = mAnimation.mImageFile;
    const TString& mask = mAnimation.mMaskFile;
    // Null stands for no mask here; joining the folder with an empty name would pass the folder
    // itself as the mask file.
    if (mask.IsEmpty())
        return data->Load((mFolder + image).CStr(), nullptr) || data->Load(image.CStr(), nullptr);
    // Image and mask are tried as a pair: both beside the animation file, or both under their own
    // names.
    return data->Load((mFolder + image).CStr(), (mFolder + mask).CStr()) || data->Load(image.CStr(), mask.CStr());
}

void TAnimatedTexture::SetCurrentFrame(int frame)
{
    if (frame >= -1 && frame < GetFrameCount())
        mCurrentFrame = frame;
}

const TAnimationFrame* TAnimatedTexture::GetFrame(int frame) const
{
    // The pointer leads into mFrames and is valid only as long as that vector is unchanged.
    return IsFrameIndex(frame, GetFrameCount()) ? &mAnimation.mFrames[size_t(frame)] : nullptr;
}

unsigned TAnimatedTexture::GetWidth() const
{
    const TAnimationFrame* frame = GetFrame(mCurrentFrame);
    return frame ? unsigned(frame->mW) : 0;
}

unsigned TAnimatedTexture::GetHeight() const
{
    const TAnimationFrame* frame = GetFrame(mCurrentFrame);
    return frame ? unsigned(frame->mH) : 0;
}

TPoint TAnimatedTexture::GetFrameRegPoint(int index) const
{
    const TAnimationFrame* frame = GetFrame(index);
    return frame ? TPoint{frame->mRegX, frame->mRegY} : TPoint{0, 0};
}

TRect TAnimatedTexture::GetFrameBounds(int index) const
{
    const TAnimationFrame* frame = GetFrame(index);
    if (!frame)
        return TRect(0, 0, 0, 0);
    // A frame of 40 by 60 with its registration point at (10, 50) gives (-10, -50, 30, 10).
    return TRect(-frame->mRegX, -frame->mRegY, frame->mW - frame->mRegX, frame->mH - frame->mRegY);
}

TRect TAnimatedTexture::GetFrameSourceRect(int index) const
{
    const TAnimationFrame* frame = GetFrame(index);
    if (!frame)
        return TRect(0, 0, 0, 0);
    return TRect(frame->mX, frame->mY, frame->mX + frame->mW, frame->mY + frame->mH);
}

TRect TAnimatedTexture::GetBounds() const
{
    // Bounds of (-10, -50, 30, 10) and (-20, -5, 20, 5) join to (-20, -50, 30, 10).
    TRect bounds = GetFrameBounds(0);
    for (int i = 1; i < GetFrameCount(); ++i)
        bounds.Union(bounds, GetFrameBounds(i));
    return bounds;
}

void TAnimatedTexture::DrawSprite(const TDrawSpec& spec)
{
    const TAnimationFrame* frame = GetFrame(mCurrentFrame);
    if (!frame)
        return;
    TDrawSpec s = spec;
    // An origin set by the caller wins over the frame's registration point.
    if (!(spec.mFlags & kDrawSpecOrigin)) {
        // A mirrored frame turns about its mirrored registration point.
        s.mFlags |= kDrawSpecOrigin;
        s.mOrigin = TVec2(float(frame->mRegX), float(frame->mRegY));
        // TAnimatedSprite::GetBounds mirrors the origin by the same sums; change both together, or
        // the measured rectangle no longer matches the drawn one.
        if (spec.mFlags & kDrawSpecHFlip)
            s.mOrigin.x = float(frame->mW - frame->mRegX);
        if (spec.mFlags & kDrawSpecVFlip)
            s.mOrigin.y = float(frame->mH - frame->mRegY);
    }
    if (frame->HasTransform()) {
        const float* m = frame->mTransform;
        // The last two values fill the third row as the translation. Standing on the left, the
        // frame's transform acts before the spec's matrix.
        s.mMatrix = TMat3(m[0], m[1], 0, m[2], m[3], 0, m[4], m[5], 1) * s.mMatrix;
    }
    if (frame->mW == 0)
        return;
    TRect sheet(frame->mX, frame->mY, frame->mX + frame->mW, frame->mY + frame->mH);
    if (!(s.mFlags & kDrawSpecSourceRect)) {
        s.mFlags |= kDrawSpecSourceRect;
        s.mSourceRect = sheet;
    } else {
        // The caller's rectangle counts from the frame's corner and stays inside it.
        TRect moved(s.mSourceRect.left + frame->mX, s.mSourceRect.top + frame->mY, s.mSourceRect.right + frame->mX,
                    s.mSourceRect.bottom + frame->mY);
        // For a 40 by 60 frame at (100, 0), a caller's rectangle (30, 0, 50, 20) moves to (130, 0,
        // 150, 20) and is cut to (130, 0, 140, 20), so neighbouring frames never show. One wholly
        // outside the frame draws nothing.
        s.mSourceRect.Intersect(moved, sheet);
        if (s.mSourceRect.right <= s.mSourceRect.left || s.mSourceRect.bottom <= s.mSourceRect.top)
            return;
    }
    // The alphas multiply: 0.5 in the spec and 0.5 in the frame draw at 0.25.
    s.mAlpha *= frame->mAlpha;
    // The source rectangle now carries the choice of frame, so the plain texture draw can do the
    // rest.
    TTexture::DrawSprite(s);
}

TAnimatedTextureRef AnimatedTextureCast(TTexture* texture)
{
    return AssetCast<TAnimatedTexture>(texture);
}
