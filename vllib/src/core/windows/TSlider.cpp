// The slider: its pictures, its rail and its mouse handling.
#include "core/windows/TSlider.h"

#include "core/base/TMessage.h"
#include "core/sprites/End2dIfBegun.h"
#include "core/sprites/TDrawSpec.h"
#include "core/windows/TImage.h"
#include "core/windows/TWindowManager.h"
#include "core/windows/TWindowStyle.h"
#include "platform/renderer/TRenderer.h"
#include "platform/renderer/TTexture.h"

#include <algorithm>
#include <cstdlib>

namespace {

// An empty name gives null, which the slider treats as a picture that is not there: such a rail
// section has length 0 and is not drawn.
std::shared_ptr<TTexture> Picture(const TString& name)
{
    return name.IsEmpty() ? nullptr : TTexture::Get(name, 0);
}

TWindowManager* Manager()
{
    return TWindowManager::GetInstance();
}

}  // namespace

TWindow* TSlider::Create()
{
    return new TSlider();
}

TSlider::TSlider() : mThumb(new TImage(false))
{
}

TSlider::~TSlider()
{
    // Once a child, the thumb goes with the other children.
    if (mThumb->GetParent() != this)
        delete mThumb;
}

void TSlider::Init(TWindowStyle& style)
{
    TWindow::Init(style);
    // A later Init only places the window again; the value and the pictures stay, and the thumb is
    // not added as a child twice.
    if (mInitialised)
        return;
    mInitialised = true;
    double width = style.GetNumber("w", 0);
    double height = style.GetNumber("h", 0);
    // Any "hslider" of 0 or more says the orientation; else the longer side does.
    double hslider = style.GetNumber("hslider", -1);
    // Without "hslider", a slider of 200 by 20 is horizontal; a square one is vertical, because
    // the width must be the greater.
    mHorizontal = hslider >= 0 ? hslider != 0 : width > height;
    mRailTop = Picture(style.GetString("railtop", TString()));
    mRailMid = Picture(style.GetString("railmid", TString()));
    mRailBottom = Picture(style.GetString("railbot", TString()));
    mThumbImage = Picture(style.GetString("sliderimage", TString()));
    mThumbRollImage = Picture(style.GetString("sliderrollimage", TString()));
    SetName(style.GetString("name", GetName()));
    mScale = float(style.GetNumber("scale", 1));
    mYOffset = int(style.GetNumber("yoffset", 0));
    // The scale, the offset and the thumb's picture must be set before UpdateThickness measures
    // them, and SetValue comes last because it places the thumb by the sizes found.
    mThumb->SetTexture(mThumbImage, mScale);
    AddChild(mThumb, true);
    UpdateThickness();
    SetValue(float(style.GetNumber("value", 0)), true);
}

// Takes the largest of the scaled rail widths and the thumb's size across plus the offset's
// absolute value: rails 20 wide at scale 1 with a thumb 24 across and an offset of -3 give 27. A
// rail's width counts for both orientations, since a horizontal slider turns its pictures. The
// window keeps its length and is resized only across.
void TSlider::UpdateThickness()
{
    for (const auto* rail : {&mRailTop, &mRailMid, &mRailBottom})
        if (*rail)
            mThickness = std::max(mThickness, int(float((*rail)->GetWidth()) * mScale));
    int thumbAcross = mHorizontal ? mThumb->GetHeight() : mThumb->GetWidth();
    mThickness = std::max(mThickness, std::abs(mYOffset) + thumbAcross);
    if (mHorizontal)
        Resize(GetWidth(), mThickness);
    else
        Resize(mThickness, GetHeight());
}

// The thumb's own size is taken off the length, so that value 1 puts its far edge at the slider's
// end: a length of 200 and a thumb of 20 leave 180, and value 0.5 places it at 90.
void TSlider::PositionThumb()
{
    int travel = Length() - (mHorizontal ? mThumb->GetWidth() : mThumb->GetHeight());
    int along = int(float(travel) * mValue);
    if (mHorizontal)
        mThumb->MoveTo(along, mYOffset);
    else
        mThumb->MoveTo(mYOffset, along);
}

void TSlider::SetValue(float value, bool silent)
{
    mValue = std::clamp(value, 0.0f, 1.0f);
    PositionThumb();
    if (!silent)
        TellParent(kSliderValChanged);
}

void TSlider::TellParent(int type)
{
    if (mParent)
        mParent->SendMessage(new TMessage(type, GetName()));
}

// The rail --------------------------------------------------------------------

int TSlider::PictureLength(const std::shared_ptr<TTexture>& picture)
{
    return picture ? int(picture->GetHeight()) : 0;
}

