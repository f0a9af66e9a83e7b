// The volume bar's knob.
#include "shell/widgets/TAdjustBar.h"

#include "core/base/TMessage.h"
#include "core/windows/TWindowManager.h"
#include "platform/renderer/TTexture.h"

#include <algorithm>

TAdjustBar::TAdjustBar() : TImage(true) {}

void TAdjustBar::SetRange(int left, int top, int right, int bottom, const TString& knob, int mode, float fraction)
{
    mFraction = fraction;
    mRange = TRect(left, top, right, bottom);
    mMode = mode;
    mDragging = false;
    SetTexture(TTexture::Get(knob, 0), 1.0f);
    // Needs the picture set first, as it uses the knob's size. Range 100 to 300, knob 20 wide,
    // fraction 0.5: travel is 180 and the knob's left is 190.
    MoveTo(left + int(float(Travel()) * fraction), top + (bottom - top) / 2 - GetHeight() / 2);
}

int TAdjustBar::Travel() const
{
    return std::max(mRange.Width() - GetWidth(), 0);
}

bool TAdjustBar::OnMouseDown(const TPoint& point)
{
    // Listens to the mouse for the length of the drag; OnMouseUp ends it.
    if (TWindowManager* manager = TWindowManager::GetInstance())
        manager->AddMouseListener(this);
    mDragging = true;
    mGrab = point;
    return true;
}

bool TAdjustBar::OnMouseMove(const TPoint& point)
{
    if (!mDragging)
        return false;
    if (mMode == kHorizontal) {
        // Moves by the distance from the grabbed point, so the knob keeps its place under the
        // pointer. Left 190, grabbed at 5, pointer at 15: the new left is 200 and the fraction 100
        // / 180.
        const int left = std::clamp(mRect.left + point.x - mGrab.x, mRange.left, mRange.left + Travel());
        MoveTo(left, mRect.top);
        // A knob as long as its range has no travel: it stays at the start.
        mFraction = Travel() > 0 ? float(left - mRange.left) / float(Travel()) : 0.0f;
        Report();
    }
    return true;
}

bool TAdjustBar::OnMouseUp(const TPoint&)
{
    if (TWindowManager* manager = TWindowManager::GetInstance())
        manager->RemoveMouseListener(this);
    mDragging = false;
    Report();
    return true;
}

void TAdjustBar::Report()
{
    // The message carries just the name; a receiver reads GetFraction, so mFraction must be up to
    // date before this.
    SendMessage(new TMessage(kSliderValChanged, GetName()));
}
