// The display device against SDL2's software renderer on the same scenes, on a
// 1024x768 32-bit target: full-screen alpha-blended textured quads with vertex
// colours, many 32x32 alpha-blended sprites (soft-edged discs), and rotated
// sprites. Both sides filter linearly. Prints pixels per second, sprites per 16 ms and the ratios.
// VL_RASTER_THREADS=n limits the device to n threads (SDL's renderer uses one).
#include "BenchOnce.h"

#include "platform/display/DisplayDriver.h"
#include "platform/display/DisplayHardware.h"
#include "platform/display/DisplaySurface.h"
#include "platform/display/RenderDevice.h"
#include "platform/display/RenderDriver.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kQuads = 4;
constexpr int kSprites = 2000;
constexpr int kSpriteSize = 32;

struct Vertex {
    float x, y, z, rhw;
    uint32_t diffuse, specular;
    float u, v;
};

// Pixels of a texture with an alpha gradient and some colour.
std::vector<uint32_t> MakeTexels(int w, int h)
{
    std::vector<uint32_t> texels(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint32_t a = uint32_t(64 + (x * 191) / std::max(1, w - 1));
            texels[size_t(y) * size_t(w) + size_t(x)] = a << 24 | uint32_t((x * 7) & 255) << 16 |
                                                        uint32_t((y * 5) & 255) << 8 | uint32_t((x + y) & 255);
        }
    return texels;
}

// A sprite's pixels: a disc, transparent outside, opaque inside, with a soft edge.
std::vector<uint32_t> MakeSpriteTexels(int size)
{
    std::vector<uint32_t> texels(size_t(size) * size_t(size));
    float centre = (size - 1) / 2.0f, radius = size / 2.0f - 1;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float d = std::hypot(x - centre, y - centre);
            float coverage = std::clamp(radius - d, 0.0f, 1.0f);
            uint32_t a = uint32_t(coverage * 255.0f + 0.5f);
            texels[size_t(y) * size_t(size) + size_t(x)] = a << 24 | uint32_t(x * 8) << 16 | uint32_t(y * 8) << 8 | 0x80;
        }
    return texels;
}

// Where sprite i goes and how it is turned.
void SpritePlace(int i, float& x, float& y, float& angle)
{
    x = float((i * 97) % (kWidth - kSpriteSize));
    y = float((i * 57) % (kHeight - kSpriteSize));
    angle = float(i) * 0.37f;
}

class DeviceScene {
public:
    DeviceScene()
    {
        hardware = std::make_shared<DisplayHardware>();
        if (const char* threads = std::getenv("VL_RASTER_THREADS"))
            hardware->SetRasterThreads(std::atoi(threads));
        DisplayHardware::SetCurrent(hardware);
        DisplayDriver::Create(nullptr, driver);
        driver->SetCooperativeLevel(nullptr, kCoopNormal);
        SurfaceRequest request;
        request.caps = kSurfaceOffscreen | kSurface3dDevice;
        request.width = kWidth;
        request.height = kHeight;
        request.format = FormatOf(PixelLayout::kXrgb8888);
        driver->CreateSurface(request, target);
        std::shared_ptr<RenderDriver> render;
        driver->GetRenderDriver(render);
        render->CreateDevice(render->EnumDevices()[0].guid, target, device);
        background = MakeTexture(1024, 1024, MakeTexels(1024, 1024));
        sprite = MakeTexture(kSpriteSize, kSpriteSize, MakeSpriteTexels(kSpriteSize));
        // The engine's 2D state: normal blending, texture times diffuse, alpha test, linear filter.
        device->SetRenderState(RenderState::kLighting, 0);
        device->SetRenderState(RenderState::kCullMode, kCullNone);
        device->SetRenderState(RenderState::kAlphaBlendEnable, 1);
        device->SetRenderState(RenderState::kSrcBlend, kBlendSrcAlpha);
        device->SetRenderState(RenderState::kDestBlend, kBlendInvSrcAlpha);
        device->SetRenderState(RenderState::kAlphaTestEnable, 1);
        device->SetRenderState(RenderState::kAlphaRef, 1);
        device->SetRenderState(RenderState::kAlphaFunc, kCompareGreaterEqual);
        device->SetTextureStageState(0, StageState::kAlphaOp, kOpModulate);
        device->SetTextureStageState(0, StageState::kAlphaArg2, kArgDiffuse);
        device->SetTextureStageState(0, StageState::kMagFilter, kFilterLinear);
        device->SetTextureStageState(0, StageState::kAddressU, kAddressClamp);
        device->SetTextureStageState(0, StageState::kAddressV, kAddressClamp);
    }
    ~DeviceScene()
    {
        device.reset();
        DisplayHardware::SetCurrent(nullptr);
    }

