// dlopen by absolute path, inside a given folder only.
#include "platform/app/OptionalModule.h"

#include "core/base/DebugLog.h"

#include <dlfcn.h>

#include <filesystem>

// Loads a shared object only when it lies directly in a given folder. Open first closes any module
// it holds, then checks the path through IsFileInFolder and calls dlopen; Symbol gives null while
// nothing is open.
bool IsFileInFolder(const TString& file, const TString& folder)
{
    std::error_code error;
    auto realFile = std::filesystem::canonical(file.CStr(), error);
    if (error)
        return false;
    auto realFolder = std::filesystem::canonical(folder.CStr(), error);
    return !error && realFile.parent_path() == realFolder;
}

bool TOptionalModule::Open(const TString& path, const TString& folder)
{
    Close();
    if (path.GetAt(0) != '/' || !IsFileInFolder(path, folder)) {
        DebugLog("Module refused: %s is not in %s", path.CStr(), folder.CStr());
        return false;
    }
    // RTLD_NOW resolves all symbols here, so a module with a missing one fails at loading instead
    // of in a later call.
    mHandle = dlopen(path.CStr(), RTLD_NOW | RTLD_LOCAL);
    return mHandle != nullptr;
}

void TOptionalModule::Close()
{
    if (mHandle)
        dlclose(mHandle);
    mHandle = nullptr;
}

void* TOptionalModule::Symbol(const char* name) const
{
    return mHandle ? dlsym(mHandle, name) : nullptr;
}
