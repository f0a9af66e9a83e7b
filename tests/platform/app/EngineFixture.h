// Runs the engine's real start-up in the test process: the run function with
// a game main function of the test's own, the SDL dummy drivers, and every
// folder the engine touches inside a temporary folder ("wd" is the working
// folder with its "assets", "xdg" the data folders).
#pragma once

#include "TempFolder.h"

#include "core/base/DebugLog.h"
#include "platform/app/RunEngine.h"
#include "platform/app/Settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>

class TPlatform;

class EngineTest : public ::testing::Test {
protected:
    using TBody = std::function<void(TPlatform*)>;

    EngineTest()
        : mPreviousFolder(std::filesystem::current_path()),
          mDataHome("XDG_DATA_HOME", mTemp / "xdg"),
          mRuntime("XDG_RUNTIME_DIR", mTemp / "run"),
          mDesktop("XDG_DESKTOP_DIR", mTemp / "desktop"),
          mVideo("SDL_VIDEODRIVER", "dummy"),
          mAudio("SDL_AUDIODRIVER", "dummy")
    {
        for (const char* folder : {"wd/assets", "xdg", "desktop"})
            std::filesystem::create_directories(mTemp / folder);
        mkdir((mTemp / "run").c_str(), 0700);
        ClearSettings();
    }

    ~EngineTest() override
    {
        ConfigureDebugLog(nullptr);
        ClearSettings();
        std::filesystem::current_path(mPreviousFolder);
    }

    // What the game stores before it runs the engine.
    static void PreInit()
    {
        SetSetting("publisher", "TestPublisher");
        SetSetting("gamename", "TestGame");
        SetSetting("encryptionkey", "kvrnoqtaMELD");
    }

    // The run function with the test's body as the game's main function.
    void Run(const std::string& arguments, TBody body)
    {
        PreInit();
        Body() = std::move(body);
        std::string commandLine = "--multiple -wd=" + WorkFolder() + " " + arguments;
        RunEngine(commandLine.c_str(), &GameMain, false);
        Body() = nullptr;
    }

    std::string WorkFolder() const { return mTemp / "wd"; }
    std::string UserFolder() const { return mTemp / "xdg/TestPublisher/TestGame"; }
    std::string CommonFolder() const { return mTemp / "xdg/common/TestPublisher/TestGame"; }
    std::string LogText() const { return mTemp.Read("xdg/TestPublisher/TestGame/logfile.txt"); }
    bool LogHas(const std::string& text) const { return LogText().find(text) != std::string::npos; }

    TempFolder mTemp;

private:
    static TBody& Body()
    {
        static TBody body;
        return body;
    }

    static int GameMain(TPlatform* platform, TPlatform* same)
    {
        EXPECT_EQ(platform, same);
        Body()(platform);
        return 0;
    }

    std::filesystem::path mPreviousFolder;
    ScopedEnv mDataHome;
    ScopedEnv mRuntime;
    ScopedEnv mDesktop;
    ScopedEnv mVideo;
    ScopedEnv mAudio;
};
