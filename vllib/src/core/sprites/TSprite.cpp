// The sprite tree: children in layer order, drawing, bounds, and the alpha
// hit test through a 4x4 render target that reads back the pixel under the
// point.
#include "core/sprites/TSprite.h"

#include "core/base/DebugLog.h"
#include "core/sprites/End2dIfBegun.h"
#include "platform/app/Settings.h"
#include "platform/renderer/TRenderer.h"
#include "platform/renderer/TTexture.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kNoBounds = 10000000;

int gLiveCount = 0;

// One small target for every alpha hit test, while any sprite lives. Never
// destroyed at exit: a texture outlives no display.
TTextureRef& HitTarget()
{
    static auto* target = new TTextureRef;
    return *target;
}

void PublishLiveCount()
{
    SetSetting("current_sprite_count", TString::Format("%d", gLiveCount));
}

// Children get one level less; a negative depth takes the whole subtree.
int Deeper(int depth)
{
    return depth < 0 ? depth : depth - 1;
}

int TruncatedCoordinate(float value)
{
    if (!(std::fabs(value) < 2147483520.0f))
        return std::isnan(value) ? 0 : value < 0 ? -2147483520 : 2147483520;
    return int(value);
}

}  // namespace

TSpriteRef TSprite::Create(int layer, const std::shared_ptr<TTexture>& texture)
{
    TSpriteRef sprite = std::make_shared<TSprite>(layer);
    if (texture)
        sprite->SetTexture(texture);
    return sprite;
}

TSprite::TSprite(int layer) : mLayer(layer)
{
    ++gLiveCount;
    PublishLiveCount();
}

TSprite::~TSprite()
{
    for (const TSpriteRef& child : mChildren)
        child->mParent = nullptr;
    mChildren.clear();
    if (--gLiveCount == 0)
        HitTarget().reset();
    PublishLiveCount();
}

int TSprite::GetLiveCount()
{
    return gLiveCount;
}

void TSprite::SetTexture(std::shared_ptr<TTexture> texture)
{
    mTexture = std::move(texture);
}

void TSprite::SetLayer(int layer)
{
    if (layer == mLayer)
        return;
    mLayer = layer;
    if (mParent)
        mParent->SortChildren();
}

void TSprite::AddChild(TSpriteRef child)
{
    if (!child || child->mParent == this)
        return;
    // Drawing a tree with a loop would never end.
    for (const TSprite* ancestor = this; ancestor; ancestor = ancestor->mParent)
        if (ancestor == child.get()) {
            DebugLog("TSprite::AddChild: a sprite cannot be a child of itself or of its descendants");
            return;
        }
    if (child->mParent)
        child->mParent->RemoveChild(child);
    mChildren.push_back(child);
    SortChildren();
    child->mParent = this;
}

bool TSprite::RemoveChild(TSpriteRef child)
{
    auto found = std::find(mChildren.begin(), mChildren.end(), child);
    if (found == mChildren.end())
        return false;
    child->mParent = nullptr;
    mChildren.erase(found);
    return true;
}

void TSprite::RemoveAllChildren()
{
    for (const TSpriteRef& child : mChildren)
        child->mParent = nullptr;
    mChildren.clear();
}

void TSprite::SortChildren()
{
    std::stable_sort(mChildren.begin(), mChildren.end(),
                     [](const TSpriteRef& a, const TSpriteRef& b) { return a->mLayer < b->mLayer; });
}

void TSprite::Render(const TDrawSpec& parent, int depth)
{
    if (!mVisible)
        return;
    TDrawSpec combined = mDrawSpec.Concat(parent);
    RenderChildrenUnder(combined, depth);
    if (mTexture)
        mTexture->DrawSprite(combined);
    RenderChildrenOver(combined, depth);
}

// Children are taken by index and held while they draw: a child's drawing
// may change the list. One that took itself out (a finished effect) leaves
// its place to the next child, which is drawn next.
void TSprite::RenderChildrenUnder(const TDrawSpec& combined, int depth)
{
    if (depth == 0)
        return;
    for (size_t i = 0; i < mChildren.size() && mChildren[i]->mLayer < 0;) {
        TSpriteRef child = mChildren[i];
        child->Render(combined, Deeper(depth));
        if (child->mParent == this)
            ++i;
    }
}

