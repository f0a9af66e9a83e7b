// The main window script: the one script task that owns the Lua state in
// which screens and dialogs are described. It keeps the window stack (its
// last entry is the current window, under which windows built from tables
// are created), the registry of window types that scripts create by name,
// the hand-off of messages and commands that no window took to the script's
// coroutine or its queues, and the movie slot of the splash screens. Its
// script library, "gScreenInit", is run last by the constructor.
#pragma once

#include "core/base/ClassId.h"
#include "core/scripthost/TScript.h"

#include <map>
#include <memory>
#include <optional>
#include <vector>

class TFlashMovie;
class TLuaFunction;
class TLuaTable;
class TMessage;
class TWindow;

class TWindowScript : public TScript {
public:
    // A new Lua state with the window bindings, the window types "Slider",
    // "Bitmap", "Button", "Text", "TextEdit" and "Window", the message
    // metatable and the script library.
    TWindowScript();
    // Stops the movie and collects the script's objects while the window
    // system still exists.
    ~TWindowScript() override;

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
    // Attaches a new window under the current window, initialises it from
    // the description table and makes it the current window. A window that
    // cannot join the tree is deleted (false).
    bool CreateWindow(TWindow* window, TLuaTable* table);

    // Hands a message nobody took and a command (either may be null) to the
    // script, which owns them from now on: a coroutine waiting for a message
    // is resumed with them; while it runs they join "gMessageQueue" and
    // "gCommandQueue"; while it waits for anything else the command runs at
    // once and the message is dropped (false).
    bool QueueMessage(TMessage* message, TLuaFunction* command);
    // A call into the script made while its coroutine waits, as a closure
    // on the stack top: the coroutine is resumed with nil and the closure,
    // and runs it. False when that resume failed.
    bool OfferClosure() override;

    // Stops and deletes the movie, then resumes a waiting coroutine with no
    // values; the Lua stack keeps its height.
    void EndMovie();

    // Whether the texts of text windows are string-table labels; the previous value.
    bool SetUseStringTable(bool use);
    bool GetUseStringTable() const { return mUseStringTable; }

    // The bindings of the script library (see RegisterBindings).
    // "GenericCreate" (description table): the window of the table's
    // "typename", created under the current window and made current.
    int GenericCreate(lua_State* L);
    // "PostCreate" (description table, type name): the current window's
    // post-initialisation, after its children exist.
    void PostCreate(TLuaTable* table, TString typeName);
    // "SetWindowName", "DoFitToChildren" and "DoSelectLayer" act on the
    // current window (the last only when it is a layered window).
    void SetWindowName(TString name);
    void DoFitToChildren();
    void DoSelectLayer(int32_t layer);
    // "HandleGetMessage" (optional wait in milliseconds): yields the
    // coroutine until a message, a command, an offered closure or the wait's
    // timer resumes it.
    int HandleGetMessage(lua_State* L);
    // A wait for a message that looks on every pass of the task list asks
    // for no pass of its own: messages resume it at once, and it looks again
    // whenever the loop passes for an event, a frame or another task.
    int32_t MsUntilReady() override;
    // "PostMessage" (message userdata): wraps it and posts it to the window
    // manager's queue without a target.
    int PostMessage(lua_State* L);
    // "PostMessageToParent" (message userdata): the same, with the top
    // modal's parent (the layer below) as its target.
    int PostMessageToParent(lua_State* L);
    // "CreateCloseMessage": kCloseWindow named with the current window's id.
    TMessage* CreateCloseMessage();

    // Finding windows by name and changing them (WindowScriptFinders.cpp).
    // Under the current window: the focus goes to the window of that name
    // (none when nothing has it); the window is taken out and deleted (a
    // modal on the modal stack is popped through the stack).
    void RealSetFocus(TString name);
    void DestroyWindow(TString name);
    // Under the top modal: a text window's text or a button's label; the
    // name with "_is_not_found" or "_is_not_a_TText_window_or_TButton".
    TString GetLabel(TString name);
    void SetLabel(TString name, TString text);
    // "_SetBitmap" and "ImageLoaded": the picture of an image window.
    void SetBitmap(TString name, TString image, float scale);
    bool ImageLoaded(TString name);
    // Moves the window, resolving the placement codes.
    void SetPosition(TString name, int32_t x, int32_t y);
    // Searched up the modal chain: shows (and enables) or hides the window.
    bool EnableWindow(TString name, bool enable);
    bool GetButtonToggleState(TString name);
    // Every layer from the top modal down: its button of that name.
    void SetButtonToggleState(TString name, bool state);
    // (name, function): the button's action becomes the function.
    int SetCommand(lua_State* L);

    // Modal layers and keys (WindowScriptModals.cpp).
    // A new empty layer of that name on top; its id string.
    TString PushModal(TString name);
    // Pops the layers down to the one of that name or id string.
    void DoPopModal(TString name);
    // Empties the top layer: tasks, children, size and place.
    void ClearModalChildren();
    // The windows from the top modal up to the root, both counted.
    int32_t GetWindowDepth();
    void UpdateWindow();
    // "_RegisterHotkey" (key text, button name) on the top modal.
    void RegisterHotkey(TString key, TString buttonName);
    // (label): the label without its first "&" and the key text "@"
    // followed by the character after it ("" for none).
    int StripKeyFromLabel(lua_State* L);
    // The first occurrence of the key's character in the label, underlined.
    TString TagHotKey(TString key, TString label);
    // "_GetString" (label, five arguments): "#text" gives the text, any
    // other label the string table's text.
    TString GetString(TString label, TString a1, TString a2, TString a3, TString a4, TString a5);
    // (rectangle table, colour table): fills the part on the screen at once.
    void FillRect(TLuaTable* rect, TLuaTable* colour);

    // Drops a window that is being deleted from the window stack: its entries
    // become null, on which the operations on the current window do nothing.
    void ForgetWindow(TWindow* window);

    // "StartMovie" (file, translate, allow input): plays the movie as the
    // script's one movie; false, with no movie kept, when it does not play.
    bool StartMovie(TString file, bool translate, bool allowInput);
    // "IsMoviePlaying", "StopMovie".
    bool IsMoviePlaying();
    void StopMovie();

private:
    // The wait state while the coroutine waits in HandleGetMessage.
    static constexpr int kWaitingForMessage = 3;

    void RegisterBindings();
    // Runs the script library carried in the program.
    void RunScreenInit();
    // Pushes the script object of a message: the very object a script
    // posted, or a new one that owns the message.
    void PushMessage(TMessage* message);

    std::vector<TWindow*> mWindowStack;
    std::map<TString, TClassId> mWindowTypes;
    int mWaitState = 1;
    // The resume during which the coroutine last yielded to wait for a
    // message on every pass; unset when its last such wait had a time.
    std::optional<uint32_t> mPassWait;
    bool mUseStringTable = false;
    std::unique_ptr<TFlashMovie> mMovie;
};

// The main window script's state, while the window manager and its script
// exist; null otherwise. Native objects bind their script functions here.
lua_State* MainScriptState();
