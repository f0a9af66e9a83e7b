// The credits roll.
#include "shell/TCreditsWindow.h"

#include "core/base/DebugLog.h"
#include "core/base/TMessage.h"
#include "core/windows/TModalWindow.h"
#include "core/windows/TWindowStyle.h"

namespace {

// Rolls a panel up the screen, one step for each timer tick. PostInit looks the panel up and
// starts the timer, and OnTimer then either moves the panel or ends the roll by sending the close
// message to the surrounding modal window.
constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;
constexpr const char* kContentName = "credits_content";

}  // namespace

TWindow* TCreditsWindow::Create()
{
    return new TCreditsWindow();
}

TCreditsWindow::TCreditsWindow()
{
    SetName("credits_window");
    mRect = TRect(0, 0, kScreenWidth, kScreenHeight);
}

void TCreditsWindow::Init(TWindowStyle& style)
{
    mSpeed = style.GetInt("speed", 1);
}

void TCreditsWindow::PostInit(TWindowStyle&)
{
    mContent = FindChild(kContentName, -1);
    if (!mContent)
        DebugLog("The credits have no panel '%s': the dialog closes at once", kContentName);
    // The timer starts even without a panel, because it is the first tick that closes the dialog.
    SetTimer(kTick, true, true, false);
}

bool TCreditsWindow::OnTimer()
{
    // The script may have taken the panel away since; a window that is no
    // longer found is never touched again.
    if (mContent && FindChild(kContentName, -1) != mContent)
        mContent = nullptr;
    if (!mContent) {
        CloseDialog();
        return false;
    }
    const TRect& panel = mContent->GetRect();
    // The panel's bottom is above 0 here. A panel 2000 high still moves at top -2000, and at speed
    // 1 the next tick finds -2001 and closes.
    if (panel.top < -panel.Height()) {
        CloseDialog();
        return false;
    }
    mContent->MoveTo(panel.left, panel.top - mSpeed);
    return true;
}

void TCreditsWindow::CloseDialog()
{
    TModalWindow* modal = GetModal();
    if (!modal) {
        DebugLog("The credits window is in no dialog: nothing to close");
        return;
    }
    SendMessage(new TMessage(kCloseWindow, modal->GetIdString()));
}
