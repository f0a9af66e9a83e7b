// Text drawn on a fresh display machine: the renderer of RendererRig.h with
// a calibrated rasteriser, the built-in font and the round test font
// ("fonts/round.mvec"), and pictures of the back buffer or of a texture.
#pragma once

#include "GoldenImage.h"
#include "Mvc4Builder.h"
#include "platform/renderer/RendererRig.h"

#include "core/text/TFontCache.h"
#include "core/text/TTextLayout.h"
#include "core/text/TVlMiniVecDraw.h"

#include <memory>
#include <string>

struct TRenderLayoutDeleter {
    void operator()(TTextLayout* layout) const { TTextLayout::Destroy(layout); }
};
using TRenderLayoutPtr = std::unique_ptr<TTextLayout, TRenderLayoutDeleter>;

class TextRenderTest : public RendererTest {
protected:
    static constexpr int kScreenWidth = 640;
    static constexpr int kScreenHeight = 480;

    TextRenderTest()
    {
        mTemp.Write("assets/fonts/round.mvec", RoundFont().BuildString());
        BuildAssetIndex();
        TFontCache::SetCurrent(&mCache);
        TVlMiniVecDraw::SetCurrent(&mDraw);
        OpenWindow(kScreenWidth, kScreenHeight);
        mDraw.Calibrate();
    }
    ~TextRenderTest() override
    {
        TVlMiniVecDraw::SetCurrent(nullptr);
        TFontCache::SetCurrent(nullptr);
    }

    // A layout in the built-in font unless another is named.
    static TRenderLayoutPtr Lay(const std::string& text, int width, int height, int size,
                                TColor colour = TColor(1.0f, 1.0f, 1.0f, 1.0f), int align = kHAlignLeft,
                                const char* font = nullptr)
    {
        return TRenderLayoutPtr(TTextLayout::Create(text.c_str(), width, height, align, font, size, &colour));
    }

    // One frame: the area filled with the background, then the drawing.
    template <class Draw>
    void DrawFrame(const TRect& area, Draw draw, TColor background = TColor(0.0f, 0.0f, 0.0f, 1.0f))
    {
        Frame2d([&] {
            Renderer().FillRect(area, background);
            draw();
        });
    }

    // The layout drawn at the area's top-left corner with the area's height,
    // on black; the picture of the area.
    TPicture DrawnLayout(const TTextLayout& layout, const TRect& area, float scale = 1.0f, int spacing = 0)
    {
        return DrawnLayout(layout, area, area, scale, spacing);
    }
    // The same with the picture of another rectangle (also cleared first).
    TPicture DrawnLayout(const TTextLayout& layout, const TRect& area, const TRect& capture, float scale = 1.0f,
                         int spacing = 0)
    {
        TRect both;
        both.Union(area, capture);
        DrawFrame(both, [&] { TTextLayout::DrawInRect(&layout, area, scale, spacing, 1.0f, nullptr); });
        return Screen(capture);
    }

    // The back buffer's pixels in the area, opaque.
    TPicture Screen(const TRect& area)
    {
        TPicture picture{area.Width(), area.Height(), {}};
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                picture.argb.push_back(0xFF000000u | Rgb(x, y));
        return picture;
    }

    // The texture's pixels as they are stored.
    static TPicture TexturePicture(const TTextureRef& texture, int width, int height)
    {
        TPicture picture{width, height, {}};
        TColor32* pixels;
        int pitch;
        EXPECT_TRUE(texture->Lock(&pixels, &pitch));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                picture.argb.push_back(pixels[size_t(y) * size_t(pitch) + size_t(x)]);
        texture->Unlock();
        return picture;
    }

    TFontCache mCache;
    TVlMiniVecDraw mDraw;
};
