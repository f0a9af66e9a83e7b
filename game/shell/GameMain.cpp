// The game's main function and its start-up.
#include "shell/GameMain.h"

#include "core/windows/TWindowManager.h"
#include "core/windows/TWindowScript.h"
#include "platform/app/TPlatform.h"
#include "platform/app/TStringTable.h"
#include "platform/app/TestQueries.h"
#include "platform/renderer/TRenderer.h"
#include "platform/renderer/TTexture.h"
#include "shell/GameStartup.h"
#include "shell/GameTestValues.h"
#include "shell/StoreNoticeDialog.h"
#include "state/TPlayerState.h"
#include "state/saves/TProfileManager.h"
#include "state/settings/TSettings.h"

namespace {

constexpr const char* kCursor = "cursor/cursor";
constexpr int kCursorHotSpot = 1;

}  // namespace

void StartGameShell(TPlatform* platform)
{
    // The options are set on an existing renderer only; the rest of the start-up goes on without
    // one.
    if (TRenderer::HasInstance()) {
        TRenderer::GetInstance()->SetOption("new_subtractive", "1");
        TRenderer::GetInstance()->SetOption("new_render_blend", "1");
    }
    DeclareSessionStats();
    platform->SetWindowTitle(platform->GetStringTable()->GetString("windowtitle", "", "", "", "", ""));
    // Must come before the display mode is applied, which uses the settings object without a null
    // check.
    CreateSettings();
    CheckSaveVersion();
    GetSettings()->ApplyDisplayMode();
    platform->SetCursor(TTexture::GetSimple(kCursor), kCursorHotSpot, kCursorHotSpot, false);
    // Window types and store notice functions are registered before the main script runs, so that
    // it can already use them.
    RegisterGameWindowTypes();
    BindStoreNoticeFunctions(platform->GetWindowManager()->GetScript()->GetState());
    SetTestValueReader(GameTestValue);
    platform->GetWindowManager()->GetScript()->RunScript("scripts/mainloop.lua");
    DoubleTextureMemorySetting();
}

void EndGameShell()
{
    // The reader goes first, because it reads the player state and the profile store deleted
    // below.
    SetTestValueReader(nullptr);
    // Quitting from the menus before any game leaves no player state to destroy.
    if (GetPlayerState())
        DestroyPlayerState();
    DestroySettings();
    DestroyProfileManager();
}

int GameMain(TPlatform* platform, TPlatform*)
{
    StartGameShell(platform);
    RunGameLoop(platform);
    // Reached once the loop has returned on the quit event, so no further event meets the deleted
    // objects.
    EndGameShell();
    return 0;
}
