// What an end-to-end test harness may ask the running program: where a
// named window is, what a named text window shows, and the values that the
// game names (its state, where the player is, ...). The harness gets the
// table once, when it is loaded, and calls it only on the main thread, where
// the window tree and the game change: from its frame calls, and from the
// idle turns the engine gives it, which come also while the screen stands
// still. Nothing of it runs without a harness.
#pragma once

#include "core/base/Geometry.h"
#include "core/base/TString.h"

class TWindow;

extern "C" {
struct TTestQueries {
    // sizeof(TTestQueries): entries are only ever added at the end.
    int size;
    // The screen rectangle (left, top, right, bottom; right and bottom
    // exclusive) of the shown window of that name: 1, or 0 when no shown
    // window has the name.
    int (*findWindow)(const char* name, int rect[4]);
    // The text of the shown text window of that name, copied with its end
    // into the buffer (cut to fit): 1, or 0 when there is none.
    int (*windowText)(const char* name, char* buffer, int size);
    // The game's value of that name, copied the same way: 1, or 0 when the
    // game names no such value.
    int (*gameValue)(const char* name, char* buffer, int size);
    // The whole screen is drawn again at the next frame, so that a frame
    // comes also when nothing moves.
    void (*redraw)();
    // A screen point where a press would reach the shown window of that
    // name: the window is on the top layer (no dialog over it), and the
    // point is inside it and on a button's click mask where it has one: the
    // centre, or the first such point on squares growing about it. 1, or 0
    // when there is none.
    int (*clickPoint)(const char* name, int point[2]);
};
}

// The game's values for test harnesses: the reader answers "" for a name it
// does not know. Null (the start): no values.
using TTestValueReader = TString (*)(const TString& name);
void SetTestValueReader(TTestValueReader reader);

const TTestQueries* GetTestQueries();

// The shown window of that name: the top layer of the modal stack is
// searched first, then each layer below it down to the screen, each front
// to back and depth first. Null when none is shown.
TWindow* FindShownWindow(const TString& name);
// A point of the screen where a press would reach the window, as near its
// centre as found (see TTestQueries::clickPoint); false when there is none.
bool FindClickPoint(TWindow* window, TPoint& point);
