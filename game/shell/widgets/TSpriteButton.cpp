#include "shell/widgets/TSpriteButton.h"

#include "core/animation/TAnimatedSprite.h"
#include "core/animation/TAnimatedTexture.h"
#include "core/base/DebugLog.h"
#include "core/base/TMessage.h"
#include "core/sprites/End2dIfBegun.h"
#include "core/windows/TWindowManager.h"
#include "core/windows/TWindowStyle.h"
#include "platform/renderer/TRenderer.h"
#include "platform/renderer/TTexture.h"

#include <algorithm>

namespace {

void PlaceSprite(TSprite& sprite, const TPoint& point)
{
    sprite.mDrawSpec.mMatrix.m[2][0] = float(point.x);
    sprite.mDrawSpec.mMatrix.m[2][1] = float(point.y);
}

// Draw and hit-test specifications: the window's own coordinates.
TDrawSpec Neutral()
{
    return TDrawSpec(TVec2(0.0f, 0.0f), 1.0f, 1.0f, 0);
}

}  // namespace

TWindow* TSpriteButton::Create()
{
    return new TSpriteButton();
}

TSpriteButton::TSpriteButton() = default;

TSpriteButton::~TSpriteButton()
{
    // While shown, the tooltip is a child of the button's parent; when that
    // parent goes, it deletes the tooltip (before or after this button), so
    // the pointer may already dangle: only a tooltip that is in no parent
    // is deleted here. Only the button itself changes where the tooltip
    // lives, and it clears the flag when it takes the tooltip out.
    if (!mTooltipInParent)
        delete mTooltip;
    mSprite.reset();
    mHitSprite.reset();
}

void TSpriteButton::Init(TWindowStyle& style)
{
    mPlayStates = style.GetBool("playStatesAnimation", true);
    TString animation = style.GetString("animation", TString());
    SetAnimation(animation, false);
    if (mSprite && mSprite->GetAnimatedTexture()) {
        const TAnimatedTextureRef& texture = mSprite->GetAnimatedTexture();
        Resize(int(texture->GetWidth()), int(texture->GetHeight()));
    }
}

void TSpriteButton::SetAnimation(const TString& name, bool useHitMask)
{
    TAnimatedTextureRef texture = TAnimatedTexture::Get(name, TString(), TString());
    if (!texture) {
        // Without a sprite the button is neither drawn nor hovered.
        DebugLog("TSpriteButton '%s': no animation '%s'", GetName().CStr(), name.CStr());
        mSprite.reset();
        mHitSprite.reset();
        return;
    }
    mSprite = TAnimatedSprite::Create(0);
    mSprite->SetTexture(texture);
    const TRect bounds = texture->GetBounds();
    const TPoint reg = texture->GetRegPoint();
    PlaceSprite(*mSprite, reg);
    if (useHitMask) {
        mHitSprite = TSprite::Create(0, TTexture::Get(name + "_hit", 0));
        PlaceSprite(*mHitSprite, reg);
    } else {
        mHitSprite = mSprite;
    }
    Resize(bounds.Width(), bounds.Height());
}

void TSpriteButton::SetTooltip(TWindow* tooltip)
{
    if (mTooltip && mTooltip != tooltip) {
        if (mTooltipInParent && mTooltip->GetParent())
            mTooltip->GetParent()->RemoveChild(mTooltip);
        delete mTooltip;
    }
    mTooltip = tooltip;
    mTooltipInParent = tooltip && tooltip->GetParent();
    if (mTooltip)
        mTooltip->SetName("tooltipwindow");
}

void TSpriteButton::Draw()
{
    if (!mSprite || !TRenderer::HasInstance())
        return;
    End2dIfBegun block(TRenderer::GetInstance()->Begin2d());
    mSprite->Render(Neutral(), -1);
}

bool TSpriteButton::HitsAt(const TPoint& point, int threshold) const
{
    return mHitSprite->HitTest(point, Neutral(), threshold, -1);
}

void TSpriteButton::HoverTest(const TPoint& point)
{
    mLastMouse = point;
    if (!mHitSprite)
        return;
    TWindowManager* manager = TWindowManager::GetInstance();
    if (mHover == kOut) {
        if (HitsAt(point, kEnterAlpha)) {
            manager->AddMouseListener(this);
            mHover = kOver;
            EnterHover();
        }
    } else if (!HitsAt(point, kStayAlpha)) {
        manager->RemoveMouseListener(this);
        mHover = kOut;
        LeaveHover();
    }
}

void TSpriteButton::PlayState(const char* function)
{
    if (mPlayStates && mSprite)
        mSprite->Play(function);
}

void TSpriteButton::EnterHover()
{
    SetZOrder(1);
    PlayState("Over");
    if (mTooltip)
        PlaceTooltip();
    SendMessage(new TMessage(kGeneric, "mouse_over"));
}

void TSpriteButton::LeaveHover()
{
    PlayState("Out");
    if (!mTooltip)
        return;
    mTooltip->SetFlags(mTooltip->GetFlags() & ~uint32_t(kWindowVisible));
    if (TWindow* parent = mTooltip->GetParent())
        parent->RemoveChild(mTooltip);
    mTooltipInParent = false;
}

// The point is the mouse's in the button's coordinates; the tooltip is
// placed with it in screen coordinates, which are its parent's wherever the
// map lies at the screen's origin.
void TSpriteButton::PlaceTooltip()
{
    mTooltip->SetFlags(kWindowVisible);
    if (!mTooltip->GetParent() && mParent) {
        // A parent that refuses it leaves the tooltip the button's own.
        mTooltipInParent = mParent->AddChild(mTooltip, true);
        if (!mTooltipInParent)
            DebugLog("TSpriteButton '%s': its parent refused the tooltip", GetName().CStr());
    }
    const TPoint screen = ClientToScreen(mLastMouse);
    int left = screen.x + 5;
    int top = screen.y - 5 - mTooltip->GetHeight();
    // Over a button near the top or the right edge the tooltip would be cut
    // off: it stays inside the parent.
    if (const TWindow* parent = mTooltip->GetParent()) {
        left = std::min(left, parent->GetWidth() - mTooltip->GetWidth());
        top = std::max(top, 0);
    }
    mTooltip->MoveTo(left, top);
    mTooltip->SetFlags(kWindowVisible);
}

bool TSpriteButton::OnMouseMove(const TPoint& point)
{
    HoverTest(point);
    if (mHover != kOver)
        return false;
    mLastMouse = point;
    if (mTooltip)
        PlaceTooltip();
    return true;
}

bool TSpriteButton::OnMouseDown(const TPoint& point)
{
    if (mHover != kOver)
        return false;
    SendMessage(new TMessage(kButtonPress, GetName()));
    OnMouseLeave();
    return true;
}

bool TSpriteButton::OnMouseLeave()
{
    if (mHover == kOver)
        LeaveHover();
    TWindowManager::GetInstance()->RemoveMouseListener(this);
    mHover = kOut;
    return true;
}
