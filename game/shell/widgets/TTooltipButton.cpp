// The tooltip button: its pictures, its hover and its tooltip.
#include "shell/widgets/TTooltipButton.h"

#include "core/windows/TImage.h"
#include "platform/renderer/TTexture.h"
#include "platform/sound/TSound.h"
#include "shell/widgets/TTooltipWindow.h"


namespace {

constexpr int kEffectsGroup = 0;
// The tooltip's bottom edge and left edge from the pointer.
constexpr int kTooltipGap = 5;

enum Layer : uint32_t {
    kLayerUp = 0,
    kLayerPressed = 1,
    kLayerOver = 2,
    kLayerOverOn = 3,
};

}  // namespace

TWindow* TTooltipButton::Create()
{
    return new TTooltipButton();
}

TTooltipButton::TTooltipButton()
{
    mHoverSound = TSound::Get(kHoverSound, false, kEffectsGroup);
}

// A shown tooltip belongs to the window it was added to. When that window is
// this button's parent and still lists it, the parent is deleting its
// children (this button among them) and deletes the tooltip too, before or
// after this button: it must not be touched here, it may be gone already.
TTooltipButton::~TTooltipButton()
{
    if (mTooltip && !mHovered) {
        delete mTooltip;
    } else if (mTooltip && mTooltipHost && mTooltipHost != mParent) {
        // This button left the tree first; the host it left lives on.
        mTooltipHost->RemoveChild(mTooltip);
        delete mTooltip;
    }
    mTooltip = nullptr;
}

void TTooltipButton::SetTooltip(TWindow* tooltip)
{
    mTooltip = tooltip;
    if (mTooltip)
        mTooltip->SetName("tooltipwindow");
}

TWindow* TTooltipButton::AddPicture(const std::shared_ptr<TTexture>& texture)
{
    if (!texture)
        return nullptr;
    auto* picture = new TImage(true);
    picture->SetTexture(texture, 1.0f);
    if (AddChild(picture, true))
        return picture;
    delete picture;
    return nullptr;
}

void TTooltipButton::SetImages(const TString& folder, const TString& name)
{
    const TString stem = folder + name;
    const auto up = TTexture::Get(stem + "_up", 0);
    const auto down = TTexture::Get(stem + "_down", 0);
    const auto over = TTexture::Get(stem + "_over", 0);
    const auto overOn = TTexture::Get(stem + "_overon", 0);
    const auto hit = TTexture::Get(stem + "_hit", 0);
    SelectLayer(kLayerUp);
    AddPicture(up);
    SelectLayer(kLayerOver);
    TWindow* overPicture = AddPicture(over);
    SelectLayer(kLayerPressed);
    // Without a pressed picture the rolled-over one shows pressed too.
    if (down)
        AddPicture(down);
    else if (overPicture)
        AddChild(overPicture, true);
    SelectLayer(kLayerOverOn);
    if (GetType() == kToggleButton)
        AddPicture(overOn);
    SelectLayer(kLayerUp);
    FitToChildren();
    if (hit)
        SetMask(hit);
}

bool TTooltipButton::OnMouseMove(const TPoint& point)
{
    if (!TButton::OnMouseMove(point))
        return mHovered != 0;
    mPointer = point;
    if (!mHovered) {
        if (mHoverSound)
            mHoverSound->Play(false);
        mHovered = 1;
        ShowTooltip();
    } else {
        PlaceTooltip();
    }
    return mHovered != 0;
}

bool TTooltipButton::OnMouseLeave()
{
    TButton::OnMouseLeave();
    if (mHovered) {
        mHovered = 0;
        if (mTooltip && mTooltip->GetParent())
            mTooltip->GetParent()->RemoveChild(mTooltip);
        mTooltipHost = nullptr;
    }
    return true;
}

void TTooltipButton::ShowTooltip()
{
    if (!mTooltip)
        return;
    if (!mTooltip->GetParent() && mParent && mParent->AddChild(mTooltip, true))
        mTooltipHost = mParent;
    PlaceTooltip();
}

// Above and to the right of the pointer, inside the screen; the screen
// position is used as is in the parent, which spans the screen.
void TTooltipButton::PlaceTooltip()
{
    if (!mTooltip)
        return;
    mPointer = ClientToScreen(mPointer);
    const TPoint at = ClampToScreen(mPointer.x + kTooltipGap, mPointer.y - mTooltip->GetHeight() - kTooltipGap,
                                    mTooltip->GetWidth(), mTooltip->GetHeight());
    mTooltip->MoveTo(at.x, at.y);
}
