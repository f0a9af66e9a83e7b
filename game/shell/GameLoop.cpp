// The game's event loop: the events the game itself handles on their way to
// the window manager.
#include "shell/GameMain.h"

#include "career/TCarreer.h"
#include "core/base/TClock.h"
#include "core/scripthost/LuaBinding.h"
#include "core/windows/TModalWindow.h"
#include "core/windows/TWindowManager.h"
#include "core/windows/TWindowScript.h"
#include "platform/app/TPlatform.h"
#include "platform/host/TGameState.h"
#include "shell/StoreNoticeDialog.h"
#include "state/TPlayerState.h"
#include "state/settings/TSettings.h"

namespace {

// A close request never quits by itself: the quit script asks the player,
// over a cut-scene, which stops first.
// In the menus before any game, nothing has bound the pop-up sound of the
// quit dialog yet, so the settings' own player of it is bound.
void OnCloseRequest(TPlatform* platform)
{
    if (TCarreer* career = TCarreer::GetInstance())
        career->StopCutScene();
    TWindowScript* script = platform->GetWindowManager()->GetScript();
    if (!GetPlayerState() && GetSettings())
        LuaBindMember(script->GetState(), "PlayPopupSound", GetSettings(), &TSettings::PlayPopupSound);
    script->RunScript("scripts/quitverify.lua");
}

// Losing the activation stops the top layer's clock and tells the host
// handlers; regaining it only starts the clock, since the career reports
// the end of a pause itself.
void OnActivate(TPlatform* platform, bool active)
{
    TModalWindow* top = platform->GetWindowManager()->GetTopModal();
    if (!active) {
        if (top)
            top->GetClock().Pause();
        TGameState::GetInstance()->SetState("pause", "1");
    } else if (top) {
        top->GetClock().Start();
    }
}

}  // namespace

bool HandleGameEvent(TPlatform* platform, const TPlatformEvent& event, const TEventSink& forward)
{
    switch (event.type) {
    case kEventQuit:
        return false;
    case kEventClose:
        OnCloseRequest(platform);
        break;
    case kEventToggleFullScreen:
        if (TSettings* settings = GetSettings())
            settings->StoreFullscreen();
        break;
    case kEventActivate:
        OnActivate(platform, event.code != 0);
        break;
    case kEventIdle:
        OfferStoreNotices(platform->GetWindowManager());
        break;
    default:
        break;
    }
    forward(event);
    return true;
}

void RunGameLoop(TPlatform* platform)
{
    TWindowManager* manager = platform->GetWindowManager();
    const TEventSink toManager = [manager](const TPlatformEvent& event) { manager->HandleEvent(event); };
    TPlatformEvent event;
    event.x = 0;
    event.y = 0;
    do
        platform->GetNextEvent(&event);
    while (HandleGameEvent(platform, event, toManager));
}
