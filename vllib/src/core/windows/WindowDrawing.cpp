// Drawing the window tree and hit testing it.
#include "core/windows/TWindow.h"

#include "platform/renderer/TRenderer.h"

namespace {

// Draws a window with its children clipped to it, and finds the window under a point by walking
// down the same tree. Pass 0 draws what is visible, pass 1 draws and marks the texture windows,
// and pass 2 leaves out the marked ones. The marks last until the window manager clears them for a
// new frame.
bool IsEmpty(const TRect& rect)
{
    return rect.left >= rect.right || rect.top >= rect.bottom;
}

}  // namespace

bool TWindow::DrawTree(int pass)
{
    if (!(mFlags & kWindowVisible))
        return false;
    if (pass == 1) {
        // The parent must be marked already, so a branch ends at its first window that is not for
        // the texture.
        if (!(mFlags & kWindowToTexture) || !mParent || !(mParent->mFlags & kWindowInTexture))
            return false;
        mFlags |= kWindowInTexture;
    } else if (pass == 2 && (mFlags & kWindowInTexture)) {
        return false;
    }
    if (!TRenderer::HasInstance())
        return true;
    TRenderer* renderer = TRenderer::GetInstance();
    TRect screen = GetScreenRect();
    TRect area;
    area.Intersect(renderer->GetClipRect(), screen);
    if (IsEmpty(area))
        return true;
    renderer->PushViewport(screen);
    renderer->PushClipRect(area);
    Draw();
    // Back to front: the first child is the front-most. Modal children are
    // layers of their own, drawn by the window manager in their turn.
    for (size_t i = mChildren.size(); i-- > 0;) {
        // Drawing may shrink the list: if five children become three after index 4, index 3 is
        // skipped and 2 comes next.
        if (i >= mChildren.size())
            continue;
        TWindow* child = mChildren[i];
        if (!(child->mFlags & kWindowModal))
            child->DrawTree(pass);
    }
    PostDraw();
    renderer->PopViewport();
    renderer->PopClipRect();
    return true;
}

TWindow* TWindow::ChildAt(const TPoint& point)
{
    for (TWindow* child : mChildren)
        if (child->IsShown() && child->mRect.Contains(point))
            return child;
    return this;
}

TWindow* TWindow::HitTest(const TPoint& point, int depth)
{
    TWindow* window = this;
    TPoint local = point;
    // Depth 0 gives this window itself; a negative depth never counts down to 0, so the walk ends
    // only where no child holds the point.
    for (; depth != 0; --depth) {
        TWindow* child = window->ChildAt(local);
        if (child == window)
            break;
        local = child->ParentToClient(local);
        window = child;
    }
    return window;
}