void TSprite::RenderChildrenOver(const TDrawSpec& combined, int depth)
{
    if (depth == 0)
        return;
    for (size_t i = 0; i < mChildren.size();) {
        TSpriteRef child = mChildren[i];
        if (child->mLayer >= 0)
            child->Render(combined, Deeper(depth));
        if (child->mParent == this)
            ++i;
    }
}

TRect TSprite::TextureBounds(const TDrawSpec& combined) const
{
    TRect source = (combined.mFlags & kDrawSpecSourceRect)
                       ? combined.mSourceRect
                       : TRect(0, 0, int(mTexture->GetWidth()), int(mTexture->GetHeight()));
    float w = float(source.Width()), h = float(source.Height());
    TVec2 offset = (mDrawSpec.mFlags & kDrawSpecOrigin) ? -mDrawSpec.mOrigin : TVec2(-w * 0.5f, -h * 0.5f);
    const TVec2 corners[4] = {offset, offset + TVec2(w, 0), offset + TVec2(0, h), offset + TVec2(w, h)};
    float left = 0, top = 0, right = 0, bottom = 0;
    for (int i = 0; i < 4; ++i) {
        TVec2 p = corners[i] * combined.mMatrix;
        left = i == 0 ? p.x : std::min(left, p.x);
        top = i == 0 ? p.y : std::min(top, p.y);
        right = i == 0 ? p.x : std::max(right, p.x);
        bottom = i == 0 ? p.y : std::max(bottom, p.y);
    }
    return TRect(TruncatedCoordinate(left), TruncatedCoordinate(top), TruncatedCoordinate(right),
                 TruncatedCoordinate(bottom));
}

TRect& TSprite::GetBounds(TRect& out, const TDrawSpec& parent, int depth)
{
    TDrawSpec combined = mDrawSpec.Concat(parent);
    out = mTexture ? TextureBounds(combined) : TRect(kNoBounds, kNoBounds, -kNoBounds, -kNoBounds);
    if (depth == 0)
        return out;
    for (size_t i = 0; i < mChildren.size(); ++i) {
        TSpriteRef child = mChildren[i];
        TRect bounds;
        child->GetBounds(bounds, combined, Deeper(depth));
        out.Union(out, bounds);
    }
    return out;
}

bool TSprite::HitTest(const TPoint& point, const TDrawSpec& parent, int threshold, int depth)
{
    if (!mTexture && !IsEnabled("hittestchildren"))
        return false;
    if (!mVisible)
        return false;
    TRect bounds;
    if (!GetBounds(bounds, parent, depth).Contains(point))
        return false;
    if (threshold < 0)
        return true;
    return HitsPixel(point, parent, threshold, depth);
}

// The sprite drawn so that the point lands on pixel (1, 1) of the target,
// whose alpha is read back.
bool TSprite::HitsPixel(const TPoint& point, const TDrawSpec& parent, int threshold, int depth)
{
    if (!TRenderer::HasInstance())
        return false;
    TRenderer* renderer = TRenderer::GetInstance();
    TTextureRef& target = HitTarget();
    if (!target)
        target = TTexture::Create(4, 4, true);
    if (!target || !renderer->BeginRenderTarget(target, 4))
        return false;
    renderer->FillRect(TRect(1, 1, 2, 2), TColor(0.0f, 0.0f, 0.0f, 0.0f));
    {
        End2dIfBegun block(renderer->Begin2d());
        TDrawSpec moved = parent;
        moved.mMatrix.m[2][0] += 1.0f - float(point.x);
        moved.mMatrix.m[2][1] += 1.0f - float(point.y);
        Render(moved, depth);
    }
    renderer->EndRenderTarget();
    TColor32* pixels;
    int pitch;
    if (!target->Lock(&pixels, &pitch))
        return false;
    int alpha = pixels[size_t(pitch) + 1].GetA();
    // A 16-bit display keeps 4 bits of alpha: full alpha may read as 240.
    if (renderer->GetOption("16bitmode").ToInt() != 0 && threshold > 240)
        threshold &= ~15;
    target->Unlock();
    return alpha >= threshold;
}
