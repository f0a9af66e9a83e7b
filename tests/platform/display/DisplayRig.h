// A small display machine for tests: fresh hardware, a windowed driver, a
// rendering device on a small 32-bit target, and helpers that draw quads.
#pragma once

#include "platform/display/DisplayDevice.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

// The engine's 32-byte vertex.
struct TestVertex {
    float x, y, z, rhw;
    uint32_t diffuse, specular;
    float u, v;
};
// Vertices are handed to DrawPrimitive as a bare pointer with a format code, so field order and
// size must match what that code describes: 16 bytes of position, 8 of colours, 8 of texture
// coordinates.
static_assert(sizeof(TestVertex) == 32);

// Building a rig replaces the process-wide current hardware and destroying it clears that again,
// so two rigs must not overlap in time. Tests use the public members directly; the helpers only
// shorten common steps.
class DisplayRig {
public:
    explicit DisplayRig(int width = 16, int height = 16, PixelLayout layout = PixelLayout::kXrgb8888, int threads = 1)
    {
        hardware = std::make_shared<DisplayHardware>();
        hardware->SetRasterThreads(threads);
        presenter = std::make_shared<KeepFramePresenter>();
        hardware->SetPresenter(presenter);
        // Create takes no hardware argument and works on the current one, so this has to come
        // before the driver is created.
        DisplayHardware::SetCurrent(hardware);
        EXPECT_EQ(DisplayDriver::Create(nullptr, driver), kDisplayOk);
        EXPECT_EQ(driver->SetCooperativeLevel(nullptr, kCoopNormal), kDisplayOk);
        // kSurface3dDevice is required for CreateDevice below to accept the target.
        target = MakeSurface(kSurfaceOffscreen | kSurface3dDevice, width, height, layout);
        EXPECT_EQ(driver->GetRenderDriver(render), kDisplayOk);
        EXPECT_EQ(render->CreateDevice(render->EnumDevices()[0].guid, target, device), kDisplayOk);
        // With culling off, quads are drawn whichever way round their corners run, even when a
        // test swaps coordinates.
        device->SetRenderState(RenderState::kCullMode, kCullNone);
        device->SetRenderState(RenderState::kLighting, 0);
    }
    ~DisplayRig()
    {
        // The device goes first, while its hardware is still current. The other members are
        // released after this body has run.
        device.reset();
        DisplayHardware::SetCurrent(nullptr);
    }

    std::shared_ptr<DisplaySurface> MakeSurface(uint32_t caps, int w, int h, PixelLayout layout)
    {
        SurfaceRequest request;
        request.caps = caps;
        request.width = w;
        request.height = h;
        request.format = FormatOf(layout);
        std::shared_ptr<DisplaySurface> surface;
        // EXPECT is used because ASSERT cannot return from a function with a result. A failure is
        // recorded and the test runs on with whatever the driver left in the pointer.
        EXPECT_EQ(driver->CreateSurface(request, surface), kDisplayOk);
        return surface;
    }

    // An ARGB8888 texture from rows of pixels.
    std::shared_ptr<DisplaySurface> MakeTexture(int w, int h, const std::vector<uint32_t>& pixels,
                                                PixelLayout layout = PixelLayout::kArgb8888)
    {
        auto texture = MakeSurface(kSurfaceTexture, w, h, layout);
        LockedRect locked;
        EXPECT_EQ(texture->Lock(nullptr, locked), kDisplayOk);
        // The source is tightly packed and must hold w x h pixels, while the surface's rows are a
        // pitch apart, which may be more than the pixels need. Each row is converted to the
        // texture's layout on the way.
        for (int y = 0; y < h; ++y)
            ConvertRowFromArgb(layout, pixels.data() + size_t(y) * size_t(w),
                               static_cast<uint8_t*>(locked.bits) + size_t(y) * size_t(locked.pitch), w);
        texture->Unlock();
        return texture;
    }

    // A 16-bit depth buffer of the target's size, attached to it.
    void AttachDepth()
    {
        auto depth = MakeSurface(kSurfaceDepth, target->Width(), target->Height(), PixelLayout::kDepth16);
        ASSERT_EQ(target->AddAttachedDepth(depth), kDisplayOk);
    }

