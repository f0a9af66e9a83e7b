// SDL2's software renderer drawing a benchmark scene with linear filtering:
// draws of one colour as (turned) copies with colour and alpha modulation,
// draws with vertex colours as geometry.
#pragma once

#include "display/BenchScene.h"

#include <SDL.h>

#include <vector>

namespace bench {

// Uploads the scene's images as textures once, then replays its draws in order into a 32-bit
// surface in memory. A draw of one colour becomes a texture copy, one with differing corner
// colours two triangles. Textures stand in the order of the scene's images, so a draw's image
// number finds both. The scene is held by reference and must outlive the drawer.
class SdlDrawer {
public:
    explicit SdlDrawer(const BenchScene& scene) : mScene(scene)
    {
        // SDL reads this hint when a texture is created, so it has to be set before the loop
        // below.
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
        mSurface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
        mRenderer = SDL_CreateSoftwareRenderer(mSurface);
        for (const BenchImage& image : scene.images) {
            // The surface only borrows these texels, so the copy must live until the texture has
            // been made from it.
            std::vector<uint32_t> texels = image.texels;
            SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(texels.data(), image.width, image.height, 32,
                                                                image.width * 4, SDL_PIXELFORMAT_ARGB8888);
            mTextures.push_back(SDL_CreateTextureFromSurface(mRenderer, s));
            SDL_FreeSurface(s);
        }
    }
    ~SdlDrawer()
    {
        for (SDL_Texture* t : mTextures)
            SDL_DestroyTexture(t);
        // The renderer draws into the surface, so it goes first.
        SDL_DestroyRenderer(mRenderer);
        SDL_FreeSurface(mSurface);
    }

    // The target's pixels, 1024 to a row.
    const uint32_t* Pixels() const { return static_cast<const uint32_t*>(mSurface->pixels); }

    void Draw()
    {
        for (const BenchDraw& d : mScene.draws)
            DrawOne(d);
        // SDL may queue draws; flushing makes the pixels complete on return and keeps their cost
        // inside the call.
        SDL_RenderFlush(mRenderer);
    }

private:
    static SDL_Color Colour(uint32_t argb)
    {
        // The casts keep the low byte: 0x80FF4020 gives red 255, green 64, blue 32, alpha 128.
        return {Uint8(argb >> 16), Uint8(argb >> 8), Uint8(argb), Uint8(argb >> 24)};
    }

    void DrawOne(const BenchDraw& d)
    {
        SDL_Texture* texture = mTextures[size_t(d.image)];
        SDL_SetTextureBlendMode(texture, d.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
        const BenchImage& image = mScene.images[size_t(d.image)];
        if (!d.OneColour()) {
            float corners[4][2];
            d.Corners(corners);
            const float unit[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            SDL_Vertex v[4];
            for (int k = 0; k < 4; ++k) {
                v[k].position = {corners[k][0], corners[k][1]};
                v[k].color = Colour(d.colours[k]);
                // Texture coordinates are fractions of the image: srcX 32 and srcW 32 in a 128
                // wide image run from 0.25 to 0.5.
                v[k].tex_coord = {(float(d.srcX) + unit[k][0] * float(d.srcW)) / float(image.width),
                                  (float(d.srcY) + unit[k][1] * float(d.srcH)) / float(image.height)};
            }
            const int indices[6] = {0, 1, 2, 0, 2, 3};
            SDL_RenderGeometry(mRenderer, texture, v, 4, indices, 6);
            return;
        }
        SDL_Color c = Colour(d.colours[0]);
        // Modulation stays on the texture between draws, so each copy sets it anew; geometry
        // ignores it.
        SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(texture, c.a);
        SDL_Rect source{d.srcX, d.srcY, d.srcW, d.srcH};
        SDL_FRect dest{d.x, d.y, d.w, d.h};
        // SDL wants degrees, so an angle of pi/6 becomes 30; the null centre turns the copy about
        // the middle of dest.
        if (d.angle != 0)
            SDL_RenderCopyExF(mRenderer, texture, &source, &dest, double(d.angle) * 180.0 / M_PI, nullptr,
                              SDL_FLIP_NONE);
        else
            SDL_RenderCopyF(mRenderer, texture, &source, &dest);
    }

    const BenchScene& mScene;
    SDL_Surface* mSurface = nullptr;
    SDL_Renderer* mRenderer = nullptr;
    std::vector<SDL_Texture*> mTextures;
};

}  // namespace bench
