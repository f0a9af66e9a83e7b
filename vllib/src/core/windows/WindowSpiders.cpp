// The spiders of the window tree's own walks.
#include "core/windows/WindowSpiders.h"

#include "core/windows/TWindow.h"
#include "core/windows/TWindowManager.h"

#include <algorithm>

// Supplies the per-window steps for walks over the tree: measuring extents, deleting children,
// masking flags and announcing a popped modal. The last two can descend by passing themselves to
// VisitChildren.
bool GetLargest::Process(TWindow* window)
{
    mRight = std::max(mRight, window->GetRect().right);
    mBottom = std::max(mBottom, window->GetRect().bottom);
    return true;
}

bool ChildrenDelete::Process(TWindow* window)
{
    // Unlinked first, so the parent never lists a deleted window; without a manager to defer it,
    // deletion is immediate.
    mParent->RemoveChild(window);
    if (mManager)
        mManager->DeleteLater(window);
    else
        delete window;
    return true;
}

bool TWindowClearFlags::Process(TWindow* window)
{
    window->SetFlags(window->GetFlags() & mMask);
    if (mRecurse)
        window->VisitChildren(*this, false);
    return true;
}

bool TModalPoppedSpider::Process(TWindow* window)
{
    window->VisitChildren(*this, false);
    window->OnModalPopped();
    return true;
}
