// The display device drawing a benchmark scene with the engine's 2D state:
// texture times diffuse, normal blending (or none), alpha test at 1, linear
// filtering, clamped addressing; one textured fan of four screen vertices per draw.
#pragma once

#include "display/BenchScene.h"

#include "platform/display/DisplayDriver.h"
#include "platform/display/DisplayHardware.h"
#include "platform/display/DisplaySurface.h"
#include "platform/display/RenderDevice.h"
#include "platform/display/RenderDriver.h"

#include <cstring>
#include <memory>

namespace bench {

// Builds a hardware, driver, target surface and device once, then replays the scene's draws
// through that device frame after frame. Construction uploads each scene image to a texture of the
// same index and sets the states that stay fixed; Draw changes only the texture and the blend
// switch between quads. The scene is held by reference, so it must outlive the drawer. The current
// hardware is shared outside the object: the destructor sets it to null, whichever drawer set it
// last.
class DeviceDrawer {
public:
    DeviceDrawer(const BenchScene& scene, int threads) : mScene(scene)
    {
        // The hardware gets its thread count and is made current before the driver is created,
        // because Create is not passed it.
        mHardware = std::make_shared<DisplayHardware>();
        mHardware->SetRasterThreads(threads);
        DisplayHardware::SetCurrent(mHardware);
        DisplayDriver::Create(nullptr, mDriver);
        mDriver->SetCooperativeLevel(nullptr, kCoopNormal);
        SurfaceRequest request;
        request.caps = kSurfaceOffscreen | kSurface3dDevice;
        request.width = kWidth;
        request.height = kHeight;
        request.format = FormatOf(PixelLayout::kXrgb8888);
        mDriver->CreateSurface(request, mTarget);
        std::shared_ptr<RenderDriver> render;
        mDriver->GetRenderDriver(render);
        // Takes the first device listed, so the list must not be empty.
        render->CreateDevice(render->EnumDevices()[0].guid, mTarget, mDevice);
        for (const BenchImage& image : scene.images)
            mTextures.push_back(MakeTexture(image));
        SetEngineState();
    }
    // The device is released first, while its target, textures and driver still exist; those go
    // afterwards with the members.
    ~DeviceDrawer()
    {
        mDevice.reset();
        DisplayHardware::SetCurrent(nullptr);
    }

    // Nothing clears the target between frames, so a scene without an opaque backdrop blends over
    // its previous frame.
    void Draw()
    {
        mDevice->BeginScene();
        // -1 equals no image index and neither blend value, so a frame's first draw sets both.
        // Later draws set one only when it changes: 2,000 glyphs in a row from one atlas need a
        // single SetTexture.
        int texture = -1;
        int blend = -1;
        for (const BenchDraw& d : mScene.draws) {
            if (d.image != texture)
                mDevice->SetTexture(0, mTextures[size_t(texture = d.image)]);
            if (int(d.blend) != blend)
                mDevice->SetRenderState(RenderState::kAlphaBlendEnable, uint32_t(blend = d.blend));
            DrawOne(d);
        }
        mDevice->EndScene();
    }

    // The target's pixels (the frame just drawn), top row first.
    const SurfaceStorage& Pixels() const { return mTarget->Level(0); }

private:
    // DrawPrimitive reads these as kVertexScreen vertices, so the order and sizes of the fields
    // must stay as they are.
    struct Vertex {
        float x, y, z, rhw;
        uint32_t diffuse, specular;
        float u, v;
    };

    std::shared_ptr<DisplaySurface> MakeTexture(const BenchImage& image)
    {
        SurfaceRequest request;
        request.caps = kSurfaceTexture;
        request.width = image.width;
        request.height = image.height;
        request.format = FormatOf(PixelLayout::kArgb8888);
        std::shared_ptr<DisplaySurface> texture;
        mDriver->CreateSurface(request, texture);
        LockedRect locked;
        texture->Lock(nullptr, locked);
        // Copied row by row, since the surface's pitch may exceed the image's width times 4.
        for (int y = 0; y < image.height; ++y)
            std::memcpy(static_cast<uint8_t*>(locked.bits) + size_t(y) * size_t(locked.pitch),
                        image.texels.data() + size_t(y) * size_t(image.width), size_t(image.width) * 4);
        texture->Unlock();
        return texture;
    }

    void SetEngineState()
    {
        mDevice->SetRenderState(RenderState::kLighting, 0);
        mDevice->SetRenderState(RenderState::kCullMode, kCullNone);
        mDevice->SetRenderState(RenderState::kSrcBlend, kBlendSrcAlpha);
        mDevice->SetRenderState(RenderState::kDestBlend, kBlendInvSrcAlpha);
        mDevice->SetRenderState(RenderState::kAlphaTestEnable, 1);
        mDevice->SetRenderState(RenderState::kAlphaRef, 1);
        mDevice->SetRenderState(RenderState::kAlphaFunc, kCompareGreaterEqual);
        // Vertex alpha fades the texture: texel alpha 128 under vertex alpha 64 gives about 32,
        // and the alpha test sees that product.
        mDevice->SetTextureStageState(0, StageState::kAlphaOp, kOpModulate);
        mDevice->SetTextureStageState(0, StageState::kAlphaArg2, kArgDiffuse);
        mDevice->SetTextureStageState(0, StageState::kMagFilter, kFilterLinear);
        mDevice->SetTextureStageState(0, StageState::kMinFilter, kFilterLinear);
        mDevice->SetTextureStageState(0, StageState::kAddressU, kAddressClamp);
        mDevice->SetTextureStageState(0, StageState::kAddressV, kAddressClamp);
    }

    void DrawOne(const BenchDraw& d)
    {
        const BenchImage& image = mScene.images[size_t(d.image)];
        float corners[4][2];
        d.Corners(corners);
        const float unit[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        Vertex v[4];
        // A 32-pixel sprite at x = 100 spans 99.5 to 131.5, so pixel 100 samples half a texel in,
        // at a texel's centre, and linear filtering leaves unscaled draws sharp.
        for (int k = 0; k < 4; ++k) {
            // Pixel centres lie on integer coordinates on the device.
            v[k] = {corners[k][0] - 0.5f, corners[k][1] - 0.5f, 0.5f, 1, d.colours[k], 0,
                    (float(d.srcX) + unit[k][0] * float(d.srcW)) / float(image.width),
                    (float(d.srcY) + unit[k][1] * float(d.srcH)) / float(image.height)};
        }
        mDevice->DrawPrimitive(kTriangleFan, kVertexScreen, v, 4, 0);
    }

    const BenchScene& mScene;
    std::shared_ptr<DisplayHardware> mHardware;
    std::shared_ptr<DisplayDriver> mDriver;
    std::shared_ptr<DisplaySurface> mTarget;
    std::shared_ptr<RenderDevice> mDevice;
    std::vector<std::shared_ptr<DisplaySurface>> mTextures;
};

}  // namespace bench
