// The player's logo drawn in the engine's start-up on the software display
// device: the game's string table, fonts and logo pictures, test pictures
// of the tests' own, and pictures of textures as they are stored.
#pragma once

#include "GoldenImage.h"
#include "ImageEncoders.h"
#include "platform/app/EngineFixture.h"

#include "platform/app/TPlatform.h"
#include "platform/renderer/TTexture.h"
#include "state/LogoInfo.h"
#include "state/TPlayerState.h"

#include <png.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

// The texture's pixels as they are stored.
inline TPicture TexturePixels(const std::shared_ptr<TTexture>& texture)
{
    TPicture picture{int(texture->GetWidth()), int(texture->GetHeight()), {}};
    TColor32* pixels;
    int pitch;
    EXPECT_TRUE(texture->Lock(&pixels, &pitch));
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            picture.argb.push_back(pixels[size_t(y) * size_t(pitch) + size_t(x)]);
    texture->Unlock();
    return picture;
}

inline bool IsBlank(const TPicture& picture)
{
    return std::all_of(picture.argb.begin(), picture.argb.end(), [](uint32_t p) { return p == 0; });
}

inline bool IsBlankTexture(const std::shared_ptr<TTexture>& texture)
{
    return IsBlank(TexturePixels(texture));
}

class LogoTest : public EngineTest {
protected:
    LogoTest()
    {
        const std::filesystem::path game(VL_ASSET_DIR);
        const std::filesystem::path assets = mTemp / "wd/assets";
        std::filesystem::copy_file(game / "strings.xml", assets / "strings.xml");
        std::filesystem::create_directories(assets / "fonts");
        std::filesystem::copy_file(game / "fonts/default.mvec", assets / "fonts/default.mvec");
        std::filesystem::create_directories(assets / "gui");
        std::filesystem::copy(game / "gui/customlogo", assets / "gui/customlogo", std::filesystem::copy_options::recursive);
    }

    // The body inside the engine, with a 640 by 480 window; a player state
    // the body makes goes before the platform does.
    void RunLogo(const std::function<void(TPlatform*)>& body)
    {
        Run("", [&](TPlatform* platform) {
            platform->SetDisplay(640, 480, false);
            body(platform);
            DestroyPlayerState();
        });
    }

    // A new player state with the design and no logo texture yet.
    static TPlayerState& MakePlayer(const LogoInfo& design)
    {
        CreatePlayerState();
        TPlayerState& player = *GetPlayerState();
        player.GetLogo() = design;
        player.GetLogoTextureHandle().reset();
        return player;
    }

    // An RGBA picture "<asset>.png" in the assets; `pixel` gives each
    // pixel's ARGB word.
    void PutPicture(const std::string& asset, unsigned width, unsigned height,
                    const std::function<uint32_t(unsigned, unsigned)>& pixel)
    {
        TPngSpec spec;
        spec.width = width;
        spec.height = height;
        spec.colorType = PNG_COLOR_TYPE_RGBA;
        for (unsigned y = 0; y < height; ++y)
            for (unsigned x = 0; x < width; ++x) {
                uint32_t argb = pixel(x, y);
                spec.data.insert(spec.data.end(), {uint8_t(argb >> 16), uint8_t(argb >> 8), uint8_t(argb), uint8_t(argb >> 24)});
            }
        mTemp.Write("wd/assets/" + asset + ".png", EncodePng(spec));
    }

    // The game's first design, with a company name.
    static LogoInfo GameLogo(const char* company)
    {
        LogoInfo info;
        info.mBackground = "backgrounds_01";
        info.mOrnament = "orna_01";
        info.mTextStyle = "fonts/default.mvec";
        info.mCompanyName = company;
        info.mTextColors = "orna_01_colorsettings";
        info.mPosX = 12;
        info.mPosY = 61;
        info.mTextSize = 30;
        return info;
    }
};