void TSlider::Draw()
{
    if (!TRenderer::HasInstance())
        return;
    TRenderer* renderer = TRenderer::GetInstance();
    End2dIfBegun block(renderer->Begin2d());
    renderer->SetCullMode(1);
    int top = PictureLength(mRailTop);
    int bottom = PictureLength(mRailBottom);
    DrawRailSection(mRailTop, 0, top);
    // The middle gets what the ends leave: with ends of 16 in a length of 200 it starts at 16 and
    // runs for 168. If the ends use up the length, the result is 0 or less and DrawRailSection
    // skips it.
    DrawRailSection(mRailMid, top, Length() - top - bottom);
    DrawRailSection(mRailBottom, Length() - bottom, bottom);
}

// A vertical slider draws the picture as it is, stretched along; a
// horizontal one turns it a quarter counter-clockwise, so that the
// picture's top lies at the slider's left end.
void TSlider::DrawRailSection(const std::shared_ptr<TTexture>& picture, int start, int length) const
{
    if (!picture || length <= 0 || picture->GetHeight() == 0)
        return;
    int width = int(picture->GetWidth());
    float stretch = float(length) / float(picture->GetHeight());
    float across = float((mThickness - width) / 2);
    TDrawSpec spec(TVec2(0, 0), mAlpha, 1.0f, kDrawSpecOrigin);
    spec.mBlendMode = 0;
    // The last row is the offset. Picture x runs upwards from the lower edge and picture y runs
    // along the slider: in a thickness of 24, a picture 20 wide has across 2, so its left edge
    // lies at y 22 and its right edge at y 2.
    if (mHorizontal)
        spec.mMatrix = TMat3(0, -1, 0, stretch, 0, 0, float(start), across + float(width), 1);
    else
        spec.mMatrix = TMat3(1, 0, 0, 0, stretch, 0, across, float(start), 1);
    picture->DrawSprite(spec);
}

// The mouse -------------------------------------------------------------------

bool TSlider::IsOnThumb(const TPoint& point) const
{
    return mThumb->GetRect().Contains(point);
}

// A slider without a rollover picture keeps the plain one. The redraw is asked for only when the
// picture changes, as this runs on every mouse move.
void TSlider::ShowThumbImage(bool rollover)
{
    const auto& picture = rollover && mThumbRollImage ? mThumbRollImage : mThumbImage;
    if (mThumb->GetTexture() != picture) {
        mThumb->SetTexture(picture, mScale);
        if (TWindowManager* manager = Manager())
            manager->Invalidate();
    }
}

bool TSlider::OnMouseDown(const TPoint& point)
{
    if (IsOnThumb(point)) {
        mDragging = 1;
        if (TWindowManager* manager = Manager())
            manager->AddMouseListener(this);
        return true;
    }
    const TRect& thumb = mThumb->GetRect();
    // A click on the rail leaves the value alone; the parent is told the direction and may call
    // SetValue. With the thumb from 90 to 110, a click at 50 is a page up.
    bool before = mHorizontal ? point.x < thumb.left : point.y < thumb.top;
    TellParent(before ? kSliderPageUp : kSliderPageDown);
    return true;
}

bool TSlider::OnMouseMove(const TPoint& point)
{
    TWindowManager* manager = Manager();
    ShowThumbImage(IsOnThumb(point) || mDragging);
    // Outside the slider a plain hover ends and the listener is dropped, but a drag goes on and
    // keeps it.
    bool outside = !GetClientRect().Contains(point);
    if (outside && !mDragging) {
        ShowThumbImage(false);
        if (manager)
            manager->RemoveMouseListener(this);
    } else if (manager) {
        manager->AddMouseListener(this);
    }
    // A hover is not consumed. In a drag the pointer's place is divided by the full length: 150 of
    // 200 gives 0.75, and SetValue clamps places beyond the ends.
    if (!mDragging)
        return false;
    // A slider without length ignores drags.
    if (Length() > 0)
        SetValue(float(mHorizontal ? point.x : point.y) / float(Length()), false);
    return true;
}

bool TSlider::OnMouseUp(const TPoint& point)
{
    if (!mDragging)
        return false;
    // Cleared before the parent hears of the release, so that IsDragging is already false in its
    // handler.
    mDragging = 0;
    ShowThumbImage(IsOnThumb(point));
    // OnMouseLeave does nothing during a drag, so a release outside has to restore the plain
    // picture and drop the listener here.
    if (!GetClientRect().Contains(point)) {
        ShowThumbImage(false);
        if (TWindowManager* manager = Manager())
            manager->RemoveMouseListener(this);
    }
    TellParent(kSliderMouseUp);
    return true;
}

bool TSlider::OnMouseLeave()
{
    if (!mDragging) {
        ShowThumbImage(false);
        if (TWindowManager* manager = Manager())
            manager->RemoveMouseListener(this);
    }
    return true;
}
