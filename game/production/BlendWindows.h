// Small steps the blends book, its pages and the blend chooser share: the
// parts a layout script made, found by name at any depth and used only
// when they are of the expected class.
#pragma once

#include "core/base/TString.h"
#include "core/windows/TWindow.h"

#include <set>

class TText;

// The descendant of that name when it is a T; null otherwise.
template <class T>
T* FindPart(TWindow* root, const char* name)
{
    return root ? WindowCast<T>(root->FindChild(name, -1)) : nullptr;
}

// Shows or hides the window (kWindowVisible); nothing for null.
void SetPartShown(TWindow* window, bool shown);
// Sets the text of the descendant TText of that name, when there is one.
void SetPartText(TWindow* root, const char* name, const TString& text);
// Drops the contents of every tooltip below the window (they live in the
// modal), then schedules the window's children for deletion.
void ClearPage(TWindow* window);
// Runs a layout script with the window as the current one.
void RunLayout(TWindow* window, const char* script);
// The regions' string-table texts in set order: ", " after each but the
// last two, beforeLast between the last two.
TString JoinRegionNames(const std::set<TString>& regions, const TString& beforeLast);
