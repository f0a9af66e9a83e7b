// The SDL2 window presenter, on SDL's dummy video driver: what it shows in
// the window is the presented frame, 1:1 in a window, scaled and centred on
// a larger full screen.
#include "platform/display/sdl/SdlWindowPresenter.h"

#include "TempFolder.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

// Fixture for one window per test. mDriver is built with the fixture, so the dummy driver is
// already chosen when SetUp starts SDL's video.
class SdlWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The dummy driver starts on every machine: failing to start is a fault.
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << "no SDL video: " << SDL_GetError();
    }
    void TearDown() override
    {
        // mWindow is still null when a test opened nothing or SetUp failed. The window has to go
        // before the video subsystem does.
        if (mWindow)
            SDL_DestroyWindow(mWindow);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    // Call once per test: TearDown destroys only the window held in mWindow.
    SDL_Window* Open(int w, int h)
    {
        mWindow = SDL_CreateWindow("test", 0, 0, w, h, 0);
        return mWindow;
    }
    // Reads four bytes per pixel, so the window surface must be 32 bits deep and x, y must lie
    // inside it. Going through the surface's format gives 0xFFRRGGBB whatever its channel order.
    uint32_t WindowPixel(int x, int y)
    {
        SDL_Surface* s = SDL_GetWindowSurface(mWindow);
        uint32_t raw = *reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4);
        uint8_t r, g, b;
        SDL_GetRGB(raw, s->format, &r, &g, &b);
        return 0xFF000000u | uint32_t(r) << 16 | uint32_t(g) << 8 | b;
    }

    ScopedEnv mDriver{"SDL_VIDEODRIVER", "dummy"};
    SDL_Window* mWindow = nullptr;
};

// Red grows with x and green with y, so up to 32 by 32 no two pixels are alike and a shifted or
// swapped picture shows. Pixel (3, 2) is 0x00181040; the top byte stays zero.
std::vector<uint32_t> Picture(int w, int h)
{
    std::vector<uint32_t> p(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            p[size_t(y) * size_t(w) + size_t(x)] = uint32_t(x * 8) << 16 | uint32_t(y * 8) << 8 | 0x40;
    return p;
}

TEST_F(SdlWindow, WindowShowsTheFrameOneToOne)
{
    ASSERT_TRUE(Open(32, 24));
    auto pixels = Picture(32, 24);
    SdlWindowPresenter presenter(mWindow);
    presenter.Present({pixels.data(), 32, 24, 32, false});
    for (int y = 0; y < 24; y += 5)
        for (int x = 0; x < 32; x += 7)
            EXPECT_EQ(WindowPixel(x, y), 0xFF000000u | pixels[size_t(y) * 32 + size_t(x)]) << x << "," << y;
}

TEST_F(SdlWindow, FullScreenFrameIsScaledAndCentred)
{
    // The height limits the scale: 32 / 16 = 2 against 64 / 16 = 4. The picture is 32 wide,
    // leaving (64 - 32) / 2 = 16 columns on each side, so it covers columns 16 to 47.
    ASSERT_TRUE(Open(64, 32));
    std::vector<uint32_t> pixels(16 * 16, 0x00FF0000);
    SdlWindowPresenter presenter(mWindow);
    presenter.Present({pixels.data(), 16, 16, 16, true});
    EXPECT_EQ(WindowPixel(0, 0), 0xFF000000u);     // bars left and right
    EXPECT_EQ(WindowPixel(63, 31), 0xFF000000u);
    EXPECT_EQ(WindowPixel(16, 0), 0xFFFF0000u);    // the picture, 32 pixels square, in the middle
    EXPECT_EQ(WindowPixel(47, 31), 0xFFFF0000u);
    EXPECT_EQ(WindowPixel(15, 16), 0xFF000000u);
    EXPECT_EQ(WindowPixel(48, 16), 0xFF000000u);
}

// A scaled picture whose parts change: the window shows what a fresh
// window shown the whole new picture shows.
TEST_F(SdlWindow, AScaledPictureIsShownAgainOnlyWhereItChanged)
{
    // 50 / 32 and 37 / 24 are not whole numbers, so edges of changed parts fall between window
    // pixels, where a partial redraw could differ from a full one.
    ASSERT_TRUE(Open(50, 37));
    ASSERT_EQ(SDL_GetWindowSurface(mWindow)->format->format, uint32_t(SDL_PIXELFORMAT_RGB888)) << "the scaled parts' path";
    auto pixels = Picture(32, 24);
    SdlWindowPresenter presenter(mWindow);
    presenter.Present({pixels.data(), 32, 24, 32, false});
    // Right and bottom are exclusive; the second part reaches the frame's last row.
    const TRect changed[] = {TRect(3, 4, 9, 7), TRect(20, 10, 31, 24)};
    for (const TRect& part : changed)
        for (int y = part.top; y < part.bottom; ++y)
            for (int x = part.left; x < part.right; ++x)
                pixels[size_t(y) * 32 + size_t(x)] ^= 0x00A05030u;
    PresentedFrame frame{pixels.data(), 32, 24, 32, false};
    frame.changed = changed;
    frame.changedCount = 2;
    presenter.Present(frame);
    // Copied out now, because the fresh presenter draws into the same window.
    std::vector<uint32_t> parts;
    for (int y = 0; y < 37; ++y)
        for (int x = 0; x < 50; ++x)
            parts.push_back(WindowPixel(x, y));
    // Cleared so that pixels left by the first presenter cannot pass for the fresh one's.
    SDL_FillRect(SDL_GetWindowSurface(mWindow), nullptr, 0);
    SdlWindowPresenter fresh(mWindow);
    fresh.Present({pixels.data(), 32, 24, 32, false});
    for (int y = 0; y < 37; ++y)
        for (int x = 0; x < 50; ++x)
            ASSERT_EQ(parts[size_t(y) * 50 + size_t(x)], WindowPixel(x, y)) << x << "," << y;
}

TEST_F(SdlWindow, DesktopInfoComesFromSdl)
{
    DesktopInfo info = SdlDesktopInfo();
    EXPECT_GT(info.width, 0);
    EXPECT_GT(info.height, 0);
    EXPECT_TRUE(info.bitsPerPixel == 16 || info.bitsPerPixel == 32);
}

}  // namespace
