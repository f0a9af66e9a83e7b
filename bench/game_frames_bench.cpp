// The game's screens, frame by frame: the game starts in this process on
// the content the build made (the first start's name is answered), and each
// iteration draws one whole frame of the title screen (its background, the
// name ribbon, the player's plaque and the menu), of the world map while
// travelling, or of Italy's scene with the career HUD over it (a new career
// started from the menu), of Italy's production screen, and of each
// mini-game in full play (the press mid-stroke), on the software display
// device. Reports the frame time as a ratio to a 60 Hz frame of 16.7 ms
// ("frame_ratio"; the goal is at most 0.5). The display's damage tracking is off here, so that every
// frame is drawn and presented whole (idle_bench measures what tracking
// saves).
#include "BenchOnce.h"
#include "GameScreens.h"

#include "career/TCarreer.h"
#include "career/TCarreerGUI.h"
#include "career/TWorldMapWindow.h"
#include "core/windows/TButton.h"
#include "core/windows/TModalWindow.h"
#include "core/windows/TTextEdit.h"
#include "core/windows/TWindowManager.h"
#include "minigames/combining/TCombiningGrapes.h"
#include "platform/display/DisplayHardware.h"
#include "platform/app/TPlatform.h"
#include "platform/window/TPlatformEvent.h"
#include "shell/GameMain.h"
#include "state/TPlayerState.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <string>

