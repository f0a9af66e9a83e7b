// The window base: identity, geometry, flags and the tree.
#include "core/windows/TWindow.h"

#include "core/windows/PendingPlacement.h"
#include "core/windows/TModalWindow.h"
#include "core/windows/TWindowAnim.h"
#include "core/windows/TWindowManager.h"
#include "core/windows/WindowSpiders.h"

#include <algorithm>

namespace {

// Counts every window of the run, from 0.
uint32_t gNextWindowId = 0;

void InvalidateTree()
{
    // Without a manager there is nothing to redraw, so geometry and tree changes still work before
    // one exists or after it is gone.
    if (TWindowManager* manager = TWindowManager::GetInstance())
        manager->Invalidate();
}

}  // namespace

TWindow* TWindow::Create()
{
    return new TWindow();
}

TWindow* CreateWindowByIdentity(TClassId identity)
{
    if (!identity)
        return nullptr;
    auto factory = reinterpret_cast<TWindowFactory>(const_cast<void*>(identity));
    // An abstract class's function returns its own address instead of an object, so the result
    // must be compared with the identity before anyone dereferences it.
    TWindow* window = factory();
    return static_cast<const void*>(window) == identity ? nullptr : window;
}

TWindow::TWindow() : mId(gNextWindowId++)
{
}

TWindow::~TWindow()
{
    ForgetPendingPlacement(this);
    // The task belongs to the modal's task list and can outlive this window, so its back pointer
    // is cleared rather than the task deleted.
    if (mTimer)
        mTimer->mWindow = nullptr;
    mTimer = nullptr;
    InvalidateTree();
    if (TModalWindow* modal = GetModal())
        modal->SetCovering(this, false);
    // Children are deleted while their parent pointers still lead here. This destructor does not
    // take a window out of its parent's list, so the loop's iterators stay valid.
    for (TWindow* child : mChildren)
        delete child;
    mChildren.clear();
    if (TWindowManager* manager = TWindowManager::GetInstance())
        manager->ForgetWindow(this);
}

bool TWindow::OnMouseHover(const TPoint& point)
{
    TWindowManager* manager = TWindowManager::GetInstance();
    return manager && manager->OnMouseHover(this, point);
}

// Geometry -------------------------------------------------------------------

TRect TWindow::GetScreenRect() const
{
    TRect rect = mRect;
    // Only the left-top corners of ancestors are added, so the size is unchanged: (10, 5, 30, 25)
    // in a root at (100, 50) becomes (110, 55, 130, 75).
    for (const TWindow* ancestor = mParent; ancestor; ancestor = ancestor->mParent) {
        rect.left += ancestor->mRect.left;
        rect.right += ancestor->mRect.left;
        rect.top += ancestor->mRect.top;
        rect.bottom += ancestor->mRect.top;
    }
    return rect;
}

TPoint TWindow::ClientToScreen(const TPoint& point) const
{
    TRect screen = GetScreenRect();
    return TPoint{point.x + screen.left, point.y + screen.top};
}

TPoint TWindow::ScreenToClient(const TPoint& point) const
{
    TRect screen = GetScreenRect();
    return TPoint{point.x - screen.left, point.y - screen.top};
}

TPoint TWindow::ClientToParent(const TPoint& point) const
{
    return TPoint{point.x + mRect.left, point.y + mRect.top};
}

TPoint TWindow::ParentToClient(const TPoint& point) const
{
    return TPoint{point.x - mRect.left, point.y - mRect.top};
}

void TWindow::MoveTo(int x, int y)
{
    // The width and height are read from the old rectangle before the assignment replaces it.
    mRect = TRect(x, y, x + GetWidth(), y + GetHeight());
    InvalidateTree();
}

void TWindow::Resize(int width, int height)
{
    mRect.right = mRect.left + width;
    mRect.bottom = mRect.top + height;
    InvalidateTree();
    // Without a root screen there is nothing that the window could cover.
    TWindowManager* manager = TWindowManager::GetInstance();
    TWindow* screen = manager ? manager->GetScreen() : nullptr;
    if (screen)
        TellModalWhetherCovering(screen->GetWidth(), screen->GetHeight());
    else if (TModalWindow* modal = GetModal())
        modal->SetCovering(this, false);
}

void TWindow::SetFlags(uint32_t flags)
{
    uint32_t old = mFlags;
    // The low byte always survives: old flags 0x0102 with an argument of 0x0801 give 0x0802, which
    // clears visible, sets opaque and ignores the requested modal bit.
    mFlags = (flags & 0xFF00u) | (old & 0x00FFu);
    if ((old ^ mFlags) & kWindowVisible)
        InvalidateTree();
    // The opaque bit may have changed, and covering depends on it.
    if (TModalWindow* modal = GetModal())
        TellModalWhetherCovering(modal->GetWidth(), modal->GetHeight());
}

void TWindow::TellModalWhetherCovering(int coveredWidth, int coveredHeight)
{
    TModalWindow* modal = GetModal();
    if (!modal)
        return;
    // The size must match exactly. A false result is passed on too, so that a window that stopped
    // covering is withdrawn.
    bool covers = (mFlags & kWindowOpaque) && GetWidth() == coveredWidth && GetHeight() == coveredHeight;
    modal->SetCovering(this, covers);
}

// Identity -------------------------------------------------------------------

