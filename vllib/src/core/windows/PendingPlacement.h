// Placements that wait for the parent's size: a window described as centred
// or placed from the far edges of a parent that has no size yet (a dialog's
// layer, whose script builds it before the layer gets its size) is placed
// once the parent has one.
#pragma once

class TWindow;

// Places the children of the window whose placement waited for its size.
void PlacePendingChildren(TWindow* parent);

// The window goes: its waiting placement with it.
void ForgetPendingPlacement(const TWindow* window);
