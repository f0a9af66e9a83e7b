// Scripted particles against plain C++: a smoke-like effect of 4,000
// particles (position moved by its velocity, the velocity pulled by
// gravity, the scale growing, the alpha fading by keyframes) updated and
// turned into quad vertices every frame. "Script" runs the effect's
// compiled anim stream and the 2D renderer's vertex writer; "Plain" does
// the same arithmetic over an array of structs and writes the same
// vertices. The display device's rasterisation is left out of both.
// Reports particles per 16 ms frame for each and their ratio (goal: the
// script reaches at least a quarter of the plain loop).
#include "BenchOnce.h"
#include "RatioReporter.h"

#include "core/base/Geometry.h"
#include "core/particles/T2dParticleRenderer.h"
#include "core/particles/TLuaParticleSystem.h"
#include "core/particles/TParticleCollection.h"
#include "platform/renderer/TVertex.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

namespace {

constexpr int kParticles = 4000;
constexpr int kFrameMs = 16;

const char kSmoke[] = R"(
RequireVelocity()
pLife = Allocate(1)
SetNumParticles(4000)
pPosition:Init(fRange(Vec2(-20, -5), Vec2(20, 5)))
pVelocity:Init(fRange(Vec2(-10, -60), Vec2(10, -40)))
pColor:Init(Color(0.8, 0.8, 0.8, 0.8))
pScale:Init(0.5)
pPosition:Anim(pPosition + pVelocity * fTimeScale(1))
SetUpGravity(20)
pScale:Anim(pScale + fTimeScale(0.5))
pLife:Anim(pLife + fTimeScale(1))
pColor:Anim(fAlpha(pColor, fFade(pLife, 0.8, 3, 0)))
)";

void CountParticles(benchmark::State& state)
{
    state.counters["particles_per_16ms"] =
        benchmark::Counter(kParticles * kFrameMs / 1000.0, benchmark::Counter::kIsIterationInvariantRate);
}

void Script(benchmark::State& state)
{
    TLuaParticleSystem system;
    system.Load(kSmoke);
    system.CreateParticles(kParticles);
    auto* renderer = static_cast<T2dParticleRenderer*>(system.GetRenderer());
    const TParticleCollection& particles = system.GetCollection();
    for (auto _ : state) {
        system.Update(kFrameMs);
        int quads = renderer->BuildVertices(TVec3(512, 600, 0.5f), 1.0f, particles.GetLive(), particles.GetCapacity());
        benchmark::DoNotOptimize(quads);
        benchmark::DoNotOptimize(T2dParticleRenderer::GetSharedVertices()[0]);
    }
    if (particles.GetCount() != kParticles)
        state.SkipWithError("particles were lost");
    CountParticles(state);
}

struct Particle {
    float x, y, upX, upY, scale, r, g, b, a, frame, vx, vy, life;
};

float Fade(float t, float k0, float d1, float k1)
{
    if (t < 0)
        t = 0;
    return d1 > t ? k0 + (k1 - k0) * (t / d1) : k1;
}

uint8_t Channel(float value)
{
    float scaled = value * 255.0f;
    return !(scaled > 0) ? 0 : scaled >= 255.0f ? 255 : uint8_t(scaled);
}

void Plain(benchmark::State& state)
{
    std::vector<Particle> particles(kParticles);
    for (int i = 0; i < kParticles; ++i) {
        float u = float(i) / kParticles;
        particles[size_t(i)] = {-20 + 40 * u, -5 + 10 * u, 0, -1, 0.5f, 0.8f, 0.8f, 0.8f, 0.8f, 0,
                                -10 + 20 * u, -60 + 20 * u, 0};
    }
    std::vector<TVertex> vertices(size_t(kParticles) * 8);
    for (TVertex& v : vertices) {
        v.rhw = 0.5f;
        v.specular = 0xFFFFFFFFu;
    }
    const float fx[4] = {-0.5f, 0.5f, -0.5f, 0.5f}, fy[4] = {-0.5f, -0.5f, 0.5f, 0.5f};
    const TVec3 origin(512, 600, 0.5f);
    for (auto _ : state) {
        float dt = kFrameMs / 1000.0f;
        TVertex* out = vertices.data();
        for (Particle& p : particles) {
            p.x += p.vx * dt;
            p.y += p.vy * dt;
            p.vy += 20 * dt;
            p.scale += 0.5f * dt;
            p.life += dt;
            p.a = Fade(p.life, 0.8f, 3, 0);
            float w = p.scale, h = p.scale;
            float px = p.x + origin.x - 0.5f, py = p.y + origin.y - 0.5f;
            uint32_t colour = uint32_t(Channel(p.a)) << 24 | uint32_t(Channel(p.r)) << 16 |
                              uint32_t(Channel(p.g)) << 8 | Channel(p.b);
            for (int i = 0; i < 4; ++i) {
                out[i].x = px - p.upY * w * fx[i] - p.upX * h * fy[i];
                out[i].y = py - p.upY * h * fy[i] + p.upX * w * fx[i];
                out[i].z = origin.z;
                out[i].diffuse = colour;
            }
            out += 4;
        }
        benchmark::DoNotOptimize(vertices.data());
        benchmark::ClobberMemory();
    }
    CountParticles(state);
}

void PrintRatio(const RatioReporter& results)
{
    double script = 0, plain = 0;
    if (!results.Get("Script", "particles_per_16ms", &script) || !results.Get("Plain", "particles_per_16ms", &plain) ||
        plain <= 0)
        return;
    std::printf("particles per 16 ms frame: script %.0f, plain %.0f; ratio %.3f (goal: at least 0.25)\n", script,
                plain, script / plain);
}

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("Script", Script)->Apply(OnceWhenAsked)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Plain", Plain)->Apply(OnceWhenAsked)->Unit(benchmark::kMicrosecond);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintRatio(reporter);
    benchmark::Shutdown();
    return 0;
}
