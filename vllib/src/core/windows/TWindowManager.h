// Stand-in for the window manager until the window system arrives: it keeps
// the main window script, the flags that the platform reads (string-table
// labels, the movie flags, the dirty flag) and the modal stack with the root
// screen at its bottom; it dispatches posted messages (the quit message ends
// the program, others are dropped: no window takes messages yet) and, on idle
// events, draws a frame of the modal windows when the window needs one. It
// routes no input.
#pragma once

#include <atomic>
#include <deque>
#include <vector>

class TMessage;
class TWindow;
class TWindowScript;
struct TPlatformEvent;

class TWindowManager {
public:
    TWindowManager() = default;
    virtual ~TWindowManager();
    TWindowManager(const TWindowManager&) = delete;
    TWindowManager& operator=(const TWindowManager&) = delete;

    // The platform's window manager; null before the platform exists.
    static TWindowManager* GetInstance();

    // The main window script, or null. The platform's per-frame tasks own it.
    TWindowScript* GetScript() const { return mScript; }
    // Installs it and adds it to the per-frame tasks.
    void SetScript(TWindowScript* script);

    // Queues the message (owned from then on) for dispatch after the
    // current event.
    void PostMessage(TMessage* message);
    int PostedMessageCount() const { return int(mPosted.size()); }

    // Whether the labels of text windows are string-table keys; the previous value.
    bool SetUseStringTable(bool use);
    bool GetUseStringTable() const { return mUseStringTable; }

    // The next idle event draws a whole frame.
    void Invalidate() { mDirty = true; }
    bool IsDirty() const { return mDirty; }

    // The root screen window: owned from now on, the bottom of the modal
    // stack, sized to the viewport and attached.
    void SetScreen(TWindow* screen);
    // Null until SetScreen.
    TWindow* GetScreen() const { return mScreen; }
    // The top of the modal stack; null when it is empty.
    TWindow* GetTopModal() const { return mModals.empty() ? nullptr : mModals.back(); }
    // A modal layer above the others (owned from now on), attached.
    void PushModal(TWindow* modal);
    // Deletes the top modal; the root screen stays.
    void PopModal();

    void HandleEvent(const TPlatformEvent& event);

    // Set while a movie plays (no frames, no cursor) and while a cut-scene
    // blocks mouse input; the mouse-cursor thread reads the first.
    std::atomic<bool> mMoviePlaying{false};
    std::atomic<bool> mMovieBlocksInput{false};

private:
    void DispatchPostedMessages();
    void DrawFrame();

    TWindowScript* mScript = nullptr;
    TWindow* mScreen = nullptr;
    // Bottom first; the windows are owned.
    std::vector<TWindow*> mModals;
    std::deque<TMessage*> mPosted;
    bool mUseStringTable = false;
    // Set from the mouse-cursor thread too.
    std::atomic<bool> mDirty{true};
};
