// A clean file layer for one test: the working folder is a fresh temp folder
// (so "assets", "final.txt" and "::" paths are the test's own), the asset
// index, exclusions and mounted archives are empty, the alias folders are
// "user", "common" and "desktop" inside it, and the debug log goes to "log".
#pragma once

#include "TempFolder.h"

#include "core/files/AssetIndex.h"
#include "core/base/DebugLog.h"
#include "core/files/FlatFiles.h"
#include "platform/app/Settings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

class FileLayerTest : public ::testing::Test {
protected:
    FileLayerTest() : mPreviousFolder(std::filesystem::current_path())
    {
        std::filesystem::current_path(mTemp.Path());
        for (const char* folder : {"assets", "user", "common", "desktop"})
            std::filesystem::create_directories(mTemp / folder);
        ResetFileLayer();
        SetDataFolders((mTemp / "user").c_str(), (mTemp / "common").c_str(), (mTemp / "desktop").c_str());
        ConfigureDebugLog((mTemp / "log").c_str());
    }

    ~FileLayerTest() override
    {
        ConfigureDebugLog(nullptr);
        ResetFileLayer();
        SetDataFolders("", "", "");
        std::filesystem::current_path(mPreviousFolder);
    }

    static void ResetFileLayer()
    {
        ClearAssetIndex();
        ParseAssetExclusions("-*", true);
        SetAssetFirstPeek(false);
        UnmountFlatFiles();
        ClearSettings();
    }

    // The folder's full path with a trailing part.
    std::string At(const std::string& relative) const { return mTemp / relative; }
    std::string LogText() const { return mTemp.Read("log/logfile.txt"); }
    bool LogHas(const std::string& text) const { return LogText().find(text) != std::string::npos; }

    TempFolder mTemp;

private:
    std::filesystem::path mPreviousFolder;
};
