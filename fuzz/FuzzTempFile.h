// A file in the temp folder, private to this fuzzing process, that each input
// is written to before the engine reads it through its file layer.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

class FuzzTempFile {
public:
    explicit FuzzTempFile(const char* extension)
        : mPath("/tmp/vlfuzz-" + std::to_string(getpid()) + extension)
    {
    }
    ~FuzzTempFile() { std::remove(mPath.c_str()); }

    // Replaces the file's bytes; the engine path "::<path>" then names it.
    bool Write(const uint8_t* data, size_t size) const
    {
        FILE* file = std::fopen(mPath.c_str(), "wb");
        if (!file)
            return false;
        bool ok = std::fwrite(data, 1, size, file) == size;
        return std::fclose(file) == 0 && ok;
    }

    std::string EnginePath() const { return "::" + mPath; }

private:
    std::string mPath;
};
