// pixman drawing a benchmark scene: each draw an OVER (SRC when not blended)
// of its image, bilinear filtering, a solid mask of the vertex colours' mean
// alpha when they are not opaque white (pixman has no per-vertex colour),
// and a transform for turned or scaled draws over their bounding box. Images
// of white ink (glyphs) are masks of a solid source in the draw's colour, as
// text is drawn with pixman. The target's and the images' pixels start on a
// 64-byte line, as the display device's surfaces do.
#pragma once

#include "display/BenchScene.h"

#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace bench {

class PixmanDrawer {
public:
    explicit PixmanDrawer(const BenchScene& scene) : mScene(scene)
    {
        mTarget = pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, kHeight, Allocate(size_t(kWidth) * kHeight),
                                           kWidth * 4);
        for (const BenchImage& image : scene.images) {
            // pixman's pixels are premultiplied; an image without translucency is an opaque format.
            bool opaque = std::all_of(image.texels.begin(), image.texels.end(), [](uint32_t t) { return t >> 24 == 255; });
            uint32_t* pixels = Allocate(image.texels.size());
            for (size_t i = 0; i < image.texels.size(); ++i)
                pixels[i] = Premultiply(image.texels[i]);
            pixman_image_t* source = pixman_image_create_bits(opaque ? PIXMAN_x8r8g8b8 : PIXMAN_a8r8g8b8, image.width,
                                                              image.height, pixels, image.width * 4);
            pixman_image_set_filter(source, PIXMAN_FILTER_BILINEAR, nullptr, 0);
            mImages.push_back(source);
            mInk.push_back(std::all_of(image.texels.begin(), image.texels.end(),
                                       [](uint32_t t) { return (t & 0xFFFFFF) == 0xFFFFFF; }));
        }
        for (const BenchDraw& d : scene.draws)
            mMasks.push_back(mInk[size_t(d.image)] ? MakeInk(d.colours[0]) : MakeMask(d));
    }
    ~PixmanDrawer()
    {
        for (pixman_image_t* image : mImages)
            pixman_image_unref(image);
        for (pixman_image_t* mask : mMasks)
            if (mask)
                pixman_image_unref(mask);
        pixman_image_unref(mTarget);
    }

    // The target's premultiplied pixels, 1024 to a row.
    const uint32_t* Pixels() const { return pixman_image_get_data(mTarget); }

    void Draw()
    {
        for (size_t i = 0; i < mScene.draws.size(); ++i)
            DrawOne(mScene.draws[i], mMasks[i]);
    }

private:
    struct Free {
        void operator()(uint32_t* p) const { std::free(p); }
    };

    // Cleared pixels on a 64-byte line, kept until the drawer goes.
    uint32_t* Allocate(size_t pixels)
    {
        size_t bytes = (pixels * 4 + 63) / 64 * 64;
        uint32_t* memory = static_cast<uint32_t*>(std::aligned_alloc(64, bytes));
        std::memset(memory, 0, bytes);
        return mPixels.emplace_back(memory).get();
    }

    static uint32_t Premultiply(uint32_t argb)
    {
        uint32_t a = argb >> 24;
        auto channel = [&](int shift) { return ((argb >> shift & 255) * a + 127) / 255 << shift; };
        return a << 24 | channel(16) | channel(8) | channel(0);
    }

    static pixman_image_t* MakeMask(const BenchDraw& d)
    {
        if (d.OneColour() && d.colours[0] == 0xFFFFFFFF)
            return nullptr;
        uint32_t alpha = 0;
        for (uint32_t c : d.colours)
            alpha += c >> 24;
        pixman_color_t colour{0xFFFF, 0xFFFF, 0xFFFF, uint16_t(alpha / 4 * 0x101)};
        return pixman_image_create_solid_fill(&colour);
    }

    static pixman_image_t* MakeInk(uint32_t argb)
    {
        uint32_t a = argb >> 24;
        auto channel = [&](int shift) { return uint16_t(((argb >> shift & 255) * a + 127) / 255 * 0x101); };
        pixman_color_t colour{channel(16), channel(8), channel(0), uint16_t(a * 0x101)};
        return pixman_image_create_solid_fill(&colour);
    }

    void DrawOne(const BenchDraw& d, pixman_image_t* mask)
    {
        pixman_image_t* source = mImages[size_t(d.image)];
        pixman_op_t op = d.blend ? PIXMAN_OP_OVER : PIXMAN_OP_SRC;
        if (mInk[size_t(d.image)] && !d.Transformed()) {
            pixman_image_composite32(op, mask, source, mTarget, 0, 0, d.srcX, d.srcY, int(d.x), int(d.y), d.srcW,
                                     d.srcH);
            return;
        }
        if (!d.Transformed()) {
            pixman_image_set_transform(source, nullptr);
            int x = int(d.x), y = int(d.y);
            pixman_image_composite32(op, source, mask, mTarget, d.srcX, d.srcY, 0, 0, x, y, d.srcW, d.srcH);
            return;
        }
        // Target pixel coordinates to image coordinates: the draw's placement undone.
        double c = std::cos(d.angle), s = std::sin(d.angle), sx = d.w / d.srcW, sy = d.h / d.srcH;
        double cx = d.x + d.w / 2.0, cy = d.y + d.h / 2.0;
        pixman_f_transform_t f;
        f.m[0][0] = c / sx, f.m[0][1] = s / sx;
        f.m[1][0] = -s / sy, f.m[1][1] = c / sy;
        f.m[0][2] = d.srcX + d.srcW / 2.0 - (f.m[0][0] * cx + f.m[0][1] * cy);
        f.m[1][2] = d.srcY + d.srcH / 2.0 - (f.m[1][0] * cx + f.m[1][1] * cy);
        f.m[2][0] = f.m[2][1] = 0, f.m[2][2] = 1;
        pixman_transform_t t;
        pixman_transform_from_pixman_f_transform(&t, &f);
        pixman_image_set_transform(source, &t);
        float corners[4][2];
        d.Corners(corners);
        float left = corners[0][0], right = left, top = corners[0][1], bottom = top;
        for (auto& p : corners) {
            left = std::min(left, p[0]), right = std::max(right, p[0]);
            top = std::min(top, p[1]), bottom = std::max(bottom, p[1]);
        }
        int x0 = int(std::floor(left)), y0 = int(std::floor(top));
        int x1 = int(std::ceil(right)), y1 = int(std::ceil(bottom));
        pixman_image_composite32(op, source, mask, mTarget, x0, y0, 0, 0, x0, y0, x1 - x0, y1 - y0);
    }

    const BenchScene& mScene;
    pixman_image_t* mTarget = nullptr;
    std::vector<std::unique_ptr<uint32_t[], Free>> mPixels;   // the target's and the images'
    std::vector<pixman_image_t*> mImages;
    std::vector<pixman_image_t*> mMasks;   // per draw: null, a solid mask, or the ink's solid source
    std::vector<bool> mInk;
};

}  // namespace bench
