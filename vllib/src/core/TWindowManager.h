// Stand-in for the window manager until the window system arrives: it keeps
// the flags that the platform reads (string-table labels, the movie flags,
// the dirty flag) and, on idle events, draws a frame when the window needs
// one. It routes no input.
#pragma once

#include <atomic>

struct TPlatformEvent;

class TWindowManager {
public:
    TWindowManager() = default;
    virtual ~TWindowManager() = default;
    TWindowManager(const TWindowManager&) = delete;
    TWindowManager& operator=(const TWindowManager&) = delete;

    // The platform's window manager; null before the platform exists.
    static TWindowManager* GetInstance();

    // Whether the labels of text windows are string-table keys; the previous value.
    bool SetUseStringTable(bool use);
    bool GetUseStringTable() const { return mUseStringTable; }

    // The next idle event draws a whole frame.
    void Invalidate() { mDirty = true; }
    bool IsDirty() const { return mDirty; }

    void HandleEvent(const TPlatformEvent& event);

    // Set while a movie plays (no frames, no cursor) and while a cut-scene
    // blocks mouse input; the mouse-cursor thread reads the first.
    std::atomic<bool> mMoviePlaying{false};
    std::atomic<bool> mMovieBlocksInput{false};

private:
    bool mUseStringTable = false;
    bool mDirty = true;
};
