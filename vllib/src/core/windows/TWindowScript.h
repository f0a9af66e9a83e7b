// The main window script: the one script that owns the Lua state in which
// screens and dialogs are described. It keeps the window stack (its last
// entry is the current window, under which windows built from tables are
// created), the registry of window types that scripts create by name, and
// the hand-off of messages and commands that no window took. Its library is
// still the start-up scripts' part: the message metatable, the script
// constants of the game-state keys and message types, the message queues,
// and the bindings that read settings, post messages (among them the quit
// message), put text on the clipboard and play a movie.
#pragma once

#include "core/base/ClassId.h"
#include "core/scripthost/TScript.h"

#include <map>
#include <memory>
#include <vector>

class TFlashMovie;
class TLuaFunction;
class TMessage;
class TWindow;

class TWindowScript : public TScript {
public:
    // The main script has no parent.
    explicit TWindowScript(TWindowScript* parent = nullptr);
    ~TWindowScript() override;

    // Stops and deletes the script's movie when one plays.
    void EndMovie();

    // The window stack. PushWindow makes the window the current one;
    // PopWindow removes the last entry unless it is the only one.
    void PushWindow(TWindow* window);
    void PopWindow();
    // Empties the stack and pushes the window (which may be null).
    void ResetWindowStack(TWindow* window);
    // The last entry; null when the stack is empty.
    TWindow* GetCurrentWindow() const { return mWindowStack.empty() ? nullptr : mWindowStack.back(); }
    int WindowStackDepth() const { return int(mWindowStack.size()); }

    // Registers a window type: scripts get a constructor function of that
    // name, and creating the type calls the identity. A second registration
    // replaces the first.
    void RegisterWindowType(const TString& name, TClassId identity);
    // The identity registered under the name; null when there is none.
    TClassId FindWindowType(const TString& name) const;

    // Hands a message nobody took and a command (either may be null) to the
    // script, which owns them from now on: a coroutine waiting for a message
    // is resumed with them; while it runs they join "gMessageQueue" and
    // "gCommandQueue"; while it waits for anything else the command runs at
    // once and the message is dropped (false).
    bool QueueMessage(TMessage* message, TLuaFunction* command);

    // Whether the texts of text windows are string-table labels; the previous value.
    bool SetUseStringTable(bool use);
    bool GetUseStringTable() const { return mUseStringTable; }

    // "StartMovie" (file, text variables, cut-scene): plays the movie as the
    // script's one movie; false, with no movie kept, when it does not play.
    bool StartMovie(TString file, bool textVariables, bool cutScene);
    // "IsMoviePlaying", "StopMovie".
    bool IsMoviePlaying();
    void StopMovie() { EndMovie(); }

    // "PostMessage" (message userdata): wraps it and posts it to the window
    // manager's queue without a target.
    int PostMessage(lua_State* L);

private:
    // The wait state while the coroutine waits for a message.
    static constexpr int kWaitingForMessage = 3;

    // Pushes the script object of a message: the very object a script
    // posted, or a new one that owns the message.
    void PushMessage(TMessage* message);

    std::vector<TWindow*> mWindowStack;
    std::map<TString, TClassId> mWindowTypes;
    int mWaitState = 1;
    bool mUseStringTable = false;
    std::unique_ptr<TFlashMovie> mMovie;
};
