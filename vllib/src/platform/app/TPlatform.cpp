// The platform facade: start-up that needs settings and files, and the
// fixed order of shutdown.
#include "platform/app/TPlatform.h"

#include "core/animation/AnimationAssetKind.h"
#include "core/files/AssetIndex.h"
#include "core/base/DebugLog.h"
#include "core/base/SystemHelpers.h"
#include "core/assets/TAsset.h"
#include "core/files/TFile.h"
#include "core/files/TMemoryFile.h"
#include "core/windows/TWindowManager.h"
#include "core/windows/TWindowScript.h"
#include "core/xml/TXmlNode.h"
#include "platform/app/CommandLine.h"
#include "platform/app/Settings.h"
#include "platform/window/SystemCursorImage.h"
#include "platform/host/TGameState.h"
#include "platform/renderer/TRenderer.h"
#include "core/windows/TScreen.h"
#include "platform/sound/SoundAssetKind.h"
#include "platform/sound/TSoundDataSource.h"
#include "platform/sound/TSoundManager.h"
#include "platform/app/TStringTable.h"

#include <atomic>
#include <cstdlib>

namespace {

// Brings the engine up and down around one platform data object. The constructor publishes the
// instance, routes settings and time through the platform data, then reads the settings file, sets
// the data folders, builds the asset index and loads the string tables. The order matters, because
// later steps read settings stored by earlier ones. The destructor stops the cursor thread first,
// deletes the shared parts while the platform data still exists, and only then deletes the data
// itself.
std::atomic<TPlatform*> gPlatform{nullptr};

const char kSettingsFile[] = "::assets/settings.xml";

// Platform time: milliseconds since the platform data was made.
uint32_t FacadeTime()
{
    // Loaded once into a local, so that the test and the call see the same pointer. Without an
    // instance the raw clock answers, and its zero is not the platform's start.
    TPlatform* platform = gPlatform.load();
    return platform ? platform->GetTime() : MonotonicMilliseconds();
}

// A file directly in an alias folder whose name is a string table's.
bool IsExtraStringFile(const TString& name, const TString& alias)
{
    // With alias "user:", the name "user:strings_extra.xml" is cut to "strings_extra.xml" and
    // accepted, while "user:fonts.xml" is refused.
    TString file = name.Mid(alias.Length());
    return file.Mid(0, 6) == "string" && file.Find(".xml") >= 0;
}

}  // namespace

uint32_t SeedWord(uint32_t r1, uint32_t r2, uint32_t r3)
{
    // The product is a multiple of 8, so the word's lowest three bits come from r3 alone: 3, 5 and
    // 17 give 120 + 2 = 122.
    return r1 * 8u * r2 + (r3 >> 3);
}

TPlatform* TPlatform::GetInstance()
{
    return gPlatform.load();
}

TPlatform::TPlatform(TPlatformData* data) : mData(data)
{
    // Set before the time source is installed, so that FacadeTime answers with platform time from
    // its first call.
    gPlatform = this;
    // From here on each SetSetting also reaches the platform data; without it the memory limit
    // below would not get to the log.
    SetSettingListener(mData);
    mPreviousTimeSource = SetPlatformTimeSource(&FacadeTime);

    // Defaults come before ReadSettingsFile, so an entry in the file replaces them.
    SetSetting("memorymax", "100000000");
    SetSetting("texturememorymax", "100000000");
    const TString& commandLine = mData->GetCommandLine();
    if (HasSwitch(commandLine, "-url="))
        SetSetting("downloadurl", SwitchWord(commandLine, "-url="));
    if (HasSwitch(commandLine, "--stringtest"))
        SetSetting("stringtest", "1");
    // Keeps the utf8mode value from before the settings file, which may still change that key.
    SetSetting("utf8modeinit", GetSetting("utf8mode", ""));
    ReseedRandom();
    RegisterOggDataSourceBuilder();
    RegisterSoundAssetKind();
    RegisterAnimationAssetKind();
    GetWindowManager()->SetScript(new TWindowScript);
    // Must precede the settings file: a cheat code read there is compared with this identifier at
    // once, and storing the identifier later would not repeat the comparison.
    SetSetting("computerid", GetComputerId());
    ReadSettingsFile();
    SetDataFolders(mData->mUserDataFolder, mData->mCommonDataFolder, mData->mDesktopFolder);
    SetUserFolderError(mData->mUserDataFolderError);
    if (IsEnabled("firstpeek"))
        SetAssetFirstPeek(true);
    BuildAssetIndex();
    EnsureSystemCursorFile();
    LoadStringTables();
    mData->PublishBuildTag();
    DebugLog("%s, version %s.", mData->GetGameName().CStr(), mData->GetVersion().CStr());
    // Stored after the settings file, so the platform data's name and version replace entries of
    // the same keys.
    SetSetting("gamename", mData->GetGameName());
    SetSetting("version", mData->GetVersion());
    TGameState::GetInstance();
}

