// Textures on a fresh display machine: image files written as assets with
// the libraries' encoders, and the pixels of a texture read back through
// its lock or straight from its surface.
#pragma once

#include "ImageEncoders.h"
#include "platform/renderer/RendererRig.h"

#include "core/files/AssetIndex.h"
#include "platform/renderer/TDxTextureData.h"

#include <png.h>

#include <string>
#include <vector>

class TextureTest : public RendererTest {
protected:
    // Writes the bytes as an asset file and indexes the assets again.
    void PutAsset(const std::string& name, const std::string& bytes)
    {
        mTemp.Write("assets/" + name, bytes);
        BuildAssetIndex();
    }

    // An RGBA PNG of ARGB words, row by row; without alpha an RGB PNG of their colours.
    static std::string PngOf(unsigned width, unsigned height, const std::vector<uint32_t>& argb, bool alpha = true)
    {
        TPngSpec spec;
        spec.width = width;
        spec.height = height;
        spec.colorType = alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB;
        for (uint32_t word : argb) {
            spec.data.insert(spec.data.end(), {uint8_t(word >> 16), uint8_t(word >> 8), uint8_t(word)});
            if (alpha)
                spec.data.push_back(uint8_t(word >> 24));
        }
        return EncodePng(spec);
    }

    static std::string OpaquePngOf(unsigned width, unsigned height, const std::vector<uint32_t>& argb)
    {
        return PngOf(width, height, argb, false);
    }

    // A grey PNG of one shade.
    static std::string GreyPng(unsigned width, unsigned height, uint8_t shade)
    {
        TPngSpec spec;
        spec.width = width;
        spec.height = height;
        spec.colorType = PNG_COLOR_TYPE_GRAY;
        spec.data.assign(size_t(width) * height, shade);
        return EncodePng(spec);
    }

    // A JPEG of one colour.
    static std::string SolidJpeg(unsigned width, unsigned height, uint8_t r, uint8_t g, uint8_t b)
    {
        std::vector<uint8_t> samples;
        for (unsigned i = 0; i < width * height; ++i)
            samples.insert(samples.end(), {r, g, b});
        return EncodeJpeg(width, height, 3, samples, 100);
    }

    // The texture's surface as the device made it.
    static std::shared_ptr<DisplaySurface> Surface(const TTextureRef& texture)
    {
        return TDxTextureData::SurfaceOf(texture.get());
    }

    // The stored value of a surface pixel of 2 or 4 bytes.
    static uint32_t Stored(DisplaySurface& surface, int x, int y)
    {
        int bytes = BytesPerPixel(surface.Layout());
        uint32_t value = 0;
        std::memcpy(&value, surface.Level(0).Row(y) + size_t(x) * size_t(bytes), size_t(bytes));
        return value;
    }

    // A full-screen 16-bit display of that size (the low-memory mode).
    void OpenSixteenBitScreen(int width = 640, int height = 480)
    {
        State().mLowMemoryVideo = true;
        Handler().SetDisplay(width, height, true, true, false, false);
        ASSERT_EQ(State().mDisplayBitDepth, 16);
        Renderer().PushClipRect(TRect(0, 0, width, height));
    }
};
