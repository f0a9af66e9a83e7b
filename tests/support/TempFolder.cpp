/*
 * Gives a test its own folder and environment values, and undoes both in the destructors.
 */
#include "TempFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

TempFolder::TempFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "vltest-XXXXXX").string();
    // mkdtemp overwrites the X's in place, so the pattern then holds the real path.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    mPath = pattern;
}

TempFolder::~TempFolder()
{
    std::error_code error;
    // The error code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(mPath, error);
}

void TempFolder::Write(const std::string& relative, const std::string& bytes) const
{
    std::filesystem::path path = *this / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

std::string TempFolder::Read(const std::string& relative) const
{
    std::ifstream in(*this / relative, std::ios::binary);
    // A file that cannot be opened reads as an empty string.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

ScopedEnv::ScopedEnv(const char* name, const std::string& value) : mName(name)
{
    const char* old = std::getenv(name);
    // Tells an unset variable from an empty one, so the destructor knows whether to unset it.
    mHad = old != nullptr;
    if (old)
        mOld = old;
    setenv(name, value.c_str(), 1);
}

ScopedEnv::~ScopedEnv()
{
    if (mHad)
        setenv(mName.c_str(), mOld.c_str(), 1);
    else
        unsetenv(mName.c_str());
}
