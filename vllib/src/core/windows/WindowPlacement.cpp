// Placing a window from its description: positions and sizes in pixels or
// as the placement codes, resolved against the parent's size.
#include "core/windows/TWindow.h"

#include "core/windows/TWindowStyle.h"

#include <cstdint>

namespace {

// The "align" bits that concern placement (the text alignment constants).
constexpr int kAlignCenterX = 1;
constexpr int kAlignFarX = 2;
constexpr int kAlignCenterY = 4;
constexpr int kAlignFarY = 8;

// A position in this range is a centre code: kCenter plus an offset.
constexpr int kCenterCodeLow = 40000;
constexpr int kCenterCodeHigh = 106666;

// Scripts may give any number; results stay where rectangle arithmetic
// cannot overflow.
constexpr int64_t kLimit = 1000000000;

int Clamped(int64_t value)
{
    return int(value < -kLimit ? -kLimit : value > kLimit ? kLimit : value);
}

// Whether an axis can only be resolved with the parent's size.
bool NeedsParentSize(int position, int size)
{
    return position < 0 || position > kCenterCodeLow || size < 0 || size > kCenter;
}

// Whether an axis waits for a size that the window does not have yet.
bool WaitsForSize(int position, int size)
{
    return (position > kCenterCodeLow || position < 0) && size == 0;
}

// One axis of the placement: a position and a size, and what resolves them.
struct Axis {
    int64_t position;
    int64_t size;
    int64_t parentSize;
    bool hasParent;
    bool center;
    bool far;
    bool hasAlign;

    // A position alone, for a window of the given size.
    int64_t ResolvePosition(int64_t p, int64_t s) const
    {
        if (p > kCenterCodeHigh)
            return p + parentSize - kMax;
        if (p > kCenterCodeLow)
            return parentSize / 2 - s / 2 + (p - kCenter);
        if (p < 0 && !hasAlign)
            return p + parentSize;
        return p;
    }

    // A centre or far-edge code with a size that reaches the far edge.
    void ResolveBoth()
    {
        int64_t v = position > kCenterCodeHigh ? position + parentSize - kMax : position - kCenter;
        if (v >= 0) {
            size = size + parentSize - (2 * v + kMax);
            position = 2 * v;
        } else {
            size = size + parentSize + 2 * v - kMax;
            position = 0;
        }
    }

    void Resolve()
    {
        if (position < kCenterCodeLow || position > kCenterCodeHigh) {
            if ((center || far) && size == 0)
                return;
            if (center)
                position -= size / 2;
            else if (far)
                position -= size;
        }
        if (!hasParent)
            return;
        if (size > kCenter) {
            if (position > kCenterCodeLow) {
                ResolveBoth();
            } else {
                position = ResolvePosition(position, size);
                size = parentSize - position + (size - kMax);
            }
        } else if (size >= 0) {
            position = ResolvePosition(position, size);
        } else {
            size = -size;
            if (size <= kCenter) {
                position = ResolvePosition(position, size) - size;
            } else if (position > kCenterCodeLow) {
                ResolveBoth();
            }
        }
    }
};

}  // namespace

int ResolvePlacementPosition(int position, int size, int parentSize, bool hasParent, int axisAlign, bool hasAlign)
{
    Axis axis{position, size, parentSize, hasParent, (axisAlign & kAxisAlignCenter) != 0,
              (axisAlign & kAxisAlignFar) != 0, hasAlign};
    axis.Resolve();
    return Clamped(axis.position);
}

void TWindow::Init(TWindowStyle& style)
{
    SetName(style.GetString("name", TString()));
    ApplyPlacement(style);
}

void TWindow::PostInit(TWindowStyle& style)
{
    if (style.GetBool("fit", false))
        FitToChildren();
    ApplyPlacement(style);
}

void TWindow::ApplyPlacement(TWindowStyle& style)
{
    int x = style.GetInt("x", 0);
    int y = style.GetInt("y", 0);
    int w = style.GetInt("w", GetWidth());
    int h = style.GetInt("h", GetHeight());
    if (mParent) {
        if (NeedsParentSize(x, w) && mParent->GetWidth() == 0)
            return;
        if (NeedsParentSize(y, h) && mParent->GetHeight() == 0)
            return;
    }
    // Such a window is placed by PostInit, once it has a size.
    if (WaitsForSize(x, w) || WaitsForSize(y, h))
        return;
    int align = style.GetInt("align", -1);
    bool hasAlign = align != -1;
    int bits = hasAlign ? align : 0;
    bool hasParent = mParent != nullptr;
    Axis horizontal{x, w, hasParent ? mParent->GetWidth() : 0, hasParent, (bits & kAlignCenterX) != 0,
                    (bits & kAlignFarX) != 0, hasAlign};
    Axis vertical{y, h, hasParent ? mParent->GetHeight() : 0, hasParent, (bits & kAlignCenterY) != 0,
                  (bits & kAlignFarY) != 0, hasAlign};
    horizontal.Resolve();
    vertical.Resolve();
    // A window that already has a position or a size keeps it.
    MoveTo(mRect.left != 0 ? mRect.left : Clamped(horizontal.position),
           mRect.top != 0 ? mRect.top : Clamped(vertical.position));
    Resize(GetWidth() != 0 ? GetWidth() : Clamped(horizontal.size), GetHeight() != 0 ? GetHeight() : Clamped(vertical.size));
}
