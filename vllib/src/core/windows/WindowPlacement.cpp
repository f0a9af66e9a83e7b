// Placing a window from its description: positions and sizes in pixels or
// as the placement codes, resolved against the parent's size.
#include "core/windows/TWindow.h"

#include "core/windows/PendingPlacement.h"
#include "core/windows/TWindowStyle.h"

#include <cstdint>
#include <unordered_map>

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

namespace {

// The placement keys of a description.
struct TPlacement {
    int x, y, w, h, align;
};

// Placements that waited for the parent's size, by window, until they can be made.
std::unordered_map<const TWindow*, TPlacement>& PendingPlacements()
{
    static std::unordered_map<const TWindow*, TPlacement> pending;
    return pending;
}

void Place(TWindow& window, const TPlacement& placement)
{
    PendingPlacements().erase(&window);
    const int x = placement.x, y = placement.y, w = placement.w, h = placement.h;
    TWindow* parent = window.GetParent();
    if (parent && ((NeedsParentSize(x, w) && parent->GetWidth() == 0) ||
                   (NeedsParentSize(y, h) && parent->GetHeight() == 0))) {
        PendingPlacements()[&window] = placement;
        return;
    }
    // Such a window is placed by PostInit, once it has a size.
    if (WaitsForSize(x, w) || WaitsForSize(y, h))
        return;
    int align = placement.align;
    bool hasAlign = align != -1;
    int bits = hasAlign ? align : 0;
    bool hasParent = parent != nullptr;
    Axis horizontal{x, w, hasParent ? parent->GetWidth() : 0, hasParent, (bits & kAlignCenterX) != 0,
                    (bits & kAlignFarX) != 0, hasAlign};
    Axis vertical{y, h, hasParent ? parent->GetHeight() : 0, hasParent, (bits & kAlignCenterY) != 0,
                  (bits & kAlignFarY) != 0, hasAlign};
    horizontal.Resolve();
    vertical.Resolve();
    // A window that already has a position or a size keeps it.
    const TRect& rect = window.GetRect();
    window.MoveTo(rect.left != 0 ? rect.left : Clamped(horizontal.position),
                  rect.top != 0 ? rect.top : Clamped(vertical.position));
    window.Resize(window.GetWidth() != 0 ? window.GetWidth() : Clamped(horizontal.size),
                  window.GetHeight() != 0 ? window.GetHeight() : Clamped(vertical.size));
}

}  // namespace

void TWindow::ApplyPlacement(TWindowStyle& style)
{
    Place(*this, TPlacement{style.GetInt("x", 0), style.GetInt("y", 0), style.GetInt("w", GetWidth()),
                            style.GetInt("h", GetHeight()), style.GetInt("align", -1)});
}

void PlacePendingChildren(TWindow* parent)
{
    for (TWindow* child : parent->GetChildren()) {
        auto pending = PendingPlacements().find(child);
        if (pending == PendingPlacements().end())
            continue;
        // The size that PostInit fitted the child to stands for the one it was described with.
        TPlacement placement = pending->second;
        placement.w = placement.w == 0 ? child->GetWidth() : placement.w;
        placement.h = placement.h == 0 ? child->GetHeight() : placement.h;
        Place(*child, placement);
    }
}

void ForgetPendingPlacement(const TWindow* window)
{
    PendingPlacements().erase(window);
}
