// The display device against pixman (the compositor behind common Linux
// desktops) and SDL2's software renderer, drawing the same scenes in the same
// run on a 1024x768 32-bit target with linear filtering:
// - FullScreenQuads: four full-screen alpha-blended textured quads with
//   vertex colours, texels 1:1 (pixman: bilinear OVER with a solid mask);
// - Sprites32: 2,000 32x32 alpha sprites drawn 1:1 (pixman: OVER);
// - TurnedSprites32: the same sprites turned and scaled 0.75 to 1.5 times
//   (pixman: bilinear OVER with a transform);
// - GameFrame: an opaque backdrop, four full-screen translucent layers, 300
//   sprites and 2,000 glyph-sized quads of text.
// The device draws on one thread (per core, against the peers, which use one)
// and on all threads. At the end a table gives pixels per second, frames per
// second, and the ratios device/pixman and device/SDL2 (one thread) and
// all threads/one thread.
// VL_BENCH_PICTURES=<folder> writes each side's picture of each scene there as PNG.
// On a busy machine, --benchmark_repetitions=5
// --benchmark_enable_random_interleaving=true interleaves the sides' runs and
// the table takes each side's median.
// A second table has the device on one thread and pixman draw each scene in
// turn, a few milliseconds of frames each: runs of a side taken apart meet
// whatever else the machine does at their time (other work on its cores and
// caches can halve pixman's sprite rate in one run and not in the next),
// frames taken in turn meet the same.
#include "BenchOnce.h"
#include "RatioReporter.h"
#include "display/BenchScene.h"
#include "display/DeviceDrawer.h"
#include "display/PairedRun.h"
#include "display/PixmanDrawer.h"
#include "display/SdlDrawer.h"

#include "platform/display/FramePng.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace bench;

const std::vector<BenchScene>& Scenes()
{
    static const std::vector<BenchScene> scenes{FullScreenScene(), SpriteScene(false), SpriteScene(true),
                                                GameFrameScene()};
    return scenes;
}

// VL_RASTER_THREADS=n: the device's many-thread runs use n threads.
int AllThreads()
{
    const char* threads = std::getenv("VL_RASTER_THREADS");
    return std::max(1, threads ? std::atoi(threads) : int(std::thread::hardware_concurrency()));
}

void WritePicture(const std::string& scene, const char* side, const uint32_t* pixels, int pitchPixels)
{
    const char* folder = std::getenv("VL_BENCH_PICTURES");
    if (!folder || !*folder)
        return;
    std::string path = std::string(folder) + "/" + scene + "-" + side + ".png";
    WriteFramePng(path.c_str(), pixels, kWidth, kHeight, pitchPixels);
}

void Count(benchmark::State& state, const BenchScene& scene)
{
    double iterations = double(state.iterations());
    state.counters["pixels_per_s"] = benchmark::Counter(scene.Pixels() * iterations, benchmark::Counter::kIsRate);
    state.counters["frames_per_s"] = benchmark::Counter(iterations, benchmark::Counter::kIsRate);
}

void RunDevice(benchmark::State& state, const BenchScene* scene, int threads)
{
    DeviceDrawer drawer(*scene, threads);
    for (auto _ : state)
        drawer.Draw();
    Count(state, *scene);
    if (threads == 1)
        WritePicture(scene->name, "device", reinterpret_cast<const uint32_t*>(drawer.Pixels().bits),
                     drawer.Pixels().pitch / 4);
}

// A peer (pixman or SDL2) on one thread.
template <typename Drawer>
void RunPeer(benchmark::State& state, const BenchScene* scene, const char* side)
{
    Drawer drawer(*scene);
    for (auto _ : state)
        drawer.Draw();
    Count(state, *scene);
    WritePicture(scene->name, side, drawer.Pixels(), kWidth);
}

// Wall time (the device draws on several threads), in milliseconds.
void InMilliseconds(benchmark::internal::Benchmark* run)
{
    run->Unit(benchmark::kMillisecond)->UseRealTime();
    OnceWhenAsked(run);
}