void TPlatform::ReseedRandom()
{
    uint32_t words[4];
    for (uint32_t& word : words) {
        // Separate statements fix the order of the three draws; as function arguments their order
        // would be unspecified.
        uint32_t r1 = uint32_t(std::rand());
        uint32_t r2 = uint32_t(std::rand());
        uint32_t r3 = uint32_t(std::rand());
        word = SeedWord(r1, r2, r3);
    }
    mData->mRandom.SeedByArray(words, 4);
}

// Every child element of "settings" becomes a setting, in document order.
void TPlatform::ReadSettingsFile()
{
    TXmlNode document;
    // A settings file that does not load is no error; the defaults stay in force.
    if (!document.LoadFile(kSettingsFile))
        return;
    TXmlNode* settings = document.FindChild("settings");
    for (size_t i = 0; settings && i < settings->ChildCount(); ++i) {
        TXmlNode* element = settings->ChildAt(i);
        // Comments and declarations are read as nodes too; they are no settings.
        char first = element->GetName().GetAt(0);
        if (first != '!' && first != '?')
            SetSetting(element->GetName(), element->GetText());
    }
}

void TPlatform::LoadStringTables()
{
    TStringTable* table = GetStringTable();
    if (table->Load("strings.xml"))
        GetWindowManager()->SetUseStringTable(true);
    for (const char* alias : {"user:", "common:"}) {
        TString name;
        // The name carries the search position from call to call, so the loop body must leave it
        // unchanged.
        while (FindNextAsset(alias, &name, false))
            if (IsExtraStringFile(name, alias))
                table->LoadFile(name);
    }
}

void TPlatform::EnsureSystemCursorFile()
{
    if (!FileExists(kSystemCursorFile))
        RegisterMemoryFile(kSystemCursorFile, kSystemCursorPng, kSystemCursorPngSize);
}

bool TPlatform::CreateSoundManager()
{
    // A repeated call keeps the existing manager and only runs Init again.
    if (!mData->mSoundManager)
        mData->mSoundManager = new TSoundManager;
    return mData->mSoundManager->Init();
}

void TPlatform::SetDisplay(int width, int height, bool fullScreen)
{
    TWindowManager* manager = GetWindowManager();
    if (!manager->GetScreen()) {
        auto* screen = new TScreen;
        manager->SetScreen(screen);
        screen->Resize(width, height);
    }
    mData->SetDisplay(width, height, fullScreen);
    if (TRenderer::HasInstance()) {
        // One pop and one push replace the top rectangle without making the clip stack deeper.
        TRenderer::GetInstance()->PopClipRect();
        TRenderer::GetInstance()->PushClipRect(TRect(0, 0, width, height));
    }
}

TPlatform::~TPlatform()
{
    // Nothing may be deleted while the cursor thread could still reach it.
    mData->StopCursorThread();
    delete mData->mWindowManager;
    mData->mWindowManager = nullptr;
    mData->mTasks.DeleteAll();
    delete mData->mSoundManager;
    mData->mSoundManager = nullptr;
    TRenderer::DestroyInstance();
    gPlatform = nullptr;
    // The listener is the platform data, so it must be removed before that object is deleted
    // below.
    SetSettingListener(nullptr);
    SetPlatformTimeSource(mPreviousTimeSource);
    TGameState::Destroy();
    delete mData->mStringTable;
    mData->mStringTable = nullptr;
    // Detached before the delete, so that no asset finds a dangling manager.
    TAsset::SetAssetManager(nullptr);
    delete mData->mAssetManager;
    mData->mAssetManager = nullptr;
    mData->Shutdown();
    delete mData;
    mData = nullptr;
    ClearSettings();
    ClearAssetIndex();
}
