// The hover region and its content.
#include "shell/widgets/TTooltipWindow.h"

#include "core/base/TMessage.h"
#include "core/windows/TModalWindow.h"
#include "core/windows/TWindowManager.h"
#include "state/GameMessages.h"

namespace {

constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;

// The far edge first, then the near one: a box larger than the screen
// ends at 0.
int ClampAxis(int position, int size, int screen)
{
    if (position > screen - size)
        position = screen - size;
    return position < 0 ? 0 : position;
}

}  // namespace

TPoint ClampToScreen(int x, int y, int width, int height)
{
    return TPoint{ClampAxis(x, width, kScreenWidth), ClampAxis(y, height, kScreenHeight)};
}

TWindow* TTooltipWindow::Create()
{
    return new TTooltipWindow();
}

TTooltipWindow::~TTooltipWindow()
{
    // An installed content belongs to the modal's child list.
    if (!mInstalled)
        delete mContent;
}

bool TTooltipWindow::OnAttach()
{
    mModal = GetModal();
    InstallContent();
    return true;
}

void TTooltipWindow::InstallContent()
{
    if (!mContent || mInstalled)
        return;
    if (!mModal)
        mModal = GetModal();
    if (!mModal)
        return;
    mContent->SetFlags(mContent->GetFlags() & ~kWindowVisible);
    mModal->AddChild(mContent, true);
    mInstalled = 1;
}

void TTooltipWindow::DropContent()
{
    if (!mContent)
        return;
    if (mInstalled && mModal)
        mModal->RemoveChild(mContent);
    delete mContent;
    mContent = nullptr;
    mInstalled = 0;
}

bool TTooltipWindow::OnMessage(TMessage* message)
{
    if (message->mType == kGameCloseTooltip)
        DropContent();
    return false;
}

bool TTooltipWindow::OnMouseMove(const TPoint& point)
{
    if (!mShown) {
        // A region built inside a page before the page joined its layer
        // learns the layer now.
        InstallContent();
        if (TWindowManager* manager = TWindowManager::GetInstance())
            manager->AddMouseListener(this);
        mShown = 1;
        OnShow();
        if (mShown && mContent)
            mContent->SetFlags(mContent->GetFlags() | kWindowVisible);
    }
    PlaceContent(point);
    return mShown != 0;
}

bool TTooltipWindow::OnMouseLeave()
{
    if (mShown) {
        mShown = 0;
        if (mContent)
            mContent->SetFlags(mContent->GetFlags() & ~kWindowVisible);
    }
    if (TWindowManager* manager = TWindowManager::GetInstance())
        manager->RemoveMouseListener(this);
    return true;
}

void TTooltipWindow::SetOffset(int x, int y)
{
    mOffset = TPoint{x, y};
}

// The position is worked out on the screen and given to the content as is:
// the modal it lives in spans the screen from its corner.
void TTooltipWindow::PlaceContent(const TPoint& point)
{
    if (!mContent)
        return;
    mLastPointer = ClientToScreen(point);
    const TPoint at = ClampToScreen(mLastPointer.x + mOffset.x, mLastPointer.y + mOffset.y, mContent->GetWidth(),
                                    mContent->GetHeight());
    mContent->MoveTo(at.x, at.y);
}

void TTooltipWindow::SetContent(TWindow* content)
{
    DropContent();
    mContent = content;
    InstallContent();
}