TWindow* TWindow::SetParent(TWindow* parent)
{
    // Only the pointer changes; neither the old nor the new parent's child list is touched, so the
    // caller must keep those in step.
    TWindow* previous = mParent;
    mParent = parent;
    return previous;
}

TString TWindow::GetIdString() const
{
    // Short ids are padded on the left with spaces to eight characters, so id 26 gives six spaces
    // and then "1a".
    return TString::Format("%8x", mId);
}

// The tree -------------------------------------------------------------------

bool TWindow::AddChild(TWindow* child, bool attach)
{
    if (!child || child == this)
        return false;
    // A window in two child lists would be deleted twice.
    if (child->mParent && child->mParent != this)
        child->mParent->RemoveChild(child);
    if (std::find(mChildren.begin(), mChildren.end(), child) == mChildren.end())
        mChildren.insert(mChildren.begin(), child);
    // The parent is set before OnAttach runs, so the child can already reach its modal through
    // GetModal.
    child->mParent = this;
    if (attach && !child->OnAttach()) {
        child->mParent = nullptr;
        // A refused child is not deleted and does not return to its former parent, so it is the
        // caller's again. Erasing by value also copes with an OnAttach that has already removed
        // the child.
        mChildren.erase(std::remove(mChildren.begin(), mChildren.end(), child), mChildren.end());
        InvalidateTree();
        return false;
    }
    return true;
}

// Detaches without deleting: ownership passes to the caller.
void TWindow::RemoveChild(TWindow* child)
{
    if (!child)
        return;
    auto at = std::find(mChildren.begin(), mChildren.end(), child);
    if (at != mChildren.end()) {
        mChildren.erase(at);
        InvalidateTree();
    }
    // Found while the child's parent pointer still stands.
    if (TModalWindow* modal = child->GetModal())
        modal->SetCovering(child, false);
    child->mParent = nullptr;
}

void TWindow::SetZOrder(int mode)
{
    if (!mParent)
        return;
    std::vector<TWindow*>& siblings = mParent->mChildren;
    auto at = std::find(siblings.begin(), siblings.end(), this);
    if (at == siblings.end())
        return;
    size_t index = size_t(at - siblings.begin());
    // With siblings A B C D E and this window as C, mode 1 gives C A B D E, mode 2 A C B D E, mode
    // 3 A B D C E, and any other mode A B D E C. Modes 2 and 3 do nothing at their end of the
    // list.
    switch (mode) {
    case 1:
        std::rotate(siblings.begin(), at, at + 1);
        break;
    case 2:
        if (index > 0)
            std::swap(siblings[index], siblings[index - 1]);
        break;
    case 3:
        if (index + 1 < siblings.size())
            std::swap(siblings[index], siblings[index + 1]);
        break;
    default:
        std::rotate(at, at + 1, siblings.end());
        break;
    }
    InvalidateTree();
}

TWindow* TWindow::FindChild(const TString& name, int depth)
{
    if (mName == name)
        return this;
    // Depth 0 tests this window alone and 1 adds its direct children. A negative depth moves
    // further from 0 at each level, so it never stops the search.
    if (depth == 0)
        return nullptr;
    for (size_t i = 0; i < mChildren.size(); ++i)
        if (TWindow* found = mChildren[i]->FindChild(name, depth - 1))
            return found;
    return nullptr;
}

void TWindow::VisitChildren(TWindowSpider& spider, bool backwards)
{
    if (mChildren.empty())
        return;
    TWindow* current = backwards ? mChildren.back() : mChildren.front();
    // The walk keeps window pointers and looks the position up again each round, because a change
    // to the list by Process would invalidate iterators.
    while (current) {
        // The next child is taken first, so that Process may remove the current one.
        auto at = std::find(mChildren.begin(), mChildren.end(), current);
        TWindow* next = nullptr;
        if (backwards && at != mChildren.begin())
            next = *(at - 1);
        else if (!backwards && at != mChildren.end() && at + 1 != mChildren.end())
            next = *(at + 1);
        if (!spider.Process(current))
            return;
        // A next child that Process took out of the list ends the walk.
        if (next && std::find(mChildren.begin(), mChildren.end(), next) == mChildren.end())
            return;
        current = next;
    }
}

void TWindow::DeleteChildren()
{
    ChildrenDelete spider(this, TWindowManager::GetInstance());
    VisitChildren(spider, false);
}

void TWindow::FitToChildren()
{
    // The search starts from the current size, and Resize then keeps the left-top corner and
    // updates the covering state.
    GetLargest spider(GetWidth(), GetHeight());
    VisitChildren(spider, false);
    Resize(spider.mRight, spider.mBottom);
}

TModalWindow* TWindow::GetModal() const
{
    // The search starts at the parent, so a modal gets the modal outside it, if there is one.
    for (TWindow* ancestor = mParent; ancestor; ancestor = ancestor->mParent)
        if (ancestor->mFlags & kWindowModal)
            return WindowCast<TModalWindow>(ancestor);
    return nullptr;
}

bool TWindow::IsShown() const
{
    // A modal's own ancestors are not consulted.
    if (mFlags & kWindowModal)
        return (mFlags & kWindowVisible) != 0;
    for (const TWindow* window = this; window; window = window->mParent) {
        if (!(window->mFlags & kWindowVisible))
            return false;
        // Tested after visibility, so a hidden modal hides everything inside it, while windows
        // above the modal have no say.
        if (window->mFlags & kWindowModal)
            return true;
    }
    return false;
}