    std::shared_ptr<DisplaySurface> MakeTexture(int w, int h, const std::vector<uint32_t>& texels)
    {
        SurfaceRequest request;
        request.caps = kSurfaceTexture;
        request.width = w;
        request.height = h;
        request.format = FormatOf(PixelLayout::kArgb8888);
        std::shared_ptr<DisplaySurface> texture;
        driver->CreateSurface(request, texture);
        LockedRect locked;
        texture->Lock(nullptr, locked);
        for (int y = 0; y < h; ++y)
            std::memcpy(static_cast<uint8_t*>(locked.bits) + size_t(y) * size_t(locked.pitch),
                        texels.data() + size_t(y) * size_t(w), size_t(w) * 4);
        texture->Unlock();
        return texture;
    }

    void FullScreenQuads()
    {
        device->SetTexture(0, background);
        device->BeginScene();
        for (int i = 0; i < kQuads; ++i) {
            Vertex v[4] = {{-0.5f, -0.5f, 0.5f, 1, 0xFFFFFFFF, 0, 0, 0},
                           {kWidth - 0.5f, -0.5f, 0.5f, 1, 0xC0FF8040, 0, 1, 0},
                           {kWidth - 0.5f, kHeight - 0.5f, 0.5f, 1, 0x8040FF80, 0, 1, 0.75f},
                           {-0.5f, kHeight - 0.5f, 0.5f, 1, 0xFF8080FF, 0, 0, 0.75f}};
            device->DrawPrimitive(kTriangleFan, kVertexScreen, v, 4, 0);
        }
        device->EndScene();
    }

    void Sprites(bool rotated)
    {
        device->SetTexture(0, sprite);
        device->BeginScene();
        for (int i = 0; i < kSprites; ++i) {
            float x, y, angle;
            SpritePlace(i, x, y, angle);
            Vertex v[4];
            const float corner[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            float c = rotated ? std::cos(angle) : 1, s = rotated ? std::sin(angle) : 0, h = kSpriteSize / 2.0f;
            for (int k = 0; k < 4; ++k) {
                float dx = corner[k][0] * kSpriteSize - h, dy = corner[k][1] * kSpriteSize - h;
                v[k] = {x + h + dx * c - dy * s - 0.5f, y + h + dx * s + dy * c - 0.5f, 0.5f, 1, 0xFFFFFFFF, 0,
                        corner[k][0], corner[k][1]};
            }
            device->DrawPrimitive(kTriangleFan, kVertexScreen, v, 4, 0);
        }
        device->EndScene();
    }

    std::shared_ptr<DisplayHardware> hardware;
    std::shared_ptr<DisplayDriver> driver;
    std::shared_ptr<DisplaySurface> target, background, sprite;
    std::shared_ptr<RenderDevice> device;
};

class SdlScene {
public:
    SdlScene()
    {
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
        surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = SDL_CreateSoftwareRenderer(surface);
        background = MakeTexture(1024, 1024, MakeTexels(1024, 1024));
        sprite = MakeTexture(kSpriteSize, kSpriteSize, MakeSpriteTexels(kSpriteSize));
    }
    ~SdlScene()
    {
        SDL_DestroyTexture(background);
        SDL_DestroyTexture(sprite);
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }

    SDL_Texture* MakeTexture(int w, int h, std::vector<uint32_t> texels)
    {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(texels.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_ARGB8888);
        SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, s);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_FreeSurface(s);
        return t;
    }

    void FullScreenQuads()
    {
        auto vertex = [](float x, float y, uint32_t argb, float u, float v) {
            SDL_Vertex out;
            out.position = {x, y};
            out.color = {Uint8(argb >> 16), Uint8(argb >> 8), Uint8(argb), Uint8(argb >> 24)};
            out.tex_coord = {u, v};
            return out;
        };
        SDL_Vertex v[4] = {vertex(0, 0, 0xFFFFFFFF, 0, 0), vertex(kWidth, 0, 0xC0FF8040, 1, 0),
                           vertex(kWidth, kHeight, 0x8040FF80, 1, 0.75f), vertex(0, kHeight, 0xFF8080FF, 0, 0.75f)};
        int indices[6] = {0, 1, 2, 0, 2, 3};
        for (int i = 0; i < kQuads; ++i)
            SDL_RenderGeometry(renderer, background, v, 4, indices, 6);
        SDL_RenderFlush(renderer);
    }

