// The damage a file of the player's meets between two runs: emptied, cut in
// half, overwritten with random bytes or a line of text, or replaced by a
// folder, a dangling link or a pipe.
#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

enum class TFileDamage { kEmpty, kHalf, kRandomBytes, kText, kFolder, kDanglingLink, kPipe };

// Damages the file at the path; the bytes it then holds ("" for the kinds
// that are no regular file).
inline std::string DamageFile(const std::string& path, TFileDamage damage)
{
    std::stringstream whole;
    whole << std::ifstream(path, std::ios::binary).rdbuf();
    std::filesystem::remove(path);
    std::string bytes;
    switch (damage) {
    case TFileDamage::kEmpty:
        break;
    case TFileDamage::kHalf:
        bytes = whole.str().substr(0, whole.str().size() / 2);
        break;
    case TFileDamage::kRandomBytes: {
        std::mt19937 random(44);
        bytes.resize(whole.str().size() + 1);
        for (char& byte : bytes)
            byte = char(random());
        break;
    }
    case TFileDamage::kText:
        bytes = "my players\n";
        break;
    case TFileDamage::kFolder:
        std::filesystem::create_directory(path);
        return "";
    case TFileDamage::kDanglingLink:
        std::filesystem::create_symlink(path + ".gone", path);
        return "";
    case TFileDamage::kPipe:
        mkfifo(path.c_str(), 0600);
        return "";
    }
    std::ofstream(path, std::ios::binary) << bytes;
    return bytes;
}

// What is kept aside of the damage is what the damage left: the same bytes,
// or the same kind of entry.
inline bool IsKeptDamage(const std::string& aside, TFileDamage damage, const std::string& bytes)
{
    namespace fs = std::filesystem;
    switch (damage) {
    case TFileDamage::kFolder:
        return fs::is_directory(fs::symlink_status(aside));
    case TFileDamage::kDanglingLink:
        return fs::is_symlink(fs::symlink_status(aside));
    case TFileDamage::kPipe:
        return fs::is_fifo(fs::symlink_status(aside));
    default: {
        std::stringstream kept;
        kept << std::ifstream(aside, std::ios::binary).rdbuf();
        return fs::is_regular_file(fs::symlink_status(aside)) && kept.str() == bytes;
    }
    }
}
