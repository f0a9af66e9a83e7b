// THelp: the window of the help dialog (script type "HelpWindow"). The
// dialog's script builds the frame, a child named "help_content" and the
// buttons; the window shows the current page of the help book inside the
// content window and gives the script six functions to page through the
// book: SetHelpPage, GetHelpPage, GetTotalHelpPages, ShowHelpPage,
// CloseHelpWindow and GetCurrentHelpPageString.
#pragma once

#include "core/windows/TWindow.h"

#include <cstdint>

class THelp : public TWindow {
    VL_WINDOW_IDENTITY(THelp, TWindow)

public:
    // A full-screen window named "help_window" that binds the six functions.
    THelp();
    // Sets the six functions to nil.
    ~THelp() override;

    // The window keeps its own name and size: the table's keys are not read.
    void Init(TWindowStyle& style) override {}
    // Finds the content window at any depth and shows the current page;
    // the window is not fitted or placed again.
    void PostInit(TWindowStyle& style) override;

    // Script functions.
    // Any number: a page outside the book shows nothing.
    void SetHelpPage(int32_t page);
    int32_t GetHelpPage();
    int32_t GetTotalHelpPages();
    // Empties the content window, then runs the current page's script inside
    // it. A page outside the book, a page without a script and a window
    // that has been closed show nothing.
    void ShowHelpPage();
    // Removes every child and schedules the window for deletion.
    void CloseHelpWindow();
    // "2/7" for the second of seven pages.
    TString GetCurrentHelpPageString();

    TWindow* GetContent() const { return mContent; }

private:
    TWindow* mContent = nullptr;
};
