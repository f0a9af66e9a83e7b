// The display environment of the running program: the main SDL window, the
// platform data's activity and host-mode flags, the window manager and the
// process. The platform data installs it for its lifetime.
#pragma once

#include "platform/renderer/TDisplayEnvironment.h"

#include <functional>

class TPlatformData;

class TPlatformDisplayEnvironment : public TDisplayEnvironment {
public:
    explicit TPlatformDisplayEnvironment(TPlatformData& data) : mData(data) {}

    // Message boxes are logged, then shown through SDL, or handed to the hook
    // instead while one is installed (tests; null removes it).
    using TMessageBoxHook = std::function<void(const char* text, const char* caption, BoxIcon icon, bool owned)>;
    static void SetMessageBoxHook(TMessageBoxHook hook);

    // The display device shows its frames in the main window and sees SDL's
    // desktop from now on; Detach puts the headless presenter back.
    void AttachWindow();
    void DetachWindow();
    // A position in the window's pixels on the display's screen: the same in
    // a window; in full screen, on the picture that is scaled to the desktop.
    TPoint WindowToScreen(int x, int y) const;
    // SDL's dummy or offscreen video driver: no desktop and no pointer.
    bool IsHeadless() const { return mHeadless; }

    void Sleep(uint32_t milliseconds) override;
    DisplayWindow GetMainWindow() override;
    void SetWindowStyle(bool fullScreen) override;
    void SetClientSize(int width, int height) override;
    TRect GetClientRectOnScreen() const override;
    void ShowWindow(bool fullScreen) override;
    void SetSystemCursorVisible(bool visible) override;

    bool IsActive() override;
    bool IsForeground() override;
    bool IsMinimizedFullScreen() override;
    void NoteDisplayChanged() override;

    bool IsEmbedded() override;
    bool IsTestMode() override;
    bool IsHostedPage() override;
    bool IsTaskelMode() override;
    bool HasExternalParent() override;
    bool IsExternalParentAlive() override;
    float GetViewportScale() override;
    void SetViewportScale(float scale) override;
    float GetSavedViewportScale() override;

    bool HasWindowManager() override;
    bool GetRootWindowRect(TRect& out) override;
    void AddRefreshListener(TTask* task) override;
    void SetDefaultCursor() override;
    void InvalidateWindows() override;
    bool IsMoviePlaying() override;
    void RunTaskList() override;

    void ShowMessageBox(const char* text, const char* caption, BoxIcon icon, bool ownedByMainWindow) override;
    void ExitProcess(int exitCode) override;
    void PostQuit(int exitCode) override;

private:
    void ShownWindowSize(int* width, int* height) const;

    TPlatformData& mData;
    bool mHeadless = false;   // SDL's dummy or offscreen video driver
};
