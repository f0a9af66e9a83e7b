// The software mouse cursor under a real X server: the built-in arrow drawn
// where the pointer is, over the frame probe's picture, moving without a trail.
#include "ProbeFrame.h"
#include "XvfbScreen.h"

#include "platform/display/FramePng.h"

#include <string>
#include <vector>

namespace {

// The built-in cursor image's size and hot spot.
constexpr int kCursorSize = 32;
constexpr int kHotSpot = 2;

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
        int x = place.x, y = place.y;
        mLook.MovePointer(box.x + x, box.y + y);
        TCursorLook seen;
        std::vector<uint32_t> shown;
        bool drawn = WaitFor([&] {
            shown = Crop(mLook.Screenshot(), box);
            seen = LookAtCursor(shown, mPicture, box.width, x, y);
            return seen.outsideDiffering == 0 && seen.black > 20 && seen.white > 20;
        }, kStartLimit);
        WriteFramePng((std::string(VL_SCREENSHOT_DIR) + "/cursor-" + std::to_string(x) + ".png").c_str(),
                      shown.data(), box.width, box.height, box.width);
        EXPECT_TRUE(drawn) << "at " << x << ", " << y << ": " << seen.outsideDiffering << " pixels off the cursor, "
                           << seen.black << " black and " << seen.white << " white in it";
    }
    // Off the window the cursor goes and the picture is whole again.
    mLook.MovePointer(kScreenWidth - 1, kScreenHeight - 1);
    EXPECT_TRUE(WaitFor([&] { return Crop(mLook.Screenshot(), box) == mPicture; }, kStartLimit));

    CloseProbe();
}

}  // namespace