namespace {

constexpr double kFrameMs = 1000.0 / 60.0;

// Times one whole frame per iteration; prepare, when given, runs untimed
// before each.
void TimeFrames(benchmark::State& state, TPlatform* platform, const std::function<void()>& prepare = nullptr)
{
    double seconds = 0;
    DisplayHardware::Current()->SetDamageTracking(false);
    for (auto _ : state) {
        if (prepare)
            prepare();
        TWindowManager::GetInstance()->Invalidate();
        const auto start = std::chrono::steady_clock::now();
        Pass(platform, TWindowManager::kBackgroundFrameInterval);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    const double frameMs = seconds * 1000.0 / double(state.iterations());
    state.counters["frame_ms"] = frameMs;
    state.counters["frame_ratio"] = frameMs / kFrameMs;
    DisplayHardware::Current()->SetDamageTracking(true);
}

void BM_TitleScreenFrame(benchmark::State& state)
{
    RunGame([&](TPlatform* platform) { TimeFrames(state, platform); });
}
BENCHMARK(BM_TitleScreenFrame)->Unit(benchmark::kMillisecond)->Iterations(IterationsOr(300));

// The world map while a journey runs: the map, the five countries, their
// stamps (every place unlocked), the caption, the traveller and the clock
// dial.
void BM_WorldMapTravelFrame(benchmark::State& state)
{
    RunGame([&](TPlatform* platform) {
        TPlayerState* player = GetPlayerState();
        for (const char* place : {"italy", "france", "germany", "portugal", "south_africa"})
            player->GetCountries()[place];
        player->SetMoney(5000);
        TWorldMapWindow* map = ShowWorldMap();
        TimeFrames(state, platform, [map] {
            if (!map->IsTraveling())
                map->StartTravel("france", 2, 1);
        });
    });
}
BENCHMARK(BM_WorldMapTravelFrame)->Unit(benchmark::kMillisecond)->Iterations(IterationsOr(300));

void BM_ItalySceneWithHudFrame(benchmark::State& state)
{
    RunGame([&](TPlatform* platform) {
        if (!StartCareerInItaly(platform)) {
            state.SkipWithError("the career did not reach Italy's scene");
            return;
        }
        // The game is held still: only the frame is timed, not the career's steps.
        TModalWindow* layer = TCarreer::GetInstance()->GetModal();
        layer->GetClock().Pause();
        TimeFrames(state, platform);
        layer->GetClock().Start();
    });
}
BENCHMARK(BM_ItalySceneWithHudFrame)->Unit(benchmark::kMillisecond)->Iterations(IterationsOr(300));

// Times the frames of the career's layer held still, as the scene's do.
void TimeStillFrames(benchmark::State& state, TPlatform* platform)
{
    TModalWindow* layer = TCarreer::GetInstance()->GetModal();
    layer->GetClock().Pause();
    TimeFrames(state, platform);
    layer->GetClock().Start();
}

// Italy's production screen: the winery's bottle, logo sign, blend, stars,
// production board, the three game buttons with their glow, the vineyard's
// card and the HUD over it.
void BM_ProductionScreenFrame(benchmark::State& state)
{
    RunGame([&](TPlatform* platform) {
        if (!StartCareerInItaly(platform) || !EnterItalysWinery(platform)) {
            state.SkipWithError("the career did not reach Italy's winery");
            return;
        }
        TimeStillFrames(state, platform);
    });
}
BENCHMARK(BM_ProductionScreenFrame)->Unit(benchmark::kMillisecond)->Iterations(IterationsOr(300));

// A mini-game two seconds into play, started from Italy's production
// screen by the play function (its get-ready note answered, the career's
// tutorial behind the player).
void TimeGameFrames(benchmark::State& state, void (TWineryWindow::*play)(),
                    const std::function<bool(TPlatform*, TMiniGame*)>& busiest = nullptr)
{
    RunGame([&](TPlatform* platform) {
        TWineryWindow* winery = StartCareerInItaly(platform) ? EnterItalysWinery(platform) : nullptr;
        if (!winery) {
            state.SkipWithError("the career did not reach Italy's winery");
            return;
        }
        GetPlayerState()->SetTutorialCompleted();
        (winery->*play)();
        if (!PressWhenShown(platform, "ok") || !winery->GetRunningGame()) {
            state.SkipWithError("the game did not start");
            return;
        }
        for (int step = 0; step < 64; ++step)
            Pass(platform, 32);
        if (busiest && !busiest(platform, winery->GetRunningGame())) {
            state.SkipWithError("the game never came to its busiest moment");
            return;
        }
        TimeStillFrames(state, platform);
    });
}

// The vineyard: the landscape, the shed, the rows with their signs and
// needs, the worker and the tool bar.
void BM_VineyardGameFrame(benchmark::State& state)
{
    TimeGameFrames(state, &TWineryWindow::PlayViniculture);
}
BENCHMARK(BM_VineyardGameFrame)->Unit(benchmark::kMillisecond)->Iterations(IterationsOr(300));

// The selecting game: the whole table of pieces, the clock dial, the
// quality stars and the side panel.
void BM_SelectingGameFrame(benchmark::State& state)
{
    TimeGameFrames(state, &TWineryWindow::PlaySelecting);
}
BENCHMARK(BM_SelectingGameFrame)->Unit(benchmark::kMillisecond)->Iterations(IterationsOr(300));

// The press in the middle of a stroke: the cellar, the frame, the grid of
// grapes with the lines waiting above it, the piston coming down with its
// steam, the gauge, the lamps, the pattern panel, the production sign and
// the clock. Nobody swaps grapes, so the first line that reaches the press
// is pressed or rejected, both with the piston's stroke.
void BM_CombiningGameFrame(benchmark::State& state)
{
    TimeGameFrames(state, &TWineryWindow::PlayCombining, [](TPlatform* platform, TMiniGame* game) {
        TCombiningBoard* board = WindowCast<TCombiningGrapes>(game) ? WindowCast<TCombiningGrapes>(game)->GetBoard()
                                                                    : nullptr;
        for (int step = 0; board && step < 2000; ++step) {
            Pass(platform, 32);
            const int stroke = board->GetState();
            if (stroke == kCombiningPress || stroke == kCombiningReject) {
                // A quarter of a second in, the steam is out.
                for (int more = 0; more < 8; ++more)
                    Pass(platform, 32);
                return true;
            }
        }
        return false;
    });
}
BENCHMARK(BM_CombiningGameFrame)->Unit(benchmark::kMillisecond)->Iterations(IterationsOr(300));

}  // namespace
