// The input as "user:hiscore.dat", read by the hiscore store. Its first byte
// says how: 'D' makes the rest a hiscore document that is enciphered with a
// valid checksum trailer, as a writer would, so that the readers of users,
// score tables and medals see whatever it holds; any other first byte leaves
// the whole input as the file's bytes (short files, damaged bodies and
// trailers, checksums that do not match).
#include "core/files/AssetIndex.h"
#include "core/prefs/HiscoreFixture.h"
#include "core/prefs/TVlHiscores.h"
#include "platform/app/Settings.h"

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

const char kKey[] = "kvrnoqtaMELD";
std::filesystem::path gFolder;

bool SetUp()
{
    gFolder = std::filesystem::temp_directory_path() / ("vlfuzz-hiscore-" + std::to_string(getpid()));
    std::filesystem::create_directories(gFolder);
    std::atexit([] { std::filesystem::remove_all(gFolder); });
    SetDataFolders(gFolder.c_str(), "", "");
    SetSetting("encryptionkey", kKey);
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool ready = SetUp();
    (void)ready;
    std::string bytes(reinterpret_cast<const char*>(data), size);
    const bool document = !bytes.empty() && bytes[0] == 'D';
    if (document)
        bytes = HiscoreFileBytes(kKey, bytes.substr(1));
    std::ofstream(gFolder / "hiscore.dat", std::ios::binary | std::ios::trunc).write(bytes.data(), long(bytes.size()));

    // No module folder: the store never loads a server module here.
    TVlHiscores store(true, (gFolder / "no-modules").c_str());
    const TVlHiscoresData& read = store.GetData();
    for (const auto& [player, user] : read.users)
        if (player != user.player)
            std::abort();   // a user is filed under another player's name
    for (const auto& [name, table] : read.tables)
        if (name != table.name || table.rows.empty())
            std::abort();   // a table under another name, or one without rows
    for (const auto& entry : read.medals)
        if (entry.first.IsEmpty())
            std::abort();   // medals of nobody
    return 0;
}
