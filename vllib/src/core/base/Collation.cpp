// Locale collation module loading and the engine's text comparison.
#include "core/base/Collation.h"

#include "core/base/SystemHelpers.h"
#include "core/base/TString.h"

#include <dlfcn.h>

#include <mutex>

TDllCollateHandler::TDllCollateHandler(TDllCollateHandler& other)
    : mModule(other.mModule), mCompare(other.mCompare)
{
    // Without this both destructors would close the module and delete the cell. The emptied source
    // must not be asked to compare any more.
    other.mModule = nullptr;
    other.mCompare = nullptr;
}

TDllCollateHandler::~TDllCollateHandler()
{
    if (mModule) {
        dlclose(*mModule);
        delete mModule;
    }
}

TDllCollateHandler* TDllCollateHandler::Load(const char* modulePath)
{
    // RTLD_NOW makes an unresolved function fail the load here and not in the middle of a
    // comparison; RTLD_LOCAL keeps the module's symbols from serving libraries loaded later.
    void* module = dlopen(modulePath, RTLD_NOW | RTLD_LOCAL);
    if (!module)
        return nullptr;
    auto compare = reinterpret_cast<VlCollateFunction>(dlsym(module, "vlCollate"));
    if (!compare) {
        dlclose(module);
        return nullptr;
    }
    auto* handler = new TDllCollateHandler;
    handler->mModule = new void*(module);
    handler->mCompare = compare;
    return handler;
}

TDllCollateHandler* GetCollateHandler()
{
    // Nothing is cached here: each successful call makes another handler, which the caller owns.
    TString path = GetProgramFolder() + "vllocale.so";
    return TDllCollateHandler::Load(path.CStr());
}

namespace {

std::once_flag gLookupOnce;
TDllCollateHandler* gHandler = nullptr;

void LookUpOnce()
{
    // A missing module is final too: the null result is kept and the file is not tried again.
    // Threads arriving during the lookup wait for it.
    std::call_once(gLookupOnce, [] { gHandler = GetCollateHandler(); });
}

}  // namespace

TDllCollateHandler* SetCollateHandler(TDllCollateHandler* handler)
{
    // Looking up first makes the previous handler the module's own, and stops a later first
    // comparison from overwriting the one installed here. Neither handler is deleted.
    LookUpOnce();
    TDllCollateHandler* previous = gHandler;
    gHandler = handler;
    return previous;
}

int CollateCompare(const char* a, const char* b)
{
    LookUpOnce();
    if (gHandler) {
        // A module may answer any int; only its sign is meaningful, and callers
        // keep the result in a narrow type.
        int result = gHandler->Compare(a, b);
        // Reduces the answer to -1, 0 or 1: 256 becomes 1, where a cast to a byte would have made
        // it 0.
        return (result > 0) - (result < 0);
    }
    // Unsigned bytes put UTF-8 text in code point order: 0xC3, which starts "é", sorts after "z"
    // (0x7A), while as a signed char it would be negative and sort before.
    const auto* ua = reinterpret_cast<const unsigned char*>(a);
    const auto* ub = reinterpret_cast<const unsigned char*>(b);
    for (;; ++ua, ++ub) {
        // The terminator takes part in the comparison, so "ab" sorts before "abc". The test for
        // the end is reached only on equal bytes, when both texts end together.
        if (*ua != *ub)
            return *ua < *ub ? -1 : 1;
        if (!*ua)
            return 0;
    }
}
