// A window that the window system gives another size than the picture (no
// window manager to make it full screen, or a tiling one that fits it into
// its tile) under a real X server: the whole picture shows, scaled to fit
// with its proportions kept between black bars, and the mouse pointer's
// place maps back into the picture, so the arrow is drawn under it.
#include "ProbeFrame.h"
#include "XvfbScreen.h"

#include "platform/display/FramePng.h"

#include <chrono>
#include <cstdlib>
#include <thread>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
// The window the probe is given: the picture at three quarters of its size,
// with bars of 20 pixels above and below.
constexpr int kWindowWidth = 480;
constexpr int kWindowHeight = 400;
constexpr int kTop = 20;
constexpr int kShownHeight = 360;

bool IsDark(uint32_t pixel)
{
    return (pixel & 0xFFFFFFu) == 0;
}

// Whether the shown pixel is the picture's at the place it scales from, or a
// neighbour's (the scaler may round a step the other way).
bool ShowsThePicture(const std::vector<uint32_t>& picture, uint32_t shown, int x, int y)
{
    const int px = x * kWidth / kWindowWidth, py = (y - kTop) * kHeight / kShownHeight;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const int sx = px + dx, sy = py + dy;
            if (sx >= 0 && sx < kWidth && sy >= 0 && sy < kHeight &&
                picture[size_t(sy) * kWidth + size_t(sx)] == (shown & 0xFFFFFFu))
                return true;
        }
    return false;
}

void WritePng(const char* name, const std::vector<uint32_t>& shown, const TScreenLook::TGeometry& box)
{
    if (shown.size() == size_t(box.width) * size_t(box.height) && !shown.empty())
        WriteFramePng((std::string(VL_SCREENSHOT_DIR) + "/" + name).c_str(), shown.data(), box.width, box.height,
                      box.width);
}

TEST_F(FrameProbeTest, AWindowOfAnotherSizeShowsTheWholePictureScaledAndMapsThePointerBack)
{
    StartProbe(std::to_string(kWidth) + "x" + std::to_string(kHeight));
    ASSERT_TRUE(WaitFor([&] { return mLook.Geometry(mWindow).width == kWidth; }, kStartLimit));
    mLook.ResizeWindow(mWindow, kWindowWidth, kWindowHeight);
    TScreenLook::TGeometry box;
    std::vector<uint32_t> shown;
    int bars = 0, wrong = 0;
    const bool scaled = WaitFor([&] {
        box = mLook.Geometry(mWindow);
        if (box.width != kWindowWidth || box.height != kWindowHeight)
            return false;
        shown = Crop(mLook.Screenshot(), box);
        bars = wrong = 0;
        for (int y = 0; y < kWindowHeight; ++y)
            for (int x = 0; x < kWindowWidth; ++x) {
                const uint32_t pixel = shown[size_t(y) * kWindowWidth + size_t(x)];
                if (y < kTop || y >= kTop + kShownHeight)
                    bars += !IsDark(pixel);
                else
                    wrong += !ShowsThePicture(mPicture, pixel, x, y);
            }
        return bars == 0 && wrong == 0;
    }, kStartLimit);
    WritePng("scaled-window.png", shown, box);
    EXPECT_TRUE(scaled) << bars << " lit pixels in the bars, " << wrong << " pixels not the picture's";

    // The pointer over the picture's dark right-hand part: the arrow is drawn
    // under it, scaled with the picture, and nowhere else.
    const int pointerX = 400, pointerY = 300;
    mLook.MovePointer(box.x + pointerX, box.y + pointerY);
    int near = 0, away = 0;
    const bool under = WaitFor([&] {
        shown = Crop(mLook.Screenshot(), box);
        near = away = 0;
        for (int y = kTop; y < kTop + kShownHeight; ++y)
            for (int x = 0; x < kWindowWidth; ++x) {
                const uint32_t pixel = shown[size_t(y) * kWindowWidth + size_t(x)];
                if (ShowsThePicture(mPicture, pixel, x, y))
                    continue;
                const bool close = x >= pointerX - 3 && x < pointerX + 24 && y >= pointerY - 3 && y < pointerY + 24;
                (close ? near : away)++;
            }
        return near > 40 && away == 0;
    }, kStartLimit);
    WritePng("scaled-window-pointer.png", shown, box);
    EXPECT_TRUE(under) << near << " arrow pixels under the pointer, " << away << " elsewhere";
    CloseProbe();
}

// Full screen asked for where no window manager makes the window full
// screen: the window keeps its size and shows the whole picture, not the
// corner of one scaled to the screen.
TEST_F(FrameProbeTest, AFullScreenThatNoWindowManagerGrantsShowsTheWholePictureInTheWindow)
{
    StartProbe(std::to_string(kWidth) + "x" + std::to_string(kHeight));
    TScreenLook::TGeometry box;
    auto whole = [&] {
        box = mLook.Geometry(mWindow);
        return box.width == kWidth && box.height == kHeight && Crop(mLook.Screenshot(), box) == mPicture;
    };
    ASSERT_TRUE(WaitFor(whole, kStartLimit)) << "the window before the switch";
    mLook.PressChord(mWindow, {XK_Alt_L, XK_Return});
    // The switch is made (the picture is presented again) and the window still shows all of it.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    EXPECT_TRUE(WaitFor(whole, kStartLimit)) << "the window after the full screen was asked for";
    std::vector<uint32_t> shown = Crop(mLook.Screenshot(), box);
    WritePng("full-screen-not-granted.png", shown, box);
    CloseProbe();
}

}  // namespace
