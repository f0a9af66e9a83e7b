// The button and the mouse: the click area with its mask, the states that
// the mouse moves it through, and the click.
#include "core/windows/TButton.h"

#include "core/windows/TModalWindow.h"
#include "core/windows/TWindowManager.h"
#include "platform/renderer/TTexture.h"
#include "platform/sound/TSound.h"

namespace {

// A mask pixel whose red, green and blue are all below this is dark: no click.
constexpr uint32_t kDarkLimit = 20;

bool IsDark(uint32_t argb)
{
    return (argb >> 16 & 0xFF) < kDarkLimit && (argb >> 8 & 0xFF) < kDarkLimit && (argb & 0xFF) < kDarkLimit;
}

}  // namespace

void TButton::SetMask(const std::shared_ptr<TTexture>& texture)
{
    TColor32* pixels = nullptr;
    int pitch = 0;
    if (!texture || !texture->Lock(&pixels, &pitch))
        return;
    int width = int(texture->GetWidth());
    int height = int(texture->GetHeight());
    mMask.assign(size_t(width) * size_t(height), 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            mMask[size_t(y) * size_t(width) + size_t(x)] = pixels[size_t(y) * size_t(pitch) + size_t(x)];
    mMaskWidth = width;
    mMaskHeight = height;
    texture->Unlock();
}

bool TButton::MaskPixelAt(const TPoint& point, uint32_t& pixel) const
{
    float sx = float(GetWidth()) / float(mMaskWidth);
    float sy = float(GetHeight()) / float(mMaskHeight);
    // The setting maps the button's size onto the mask; without it the
    // mapping is the other way round, as old masks were made for.
    float fx = TWindowManager::IsEnabled("fixbuttonmask") ? float(point.x) / sx : float(point.x) * sx;
    float fy = TWindowManager::IsEnabled("fixbuttonmask") ? float(point.y) / sy : float(point.y) * sy;
    if (!(fx >= 0 && fy >= 0 && fx < float(mMaskWidth) && fy < float(mMaskHeight)))
        return false;
    pixel = mMask[size_t(int(fy)) * size_t(mMaskWidth) + size_t(int(fx))];
    return true;
}

bool TButton::TakesClickAt(const TPoint& point) const
{
    if (!GetClientRect().Contains(point))
        return false;
    if (mMask.empty() || mMaskWidth < 1 || mMaskHeight < 1)
        return true;
    uint32_t pixel = 0;
    return MaskPixelAt(point, pixel) && !IsDark(pixel);
}

bool TButton::MissesClickArea(const TPoint& point)
{
    const bool miss = !TakesClickAt(point);
    if (miss)
        OnMouseLeave();
    return miss;
}

bool TButton::OnMouseDown(const TPoint& point)
{
    TWindowManager* manager = TWindowManager::GetInstance();
    if (mState == kStateUp && manager)
        manager->AddMouseListener(this);
    SetState(kStatePressed);
    // A press outside the area falls back to up at once.
    MissesClickArea(point);
    return true;
}

bool TButton::OnMouseMove(const TPoint& point)
{
    if (MissesClickArea(point))
        return false;
    if (mState != kStateUp)
        return true;
    SetState(kStateRollover);
    if (TWindowManager* manager = TWindowManager::GetInstance())
        manager->AddMouseListener(this);
    return true;
}

bool TButton::OnMouseUp(const TPoint& point)
{
    if (mState == kStateUp || MissesClickArea(point))
        return true;
    if (mState != kStatePressed)
        return true;
    if (!DoClick())
        return true;
    if (!IsShown())
        OnMouseLeave();
    else
        SetState(kStateRollover);
    return true;
}

bool TButton::OnMouseLeave()
{
    if (mState != kStateUp)
        if (TWindowManager* manager = TWindowManager::GetInstance())
            manager->RemoveMouseListener(this);
    SetState(kStateUp);
    return true;
}

bool TButton::DoClick()
{
    OnStateChanged(kStateClicked, kStatePressed);
    const std::shared_ptr<TSound>& click = mSounds[kClickSound];
    if (IsShown() && click)
        click->Play(false);
    if (!Press()) {
        if (mType == kRadioButton)
            SetChecked(true);
        else if (mType == kToggleButton)
            ToggleChecked();
        TWindowManager* manager = TWindowManager::GetInstance();
        if (manager && GetModal() == manager->GetTopModal())
            return true;
    }
    // Out of the tree, or under a dialog that the click opened.
    OnMouseLeave();
    return false;
}
