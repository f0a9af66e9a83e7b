// The platform data: construction, folders, version strings, the display
// forwards and shutdown.
#include "platform/app/TPlatformData.h"

#include "core/base/DebugLog.h"
#include "core/base/SystemHelpers.h"
#include "core/assets/TAsset.h"
#include "core/text/TTextLayout.h"
#include "core/windows/TWindowManager.h"
#include "platform/app/CommandLine.h"
#include "platform/host/HostMessages.h"
#include "platform/renderer/PlatformDisplayEnvironment.h"
#include "platform/host/PortalBridge.h"
#include "platform/renderer/TDxDisplayHandler.h"
#include "platform/window/SystemCursorImage.h"
#include "platform/app/TSingleInstance.h"
#include "platform/sound/TSoundManager.h"
#include "platform/app/TStringTable.h"
#include "platform/renderer/TTexture.h"
#include "vl_build_config.h"

#include <SDL.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace {

// Builds and holds the parts that the facade hands out, and forwards display, cursor, time and
// window calls. The constructor makes the managers, notes the folders and starts the cursor
// thread; SetWorkingFolders then chooses the data folders and applies the one-instance rule.
// Display calls go to the display handler when there is one, while a hosted page's full screen is
// left to the host. Shutdown runs from the facade and again from the destructor, so it resets the
// pointers and flags of what it has released.
const char kDefaultGameName[] = "Kestrane Application";

TString CurrentFolder()
{
    // The error_code overload reports failure without throwing; the caller then gets an empty
    // text.
    std::error_code error;
    auto folder = std::filesystem::current_path(error);
    return error ? TString() : TString(folder.c_str());
}

TString ProgramFile()
{
    std::error_code error;
    // On Linux this link names the running executable, whatever the current folder is.
    auto file = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? TString() : TString(file.c_str());
}

TString WithoutTrailingSlash(TString folder)
{
    // "/data/game/" becomes "/data/game", but the root "/" is kept, since without its slash it
    // would be empty.
    if (folder.Length() > 1 && folder.GetAt(folder.Length() - 1) == '/')
        folder.Erase(folder.Length() - 1, 1);
    return folder;
}

// A data folder of the game, or "" when it cannot be had; *makeError is the
// error number of making it, 0 when it is there.
TString DataFolder(bool allUsers, const TString& gameName, int* makeError = nullptr)
{
    char folder[4096];
    return GetDataFolder(allUsers, gameName.CStr(), folder, int(sizeof folder), makeError) == 0 ? TString(folder)
                                                                                                : TString();
}

TString DesktopFolder()
{
    char folder[4096];
    return GetDesktopFolder(folder, int(sizeof folder)) == 0 ? TString(folder) : TString();
}

// May return null, so the callers test the pointer before they use it.
TDxDisplayHandler* Display()
{
    return TDxDisplayHandler::GetInstance();
}

}  // namespace

