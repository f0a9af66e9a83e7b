// A game-state handler that lives in a handler module (".vlmod"): the engine
// loads the module, creates its handler through "CreateHandler" and forwards
// every call to the handler's table of callbacks (the C interface of
// "platform/host/VlHandlerModule.h"); "DestroyHandler" frees it at shutdown.
#pragma once

#include "core/base/TString.h"
#include "platform/app/OptionalModule.h"
#include "platform/host/TGameStateHandler.h"
#include "platform/host/VlHandlerModule.h"

class TDllGameState : public TGameStateHandler {
public:
    TDllGameState() = default;
    ~TDllGameState() override;

    // Resolves the name through the asset index; the module must be a file
    // directly in the installation's asset folder (not an archive entry, not
    // in the user or common folders). True once "CreateHandler" gave a handler
    // with a table of callbacks.
    bool Load(const TString& name, const TString& installedAssetsFolder);

    bool HandleEvent(const char* key, const char* value) override;
    const char* GetValue(const char* key, const char* current) override;
    bool QueryRestartMode() override;
    bool QueryJumpToMenu() override;
    bool QueryMuteGame() override;
    bool QueryPaused() override;

private:
    // The module's callbacks while a handler is loaded, else null.
    const VlGameStateHandlerFunctions* Functions() const { return mHandler ? mHandler->functions : nullptr; }

    TOptionalModule mModule;
    VlCreateHandlerFunction mCreate = nullptr;
    VlDestroyHandlerFunction mDestroy = nullptr;
    VlGameStateHandler* mHandler = nullptr;
};

// Registers a handler for every top-level asset name holding ".vlmod" that
// loads, in index order; returns how many.
int LoadGameStateModules(const TString& installedAssetsFolder);
