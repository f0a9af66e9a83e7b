// TModalWindow: a layer of the user interface (the screen, every full
// screen, every dialog). Only the top layer of the window manager's stack
// takes input, runs its tasks and keeps its clock running. A layer owns the
// task list of its windows' timers, animations and scripts, their clock, a
// remembered focus window, the set of children that cover it and a table of
// hot keys that press buttons; Return and Escape press its default and
// cancel buttons. Scripts cannot create it by type name.
#pragma once

#include "core/base/TClock.h"
#include "core/base/TTaskList.h"
#include "core/windows/TWindow.h"

#include <map>
#include <set>

class TModalWindow : public TWindow {
    VL_ABSTRACT_WINDOW_IDENTITY(TModalWindow, TWindow)

public:
    TModalWindow();
    // Posts kModalClosed named with the id string (while a window manager
    // exists), for the scripts that wait on it; then the tasks go.
    ~TModalWindow() override;

    // Starts the layer's clock.
    bool OnAttach() override;
    // Grows around the children, then places the window.
    void PostInit(TWindowStyle& style) override;
    // kCloseWindow pops the modal of that name or id string (consumed even
    // when the name is empty).
    bool OnMessage(TMessage* message) override;
    // Return and Escape: the default or cancel button, else kDefaultAction.
    bool OnChar(uint8_t character) override;
    // Hot keys.
    bool OnKeyDown(uint8_t key, int modifiers) override;
    // Passes the focus on to the remembered focus window.
    void OnSetFocus(TWindow* previous) override;
    // Registers a key text (normalised) for a button name; an empty name
    // removes the key.
    virtual void AddHotKey(const TString& key, const TString& buttonName);

    // The layer's tasks.
    void AddTask(TTask* task) { mTasks.Add(task); }
    bool RemoveTask(TTask* task) { return mTasks.Remove(task); }
    void ClearTasks() { mTasks.DeleteAll(); }
    void RunTasks(int kind) { mTasks.Run(kind); }
    TTaskList& GetTasks() { return mTasks; }
    TClock& GetClock() { return mClock; }

    // The window that takes the keyboard focus whenever this layer gets it;
    // it becomes the focus at once while the layer holds the focus.
    void SetFocusWindow(TWindow* window);
    TWindow* GetFocusWindow() const { return mFocusWindow; }

    // Adds a child that is opaque and as large as the layer (or the screen)
    // to the covering set, or withdraws it; the layer is opaque while the
    // set is not empty.
    void SetCovering(TWindow* window, bool covers);

    // The canonical text of a hot key: lower case, then the modifiers in the
    // order shift-, ctrl-, alt- followed by the last character in upper
    // case; "@" and a character stands for that character with any modifiers.
    static TString NormalizeHotKey(const TString& key);
    // Clicks the button of that name under the layer.
    void PressHotKeyButton(const TString& buttonName);
    // The button name of a normalised key text; empty when none.
    TString FindHotKey(const TString& key) const;

private:
    TTaskList mTasks;
    TWindow* mFocusWindow = nullptr;
    bool mPassingFocus = false;
    std::set<TWindow*> mCovering;
    TClock mClock;
    std::map<TString, TString> mHotKeys;
};
