// The few places where the core's text and file code meets the operating
// system: UTF-16 conversion, absolute paths, the data folders, directory
// listing, GUIDs and the machine identifier.
#pragma once

#include "core/base/TString.h"

#include <cstdint>

// Text conversion. Utf8ToUtf16's result lives in a per-thread buffer that is
// valid until the same thread's next call.
TString Utf16ToUtf8(const char16_t* text);
const char16_t* Utf8ToUtf16(const char* text);

// The absolute form of a path ("" on failure); the path need not exist.
TString GetFullPath(const TString& path);

// The folder of the running program, ending with "/".
TString GetProgramFolder();

// The desktop folder ($XDG_DESKTOP_DIR, else ~/Desktop), which need not exist:
// the file layer makes it when a file is written into it.
// -1 without a buffer or folder; 0 when the path (without a trailing "/")
// was written; else the size the buffer needs.
int GetDesktopFolder(char* buffer, int size);

// Builds and creates <base>/<publisher>/<subFolder>/, where the base is the
// per-user data folder ($XDG_DATA_HOME, else ~/.local/share) or, for all
// users, a "common" folder inside it, and the publisher part comes from the
// "publisher" setting ("Vellacor" when unset). Returns -1 when the sub-folder
// or buffer is missing, 0 when written, else the size the buffer needs.
// *makeError (when given) receives 0 when the folder is there, else the
// error number of making it: of the base when -1 is returned for it, of
// the folder itself when 0 is (a folder that cannot be made is reported,
// not a failure of the call).
int GetDataFolder(bool allUsers, const char* subFolder, char* buffer, int size, int* makeError = nullptr);

// Lists the entries of one folder, "." and ".." left out.
class TDirectoryScan {
public:
    explicit TDirectoryScan(const char* folder = nullptr) { Open(folder); }
    ~TDirectoryScan() { Open(nullptr); }
    TDirectoryScan(const TDirectoryScan&) = delete;
    TDirectoryScan& operator=(const TDirectoryScan&) = delete;

    // Closes any open listing; with a folder, starts listing it.
    void Open(const char* folder);
    // The next entry. With a null isFolder, folders are skipped.
    bool Next(TString* name, bool* isFolder);

private:
    void* mDir = nullptr;  // DIR*
    TString mFolder;
};

// A new random GUID (16 bytes in the GUID's in-memory layout).
void MakeGuid(uint8_t out[16]);

// The 16-character machine identifier, from the first non-loopback network
// address under netRoot, or from a new GUID when there is none.
TString GetComputerId(const char* netRoot = "/sys/class/net");

// The identifier's formula over 8 address bytes (a 6-byte address padded with 0).
TString ComputerIdFromBytes(const uint8_t bytes[8]);
