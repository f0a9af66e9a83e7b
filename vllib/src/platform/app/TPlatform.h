// TPlatform: the application facade through which engine and game code
// reach the platform. Its constructor completes the start-up that needs
// settings and files; its destructor shuts the whole system down in a fixed
// order.
#pragma once

#include "core/base/PlatformTime.h"
#include "core/base/TString.h"
#include "core/base/TTaskList.h"
#include "platform/app/TPlatformData.h"

#include <cstdint>

class TAssetManager;
class TSoundManager;
class TStringTable;
class TTask;
class TWindowManager;
struct TPlatformEvent;

class TPlatform {
public:
    // Takes ownership of the platform data.
    explicit TPlatform(TPlatformData* data);
    ~TPlatform();
    TPlatform(const TPlatform&) = delete;
    TPlatform& operator=(const TPlatform&) = delete;

    // The one facade; null before it is constructed and once its teardown
    // has deleted the renderer.
    static TPlatform* GetInstance();

    TPlatformData* GetData() { return mData; }
    TWindowManager* GetWindowManager() { return mData->mWindowManager; }
    TAssetManager* GetAssetManager() { return mData->mAssetManager; }
    TStringTable* GetStringTable() { return mData->mStringTable; }
    TSoundManager* GetSoundManager() { return mData->mSoundManager; }
    TFontCache* GetFontCache() { return &mData->mFontCache; }
    TTaskList* GetTaskList() { return &mData->mTasks; }
    TTaskList* GetRefreshListeners() { return &mRefreshListeners; }
    int GetMouseMode() const { return 0; }

    void CreateWindow() { mData->CreateWindow(); }
    // Creates the sound manager when absent, then starts it.
    bool CreateSoundManager();
    void GetNextEvent(TPlatformEvent* event) { mData->GetNextEvent(event); }
    uint32_t GetTime() const { return mData->GetTime(); }
    void Sleep(uint32_t milliseconds) { mData->Sleep(milliseconds); }
    // Replaces what Sleep waits with; an empty sleeper restores the system's.
    void SetSleeper(std::function<void(uint32_t)> sleeper) { mData->mSleeper = std::move(sleeper); }
    void PostQuit(int exitCode) { mData->PostQuit(exitCode); }
    void AddTask(TTask* task) { mData->mTasks.Add(task); }
    bool RemoveTask(TTask* task) { return mData->mTasks.Remove(task); }
    void AddRefreshListener(TTask* task) { mRefreshListeners.Add(task); }
    uint32_t Random() { return mData->mRandom.NextUInt32(); }
    bool IsFullScreen() const { return mData->IsFullScreen(); }
    bool SetFullScreen(bool fullScreen) { return mData->SetFullScreen(fullScreen); }
    void SetWindowTitle(const TString& title) { mData->SetWindowTitle(title.CStr()); }
    void SetMouseVisible(bool visible) { mData->SetMouseVisible(visible); }
    // The mouse cursor's image (empty: the built-in one) and its hot spot.
    void SetCursor(const std::shared_ptr<TTexture>& texture, int hotX, int hotY, bool flag = false)
    {
        mData->SetCursor(texture, hotX, hotY, flag);
    }
    bool IsFlipDone() const { return mData->IsFlipDone(); }
    bool IsForeground() const { return mData->IsForeground(); }
    bool OpenURL(const TString& address) { return mData->OpenURL(address); }
    bool SetClipboardText(const TString& text) { return mData->SetClipboardText(text); }
    TString GetClipboardText() const { return mData->GetClipboardText(); }
    // The display mode; the clip rectangle is the whole screen afterwards.
    // The first call also installs the root screen window at that size.
    void SetDisplay(int width, int height, bool fullScreen);
    // Makes the built-in cursor image readable as "__systemcursor__.png"
    // unless the assets have their own.
    void EnsureSystemCursorFile();

private:
    void ReseedRandom();
    void ReadSettingsFile();
    void LoadStringTables();

    TPlatformData* mData;
    TTaskList mRefreshListeners;
    TTimeSource mPreviousTimeSource = nullptr;
};

// One word of the platform generator's seed from three draws of the C
// library's generator: r1 * 8 * r2 + (r3 >> 3), in unsigned 32-bit
// arithmetic (the C library's draws reach 2^31 - 1, so a signed product
// would overflow).
uint32_t SeedWord(uint32_t r1, uint32_t r2, uint32_t r3);
