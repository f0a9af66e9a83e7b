// Loads the input as "user:prefs.dat" (chunk form or the older XML form),
// reads from it, saves, and checks that the saved file reads back whole and
// saves again byte for byte.
#include "core/files/AssetIndex.h"
#include "core/prefs/TPrefs.h"
#include "platform/app/Settings.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

std::filesystem::path gFolder;

bool SetUp()
{
    // Saving syncs every file; a memory-backed folder keeps that cheap.
    std::filesystem::path base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : std::filesystem::temp_directory_path();
    gFolder = base / ("vlfuzz-prefs-" + std::to_string(getpid()));
    std::atexit([] { std::filesystem::remove_all(gFolder); });
    SetDataFolders(gFolder.c_str(), "", "");
    SetSetting("encryptionkey", "kvrnoqtaMELD");
    SetSetting("installkey", "/opt/Winery");
    return true;
}

std::string Read(const char* name)
{
    std::ifstream in(gFolder / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Loads and saves; returns the saved file.
std::string LoadAndSave()
{
    TPrefs prefs(true);
    for (int user = -1; user < prefs.GetUserCount() && user < 4; ++user) {
        prefs.GetString("name", "", user);
        prefs.GetInt("score", 0, user);
        prefs.GetData("SAVE", nullptr, 0, user);
    }
    prefs.Save();
    return Read("prefs.dat");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool ready = SetUp();
    (void)ready;
    std::filesystem::remove_all(gFolder);
    std::filesystem::create_directories(gFolder);
    std::ofstream(gFolder / "prefs.dat", std::ios::binary).write(reinterpret_cast<const char*>(data), long(size));

    const std::string saved = LoadAndSave();
    std::filesystem::remove(gFolder / "prefs.dat.damaged");
    if (LoadAndSave() != saved || std::filesystem::exists(gFolder / "prefs.dat.damaged"))
        std::abort();  // the store lost or changed what it wrote itself
    return 0;
}