uint32_t MonotonicMilliseconds()
{
    // The steady clock does not jump when the system time is changed. Cut to 32 bits, it wraps
    // after about 49.7 days; unsigned differences stay right across the wrap.
    auto now = std::chrono::steady_clock::now().time_since_epoch();
    return uint32_t(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

TString FourPartVersion(const char* version)
{
    unsigned parts[4] = {0, 0, 0, 0};
    std::sscanf(version, "%u.%u.%u.%u", &parts[0], &parts[1], &parts[2], &parts[3]);
    return TString::Format("%u.%u.%u.%u", parts[0], parts[1], parts[2], parts[3]);
}

TPlatformData::TPlatformData(const TString& commandLine, bool allowSecondInstance) : mCommandLine(commandLine)
{
    // The facade reads the settings file later, so only a value stored before this point counts
    // here.
    mUtf8Mode = IsEnabled("utf8mode");
    mWindowManager = new TWindowManager;
    mAssetManager = new TAssetManager;
    TAsset::SetAssetManager(mAssetManager);
    mStringTable = new TStringTable;
    TFontCache::SetCurrent(&mFontCache);
    InstallTextLayoutHooks();
    mDisplayEnvironment = std::make_unique<TPlatformDisplayEnvironment>(*this);
    TDisplayEnvironment::Install(mDisplayEnvironment.get());

    mProgramFile = ProgramFile();
    mProgramFolder = GetProgramFolder();
    // Has to be noted before the chdir below, which replaces the current folder.
    mStartupFolder = CurrentFolder();
    if (chdir(mProgramFolder.CStr()) != 0)
        DebugLog("Cannot change to the program folder %s", mProgramFolder.CStr());
    mAllowSecondInstance = allowSecondInstance;

    // Joined without a separator, so this relies on the program folder ending in a slash.
    mAssetsFolder = mProgramFolder + "assets/";
    // The zero point of GetTime.
    mStartTime = MonotonicMilliseconds();
    // The program folder is the fallback that stays in use where SetWorkingFolders sets nothing
    // else.
    mUserDataFolder = mCommonDataFolder = mDesktopFolder = mProgramFolder;
    ReadVersion();
    // Started after the members above are set, because RedrawCursor reads the window manager from
    // the cursor thread.
    mCursorThread.Start([this] { return RedrawCursor(); });
}

TPlatformData::~TPlatformData()
{
    // Stops the cursor thread before the window manager it reads is deleted.
    Shutdown();
    // What the facade did not delete (a platform data that never got one).
    delete mWindowManager;
    // The facade nulls each pointer it has deleted, and deleting null does nothing, so nothing is
    // freed twice.
    delete mSoundManager;
    delete mStringTable;
    // Another platform data may have installed its own manager since; that one must stay.
    if (TAsset::GetAssetManager() == mAssetManager)
        TAsset::SetAssetManager(nullptr);
    delete mAssetManager;
}

// One data folder, one running game: two copies of the program installed in
// different folders would otherwise each rewrite the same players' file
// from what they loaded. The second start hands over to the first.
void TPlatformData::CheckSingleInstance()
{
    // The identifier comes from the user data folder, so that folder must have its final value
    // before this call.
    mSingleInstance = std::make_unique<TSingleInstance>(InstanceIdentifier(mUserDataFolder));
    if (mSingleInstance->Acquire())
        return;
    mSingleInstance->AskFirstToFront();
    // Does not return, so the second start never gets past this point.
    EndProcess(0);
}

// The program's version resource: the build's constants.
void TPlatformData::ReadVersion()
{
    mVersion = FourPartVersion(VL_VERSION);
    mBuildTag = std::filesystem::path(mProgramFile.CStr()).filename().c_str();
    // A stored setting wins, then the build's name; the default serves when there is no setting
    // and the build's name is empty.
    mGameName = GetSetting("gamename", VL_GAME_NAME);
    if (mGameName.IsEmpty())
        mGameName = GetSetting("gamename", kDefaultGameName);
}

void TPlatformData::SetWorkingFolders(const TString& gameName)
{
    // An embedded program without a hosted page skips this block and keeps the program folder for
    // all three.
    if (!mEmbedded || IsHostedPage()) {
        int error = 0;
        TString user = DataFolder(false, gameName, &error);
        if (!user.IsEmpty())
            mUserDataFolder = user;
        // Called once mUserDataFolder is settled, because the report names the folder that is
        // really used.
        NoteUserDataFolder(user, error);
        TString common = DataFolder(true, gameName);
        // The common and desktop folders fall back on the user folder, so that one must be decided
        // first.
        mCommonDataFolder = common.IsEmpty() ? mUserDataFolder : common;
        TString desktop = DesktopFolder();
        mDesktopFolder = desktop.IsEmpty() ? mUserDataFolder : desktop;
    }
    // Done before the instance check, which builds its identifier from this text: "/data/game/"
    // and "/data/game" could otherwise count as two folders.
    mUserDataFolder = WithoutTrailingSlash(mUserDataFolder);
    mCommonDataFolder = WithoutTrailingSlash(mCommonDataFolder);
    if (!mAllowSecondInstance)
        CheckSingleInstance();
    TString folder;
    if (WorkingFolderSwitch(mCommandLine, &folder)) {
        DebugLog("Switching current directory to: %s", folder.CStr());
        // A failure is only logged; the program then goes on in the current folder it already had.
        if (chdir(folder.CStr()) != 0)
            DebugLog("Cannot change to %s", folder.CStr());
    }
}

// Before the log starts (it lives in that folder): what could not be made
// is told by ReportUserDataFolder. A folder the game falls back on keeps
// the players' data, though not where a later start may look.
void TPlatformData::NoteUserDataFolder(const TString& wanted, int error)
{
    if (error == 0)
        return;
    // No folder was returned, so the game uses its fallback. The error number is not kept in this
    // case, because it would tell the facade that the user folder is unusable.
    if (wanted.IsEmpty()) {
        mUserDataFolderReport = TString::Format("The user data folder cannot be made (%s); the game keeps its data in %s",
                                                std::strerror(error), mUserDataFolder.CStr());
        return;
    }
    // Here the path is known but could not be made. The facade later hands this number to
    // SetUserFolderError.
    mUserDataFolderError = error;
    mUserDataFolderReport = TString::Format("The user data folder %s cannot be made (%s); nothing can be saved",
                                            wanted.CStr(), std::strerror(error));
}

void TPlatformData::ReportUserDataFolder() const
{
    if (!mUserDataFolderReport.IsEmpty())
        DebugLog("%s", mUserDataFolderReport.CStr());
}

void TPlatformData::Shutdown()
{
    // First of all, because the thread uses the display and the window manager while the rest is
    // taken down.
    mCursorThread.Stop();
    mSystemCursorTexture.reset();
    mCursorTexture.reset();
    mSingleInstance.reset();
    // Uninstalled only if it is still the current one. It lets go of the window before the window
    // is destroyed.
    if (mDisplayEnvironment && &TDisplayEnvironment::Get() == mDisplayEnvironment.get()) {
        mDisplayEnvironment->DetachWindow();
        TDisplayEnvironment::Install(nullptr);
    }
    if (mMainWindow) {
        SDL_DestroyWindow(mMainWindow);
        mMainWindow = nullptr;
    }
    // SDL ends after its window is gone, and the cleared flag keeps a second Shutdown from ending
    // it again.
    if (mVideoStarted) {
        SDL_Quit();
        mVideoStarted = false;
    }
    mTasks.DeleteAll();
    mQueuedEvents.clear();
    CloseHost();
    mFontCache.Clear();
    // The cache is a member of this object, so the global pointer must not outlive it; another
    // current cache is left alone.
    if (TFontCache::GetCurrent() == &mFontCache)
        TFontCache::SetCurrent(nullptr);
    mVecDraw.reset();
}

// Runs on the cursor thread. It gives up with false when there is no display or window manager,
// while a movie plays, or while the display is not ready, and leaves the attempt to a later call.
bool TPlatformData::RedrawCursor()
{
    TDxDisplayHandler* display = Display();
    if (!display || !mWindowManager || mWindowManager->mMoviePlaying || !display->IsReadyForCursor())
        return false;
    return display->UpdateCursor(-1, -1).x != -1;
}

void TPlatformData::EndProcess(int status)
{
    // Ends the process without running destructors or atexit handlers, so Shutdown does not take
    // place on this path.
    std::_Exit(status);
}

bool TPlatformData::IsHostedPage() const
{
    return HasSwitch(mCommandLine, "-pq=");
}

void TPlatformData::SetDisplay(int width, int height, bool fullScreen)
{
    // A hosted page owns the full screen; the program's own display stays a window.
    if (IsHostedPage()) {
        SetHostFullScreen(fullScreen);
        fullScreen = false;
    }
    // Reset first, so that a scale from an earlier call does not survive when the host gives no
    // size.
    mViewportScale = 1.0f;
    if (mEmbedded) {
        int hostWidth = 0;
        int hostHeight = 0;
        THostChannel* channel = GetHostChannel();
        // A host 400 wide and a game 800 wide give a scale of 0.5. Testing the width last keeps
        // zero and negative values out of the division.
        if (channel && channel->GetClientSize(&hostWidth, &hostHeight) && width > 0)
            mViewportScale = mSavedViewportScale = float(hostWidth) / float(unsigned(width));
        // An embedded program draws inside its host's window, so its own display does not go full
        // screen.
        fullScreen = false;
    }
    if (TDxDisplayHandler* display = Display()) {
        display->SetDisplay(width, height, fullScreen, false, false, mExternalWindowParent != 0);
        display->TestRendering();
        // Made and calibrated once, after the first mode has been set on a display; later mode
        // changes reuse it until Shutdown.
        if (!mVecDraw) {
            mVecDraw = std::make_unique<TVlMiniVecDraw>();
            TVlMiniVecDraw::SetCurrent(mVecDraw.get());
            mVecDraw->Calibrate();
        }
    }
}

bool TPlatformData::IsFullScreen() const
{
    if (IsHostedPage())
        return IsHostFullScreen();
    TDxDisplayHandler* display = Display();
    return display && display->IsFullScreen();
}

bool TPlatformData::SetFullScreen(bool fullScreen)
{
    TDxDisplayHandler* display = Display();
    if (IsHostedPage()) {
        SetHostFullScreen(fullScreen);
        // The host takes the full screen, so the program's own display is put back to a window
        // even when the request is true. The result is true with or without a display.
        if (display)
            display->ToggleFullScreen(false);
        return true;
    }
    return display && display->ToggleFullScreen(fullScreen);
}

void TPlatformData::SetMouseVisible(bool visible)
{
    if (visible == mMouseVisible)
        return;
    // Remembered even without a display, since SetCursor consults this flag.
    mMouseVisible = visible;
    if (TDxDisplayHandler* display = Display())
        display->SetMouseVisible(visible);
}

void TPlatformData::SetCursor(const std::shared_ptr<TTexture>& texture, int hotX, int hotY, bool flag)
{
    mCursorTexture = texture;
    mCursorHotSpotX = hotX;
    mCursorHotSpotY = hotY;
    // While the mouse is hidden the new cursor is only stored; the display is not told.
    if (!mMouseVisible)
        return;
    std::shared_ptr<TTexture> image = texture;
    if (!image) {
        // The built-in image is fetched on first need and kept until Shutdown.
        if (!mSystemCursorTexture)
            mSystemCursorTexture = TTexture::GetSimple(kSystemCursorFile);
        image = mSystemCursorTexture;
    }
    // The software cursor hides the window system's own over the window.
    if (TDxDisplayHandler* display = Display())
        display->SetCursor(image, hotX, hotY, flag);
}

bool TPlatformData::IsDisplayReady() const
{
    TDxDisplayHandler* display = Display();
    return display && display->IsReady();
}

bool TPlatformData::IsFlipDone() const
{
    TDxDisplayHandler* display = Display();
    return display && display->IsFlipDone();
}

bool TPlatformData::GetViewportScale(float* scale) const
{
    *scale = mViewportScale;
    // The scale is written in either case; the result only tells whether the program is embedded.
    return mEmbedded;
}

void TPlatformData::SetWindowTitle(const char* title)
{
    if (mMainWindow)
        SDL_SetWindowTitle(mMainWindow, title);
}

uint32_t TPlatformData::GetTime() const
{
    // Unsigned arithmetic carries over the clock's wrap: a start at 4294967000 and a clock at 704
    // give 1000 when the host has not paused.
    return mSystemClock() - mStartTime - GetHostPausedTimeSoFar();
}

void TPlatformData::Sleep(uint32_t milliseconds)
{
    if (mSleeper) {
        mSleeper(milliseconds);
        return;
    }
    SDL_Delay(milliseconds);
}

void TPlatformData::PublishBuildTag()
{
    SetSetting("buildtag", mBuildTag);
}

void TPlatformData::OnSettingChanged(const TString& key, const TString& value)
{
    if (key == "vsync") {
        if (TDxDisplayHandler* display = Display())
            display->SetVsync(value.ToInt() != 0);
    } else if (key == "viewportscale") {
        // Holds until the next SetDisplay, which works the scale out anew.
        mViewportScale = value.ToFloat();
    } else {
        // The remaining keys must go on to the base, or "memorymax" would no longer reach the log.
        TSettingListener::OnSettingChanged(key, value);
    }
}
