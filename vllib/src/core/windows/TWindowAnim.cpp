// Window timers.
#include "core/windows/TWindowAnim.h"

#include "core/base/DebugLog.h"
#include "core/windows/TModalWindow.h"
#include "core/windows/TWindow.h"

// Ties a window to one lazily created timer task: the modal layer's task list runs it, and
// whichever side lets go first clears the other's pointer, so neither calls through a stale one.
TWindowAnim::~TWindowAnim()
{
    if (mWindow)
        mWindow->mTimer = nullptr;
}

bool TWindowAnim::Update()
{
    return mWindow && mWindow->OnTimer();
}

TWindowAnim* TWindow::GetTimer()
{
    if (mTimer)
        return mTimer;
    TModalWindow* modal = WindowCast<TModalWindow>(this);
    if (!modal)
        modal = GetModal();
    if (!modal) {
        DebugLog("Window timer without a modal window: %s '%s'", GetClassName(), mName.CStr());
        return nullptr;
    }
    mTimer = new TWindowAnim(this);
    modal->AddTask(mTimer);
    // Timers wait while their layer's clock stands still.
    mTimer->SetClock(&modal->GetClock());
    return mTimer;
}

void TWindow::SetTimer(uint32_t delay, bool repeat, bool fromNow, bool catchUp)
{
    if (TWindowAnim* timer = GetTimer())
        timer->SetDelay(delay, repeat, fromNow, catchUp);
}

TWindowAnim* TWindow::ReleaseTimer()
{
    TWindowAnim* timer = mTimer;
    // Once detached, the timer's next Update returns false, which ends the task, and its
    // destructor leaves the window alone. It is returned, not deleted here.
    if (timer)
        timer->mWindow = nullptr;
    mTimer = nullptr;
    return timer;
}