    void Sprites(bool rotated)
    {
        for (int i = 0; i < kSprites; ++i) {
            float x, y, angle;
            SpritePlace(i, x, y, angle);
            SDL_Rect dest{int(x), int(y), kSpriteSize, kSpriteSize};
            if (rotated)
                SDL_RenderCopyEx(renderer, sprite, nullptr, &dest, angle * 180.0 / M_PI, nullptr, SDL_FLIP_NONE);
            else
                SDL_RenderCopy(renderer, sprite, nullptr, &dest);
        }
        SDL_RenderFlush(renderer);
    }

    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* background = nullptr;
    SDL_Texture* sprite = nullptr;
};

void SetCounters(benchmark::State& state, double pixelsPerIteration, double spritesPerIteration)
{
    double iterations = double(state.iterations());
    state.counters["pixels_per_s"] = benchmark::Counter(pixelsPerIteration * iterations, benchmark::Counter::kIsRate);
    state.counters["sprites_per_16ms"] =
        benchmark::Counter(spritesPerIteration * iterations * 0.016, benchmark::Counter::kIsRate);
}

enum SceneKind { kFullScreen, kPlainSprites, kRotatedSprites };

template <typename Scene, SceneKind kind>
void RunScene(benchmark::State& state)
{
    Scene scene;
    for (auto _ : state) {
        if (kind == kFullScreen)
            scene.FullScreenQuads();
        else
            scene.Sprites(kind == kRotatedSprites);
    }
    if (kind == kFullScreen)
        SetCounters(state, double(kQuads) * kWidth * kHeight, kQuads);
    else
        SetCounters(state, double(kSprites) * kSpriteSize * kSpriteSize, kSprites);
}

// Wall time (the device draws on several threads), in milliseconds.
void InMilliseconds(benchmark::internal::Benchmark* run)
{
    run->Unit(benchmark::kMillisecond)->UseRealTime();
    OnceWhenAsked(run);
}

BENCHMARK(RunScene<DeviceScene, kFullScreen>)->Name("FullScreenQuads/device")->Apply(InMilliseconds);
BENCHMARK(RunScene<SdlScene, kFullScreen>)->Name("FullScreenQuads/sdl")->Apply(InMilliseconds);
BENCHMARK(RunScene<DeviceScene, kPlainSprites>)->Name("Sprites32/device")->Apply(InMilliseconds);
BENCHMARK(RunScene<SdlScene, kPlainSprites>)->Name("Sprites32/sdl")->Apply(InMilliseconds);
BENCHMARK(RunScene<DeviceScene, kRotatedSprites>)->Name("RotatedSprites32/device")->Apply(InMilliseconds);
BENCHMARK(RunScene<SdlScene, kRotatedSprites>)->Name("RotatedSprites32/sdl")->Apply(InMilliseconds);

// Keeps every run's counters so that the ratios can be printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Colours only on a terminal.
    RatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration)
                mResults[run.run_name.function_name] = run.counters;
    }

    void PrintRatios() const
    {
        std::printf("\n%-18s %16s %16s %14s %14s %8s\n", "scene", "device px/s", "sdl px/s", "device spr/16ms",
                    "sdl spr/16ms", "ratio");
        for (const char* scene : {"FullScreenQuads", "Sprites32", "RotatedSprites32"}) {
            auto device = mResults.find(std::string(scene) + "/device");
            auto sdl = mResults.find(std::string(scene) + "/sdl");
            if (device == mResults.end() || sdl == mResults.end())
                continue;
            double dp = device->second.at("pixels_per_s"), sp = sdl->second.at("pixels_per_s");
            std::printf("%-18s %16.4g %16.4g %14.1f %14.1f %7.2fx\n", scene, dp, sp,
                        double(device->second.at("sprites_per_16ms")), double(sdl->second.at("sprites_per_16ms")),
                        sp > 0 ? dp / sp : 0.0);
        }
    }

private:
    std::map<std::string, benchmark::UserCounters> mResults;
};

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
