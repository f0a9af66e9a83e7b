// Handler modules.
#include "platform/TDllGameState.h"

#include "core/AssetIndex.h"
#include "core/SystemHelpers.h"
#include "platform/TGameState.h"

// Connects the game state to handlers that live in loadable modules. LoadGameStateModules walks
// the assets, and Load opens a module, looks up its create and destroy exports and makes one
// handler. Events, values and queries are then forwarded to that handler, with a neutral answer
// while there is none.
TDllGameState::~TDllGameState()
{
    // The module made the handler, so its own export frees it. This must happen before mModule is
    // destroyed with the other members, after this body.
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
    mCreate = reinterpret_cast<TCreateHandlerFunction>(mModule.Symbol("CreateHandler"));
    mDestroy = reinterpret_cast<TDestroyHandlerFunction>(mModule.Symbol("DestroyHandler"));
    // Both exports are required, so no handler is made that could not be destroyed again.
    if (!mCreate || !mDestroy)
        return false;
    mHandler = mCreate();
    return mHandler != nullptr;
}

bool TDllGameState::HandleEvent(const char* key, const char* value)
{
    return mHandler && mHandler->HandleEvent(key, value);
}

const char* TDllGameState::GetValue(const char* key, const char* current)
{
    return mHandler ? mHandler->GetValue(key, current) : current;
}

bool TDllGameState::QueryRestartMode()
{
    return mHandler && mHandler->QueryRestartMode();
}

bool TDllGameState::QueryJumpToMenu()
{
    return mHandler && mHandler->QueryJumpToMenu();
}

bool TDllGameState::QueryMuteGame()
{
    return mHandler && mHandler->QueryMuteGame();
}

bool TDllGameState::QueryPaused()
{
    return mHandler && mHandler->QueryPaused();
}

int LoadGameStateModules(const TString& installedAssetsFolder)
{
    TGameState* state = TGameState::GetInstance();
    int loaded = 0;
    TString name;
    while (state && FindNextAsset(TString(), &name, false)) {
        // The text may stand anywhere in the name, not only at its end.
        if (name.Find(".vlmod") < 0)
            continue;
        auto* handler = new TDllGameState;
        if (handler->Load(name, installedAssetsFolder)) {
            // A registered handler is left alive; one whose Load failed is deleted at once.
            state->RegisterHandler(handler);
            ++loaded;
        } else {
            delete handler;
        }
    }
    return loaded;
}
