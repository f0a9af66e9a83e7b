// The display benchmark's scenes as data, so that the display device and its
// peers (pixman, SDL2's software renderer) draw exactly the same pictures:
// images, and draws of image rectangles onto a 1024x768 32-bit target.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace bench {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

// Non-premultiplied ARGB pixels, rows top to bottom.
struct BenchImage {
    int width = 0, height = 0;
    std::vector<uint32_t> texels;
};

// One image rectangle drawn onto the target: scaled to w x h, turned by
// angle (radians, clockwise on the screen) about its centre, its corners
// coloured (top left, top right, bottom right, bottom left; ARGB, modulating
// the texels), alpha-blended or copied.
struct BenchDraw {
    int image = 0;
    int srcX = 0, srcY = 0, srcW = 0, srcH = 0;
    float x = 0, y = 0, w = 0, h = 0;
    float angle = 0;
    uint32_t colours[4] = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
    bool blend = true;

    bool Transformed() const { return angle != 0 || w != float(srcW) || h != float(srcH); }
    bool OneColour() const
    {
        return colours[1] == colours[0] && colours[2] == colours[0] && colours[3] == colours[0];
    }
    // The target positions of the corners, in pixel-edge coordinates
    // (pixel (i, j) covers [i, i + 1) x [j, j + 1)).
    void Corners(float out[4][2]) const
    {
        const float unit[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        // Unturned draws take no sine or cosine: pixman's draws of them do not either.
        float c = angle == 0 ? 1.0f : std::cos(angle), s = angle == 0 ? 0.0f : std::sin(angle);
        float cx = x + w / 2, cy = y + h / 2;
        for (int k = 0; k < 4; ++k) {
            float dx = (unit[k][0] - 0.5f) * w, dy = (unit[k][1] - 0.5f) * h;
            out[k][0] = angle == 0 ? x + unit[k][0] * w : cx + dx * c - dy * s;
            out[k][1] = angle == 0 ? y + unit[k][1] * h : cy + dx * s + dy * c;
        }
    }
};

struct BenchScene {
    std::string name;
    std::vector<BenchImage> images;
    std::vector<BenchDraw> draws;

    // Target pixels the draws cover (their areas added up) and the number of draws.
    double Pixels() const
    {
        double sum = 0;
        for (const BenchDraw& d : draws)
            sum += double(d.w) * double(d.h);
        return sum;
    }
    int Draws() const { return int(draws.size()); }
};

// A backdrop-sized picture with an alpha gradient across it and some colour.
inline BenchImage LayerImage(int w, int h, bool opaque)
{
    BenchImage image{w, h, std::vector<uint32_t>(size_t(w) * size_t(h))};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint32_t a = opaque ? 255 : uint32_t(64 + (x * 191) / std::max(1, w - 1));
            image.texels[size_t(y) * size_t(w) + size_t(x)] =
                a << 24 | uint32_t((x * 7) & 255) << 16 | uint32_t((y * 5) & 255) << 8 | uint32_t((x + y) & 255);
        }
    return image;
}

// A sprite: a disc, transparent outside, opaque inside, with a soft edge.
inline BenchImage DiscImage(int size)
{
    BenchImage image{size, size, std::vector<uint32_t>(size_t(size) * size_t(size))};
    float centre = float(size - 1) / 2.0f, radius = float(size) / 2.0f - 1;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float d = std::hypot(float(x) - centre, float(y) - centre);
            uint32_t a = uint32_t(std::clamp(radius - d, 0.0f, 1.0f) * 255.0f + 0.5f);
            image.texels[size_t(y) * size_t(size) + size_t(x)] =
                a << 24 | uint32_t(x * 256 / size) << 16 | uint32_t(y * 256 / size) << 8 | 0x80;
        }
    return image;
}

