// The game's content as the build made it, joined into a test's asset
// folder entry by entry: what the test wrote there itself stays, a folder
// that exists on both sides is joined one level further down.
#pragma once

#include <filesystem>

inline void LinkGameAssets(const std::filesystem::path& from, const std::filesystem::path& to)
{
    std::filesystem::create_directories(to);
    for (const auto& entry : std::filesystem::directory_iterator(from)) {
        const std::filesystem::path target = to / entry.path().filename();
        if (!std::filesystem::exists(std::filesystem::symlink_status(target)))
            std::filesystem::create_symlink(entry.path(), target);
        else if (entry.is_directory() && std::filesystem::is_directory(target) &&
                 !std::filesystem::is_symlink(target))
            LinkGameAssets(entry.path(), target);
    }
}
