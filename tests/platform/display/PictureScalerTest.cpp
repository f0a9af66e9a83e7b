// Nearest-pixel scaling in parts: a changed part of the picture scaled onto
// its window pixels gives the window a whole scaling would.
#include "platform/display/PictureScaler.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

// Pixels start at 0 and rows are packed, so the pitch handed to the scaler is the width times 4.
struct Window {
    int width, height;
    std::vector<uint32_t> pixels;
    Window(int w, int h) : width(w), height(h), pixels(size_t(w) * size_t(h), 0) {}
    uint8_t* Bytes() { return reinterpret_cast<uint8_t*>(pixels.data()); }
};

TEST(PictureScaler, ChangedPartsScaledAloneGiveTheWholeScaling)
{
    struct Case {
        int windowWidth, windowHeight;
        TRect place;
    };
    // Up, down, by uneven factors, and placed between bars.
    const Case cases[] = {{80, 60, TRect(0, 0, 80, 60)},
                          {25, 19, TRect(0, 0, 25, 19)},
                          {97, 50, TRect(15, 0, 82, 50)},
                          {40, 30, TRect(0, 0, 40, 30)}};
    const int w = 40, h = 30;
    std::mt19937 random(7);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.windowWidth) + "x" + std::to_string(c.windowHeight));
        std::vector<uint32_t> picture(size_t(w) * size_t(h));
        for (uint32_t& p : picture)
            p = random() & 0xFFFFFFu;
        PictureScaler scaler;
        // Prepare fixes the picture's size and its place in the window, which Scale and WindowPart
        // then work from, so it comes before both.
        scaler.Prepare(w, h, c.place);
        Window parts(c.windowWidth, c.windowHeight);
        // One whole scaling fills the window. After that it is kept up to date by parts alone
        // through all 20 frames, so a pixel missed in one frame stays stale and shows in the
        // comparison.
        scaler.Scale(picture.data(), w, parts.Bytes(), c.windowWidth * 4, c.place);
        for (int frame = 0; frame < 20; ++frame) {
            // A few parts of the picture change; only their window parts are scaled again.
            std::vector<TRect> changed;
            for (int k = 0; k < 3; ++k) {
                const int left = int(random() % w), top = int(random() % h);
                // Parts are 1 to 9 by 1 to 7 pixels, cut at the picture's edges and never empty.
                // They may overlap.
                const TRect part(left, top, std::min(w, left + 1 + int(random() % 9)),
                                 std::min(h, top + 1 + int(random() % 7)));
                for (int y = part.top; y < part.bottom; ++y)
                    for (int x = part.left; x < part.right; ++x)
                        picture[size_t(y) * size_t(w) + size_t(x)] = random() & 0xFFFFFFu;
                changed.push_back(part);
            }
            for (const TRect& part : changed)
                scaler.Scale(picture.data(), w, parts.Bytes(), c.windowWidth * 4, scaler.WindowPart(part));
            // The bars are 0 in both windows, so the comparison also catches a part written
            // outside the place.
            Window whole(c.windowWidth, c.windowHeight);
            scaler.Scale(picture.data(), w, whole.Bytes(), c.windowWidth * 4, c.place);
            ASSERT_EQ(parts.pixels, whole.pixels) << "frame " << frame;
        }
    }
}

TEST(PictureScaler, AWindowPartHoldsExactlyThePixelsShowingThePart)
{
    PictureScaler scaler;
    // 67 x 43 window pixels for 20 x 14 picture pixels: neither factor is whole, so picture pixels
    // cover differing numbers of window pixels.
    const TRect place(3, 2, 70, 45);
    scaler.Prepare(20, 14, place);
    // Each window pixel shows one picture pixel: scale a picture of their numbers.
    std::vector<uint32_t> numbers(20 * 14);
    for (size_t i = 0; i < numbers.size(); ++i)
        numbers[i] = uint32_t(i);
    Window shown(80, 50);
    scaler.Scale(numbers.data(), 20, shown.Bytes(), 80 * 4, place);
    const TRect part(5, 3, 11, 9);
    const TRect window = scaler.WindowPart(part);
    // Outside the place the window still holds 0, which would read as picture pixel 0, so those
    // pixels are left out.
    for (int y = place.top; y < place.bottom; ++y)
        for (int x = place.left; x < place.right; ++x) {
            const uint32_t n = shown.pixels[size_t(y) * 80 + size_t(x)] & 0xFFFFFFu;
            // Number n stands for column n % 20 and row n / 20. Comparing both answers at each
            // pixel finds a window part that is too large as well as one that is too small.
            const bool inPart = part.Contains({int(n % 20), int(n / 20)});
            ASSERT_EQ(inPart, window.Contains({x, y})) << x << "," << y;
        }
    // Column 20 is the first past the picture's right edge.
    EXPECT_EQ(scaler.WindowPart(TRect(20, 0, 25, 5)), TRect()) << "outside the picture";
}

}  // namespace
