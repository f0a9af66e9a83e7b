// The engine started headless for a benchmark: in a temporary folder of its
// own whose assets are the content the build made, with SDL's dummy video
// and audio drivers and the platform time read from BenchClock, which the
// benchmark moves on. The body runs with the platform; the folder goes
// afterwards.
#pragma once

#include "platform/app/RunEngine.h"
#include "platform/app/Settings.h"
#include "platform/app/TPlatform.h"
#include "platform/app/TPlatformData.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include <unistd.h>

// The platform time of a headless engine, in ms.
inline uint32_t& BenchClock()
{
    static uint32_t now = 0;
    return now;
}

inline std::function<void(TPlatform*)>& HeadlessBody()
{
    static std::function<void(TPlatform*)> body;
    return body;
}

inline int HeadlessMain(TPlatform* platform, TPlatform*)
{
    platform->GetData()->mSystemClock = [] { return BenchClock(); };
    HeadlessBody()(platform);
    return 0;
}

// The settings' publisher and game name are the name with "Bench" and
// the name; the folder is named after the name too.
inline void RunHeadlessEngine(const std::string& name, const char* assetDir,
                              const std::function<void(TPlatform*)>& body)
{
    namespace fs = std::filesystem;
    const fs::path temp = fs::temp_directory_path() / (name + "_" + std::to_string(getpid()));
    fs::create_directories(temp / "wd");
    fs::create_directories(temp / "run");
    fs::permissions(temp / "run", fs::perms::owner_all);
    fs::create_directory_symlink(assetDir, temp / "wd/assets");
    setenv("XDG_DATA_HOME", (temp / "xdg").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (temp / "run").c_str(), 1);
    // VL_BENCH_VIDEO=x11 shows the game in a real window (an X server's).
    const char* video = std::getenv("VL_BENCH_VIDEO");
    setenv("SDL_VIDEODRIVER", video && *video ? video : "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SetSetting("publisher", (name + "Bench").c_str());
    SetSetting("gamename", name.c_str());
    SetSetting("encryptionkey", "kvrnoqtaMELD");
    HeadlessBody() = body;
    const std::string line = "--multiple -wd=" + (temp / "wd").string();
    RunEngine(line.c_str(), &HeadlessMain, false);
    HeadlessBody() = nullptr;
    fs::remove_all(temp);
}