void Register()
{
    for (const BenchScene& scene : Scenes()) {
        for (int threads : {1, AllThreads()}) {
            std::string name = scene.name + "/device/threads:" + std::to_string(threads);
            benchmark::RegisterBenchmark(name.c_str(), RunDevice, &scene, threads)->Apply(InMilliseconds);
            if (AllThreads() == 1)
                break;
        }
        benchmark::RegisterBenchmark((scene.name + "/pixman").c_str(), RunPeer<PixmanDrawer>, &scene, "pixman")
            ->Apply(InMilliseconds);
        benchmark::RegisterBenchmark((scene.name + "/sdl").c_str(), RunPeer<SdlDrawer>, &scene, "sdl")
            ->Apply(InMilliseconds);
    }
}

double Rate(const RatioReporter& results, const std::string& name)
{
    double rate = 0.0;
    return results.Get(name, "pixels_per_s", &rate) ? rate : 0.0;
}

double Ratio(double a, double b) { return b > 0 ? a / b : 0.0; }
double Milliseconds(double pixels, double rate) { return rate > 0 ? pixels / rate * 1e3 : 0.0; }

void PrintRatios(const RatioReporter& results)
{
    auto rate = [&](const std::string& name) { return Rate(results, name); };
    std::printf("\n%-16s %11s %11s %11s %11s %9s %9s %9s %9s\n", "scene (Mpx/s)", "device 1t", "device all",
                "pixman", "sdl", "1t/pixman", "1t/sdl", "all/1t", "all/pixman");
    for (const BenchScene& scene : Scenes()) {
        double one = rate(scene.name + "/device/threads:1");
        double all = rate(scene.name + "/device/threads:" + std::to_string(AllThreads()));
        double pixman = rate(scene.name + "/pixman"), sdl = rate(scene.name + "/sdl");
        if (one + all + pixman + sdl == 0)
            continue;   // filtered out
        std::printf("%-16s %11.1f %11.1f %11.1f %11.1f %8.2fx %8.2fx %8.2fx %8.2fx\n", scene.name.c_str(), one / 1e6,
                    all / 1e6, pixman / 1e6, sdl / 1e6, Ratio(one, pixman), Ratio(one, sdl), Ratio(all, one),
                    Ratio(all, pixman));
    }
    const BenchScene& frame = Scenes().back();
    double pixels = frame.Pixels();
    if (rate(frame.name + "/pixman") == 0)
        return;
    std::printf("\n%s: %.3f ms a frame on one thread, %.3f ms on %d threads, pixman %.3f ms, sdl %.3f ms\n",
                frame.name.c_str(), Milliseconds(pixels, rate(frame.name + "/device/threads:1")),
                Milliseconds(pixels, rate(frame.name + "/device/threads:" + std::to_string(AllThreads()))),
                AllThreads(), Milliseconds(pixels, rate(frame.name + "/pixman")),
                Milliseconds(pixels, rate(frame.name + "/sdl")));
}

// Each scene's device frames on one thread and pixman's taken in turn
// (PairedRun.h): the medians, their ratio, and each side's fastest round.
// VL_BENCH_PAIRED=0 leaves this out.
void PrintPaired()
{
    const char* paired = std::getenv("VL_BENCH_PAIRED");
    if (paired && std::string(paired) == "0")
        return;
    std::printf("\n%-16s %11s %11s %9s %7s %11s %11s %9s\n", "in turn (Mpx/s)", "device 1t", "pixman", "1t/pixman",
                "rounds", "fastest 1t", "pixman", "1t/pixman");
    for (const BenchScene& scene : Scenes()) {
        DeviceDrawer device(scene, 1);
        PixmanDrawer pixman(scene);
        PairedResult r = RunPaired([&] { device.Draw(); }, [&] { pixman.Draw(); }, BenchOnce() ? 0.0 : 2.0);
        double pixels = scene.Pixels() / 1e6;
        std::printf("%-16s %11.1f %11.1f %8.2fx %7d %11.1f %11.1f %8.2fx\n", scene.name.c_str(), pixels / r.first,
                    pixels / r.second, r.ratio, r.rounds, pixels / r.bestFirst, pixels / r.bestSecond,
                    r.bestSecond / r.bestFirst);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    Register();
    // The contenders run in interleaved repetitions; the median stands for each.
    RatioReporter reporter(RatioReporter::Keep::kMedian);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintRatios(reporter);
    PrintPaired();
    benchmark::Shutdown();
    return 0;
}
