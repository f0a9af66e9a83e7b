// The engine's own program, without the game: the least of a game main
// function, for trying an asset folder's screens and for the engine's own
// end-to-end tests. It opens the 1024x768 window, runs
// "scripts/mainloop.lua" and pumps platform events until quit; a close
// request runs "scripts/quitverify.lua". It links no game library, so it
// makes the game's first settings itself.
#include "core/windows/TWindowManager.h"
#include "core/windows/TWindowScript.h"
#include "platform/app/CommandLine.h"
#include "platform/app/RunEngine.h"
#include "platform/app/Settings.h"
#include "platform/host/TGameState.h"
#include "platform/app/TPlatform.h"
#include "platform/window/TPlatformEvent.h"
#include "vl_build_config.h"

namespace {

const int kScreenWidth = 1024;
const int kScreenHeight = 768;

// What the game stores before the engine starts; the cipher key comes from
// the build's configuration.
void PreInitGame()
{
    SetSetting("publisher", VL_PUBLISHER);
    SetSetting("gamename", VL_GAME_NAME);
    SetSetting("encryptionkey", VL_ENCRYPTION_KEY);
    SetSetting("brokenindexedverts", "1");
}

TWindowScript* MainScript(TPlatform* platform)
{
    return platform->GetWindowManager()->GetScript();
}

void HandleEvent(TPlatform* platform, const TPlatformEvent& event)
{
    // The quit script decides; without one there is nobody to ask, and the
    // window must still close.
    if (event.type == kEventClose && !MainScript(platform)->RunScript("scripts/quitverify.lua"))
        platform->PostQuit(0);
    if (event.type == kEventActivate && event.code == 0)
        TGameState::GetInstance()->SetState("pause", "1");
    platform->GetWindowManager()->HandleEvent(event);
}

int GameMain(TPlatform* platform, TPlatform*)
{
    platform->SetDisplay(kScreenWidth, kScreenHeight, false);
    platform->SetWindowTitle(GetSetting("gamename", VL_GAME_NAME));
    MainScript(platform)->RunScript("scripts/mainloop.lua");
    TPlatformEvent event;
    for (platform->GetNextEvent(&event); event.type != kEventQuit; platform->GetNextEvent(&event))
        HandleEvent(platform, event);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    PreInitGame();
    RunEngine(JoinCommandLine(argc, argv).CStr(), GameMain, false);
    return 0;
}
