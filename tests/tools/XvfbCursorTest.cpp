// The software mouse cursor under a real X server: the built-in arrow drawn
// where the pointer is, over the frame probe's picture, moving without a trail.
#include "ProbeFrame.h"
#include "XvfbScreen.h"

#include "platform/display/FramePng.h"

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

// The built-in cursor image's size and hot spot.
constexpr int kCursorSize = 32;
constexpr int kHotSpot = 2;
// A slow machine may take this long to show a redrawn cursor.
constexpr int kDrawLimit = 15000;

struct TCursorLook {
    int outsideDiffering = 0;   // pixels off the cursor's square that are not the picture
    int black = 0;              // the arrow's outline
    int white = 0;              // its fill
};

// The window against the picture, with the cursor's square at (x, y) of the window.
TCursorLook LookAtCursor(const std::vector<uint32_t>& shown, const std::vector<uint32_t>& picture, int width, int x,
                         int y)
{
    TCursorLook look;
    for (size_t i = 0; i < shown.size(); ++i) {
        int px = int(i % size_t(width)), py = int(i / size_t(width));
        bool inSquare = px >= x - kHotSpot && px < x - kHotSpot + kCursorSize && py >= y - kHotSpot &&
                        py < y - kHotSpot + kCursorSize;
        if (!inSquare) {
            look.outsideDiffering += shown[i] != picture[i];
        } else if (shown[i] != picture[i]) {
            look.black += shown[i] == 0x000000u;
            // Opaque white blended onto a 32-bit screen: 255 x 255 / 256.
            look.white += shown[i] == 0xFEFEFEu;
        }
    }
    return look;
}

// Expects the window to show one arrow, where the pointer is (x, y of the
// window), and the picture everywhere else; keeps a screenshot.
void ShowsTheCursorAt(TScreenLook& look, const TScreenLook::TGeometry& box, const std::vector<uint32_t>& picture, int x,
                      int y, const std::string& name)
{
    TCursorLook seen;
    std::vector<uint32_t> shown;
    bool drawn = WaitFor([&] {
        shown = Crop(look.Screenshot(), box);
        seen = LookAtCursor(shown, picture, box.width, x, y);
        return seen.outsideDiffering == 0 && seen.black > 20 && seen.white > 20;
    }, kDrawLimit);
    WriteFramePng((std::string(VL_SCREENSHOT_DIR) + "/" + name + ".png").c_str(), shown.data(), box.width, box.height,
                  box.width);
    EXPECT_TRUE(drawn) << name << ": at " << x << ", " << y << ": " << seen.outsideDiffering
                       << " pixels off the cursor, " << seen.black << " black and " << seen.white << " white in it";
}

// Expects the arrow to stay where the pointer is for the time given, frame
// after frame: motion the window system measured against an earlier place
// of the window must not move it away.
void StaysAt(TScreenLook& look, const TScreenLook::TGeometry& box, const std::vector<uint32_t>& picture, int x, int y,
             int milliseconds, const std::string& name)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    int looks = 0;
    while (std::chrono::steady_clock::now() < end) {
        const std::vector<uint32_t> shown = Crop(look.Screenshot(), box);
        const TCursorLook seen = LookAtCursor(shown, picture, box.width, x, y);
        ++looks;
        if (seen.outsideDiffering != 0 || seen.black <= 20 || seen.white <= 20) {
            WriteFramePng((std::string(VL_SCREENSHOT_DIR) + "/" + name + ".png").c_str(), shown.data(), box.width,
                          box.height, box.width);
            ADD_FAILURE() << name << ": after " << looks << " looks the arrow left " << x << ", " << y << ": "
                          << seen.outsideDiffering << " pixels off it";
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

// The window is shown at the screen's corner and then centred; a pointer
// that rests over both places is read again once the window has its final
// place: the arrow is drawn under it before the mouse moves at all, and stays
// there. So it is when the window is moved under the resting pointer.
TEST_F(FrameProbeTest, TheCursorIsUnderThePointerBeforeTheMouseMovesAtStartAndAfterTheWindowMoved)
{
    const int pointerX = 600, pointerY = 500;
    mLook.MovePointer(pointerX, pointerY);
    StartProbe("1024x768");
    TScreenLook::TGeometry box;
    ASSERT_TRUE(WaitFor([&] {
        box = mLook.Geometry(mWindow);
        return box.width == mFrame.width && box.x == (kScreenWidth - box.width) / 2;
    }, kStartLimit));
    ShowsTheCursorAt(mLook, box, mPicture, pointerX - box.x, pointerY - box.y, "cursor-at-start");
    StaysAt(mLook, box, mPicture, pointerX - box.x, pointerY - box.y, 3000, "cursor-after-start");

    mLook.MoveWindow(mWindow, box.x + 40, box.y + 30);
    ASSERT_TRUE(WaitFor([&] { return mLook.Geometry(mWindow).x == box.x + 40; }, kStartLimit));
    box = mLook.Geometry(mWindow);
    ShowsTheCursorAt(mLook, box, mPicture, pointerX - box.x, pointerY - box.y, "cursor-after-move");
    CloseProbe();
}

TEST_F(FrameProbeTest, TheCursorFollowsThePointerWithoutATrail)
{
    StartProbe();
    TScreenLook::TGeometry box;
    ASSERT_TRUE(WaitFor([&] {
        box = mLook.Geometry(mWindow);
        return box.width == mFrame.width && Crop(mLook.Screenshot(), box) == mPicture;
    }, kStartLimit));

    // Into the window, then across it: each time one arrow, where the pointer is.
    const TScreenLook::TGeometry places[] = {{100, 60}, {104, 63}, {250, 180}};
    for (const TScreenLook::TGeometry& place : places) {
        mLook.MovePointer(box.x + place.x, box.y + place.y);
        ShowsTheCursorAt(mLook, box, mPicture, place.x, place.y, "cursor-" + std::to_string(place.x));
    }
    // Off the window the cursor goes and the picture is whole again.
    mLook.MovePointer(kScreenWidth - 1, kScreenHeight - 1);
    EXPECT_TRUE(WaitFor([&] { return Crop(mLook.Screenshot(), box) == mPicture; }, kStartLimit));

    CloseProbe();
}

}  // namespace
