// The game started headless on the content the build made, and the steps
// that bring it to its screens, for the benchmarks that time them.
#pragma once

#include "HeadlessEngine.h"

#include "career/TCarreer.h"
#include "career/TCarreerGUI.h"
#include "career/TWorldMapWindow.h"
#include "core/windows/TButton.h"
#include "core/windows/TModalWindow.h"
#include "core/windows/TTextEdit.h"
#include "core/windows/TWindowManager.h"
#include "platform/app/TPlatform.h"
#include "platform/window/TPlatformEvent.h"
#include "production/TWineryWindow.h"
#include "shell/GameMain.h"
#include "state/BlendCatalog.h"
#include "state/GameMessages.h"
#include "state/TPlayerState.h"
#include "state/TWinery.h"

#include <functional>

// One idle pass of the game's loop, ms after the last one on the bench clock.
inline void Pass(TPlatform* platform, uint32_t ms)
{
    BenchClock() += ms;
    TPlatformEvent event;
    MakePlatformEvent(&event, kEventIdle, 0, 0, 0, 0);
    HandleGameEvent(platform, event, [](const TPlatformEvent& e) { TWindowManager::GetInstance()->HandleEvent(e); });
}

// The game, headless; the body runs once the title screen stands, or with
// the first start's question still open when answerName is false.
inline void RunGame(const std::function<void(TPlatform*)>& body, bool answerName = true)
{
    RunHeadlessEngine("GameFrames", VL_ASSET_DIR, [&](TPlatform* platform) {
        StartGameShell(platform);
        TModalWindow* top = TWindowManager::GetInstance()->GetTopModal();
        auto* field = WindowCast<TTextEdit>(top->FindChild("playername", -1));
        auto* ok = WindowCast<TButton>(top->FindChild("ok", -1));
        if (answerName && field && ok) {
            field->SetText("Vintner");
            ok->Press();
        }
        // The fades run out.
        for (int i = 0; i < 200; ++i)
            Pass(platform, 32);
        body(platform);
        EndGameShell();
    });
}

// The menu's Career button, then steps until Italy's scene stands with the
// HUD over it, its first notes closed (or still open, with keepNotes); false
// when it does not come.
inline bool StartCareerInItaly(TPlatform* platform, bool keepNotes = false)
{
    TWindowManager* manager = TWindowManager::GetInstance();
    auto* career = WindowCast<TButton>(manager->GetTopModal()->FindChild("menuCareer", -1));
    if (!career)
        return false;
    career->Press();
    for (int step = 0; step < 2000; ++step) {
        Pass(platform, 32);
        TCarreer* game = TCarreer::GetInstance();
        if (!game || game->GetStateIndex() != TCarreer::kViewingScene || !game->GetGUI())
            continue;
        TModalWindow* layer = game->GetModal();
        if (manager->GetTopModal() == layer)
            return true;
        if (keepNotes)
            return true;
        manager->DoPopModal(manager->GetTopModal()->GetIdString());
    }
    return false;
}

// The world map on a layer of its own over the title, the player in Italy.
inline TWorldMapWindow* ShowWorldMap()
{
    auto* layer = new TModalWindow();
    layer->Resize(1024, 768);
    TWindowManager::GetInstance()->PushModal(layer);
    auto* map = new TWorldMapWindow();
    map->SetCurrentPlace("italy");
    layer->AddChild(map, true);
    return map;
}

// From Italy's scene: the player owns Italy's winery making chianti (class
// 2, 12 bottles a day, a planted vineyard) and enters it; the production
// screen once it stands, null when it does not come.
inline TWineryWindow* EnterItalysWinery(TPlatform* platform)
{
    TCarreer* career = TCarreer::GetInstance();
    TPlayerState* player = GetPlayerState();
    if (!career || !player)
        return nullptr;
    auto* winery = new TWinery();
    player->LoadWineryDefinition("italy", winery);
    winery->SetLot(TWineLot{WineKind{2, GetBlendId("chianti")}, 12});
    winery->SetStage(1);
    winery->SetGrapesStage(1);
    winery->SetGrapesProduction(20);
    SendGameMessage(career, kGameOpenWinery);
    for (int step = 0; step < 500; ++step) {
        Pass(platform, 32);
        if (auto* screen = WindowCast<TWineryWindow>(career->GetCurrentScreen());
            screen && career->GetStateIndex() == TCarreer::kViewingWinery)
            return screen;
    }
    return nullptr;
}

// Steps until the top layer shows a button of that name, which is pressed;
// false when none comes.
inline bool PressWhenShown(TPlatform* platform, const char* name)
{
    for (int step = 0; step < 500; ++step) {
        Pass(platform, 32);
        if (auto* button = WindowCast<TButton>(TWindowManager::GetInstance()->GetTopModal()->FindChild(name, -1))) {
            button->Press();
            return true;
        }
    }
    return false;
}
