// TModalWindow: a layer of the user interface (the screen, every full
// screen, every dialog), with the task list and the clock of its windows.
// Scripts cannot create it by type name.
#pragma once

#include "core/base/TClock.h"
#include "core/base/TTaskList.h"
#include "core/windows/TWindow.h"

class TModalWindow : public TWindow {
    VL_CLASS_IDENTITY(TModalWindow, TWindow)

public:
    TModalWindow();
    // Posts kModalClosed named with the id string, for the scripts that wait on it.
    ~TModalWindow() override;

    // Starts the layer's clock.
    bool OnAttach() override;

    TTaskList& GetTasks() { return mTasks; }
    TClock& GetClock() { return mClock; }

private:
    TTaskList mTasks;
    TClock mClock;
};
