// Effects against bare particle systems: 300 effects of a typical spec (a
// steady stream of sparkles rising from where the effect stands) held by
// one effect container, each frame stepped by the container's task (two
// 12 ms steps) and drawn through the sprite tree on the software display
// device; against the same spec run by 300 bare particle systems, updated
// by the same two steps and drawn at the same places in the same frame
// block. Reports each one's processor time per frame and their ratio (goal:
// effects at most 1.2 times the bare systems).
#include "BenchOnce.h"
#include "HeadlessEngine.h"
#include "RatioReporter.h"

#include "core/particles/TLuaParticleSystem.h"
#include "minigames/FxContainer.h"
#include "platform/renderer/TRenderer.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int kEffects = 300;
constexpr uint32_t kPassMs = TFxConteiner::kPeriodMs;
constexpr int kWarmUpPasses = 40;

const char kSparkles[] = R"(
RequireVelocity()
pLife = Allocate( 1 )
SetNumParticles( 24 )
SetTexture( "fx/sparkle.png" )
SetBlendMode( kBlendAdditiveAlpha )
pPosition:Init( dLocus + fRange( Vec2( -10, -4 ), Vec2( 10, 4 ) ) )
pVelocity:Init( dUp * fRange( 40, 90 ) + fRange( Vec2( -15, 0 ), Vec2( 15, 0 ) ) )
pScale:Init( fRange( 0.6, 1.2 ) )
pColor:Init( Color( 1, 0.92, 0.7, 1 ) )
pPosition:Anim( pPosition + pVelocity * fTimeScale( 1 ) )
pLife:Anim( pLife + fTimeScale( 1 ) )
pColor:Anim( fAlpha( pColor, fFade( pLife, 1, 0.8, 0 ) ) )
Anim( fExpire( fLess( 0.8, pLife ) ) )
local generator = NewParticleGenerator()
function Update( seconds ) CreateParticles( generator( 30, seconds * 1000 ) ) end
)";

// The effects' places: a grid over the screen.
TVec2 Place(int index)
{
    return TVec2(float(40 + (index % 20) * 48), float(80 + (index / 20) * 44));
}

void Frame(const std::function<void()>& draw)
{
    TRenderer* renderer = TRenderer::GetInstance();
    if (!renderer->BeginDraw(false))
        return;
    if (renderer->Begin2d()) {
        draw();
        renderer->End2d();
    }
    renderer->EndDraw(false);
}

// The thread's processor time in seconds: on a shared machine the wall
// clock mostly measures the neighbours.
double ThreadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// Warms the effects up to their steady stream, then times one pass (the
// steps and the frame) per iteration.
void TimePasses(benchmark::State& state, const std::function<void()>& pass)
{
    for (int i = 0; i < kWarmUpPasses; ++i)
        pass();
    double seconds = 0;
    for (auto _ : state) {
        const double start = ThreadSeconds();
        pass();
        seconds += ThreadSeconds() - start;
    }
    state.counters["frame_ms"] = seconds * 1000.0 / double(state.iterations());
}

void Effects(benchmark::State& state)
{
    auto container = std::make_shared<TFxConteiner>(0);
    for (int i = 0; i < kEffects; ++i) {
        TFxSpriteRef effect = CreateFxSprite(0, kSparkles, container->GetTask());
        effect->mDrawSpec.mMatrix.m[2][0] = Place(i).x;
        effect->mDrawSpec.mMatrix.m[2][1] = Place(i).y;
        container->AddEffect(effect);
    }
    const TDrawSpec identity(TVec2(0.0f, 0.0f), 1.0f, 1.0f, 0);
    auto pass = [&] {
        BenchClock() += kPassMs;
        container->GetTask()->Update();
        Frame([&] { container->Render(identity, -1); });
    };
    TimePasses(state, pass);
}

struct BareSystem {
    TEmitterLocus locus;
    TEmitterUp up;
    TLuaParticleSystem system;
};

void Bare(benchmark::State& state)
{
    std::vector<std::unique_ptr<BareSystem>> systems;
    for (int i = 0; i < kEffects; ++i) {
        auto bare = std::make_unique<BareSystem>();
        bare->locus.Set(Place(i).x, Place(i).y);
        bare->system.RegisterValue("dLocus", &bare->locus);
        bare->system.RegisterValue("dUp", &bare->up);
        bare->system.Load(kSparkles);
        systems.push_back(std::move(bare));
    }
    const TVec3 origin(0.0f, 0.0f, 0.0f);
    auto pass = [&] {
        BenchClock() += kPassMs;
        for (auto& bare : systems)
            for (int step = 0; step < 2; ++step)
                bare->system.Update(TFxSprite::kStepMs);
        Frame([&] {
            for (auto& bare : systems)
                bare->system.Draw(origin);
        });
    };
    TimePasses(state, pass);
}

void PrintRatio(const RatioReporter& results)
{
    double effects = 0, bare = 0;
    if (!results.Get("Effects", "frame_ms", &effects) || !results.Get("Bare", "frame_ms", &bare) || bare <= 0)
        return;
    std::printf("%d effects per frame: effects %.3f ms, bare systems %.3f ms; ratio %.3f (goal: at most 1.2)\n",
                kEffects, effects, bare, effects / bare);
}

void RunBenchmarks(TPlatform* platform)
{
    platform->SetDisplay(1024, 768, false);
    benchmark::RegisterBenchmark("Effects", Effects)->Apply(OnceWhenAsked)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Bare", Bare)->Apply(OnceWhenAsked)->Unit(benchmark::kMillisecond);
    // With repetitions, the median of each stands for it.
    RatioReporter reporter(RatioReporter::Keep::kMedian);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintRatio(reporter);
}

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RunHeadlessEngine("FxBench", VL_ASSET_DIR, &RunBenchmarks);
    benchmark::Shutdown();
    return 0;
}
