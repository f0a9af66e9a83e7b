// Optional locale collation: "vllocale.so" beside the program, exporting vlCollate.
#pragma once

// The module's one export: negative, 0 or positive like strcmp, on UTF-8 texts.
using VlCollateFunction = int (*)(const char* a, const char* b);

// Owns a loaded collation module. Copying moves the module, so that exactly
// one handler unloads it.
class TDllCollateHandler {
public:
    TDllCollateHandler() = default;
    TDllCollateHandler(TDllCollateHandler& other);
    TDllCollateHandler& operator=(const TDllCollateHandler&) = delete;
    virtual ~TDllCollateHandler();

    int Compare(const char* a, const char* b) const { return mCompare(a, b); }

    // Loads the module at an absolute path; null when it does not load or has
    // no vlCollate (the module is then unloaded again).
    static TDllCollateHandler* Load(const char* modulePath);

private:
    void** mModule = nullptr;  // a cell owned by the handler holding the module handle
    VlCollateFunction mCompare = nullptr;
};

// A new handler for "vllocale.so" in the program's own folder, or null. The
// module is never looked up by bare name, so the loader's search path is not used.
TDllCollateHandler* GetCollateHandler();

// Replaces the handler that every comparison uses and returns the previous one
// (for hosts and tests; the first comparison of the run installs the module's).
TDllCollateHandler* SetCollateHandler(TDllCollateHandler* handler);
