// The engine's program run end to end: its data, runtime and desktop folders
// and a working folder with "assets" inside a temporary folder, the SDL
// dummy drivers unless a test gives a display.
#pragma once

#include "ProgramRun.h"
#include "TempFolder.h"

#include "vl_build_config.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class ProgramTest : public ::testing::Test {
protected:
    // Start-up with its 500 ms announcement pause stays well inside this.
    static constexpr int kStartLimit = 15000;
    static constexpr int kEndLimit = 10000;

    ProgramTest()
    {
        for (const char* folder : {"wd/assets", "xdg", "desktop"})
            std::filesystem::create_directories(mTemp / folder);
        mkdir((mTemp / "run").c_str(), 0700);
        mEnvironment = {
            {"XDG_DATA_HOME", mTemp / "xdg"},      {"XDG_RUNTIME_DIR", mTemp / "run"},
            {"XDG_DESKTOP_DIR", mTemp / "desktop"}, {"SDL_VIDEODRIVER", "dummy"},
            {"SDL_AUDIODRIVER", "dummy"},
        };
    }

    std::unique_ptr<TProgramRun> Start(const std::vector<std::string>& arguments, const std::string& program = kProgram)
    {
        return std::make_unique<TProgramRun>(program, arguments, mEnvironment);
    }
    // A run in the test's working folder.
    std::unique_ptr<TProgramRun> StartInWorkFolder(std::vector<std::string> arguments = {})
    {
        arguments.insert(arguments.begin(), "-wd=" + (mTemp / "wd"));
        return Start(arguments);
    }

    std::string LogText() const
    {
        return mTemp.Read(std::string("xdg/") + VL_PUBLISHER + "/" + VL_GAME_NAME + "/logfile.txt");
    }
    bool LogHas(const std::string& text) const { return LogText().find(text) != std::string::npos; }
    // The game has built its display: start-up is complete.
    bool WaitUntilRunning() { return WaitFor([this] { return LogHas("Device identifier:"); }, kStartLimit); }

    static constexpr const char* kProgram = VL_PROGRAM;

    TempFolder mTemp;
    TProgramRun::TEnvironment mEnvironment;
};

// The program copied into a folder of its own, as an installation.
class InstalledProgramTest : public ProgramTest {
protected:
    InstalledProgramTest() : mInstalled(mTemp / "install/vlengine")
    {
        std::filesystem::create_directories(mTemp / "install/assets");
        std::filesystem::copy_file(kProgram, mInstalled);
    }

    void Install(const char* file, const std::string& where)
    {
        std::filesystem::copy_file(file, mTemp / ("install/" + where));
    }

    // A test's asset folder as the working folder's assets, with pictures
    // that the build made beside it.
    void UseAssetFolder(const char* folder, const std::vector<std::string>& builtPictures)
    {
        namespace fs = std::filesystem;
        fs::copy(folder, mTemp / "wd/assets", fs::copy_options::recursive);
        for (const std::string& picture : builtPictures) {
            fs::path to = fs::path(mTemp / "wd/assets") / picture;
            fs::create_directories(to.parent_path());
            fs::copy_file(fs::path(VL_ASSET_DIR) / picture, to);
        }
    }

    std::string mInstalled;
};