    // Clears colour only; an attached depth buffer keeps its values.
    void Fill(uint32_t argb) { device->Clear(kClearTarget, argb, 1.0f); }

    // Screen-space quad (x0, y0)-(x1, y1) as a fan, texture (0,0)-(1,1).
    static std::vector<TestVertex> Quad(float x0, float y0, float x1, float y1, uint32_t colour)
    {
        // The corners run round the edge, so the fan splits into triangles 0-1-2 and 0-2-3. With
        // rhw 1 and a constant z of 0.5 there is no perspective, and the specular colour is opaque
        // black.
        return {{x0, y0, 0.5f, 1, colour, 0xFF000000u, 0, 0},
                {x1, y0, 0.5f, 1, colour, 0xFF000000u, 1, 0},
                {x1, y1, 0.5f, 1, colour, 0xFF000000u, 1, 1},
                {x0, y1, 0.5f, 1, colour, 0xFF000000u, 0, 1}};
    }

    // Opens and closes a scene only if none is open, so it works alone or inside a test's own
    // scene. The result is that of the draw; failures of the scene calls are not passed on.
    DisplayResult Draw(int type, const std::vector<TestVertex>& v, uint32_t format = kVertexScreen)
    {
        bool began = !device->InScene();
        if (began)
            device->BeginScene();
        DisplayResult r = device->DrawPrimitive(type, format, v.data(), int(v.size()), 0);
        if (began)
            device->EndScene();
        return r;
    }

    // Reads the target's storage directly, without a lock. 32-bit pixels come back as stored, with
    // no forcing of the top byte; every other layout is read as 16 bits and widened to ARGB.
    uint32_t Pixel(int x, int y)
    {
        // Drawing may still be queued in the device; without the flush the storage could hold an
        // older picture.
        device->Flush();
        const SurfaceStorage& s = target->Level(0);
        uint32_t v = 0;
        if (BytesPerPixel(target->Layout()) == 4) {
            std::memcpy(&v, s.Row(y) + size_t(x) * 4, 4);
            return v;
        }
        uint16_t p;
        std::memcpy(&p, s.Row(y) + size_t(x) * 2, 2);
        return PixelToArgb(target->Layout(), p);
    }

    // Row by row from the top, so pixel (x, y) is at index y x width + x.
    std::vector<uint32_t> Pixels()
    {
        std::vector<uint32_t> out;
        for (int y = 0; y < target->Height(); ++y)
            for (int x = 0; x < target->Width(); ++x)
                out.push_back(Pixel(x, y));
        return out;
    }

    // The states the engine's blend modes set (normal target).
    void SetBlend(bool on, uint32_t src, uint32_t dest)
    {
        device->SetRenderState(RenderState::kAlphaBlendEnable, on ? 1 : 0);
        device->SetRenderState(RenderState::kSrcBlend, src);
        device->SetRenderState(RenderState::kDestBlend, dest);
    }
    // Sets stage 0 only. Both arguments are always written, so nothing from an earlier call
    // lingers when the operation uses just one.
    void SetStage(uint32_t colourOp, uint32_t c1, uint32_t c2, uint32_t alphaOp, uint32_t a1, uint32_t a2)
    {
        device->SetTextureStageState(0, StageState::kColorOp, colourOp);
        device->SetTextureStageState(0, StageState::kColorArg1, c1);
        device->SetTextureStageState(0, StageState::kColorArg2, c2);
        device->SetTextureStageState(0, StageState::kAlphaOp, alphaOp);
        device->SetTextureStageState(0, StageState::kAlphaArg1, a1);
        device->SetTextureStageState(0, StageState::kAlphaArg2, a2);
    }

    // Members are destroyed in reverse order, so the hardware, declared first, is let go last.
    std::shared_ptr<DisplayHardware> hardware;
    std::shared_ptr<KeepFramePresenter> presenter;
    std::shared_ptr<DisplayDriver> driver;
    std::shared_ptr<RenderDriver> render;
    std::shared_ptr<DisplaySurface> target;
    std::shared_ptr<RenderDevice> device;
};
