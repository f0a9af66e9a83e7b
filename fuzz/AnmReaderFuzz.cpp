// Arbitrary bytes as an animation's ".anm" file, loaded through the shared
// texture registry. The seeds come from the packer with sheets named v1.png
// (and its mask) and v2.png; sheets of those names are at hand, so inputs
// that read through reach the frame queries and draw every frame on a
// headless display.
#include "core/animation/TAnimatedTexture.h"
#include "core/assets/TAsset.h"
#include "core/files/TMemoryFile.h"
#include "core/sprites/TDrawSpec.h"
#include "platform/display/DisplayDevice.h"
#include "platform/renderer/TDxDisplayHandler.h"
#include "platform/renderer/TRenderer.h"

#include <png.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

// A small sheet of varied pixels, as PNG bytes.
std::vector<uint8_t> SheetPng(png_uint_32 format)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = 48;
    image.height = 40;
    image.format = format;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = uint8_t(i * 37 + i / 7);
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr))
        std::abort();
    std::vector<uint8_t> bytes(size);
    if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels.data(), 0, nullptr))
        std::abort();
    return bytes;
}

// A headless display of the software device and the sheets beside the input.
struct TSetting {
    TSetting() : colour(SheetPng(PNG_FORMAT_RGBA)), opaque(SheetPng(PNG_FORMAT_RGB)), mask(SheetPng(PNG_FORMAT_GRAY))
    {
        auto hardware = std::make_shared<DisplayHardware>();
        hardware->SetPresenter(std::make_shared<KeepFramePresenter>());
        DisplayHardware::SetCurrent(hardware);
        TAsset::SetAssetManager(&assets);
        TRenderer::GetInstance()->GetDisplayHandler()->SetDisplay(64, 64, false, true, true, false);
        RegisterMemoryFile("fuzz/v2.png", colour.data(), colour.size());
        RegisterMemoryFile("fuzz/v1.png", opaque.data(), opaque.size());
        RegisterMemoryFile("fuzz/v1_mask.png", mask.data(), mask.size());
    }

    TAssetManager assets;
    std::vector<uint8_t> colour, opaque, mask;
};

// Every frame's queries, and the frame drawn plain, mirrored, turned and
// through a source rectangle.
// Keeps the queries' results from being optimised away.
volatile int gSink;

void UseFrames(TAnimatedTexture& texture)
{
    gSink = texture.GetBounds().right;
    TRenderer* renderer = TRenderer::GetInstance();
    bool drawing = renderer->BeginDraw(false) && renderer->Begin2d();
    for (int frame = -1; frame <= texture.GetFrameCount(); ++frame) {
        TRect bounds = texture.GetFrameBounds(frame);
        TRect source = texture.GetFrameSourceRect(frame);
        TPoint reg = texture.GetFrameRegPoint(frame);
        gSink = bounds.left + source.bottom + reg.x + reg.y;
        texture.SetCurrentFrame(frame);
        gSink = int(texture.GetWidth() + texture.GetHeight());
        if (!drawing)
            continue;
        texture.Draw(20, 20, 0.5f, 1.0f, 0.3f, kDrawSpecHFlip | kDrawSpecVFlip);
        TDrawSpec part(TVec2(30, 30), 1.0f, 1.0f, kDrawSpecSourceRect);
        part.mSourceRect = TRect(2, 2, 9, 9);
        texture.DrawSprite(part);
    }
    if (drawing) {
        renderer->End2d();
        renderer->EndDraw(false);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static TSetting* setting = new TSetting;
    (void)setting;
    // A memory file needs a non-null address even for no bytes.
    static const uint8_t kNothing = 0;
    RegisterMemoryFile("fuzz/input.anm", size ? data : &kNothing, size);
    if (TAnimatedTextureRef texture = TAnimatedTexture::Get("fuzz/input.anm", "", ""))
        UseFrames(*texture);
    RegisterMemoryFile("fuzz/input.anm", nullptr, 0);
    return 0;
}
