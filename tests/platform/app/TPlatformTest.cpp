/*
 * Starts the whole engine under SDL's dummy drivers and looks at it from inside the game's main
 * function, then again after the run has torn it down. A test puts its files into the temporary
 * folders first, because start-up reads them, and passes a body that Run executes while the
 * platform exists. What must hold during the run is checked in the body; what must be gone or
 * written by then is checked after Run. Teardown order is observed through probe objects whose
 * destructors note what is still alive.
 */
#include "platform/app/EngineFixture.h"

#include "core/text/Mvc4Builder.h"
#include "core/text/TFontCache.h"

#include "core/files/AssetIndex.h"
#include "core/base/PlatformTime.h"
#include "core/assets/TAsset.h"
#include "core/files/TFile.h"
#include "core/base/TTask.h"
#include "core/windows/TWindowManager.h"
#include "platform/host/TGameState.h"
#include "platform/host/TGameStateHandler.h"
#include "platform/app/TPlatform.h"
#include "platform/renderer/TDxDisplayHandler.h"
#include "platform/renderer/TRenderer.h"
#include "platform/sound/TSoundManager.h"
#include "platform/app/TStringTable.h"

#include <SDL.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

// Filled by the probes' destructors, which run after the test body has returned. It is shared by
// the whole process, so a test clears it before its run.
std::vector<std::string> gTrace;

std::string Flag(const char* name, bool value)
{
    return std::string(" ") + name + "=" + (value ? "1" : "0");
}

// Snapshots of what still exists when the teardown reaches an object.
class TTeardownProbeTask : public TTask {
public:
    TTeardownProbeTask(TPlatform* platform, const char* name) : mPlatform(platform), mName(name) {}
    ~TTeardownProbeTask() override
    {
        std::string line = mName;
        if (mPlatform) {
            TPlatformData* data = mPlatform->GetData();
            line += Flag("windowmanager", data->mWindowManager != nullptr) +
                    Flag("sound", data->mSoundManager != nullptr) + Flag("cursorthread", data->IsCursorThreadRunning());
        }
        line += Flag("renderer", TRenderer::HasInstance()) + Flag("platform", TPlatform::GetInstance() != nullptr) +
                Flag("settings", HasSetting("gamename")) + Flag("index", !gAssetIndex.empty());
        gTrace.push_back(line);
    }
    bool Run() override { return true; }

private:
    TPlatform* mPlatform;
    const char* mName;
};

// Notes what is left when the game state drops its handlers. It asks only global accessors and
// keeps no platform pointer, as the global instance is already cleared by then.
class TTeardownProbeHandler : public TGameStateHandler {
public:
    ~TTeardownProbeHandler() override
    {
        gTrace.push_back(std::string("handler") + Flag("renderer", TRenderer::HasInstance()) +
                         Flag("platform", TPlatform::GetInstance() != nullptr) +
                         Flag("assetmanager", TAsset::GetAssetManager() != nullptr) +
                         Flag("settings", HasSetting("gamename")));
    }
    bool HandleEvent(const char*, const char*) override { return false; }
};

class PlatformTest : public EngineTest {};

