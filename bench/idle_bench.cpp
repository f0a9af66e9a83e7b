// What the game costs while the player looks at a screen: the real game,
// headless, runs its own event loop on the real time for a while (10 s, a
// fraction of a second under VL_BENCH_ONCE) on each of the title screen,
// the first start's name question, Italy's scene (its sky always moves),
// Italy's scene under the first notes of a new career, the world map and
// the in-game menu over Italy's scene. Reports the process's processor time
// (all its threads) per second of wall time as "cpu_share" (1.0 is a whole
// core), the frames presented per second as "frames_per_s" and the event
// loop's sleeps (each ends in a wake-up) per second as "wakeups_per_s"; then holds
// the screen as long again with the display's damage tracking switched off
// ("cpu_share_no_damage", "frames_per_s_no_damage"). VL_IDLE_SECONDS sets
// another hold; with VL_DAMAGE_CHECK=1 every frame is checked against a
// full redraw and "mismatches" counts the pictures that differed.
#include "BenchOnce.h"
#include "GameScreens.h"

#include "career/TCarreerStatusBar.h"
#include "career/TWorldMapWindow.h"
#include "core/windows/TWindowManager.h"
#include "platform/app/TPlatformData.h"
#include "platform/display/DisplayHardware.h"
#include "platform/display/DisplayPresenter.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <ctime>

namespace {

using Clock = std::chrono::steady_clock;

Clock::time_point& HoldStart()
{
    static Clock::time_point start;
    return start;
}

uint32_t& HoldBase()
{
    static uint32_t base = 0;
    return base;
}

// The bench clock goes on with the real time while a screen is held.
uint32_t HeldTime()
{
    return HoldBase() + uint32_t(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - HoldStart()).count());
}

double ProcessSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

struct HoldFigures {
    double cpuShare = 0;
    double framesPerSecond = 0;
    double wakeUpsPerSecond = 0;
};

// Runs the game's loop as the program does for the hold's length.
HoldFigures HoldFor(TPlatform* platform, double seconds)
{
    int frames = 0;
    // Frames that changed nothing reach the listener but not the window.
    DisplayHardware::Current()->SetFrameListener([&frames](const PresentedFrame& frame) {
        frames += !frame.changed || frame.changedCount > 0;
    });
    HoldStart() = Clock::now();
    const double cpuBefore = ProcessSeconds();
    const uint64_t sleepsBefore = platform->GetData()->IdleSleeps();
    TPlatformEvent event;
    while (std::chrono::duration<double>(Clock::now() - HoldStart()).count() < seconds) {
        platform->GetNextEvent(&event);
        HandleGameEvent(platform, event, [](const TPlatformEvent& e) { TWindowManager::GetInstance()->HandleEvent(e); });
    }
    const double wall = std::chrono::duration<double>(Clock::now() - HoldStart()).count();
    DisplayHardware::Current()->SetFrameListener(nullptr);
    HoldBase() = HeldTime();
    return {(ProcessSeconds() - cpuBefore) / wall, double(frames) / wall,
            double(platform->GetData()->IdleSleeps() - sleepsBefore) / wall};
}

// The screen held with damage tracking on, then off.
void Hold(benchmark::State& state, TPlatform* platform)
{
    const char* asked = std::getenv("VL_IDLE_SECONDS");
    const double seconds = asked ? std::atof(asked) : BenchOnce() ? 0.3 : 10.0;
    TPlatformData* data = platform->GetData();
    auto hardware = DisplayHardware::Current();
    HoldBase() = BenchClock();
    HoldStart() = Clock::now();
    data->mSystemClock = &HeldTime;
    // The loop's first call announces the session, half a second apart.
    TPlatformEvent first;
    platform->GetNextEvent(&first);
    HoldBase() = HeldTime();
    const int mismatchesBefore = hardware->DamageMismatches();
    for (auto _ : state) {
        hardware->SetDamageTracking(true);
        HoldFigures tracked = HoldFor(platform, seconds);
        // VL_IDLE_TRACKED_ONLY=1 leaves out the second hold (profiles).
        const char* trackedOnly = std::getenv("VL_IDLE_TRACKED_ONLY");
        HoldFigures full;
        if (!trackedOnly || std::atoi(trackedOnly) == 0) {
            hardware->SetDamageTracking(false);
            full = HoldFor(platform, seconds);
            hardware->SetDamageTracking(true);
        }
        state.counters["cpu_share"] = tracked.cpuShare;
        state.counters["frames_per_s"] = tracked.framesPerSecond;
        state.counters["wakeups_per_s"] = tracked.wakeUpsPerSecond;
        state.counters["cpu_share_no_damage"] = full.cpuShare;
        state.counters["frames_per_s_no_damage"] = full.framesPerSecond;
    }
    if (hardware->DamageCheck())
        state.counters["mismatches"] = hardware->DamageMismatches() - mismatchesBefore;
    BenchClock() = HeldTime();
    data->mSystemClock = [] { return BenchClock(); };
}

void BM_IdleTitleScreen(benchmark::State& state)
{
    RunGame([&](TPlatform* platform) { Hold(state, platform); });
}
BENCHMARK(BM_IdleTitleScreen)->Iterations(1)->Unit(benchmark::kSecond);

void BM_IdleNameQuestion(benchmark::State& state)
{
    RunGame([&](TPlatform* platform) { Hold(state, platform); }, false);
}
BENCHMARK(BM_IdleNameQuestion)->Iterations(1)->Unit(benchmark::kSecond);

// Italy's scene, its first notes closed or, with the argument 1, still open.
void BM_IdleItalyScene(benchmark::State& state)
{
    RunGame([&](TPlatform* platform) {
        if (StartCareerInItaly(platform, state.range(0) != 0))
            Hold(state, platform);
        else
            state.SkipWithError("the career did not reach Italy's scene");
    });
}
BENCHMARK(BM_IdleItalyScene)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond);

void BM_IdleWorldMap(benchmark::State& state)
{
    RunGame([&](TPlatform* platform) {
        ShowWorldMap();
        Hold(state, platform);
    });
}
BENCHMARK(BM_IdleWorldMap)->Iterations(1)->Unit(benchmark::kSecond);

// The in-game menu (the status bar's menu button) over Italy's scene.
void BM_IdleInGameMenu(benchmark::State& state)
{
    RunGame([&](TPlatform* platform) {
        if (!StartCareerInItaly(platform)) {
            state.SkipWithError("the career did not reach Italy's scene");
            return;
        }
        TWindowManager::GetInstance()->DoDialog(TCarreerStatusBar::kMenuScript, TString(), TString(), TString());
        for (int i = 0; i < 50; ++i)
            Pass(platform, 32);
        Hold(state, platform);
    });
}
BENCHMARK(BM_IdleInGameMenu)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
