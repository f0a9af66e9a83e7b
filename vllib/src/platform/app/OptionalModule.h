// Optional modules (the test harness, game-state handler modules): shared
// objects loaded only by absolute path from folders of the installation,
// never by bare name (which would search the library path) and never from
// folders the user can write or from archives.
#pragma once

#include "core/base/TString.h"

class TOptionalModule {
public:
    TOptionalModule() = default;
    ~TOptionalModule() { Close(); }
    TOptionalModule(const TOptionalModule&) = delete;
    TOptionalModule& operator=(const TOptionalModule&) = delete;

    // Loads the module at an absolute path that lies directly in the folder;
    // false (with a log line for a refused path) otherwise.
    bool Open(const TString& path, const TString& folder);
    void Close();
    bool IsOpen() const { return mHandle != nullptr; }
    // The export's address, or null.
    void* Symbol(const char* name) const;
    // Keeps the module loaded for the rest of the process.
    void Keep() { mHandle = nullptr; }

private:
    void* mHandle = nullptr;
};

// Whether the file lies directly in the folder, both taken with every link
// resolved; false when either does not exist.
bool IsFileInFolder(const TString& file, const TString& folder);