TEST_F(PlatformTest, StartUpBuildsEverythingBeforeTheGameRunsAndTearsItDownInOrder)
{
    // SetPlatformTimeSource returns the source it replaces, so swapping in null and putting the
    // old one back reads the current source.
    uint32_t (*timeBefore)() = SetPlatformTimeSource(nullptr);
    SetPlatformTimeSource(timeBefore);
    gTrace.clear();
    bool ran = false;
    Run("", [&](TPlatform* platform) {
        // Set before the first ASSERT, because a failing ASSERT leaves only this lambda. The flag
        // tells that the body was entered, not that it reached its end.
        ran = true;
        TPlatformData* data = platform->GetData();
        EXPECT_EQ(TPlatform::GetInstance(), platform);
        EXPECT_NE(platform->GetWindowManager(), nullptr);
        EXPECT_EQ(TWindowManager::GetInstance(), platform->GetWindowManager());
        EXPECT_EQ(TAsset::GetAssetManager(), platform->GetAssetManager());
        ASSERT_NE(platform->GetSoundManager(), nullptr);
        EXPECT_TRUE(platform->GetSoundManager()->IsInitialised());
        EXPECT_TRUE(TRenderer::HasInstance());
        EXPECT_NE(data->mMainWindow, nullptr);
        EXPECT_TRUE(data->IsCursorThreadRunning());
        EXPECT_NE(TGameState::GetInstance(), nullptr);
        // "hwnd" holds SDL's window number, not a native handle.
        EXPECT_EQ(GetSetting("hwnd", "").ToInt(), int(SDL_GetWindowID(data->mMainWindow)));
        EXPECT_LT(platform->GetTime(), 5000u);
        EXPECT_LT(GetPlatformTime() - platform->GetTime(), 2u);

        // The engine takes over all three probes and deletes them during teardown, each at a
        // different stage. The refresh probe gets no platform because it is the last to go.
        platform->AddTask(new TTeardownProbeTask(platform, "task"));
        platform->AddRefreshListener(new TTeardownProbeTask(nullptr, "refresh"));
        TGameState::GetInstance()->RegisterHandler(new TTeardownProbeHandler);
    });
    // Stops here if the game's main function was never called, since the checks in the body would
    // then have been skipped silently.
    ASSERT_TRUE(ran);
    const std::vector<std::string> expected = {
        // The cursor thread has stopped and the window manager is gone before the per-frame tasks go.
        "task windowmanager=0 sound=1 cursorthread=0 renderer=1 platform=1 settings=1 index=1",
        // Handlers go with the game state, after the renderer and the global instance.
        "handler renderer=0 platform=0 assetmanager=1 settings=1",
        // The refresh listeners are the very last.
        "refresh renderer=0 platform=0 settings=0 index=0",
    };
    // Comparing whole lines in one vector checks both the order of destruction and what existed at
    // each step.
    EXPECT_EQ(gTrace, expected);
    EXPECT_EQ(TPlatform::GetInstance(), nullptr);
    EXPECT_EQ(TGameState::GetInstance(), nullptr);
    EXPECT_EQ(TAsset::GetAssetManager(), nullptr);
    EXPECT_FALSE(TRenderer::HasInstance());
    EXPECT_FALSE(HasSetting("gamename"));
    EXPECT_TRUE(gAssetIndex.empty());
    // The call returns the source in force, so equality means that teardown put back the one from
    // before the run.
    EXPECT_EQ(SetPlatformTimeSource(timeBefore), timeBefore);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
}

TEST_F(PlatformTest, TheSettingsFileOverridesDefaultsAndEveryWriteReachesThePlatformData)
{
    // Written before Run because the file is read during start-up. "texturememorymax" is left out
    // on purpose, so that its default shows through beside the overridden "memorymax".
    mTemp.Write("wd/assets/settings.xml",
                "<?xml version=\"1.0\"?>\n<settings>\n  <!-- tuning -->\n  <vsync>1</vsync>\n"
                "  <memorymax>500</memorymax>\n  <viewportscale>0.5</viewportscale>\n"
                "  <utf8mode>1</utf8mode>\n</settings>\n");
    Run("", [&](TPlatform* platform) {
        EXPECT_STREQ(GetSetting("memorymax", "").CStr(), "500");
        EXPECT_STREQ(GetSetting("texturememorymax", "").CStr(), "100000000");
        EXPECT_STREQ(GetSetting("vsync", "").CStr(), "1");
        EXPECT_EQ(GetMemoryLimitNote(), 500);
        float scale = 0;
        // The call returns false and yet fills in the scale, so the value has to be checked
        // separately from the result.
        EXPECT_FALSE(platform->GetData()->GetViewportScale(&scale));
        EXPECT_FLOAT_EQ(scale, 0.5f);
        // "utf8modeinit" is the value before the file was read.
        EXPECT_STREQ(GetSetting("utf8modeinit", "x").CStr(), "");
        EXPECT_TRUE(platform->GetData()->mUtf8Mode);  // window creation looks again
        // An XML comment must not be taken for an element, which would store its text as a key.
        EXPECT_FALSE(HasSetting("!-- tuning --"));
        // Once the display exists, "vsync" reaches it too.
        SetSetting("vsync", "0");
        EXPECT_FALSE(TRenderer::GetInstance()->GetDisplayHandler()->GetVsync());
        SetSetting("vsync", "1");
        EXPECT_TRUE(TRenderer::GetInstance()->GetDisplayHandler()->GetVsync());
    });
}

