#include "platform/app/TestQueries.h"

#include "core/windows/TButton.h"
#include "core/windows/TModalWindow.h"
#include "core/windows/TText.h"
#include "core/windows/TWindowManager.h"

#include <algorithm>
#include <cstring>

namespace {

TTestValueReader gValueReader = nullptr;

TWindow* FindShownIn(TWindow* window, const TString& name)
{
    if (window->GetName() == name && window->IsShown())
        return window;
    for (TWindow* child : window->GetChildren())
        if (TWindow* found = FindShownIn(child, name))
            return found;
    return nullptr;
}

// A text copied with its end, cut to fit; false for no room at all.
int CopyOut(const TString& text, char* buffer, int size)
{
    if (!buffer || size <= 0)
        return 0;
    const size_t length = std::min(size_t(text.Length()), size_t(size - 1));
    std::memcpy(buffer, text.CStr(), length);
    buffer[length] = '\0';
    return 1;
}

int FindWindowRect(const char* name, int rect[4])
{
    TWindow* window = name && rect ? FindShownWindow(name) : nullptr;
    if (!window)
        return 0;
    const TRect screen = window->GetScreenRect();
    rect[0] = screen.left;
    rect[1] = screen.top;
    rect[2] = screen.right;
    rect[3] = screen.bottom;
    return 1;
}

int ReadWindowText(const char* name, char* buffer, int size)
{
    auto* text = name ? WindowCast<TText>(FindShownWindow(name)) : nullptr;
    return text ? CopyOut(text->GetText(), buffer, size) : 0;
}

int ReadGameValue(const char* name, char* buffer, int size)
{
    if (!name || !gValueReader)
        return 0;
    const TString value = gValueReader(name);
    return value.IsEmpty() ? 0 : CopyOut(value, buffer, size);
}

void Redraw()
{
    if (TWindowManager* manager = TWindowManager::GetInstance())
        manager->Invalidate();
}

// Whether a press at the screen point reaches the window of the top layer:
// inside it and, for a button, where it takes a click. Windows of the layer
// that lie over it and take no clicks themselves (a frame about the screen)
// let presses through, so they are not asked.
bool ReachesAt(TWindow* window, const TPoint& point)
{
    const TPoint local = window->ScreenToClient(point);
    auto* button = WindowCast<TButton>(window);
    return button ? button->TakesClickAt(local) : window->GetClientRect().Contains(local);
}

int FindClickPointOf(const char* name, int point[2])
{
    TWindow* window = name && point ? FindShownWindow(name) : nullptr;
    TPoint found;
    if (!window || !FindClickPoint(window, found))
        return 0;
    point[0] = found.x;
    point[1] = found.y;
    return 1;
}

const TTestQueries kQueries = {sizeof(TTestQueries), FindWindowRect, ReadWindowText, ReadGameValue, Redraw,
                               FindClickPointOf};

}  // namespace

void SetTestValueReader(TTestValueReader reader)
{
    gValueReader = reader;
}

const TTestQueries* GetTestQueries()
{
    return &kQueries;
}

TWindow* FindShownWindow(const TString& name)
{
    TWindowManager* manager = TWindowManager::GetInstance();
    if (!manager || name.IsEmpty())
        return nullptr;
    for (TWindow* layer = manager->GetTopModal(); layer; layer = layer->GetModal())
        if (TWindow* found = FindShownIn(layer, name))
            return found;
    return nullptr;
}

bool FindClickPoint(TWindow* window, TPoint& point)
{
    TWindowManager* manager = TWindowManager::GetInstance();
    TModalWindow* top = manager ? manager->GetTopModal() : nullptr;
    // A dialog over the window's layer takes every press.
    if (!window || !top || !window->IsShown() || (window != top && window->GetModal() != top))
        return false;
    const TRect rect = window->GetScreenRect();
    const TPoint centre{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    auto reaches = [&](int x, int y) {
        if (x < rect.left || x >= rect.right || y < rect.top || y >= rect.bottom || !ReachesAt(window, TPoint{x, y}))
            return false;
        point = TPoint{x, y};
        return true;
    };
    // Squares of growing size about the centre, the points of their edges
    // from the middles of the edges outwards.
    const int farthest = std::max({centre.x - rect.left, rect.right - centre.x, centre.y - rect.top,
                                   rect.bottom - centre.y});
    for (int r = 0; r <= farthest; ++r)
        for (int k = 0; k <= 2 * r; ++k) {
            const int d = k % 2 ? -(k + 1) / 2 : k / 2;
            if (reaches(centre.x + d, centre.y - r) || reaches(centre.x + d, centre.y + r) ||
                reaches(centre.x - r, centre.y + d) || reaches(centre.x + r, centre.y + d))
                return true;
        }
    return false;
}
