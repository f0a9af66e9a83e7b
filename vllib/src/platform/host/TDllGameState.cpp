// Handler modules.
#include "platform/host/TDllGameState.h"

#include "core/files/AssetIndex.h"
#include "core/base/DebugLog.h"
#include "core/base/SystemHelpers.h"
#include "platform/host/TGameState.h"

// Runs game-state handlers that live in loadable modules. LoadGameStateModules walks the asset
// names, Load opens a module and creates its handler, and the remaining methods forward to the
// handler's callbacks. A callback the module leaves null answers no, or leaves the value as it
// was. The destructor hands the handler back to its module while mModule still exists, because
// members go only after the destructor's body.
TDllGameState::~TDllGameState()
{
    if (mHandler && mDestroy)
        mDestroy(mHandler);
    mHandler = nullptr;
}

bool TDllGameState::Load(const TString& name, const TString& installedAssetsFolder)
{
    TString location = ResolvePath(name, true);
    // Archive entries ("@") and memory blocks ("&") are no files to load.
    if (location.IsEmpty() || location.GetAt(0) == '@' || location.GetAt(0) == '&')
        return false;
    if (!mModule.Open(GetFullPath(location), installedAssetsFolder))
        return false;
    mCreate = reinterpret_cast<VlCreateHandlerFunction>(mModule.Symbol("CreateHandler"));
    mDestroy = reinterpret_cast<VlDestroyHandlerFunction>(mModule.Symbol("DestroyHandler"));
    // Checked before creating anything, as a handler without its destroy function could not be
    // freed.
    if (!mCreate || !mDestroy)
        return false;
    mHandler = mCreate();
    // Clearing the pointer after destroying keeps the destructor from destroying the handler a
    // second time.
    if (mHandler && !mHandler->functions) {
        DebugLog("Handler module %s gave a handler without callbacks", location.CStr());
        mDestroy(mHandler);
        mHandler = nullptr;
    }
    return mHandler != nullptr;
}

bool TDllGameState::HandleEvent(const char* key, const char* value)
{
    const VlGameStateHandlerFunctions* functions = Functions();
    return functions && functions->HandleEvent && functions->HandleEvent(mHandler, key, value) != 0;
}

const char* TDllGameState::GetValue(const char* key, const char* current)
{
    const VlGameStateHandlerFunctions* functions = Functions();
    return functions && functions->GetValue ? functions->GetValue(mHandler, key, current) : current;
}

namespace {

using TQuestion = int (*)(VlGameStateHandler*);

// A missing callback answers no.
bool Ask(VlGameStateHandler* handler, TQuestion question)
{
    return question && question(handler) != 0;
}

}  // namespace

bool TDllGameState::QueryRestartMode()
{
    // Functions() is tested first because the argument of Ask already reads the table.
    return Functions() && Ask(mHandler, Functions()->QueryRestartMode);
}

bool TDllGameState::QueryJumpToMenu()
{
    return Functions() && Ask(mHandler, Functions()->QueryJumpToMenu);
}

bool TDllGameState::QueryMuteGame()
{
    return Functions() && Ask(mHandler, Functions()->QueryMuteGame);
}

bool TDllGameState::QueryPaused()
{
    return Functions() && Ask(mHandler, Functions()->QueryPaused);
}

int LoadGameStateModules(const TString& installedAssetsFolder)
{
    TGameState* state = TGameState::GetInstance();
    int loaded = 0;
    TString name;
    while (state && FindNextAsset(TString(), &name, false)) {
        if (name.Find(".vlmod") < 0)
            continue;
        auto* handler = new TDllGameState;
        if (handler->Load(name, installedAssetsFolder)) {
            // The handler list owns it from here; a handler that failed to load is deleted below,
            // which also cleans up a half-finished Load.
            state->RegisterHandler(handler);
            ++loaded;
        } else {
            delete handler;
        }
    }
    return loaded;
}