TEST_F(PlatformTest, CommandLineSettingsAndStartValues)
{
    // The option list runs on past the blank: "-z=1" has an '=' and becomes a pair with the key
    // "-z", while "--tail" has none and ends the list. The address ends at its blank, so the '='
    // inside it does no harm.
    Run("-url=https://example.invalid/get?x=1 --stringtest --cheat=ABC options=volume=5&lang=de -z=1 --tail",
        [&](TPlatform* platform) {
            TPlatformData* data = platform->GetData();
            EXPECT_STREQ(GetSetting("downloadurl", "").CStr(), "https://example.invalid/get?x=1");
            EXPECT_STREQ(GetSetting("stringtest", "").CStr(), "1");
            EXPECT_STREQ(GetSetting("cheatcode", "").CStr(), "ABC");
            // The code "ABC" is stored but does not decipher to this machine's identifier, so the
            // mode is evaluated and comes out as "0".
            EXPECT_STREQ(GetSetting("cheatmode", "").CStr(), "0");
            EXPECT_STREQ(GetSetting("volume", "").CStr(), "5");
            EXPECT_STREQ(GetSetting("lang", "").CStr(), "de");
            EXPECT_STREQ(GetSetting("-z", "").CStr(), "1");
            EXPECT_STREQ(GetSetting("installkey", "").CStr(), data->mProgramFolder.CStr());
            EXPECT_STREQ(GetSetting("startupdir", "").CStr(), data->mStartupFolder.CStr());
            // Stored before the engine started, so start-up must not wipe settings that are
            // already there.
            EXPECT_STREQ(GetSetting("gamename", "").CStr(), "TestGame");
            EXPECT_STREQ(GetSetting("version", "").CStr(), "0.1.0.0");
            EXPECT_STREQ(GetSetting("buildtag", "").CStr(), "test_platform");
            EXPECT_EQ(GetSetting("computerid", "").Length(), 16);
            TGameState* state = TGameState::GetInstance();
            EXPECT_NE(std::string(state->GetState("cmdline").CStr()).find("--stringtest"), std::string::npos);
            EXPECT_STREQ(state->GetState("userdatadir").CStr(), UserFolder().c_str());
            EXPECT_STREQ(state->GetState("commondatadir").CStr(), CommonFolder().c_str());
        });
}

TEST_F(PlatformTest, FoldersLogAndWorkingFolder)
{
    Run("", [&](TPlatform* platform) {
        TPlatformData* data = platform->GetData();
        EXPECT_STREQ(data->mUserDataFolder.CStr(), UserFolder().c_str());
        EXPECT_STREQ(data->mCommonDataFolder.CStr(), CommonFolder().c_str());
        EXPECT_STREQ(data->mDesktopFolder.CStr(), (mTemp / "desktop").c_str());
        EXPECT_STREQ(data->mAssetsFolder.CStr(), (data->mProgramFolder + "assets/").CStr());
        // The process has really changed its directory to the folder given with "-wd=". The
        // fixture changes back at the end.
        EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(WorkFolder()));
        EXPECT_STREQ(gUserDataFolder.CStr(), UserFolder().c_str());
    });
    EXPECT_TRUE(LogHas("TestGame, version 0.1.0.0."));
}

TEST_F(PlatformTest, StringTablesComeFromStringsXmlThenTheUserAndCommonFolders)
{
    // Builds a sheet with one row, so each file adds one label and Has() tells whether that file
    // was read.
    auto table = [](const char* label, const char* text) {
        return std::string("<Workbook><Table><Row><Cell><Data>") + label + "</Data></Cell><Cell><Data>" + text +
               "</Data></Cell></Row></Table></Workbook>";
    };
    // Names must begin with "strings", which lets in "stringsfr.xml" but not "mystrings.xml", and
    // subfolders are not searched. Each text lies in a folder of its own kind to show that all
    // three places are used.
    mTemp.Write("wd/assets/strings.xml", table("BASE", "base"));
    mTemp.Write("xdg/TestPublisher/TestGame/strings_extra.xml", table("EXTRA", "extra"));
    mTemp.Write("xdg/TestPublisher/TestGame/stringsfr.xml", table("FR", "fr"));
    mTemp.Write("xdg/TestPublisher/TestGame/mystrings.xml", table("MINE", "mine"));
    mTemp.Write("xdg/TestPublisher/TestGame/sub/strings_sub.xml", table("SUB", "sub"));
    mTemp.Write("xdg/common/TestPublisher/TestGame/strings_common.xml", table("COMMON", "common"));
    Run("", [&](TPlatform* platform) {
        TStringTable* strings = platform->GetStringTable();
        EXPECT_TRUE(strings->Has("BASE"));
        EXPECT_TRUE(strings->Has("EXTRA"));
        EXPECT_TRUE(strings->Has("FR"));
        EXPECT_TRUE(strings->Has("COMMON"));
        EXPECT_FALSE(strings->Has("MINE"));
        EXPECT_FALSE(strings->Has("SUB"));
        EXPECT_TRUE(platform->GetWindowManager()->GetUseStringTable());
    });
}

