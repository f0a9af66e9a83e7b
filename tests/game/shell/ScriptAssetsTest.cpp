// Every picture and sound that the built scripts name by its file is among
// the built assets: a script that names a picture the content no longer
// makes shows a button without its states or a dialog without its panel,
// and only a log line says so.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The file names a compiled script holds among its string constants.
std::set<std::string> NamedFiles(const std::string& chunk)
{
    static const std::regex kFile(R"((?:assets/)?((?:[a-z0-9_]+/)+[a-z0-9_]+\.(?:png|jpg|ogg)))");
    std::set<std::string> names;
    for (std::sregex_iterator it(chunk.begin(), chunk.end(), kFile), end; it != end; ++it)
        names.insert((*it)[1].str());
    return names;
}

TEST(ScriptAssetsTest, EveryFileAScriptNamesIsBuilt)
{
    const fs::path assets(VL_ASSET_DIR);
    int scripts = 0;
    for (const auto& entry : fs::recursive_directory_iterator(assets / "scripts")) {
        if (!entry.is_regular_file() || entry.path().extension() != ".lua")
            continue;
        ++scripts;
        for (const std::string& name : NamedFiles(ReadFile(entry.path())))
            EXPECT_TRUE(fs::exists(assets / name)) << entry.path().lexically_relative(assets) << " names " << name;
    }
    EXPECT_GT(scripts, 20);
}

}  // namespace