// Sixteen by sixteen cells of 16x16 texels, each a white glyph-like mark of
// strokes with antialiased edges on a transparent ground.
inline BenchImage GlyphAtlas()
{
    constexpr int kCell = 16, kCells = 16;
    BenchImage image{kCell * kCells, kCell * kCells, std::vector<uint32_t>(size_t(kCell * kCells * kCell * kCells))};
    for (int cell = 0; cell < kCells * kCells; ++cell) {
        int ox = (cell % kCells) * kCell, oy = (cell / kCells) * kCell;
        float stem = 3.0f + float(cell % 7), bar = 4.0f + float(cell % 5), slant = float(cell % 3) * 0.25f;
        for (int y = 0; y < kCell; ++y)
            for (int x = 0; x < kCell; ++x) {
                float fx = float(x) + 0.5f - slant * float(y), fy = float(y) + 0.5f;
                float v = std::max(1.2f - std::fabs(fx - stem), 1.0f - std::fabs(fy - bar) * 0.8f);
                if (fy < 2 || fy > 14 || fx > 12)
                    v = 0;
                uint32_t a = uint32_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
                image.texels[size_t(oy + y) * size_t(kCell * kCells) + size_t(ox + x)] = a << 24 | 0xFFFFFF;
            }
    }
    return image;
}

inline BenchDraw FullScreen(int image, uint32_t c0, uint32_t c1, uint32_t c2, uint32_t c3, bool blend = true)
{
    BenchDraw d;
    d.image = image;
    d.srcW = kWidth;
    d.srcH = kHeight;
    d.w = float(kWidth);
    d.h = float(kHeight);
    d.colours[0] = c0, d.colours[1] = c1, d.colours[2] = c2, d.colours[3] = c3;
    d.blend = blend;
    return d;
}

// A sprite of the image's size at a place that sprite i takes; turned and
// scaled (0.75 to 1.5 times) when asked.
inline BenchDraw Sprite(int image, int size, int i, bool turned)
{
    BenchDraw d;
    d.image = image;
    d.srcW = d.srcH = size;
    float scale = turned ? 0.75f + 0.75f * float(i % 4) / 3.0f : 1.0f;
    d.w = d.h = float(size) * scale;
    d.x = float((i * 97) % (kWidth - 2 * size));
    d.y = float((i * 57) % (kHeight - 2 * size));
    d.angle = turned ? float(i) * 0.37f : 0.0f;
    return d;
}

// Four full-screen quads of a 1024x1024 alpha texture drawn 1:1 with vertex colours.
inline BenchScene FullScreenScene()
{
    BenchScene scene{"FullScreenQuads", {LayerImage(1024, 1024, false)}, {}};
    for (int i = 0; i < 4; ++i)
        scene.draws.push_back(FullScreen(0, 0xFFFFFFFF, 0xC0FF8040, 0x8040FF80, 0xFF8080FF));
    return scene;
}

inline BenchScene SpriteScene(bool turned)
{
    constexpr int kSprites = 2000, kSize = 32;
    BenchScene scene{turned ? "TurnedSprites32" : "Sprites32", {DiscImage(kSize)}, {}};
    for (int i = 0; i < kSprites; ++i)
        scene.draws.push_back(Sprite(0, kSize, i, turned));
    return scene;
}

// A game's frame: an opaque backdrop, four full-screen translucent layers
// (one faded by its vertex colours), 300 sprites (a third of them turned and
// scaled) and 2,000 glyphs of coloured text.
inline BenchScene GameFrameScene()
{
    BenchScene scene{"GameFrame", {LayerImage(1024, 1024, true), LayerImage(1024, 1024, false), DiscImage(64),
                                   GlyphAtlas()},
                     {}};
    scene.draws.push_back(FullScreen(0, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, false));
    for (int i = 0; i < 3; ++i)
        scene.draws.push_back(FullScreen(1, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF));
    scene.draws.push_back(FullScreen(1, 0xFFFFFFFF, 0xFFFFFFFF, 0x40FFFFFF, 0x40FFFFFF));
    for (int i = 0; i < 300; ++i)
        scene.draws.push_back(Sprite(2, 64, i, i % 3 == 0));
    const uint32_t kInk[] = {0xFF202020, 0xFFFFFFFF, 0xFFFFD040, 0xC0FFFFFF};
    for (int i = 0; i < 2000; ++i) {
        BenchDraw d;
        d.image = 3;
        int glyph = (i * 31) % 256;
        d.srcX = (glyph % 16) * 16;
        d.srcY = (glyph / 16) * 16;
        d.srcW = d.srcH = 16;
        d.w = d.h = 16;
        int line = i / 50;
        d.x = float(40 + (i % 50) * 18);
        d.y = float(20 + line * 18);
        uint32_t ink = kInk[line % 4];
        std::fill(std::begin(d.colours), std::end(d.colours), ink);
        scene.draws.push_back(d);
    }
    return scene;
}

}  // namespace bench