TEST_F(PlatformTest, WithoutStringsXmlLabelsAreNotKeys)
{
    // No strings.xml is written here, and that alone turns the window manager's use of the table
    // off.
    Run("", [&](TPlatform* platform) { EXPECT_FALSE(platform->GetWindowManager()->GetUseStringTable()); });
}

TEST_F(PlatformTest, TheBuiltInCursorImageIsThereUnlessTheAssetsHaveOne)
{
    // No cursor file exists in the assets during this first run, so the image must come from the
    // engine itself.
    Run("", [&](TPlatform*) {
        ASSERT_TRUE(FileExists("__systemcursor__.png"));
        TFile* file = FileOpen("__systemcursor__.png", kFileReadBinary);
        ASSERT_NE(file, nullptr);
        char signature[8] = {};
        EXPECT_EQ(FileRead(file, signature, 8), 8);
        FileClose(file);
        // The buffer has no terminating zero, so the length is given explicitly. The eight bytes
        // are the standard PNG signature.
        EXPECT_EQ(std::string(signature, 8), "\x89PNG\r\n\x1a\n");
    });
    // Placed between the two runs, so the second start-up finds it and must prefer it to the
    // built-in image.
    mTemp.Write("wd/assets/__systemcursor__.png", "own cursor");
    Run("", [&](TPlatform*) {
        TFile* file = FileOpen("__systemcursor__.png", kFileReadBinary);
        ASSERT_NE(file, nullptr);
        char text[10] = {};
        EXPECT_EQ(FileRead(file, text, 10), 10);
        FileClose(file);
        EXPECT_EQ(std::string(text, 10), "own cursor");
    });
}

TEST_F(PlatformTest, ThePlatformsFontCacheServesTheTextCodeFromTheAssetsUntilTeardown)
{
    // The font is stored under the default name only. Asking for a name without a file must then
    // give this font, not null.
    mTemp.Write("wd/assets/fonts/default.mvec", RoundFont().BuildString());
    Run("", [&](TPlatform* platform) {
        ASSERT_EQ(TFontCache::GetCurrent(), platform->GetFontCache());
        TVecFont* missing = platform->GetFontCache()->GetFont("fonts/missing.mvec");
        ASSERT_NE(missing, nullptr);
        EXPECT_EQ(missing->GetGlyphCount(), 95);  // the assets' default font
    });
    // The current cache is a global pointer, so teardown has to reset it or text code would reach
    // a destroyed cache.
    EXPECT_EQ(TFontCache::GetCurrent(), nullptr);
}

TEST_F(PlatformTest, SetDisplaySizesTheWindowAndLeavesTheWholeScreenAsClip)
{
    Run("", [&](TPlatform* platform) {
        SDL_Window* window = platform->GetData()->mMainWindow;
        int width = 0, height = 0;
        SDL_GetWindowSize(window, &width, &height);
        // Before the first SetDisplay the window already exists, hidden and with a fixed start
        // size.
        EXPECT_EQ(width, 480);
        EXPECT_EQ(height, 360);
        EXPECT_FALSE(SDL_GetWindowFlags(window) & SDL_WINDOW_SHOWN);
        EXPECT_FALSE(SDL_GetWindowFlags(window) & SDL_WINDOW_RESIZABLE);
        // Two calls in a row show that a window already on display can be resized, and that the
        // clip follows the last size instead of staying at 800 by 600.
        platform->SetDisplay(800, 600, false);
        platform->SetDisplay(1024, 768, false);
        SDL_GetWindowSize(window, &width, &height);
        EXPECT_EQ(width, 1024);
        EXPECT_EQ(height, 768);
        EXPECT_TRUE(SDL_GetWindowFlags(window) & SDL_WINDOW_SHOWN);
        EXPECT_TRUE(platform->GetData()->IsDisplayReady());
        EXPECT_FALSE(platform->IsFullScreen());
        EXPECT_EQ(TRenderer::GetInstance()->GetClipRect(), TRect(0, 0, 1024, 768));
        platform->SetWindowTitle("A title");
        EXPECT_STREQ(SDL_GetWindowTitle(window), "A title");
    });
    EXPECT_TRUE(LogHas("Device identifier:"));
}

