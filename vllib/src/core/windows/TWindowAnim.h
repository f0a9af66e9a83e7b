// TWindowAnim: a window's timer, a task on the task list and the clock of
// the window's modal layer. It calls the window's OnTimer when it wakes and
// ends once the window has gone.
#pragma once

#include "core/base/TAnimTask.h"

class TWindow;

class TWindowAnim : public TAnimTask {
public:
    explicit TWindowAnim(TWindow* window) : mWindow(window) {}
    // Clears the window's timer pointer.
    ~TWindowAnim() override;

    // The window's OnTimer; false (the task ends) without a window.
    bool Update() override;

    TWindow* GetWindow() const { return mWindow; }

private:
    friend class TWindow;

    TWindow* mWindow;  // not owned; null once the window is gone
};