TEST_F(PlatformTest, PlatformTimeStartsNearZeroAndCountsRealMilliseconds)
{
    Run("", [&](TPlatform* platform) {
        uint32_t start = platform->GetTime();
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        uint32_t later = platform->GetTime();
        // A sleep lasts at least the time asked for, so the lower bound is exact; the upper one
        // leaves room for a busy machine.
        EXPECT_GE(later - start, 30u);
        EXPECT_LT(later - start, 1000u);
    });
}

TEST_F(PlatformTest, SleepWaitsWithTheSleeperGivenAndOnTheSystemAgainWithoutOne)
{
    Run("", [&](TPlatform* platform) {
        std::vector<uint32_t> asked;
        // The sleeper keeps a reference to the local vector, so it must be removed before the body
        // ends, which the reset to null below does.
        platform->SetSleeper([&](uint32_t milliseconds) { asked.push_back(milliseconds); });
        const uint32_t start = platform->GetTime();
        platform->Sleep(5000);
        // A wait of zero is handed to the sleeper as well and not dropped.
        platform->Sleep(0);
        EXPECT_LT(platform->GetTime() - start, 1000u) << "the replaced sleeper does not wait";
        EXPECT_EQ(asked, (std::vector<uint32_t>{5000, 0}));

        platform->SetSleeper(nullptr);
        const uint32_t before = platform->GetTime();
        platform->Sleep(30);
        EXPECT_GE(platform->GetTime() - before, 30u);
        // Still two entries: the removed sleeper did not hear of the third wait.
        EXPECT_EQ(asked.size(), 2u);
    });
}

TEST(PlatformSeedTest, SeedWordsAreComputedInUnsigned32BitArithmetic)
{
    // With the C library's largest draws the signed product would overflow.
    const uint32_t big = uint32_t(RAND_MAX);
    // With RAND_MAX at 2147483647 the product leaves 8 in its low 32 bits and the shift gives
    // 268435455, so the word is 268435463. The 64-bit product may wrap too, but that does not
    // touch the low 32 bits.
    EXPECT_EQ(SeedWord(big, big, big), uint32_t(uint64_t(big) * 8u * big + (big >> 3)));
    EXPECT_EQ(SeedWord(3, 5, 80), 3u * 8u * 5u + 10u);
    EXPECT_EQ(SeedWord(0, big, 7), 0u);
    EXPECT_EQ(StandardSeed(0), 0u);
    // 8627000 less 82 times 104729 leaves 39222. In the line after it the product wraps at 32 bits
    // first and the remainder is taken from the wrapped value.
    EXPECT_EQ(StandardSeed(1000), 8627000u % 104729u);
    EXPECT_EQ(StandardSeed(0xFFFFFFFFu), uint32_t(0xFFFFFFFFu * 8627u) % 104729u);
}

TEST_F(PlatformTest, ThePlatformGeneratorIsReseeded)
{
    // Stands for a generator nobody has seeded, whose sequence the platform's generator must not
    // repeat.
    TRandom defaultSeeded;
    Run("", [&](TPlatform* platform) {
        uint32_t draws[3] = {platform->Random(), platform->Random(), platform->Random()};
        // Fails only if all three draws agree, so a single chance match does no harm. The && stops
        // at the first difference, and until then both sequences are compared at the same
        // position.
        EXPECT_FALSE(draws[0] == defaultSeeded.NextUInt32() && draws[1] == defaultSeeded.NextUInt32() &&
                     draws[2] == defaultSeeded.NextUInt32());
    });
}

}  // namespace
