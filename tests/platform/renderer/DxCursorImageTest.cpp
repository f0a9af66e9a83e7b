// The software cursor's image: its runs of visible pixels, the colour key,
// blending in each screen format, changing and restoring the image, and
// frames in full screen.
#include "platform/renderer/CursorRig.h"

#include "core/base/TTask.h"
#include "platform/renderer/TDxTextureData.h"

#include <thread>

namespace {

using CursorImageTest = CursorTest;

// An exact match is not needed for the key. The eight colours of row 0 sit on both sides of its
// limits: a slightly darker magenta still counts as the key, while a trace of green does not.
TEST_F(CursorImageTest, MagentaIsTransparentAndEveryOtherPixelOpaque)
{
    OpenWindow(kWidth, kHeight);
    TTextureRef image = TTexture::Create(8, 2, true);
    TColor32* texels;
    int pitch;
    ASSERT_TRUE(image->Lock(&texels, &pitch));
    // Red 0xFA and blue 0xF8 still pass as key, and so does alpha 0. Red 0xF7 or green 0x01 is
    // enough to make a pixel visible, so the runs start at x 2, 5 and 7.
    const uint32_t row0[8] = {0xFFFF00FFu, 0xFFFA00FAu, 0xFFF700FFu, 0x80102030u,
                              0x00FF00FFu, 0xFFFF01FFu, 0xFFFF00F8u, 0xFF0000FFu};
    for (int x = 0; x < 8; ++x) {
        texels[x] = row0[x];
        // The pitch counts texels here, not bytes. A row made only of key must add no run, so the
        // count of three below also covers row 1.
        texels[pitch + x] = kKey;
    }
    image->Unlock();
    std::vector<TCursorRun> runs;
    Context().BuildCursorRuns(image, runs);
    // Row 0: key, key, a run of two, key (whatever its alpha), a run of one, key, a run of one.
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].x, 2);
    EXPECT_EQ(runs[0].y, 0);
    ASSERT_EQ(runs[0].pixels.size(), 2u);
    // On a 32-bit screen a channel is stored already multiplied by the alpha, here 247 * 255 =
    // 62985, so that blending only has to add it.
    EXPECT_EQ(runs[0].pixels[0].red, 0xF7 * 255);
    EXPECT_EQ(runs[0].pixels[0].blue, 0xFF * 255);
    // Half transparent in the image, opaque on the screen.
    EXPECT_EQ(runs[0].pixels[1].keep, 0);
    // The image's own alpha of 0x80 is replaced by 255: the stored red is 16 * 255 = 4080, where
    // half alpha would give 16 * 128 = 2048.
    EXPECT_EQ(runs[0].pixels[1].red, 0x10 * 255);
    EXPECT_EQ(runs[1].x, 5);
    EXPECT_EQ(runs[1].pixels.size(), 1u);
    EXPECT_EQ(runs[1].pixels[0].green, 0x01 * 255);
    EXPECT_EQ(runs[2].x, 7);
    EXPECT_EQ(runs[2].pixels[0].blue, 0xFF * 255);
}

TEST_F(CursorImageTest, PixelsAreMadeForEachScreenFormat)
{
    struct Case {
        PixelLayout layout;
        uint32_t colour;
        uint16_t red, green, blue;
        uint8_t keep;
    };
    // A channel times alpha is at most 65025, which fits 16 bits. The narrow formats keep the
    // product's top bits, moved into the field's place: white's green in 5-6-5 is 65025 >> 10 =
    // 63, then 63 << 5 = 0x07E0. The share kept of the background is 255 minus alpha.
    const Case cases[] = {
        {PixelLayout::kRgb565, 0xFFFFFFFFu, 0xF800, 0x07E0, 0x001F, 0},
        {PixelLayout::kXrgb1555, 0xFFFFFFFFu, 0x7C00, 0x03E0, 0x001F, 0},
        {PixelLayout::kXrgb8888, 0xFFFFFFFFu, 65025, 65025, 65025, 0},
        // Half alpha: the channels times 128, the background keeps 127/256.
        {PixelLayout::kXrgb8888, 0x80FF8000u, 255 * 128, 128 * 128, 0, 127},
        {PixelLayout::kRgb565, 0x80FF8000u, (255 * 128 >> 11) << 11, (128 * 128 >> 10) << 5, 0, 127},
    };
    for (const Case& c : cases) {
        TCursorPixel p = TDXContext::MakeCursorPixel(TColor32(c.colour), FormatOf(c.layout));
        EXPECT_EQ(p.red, c.red) << int(c.layout);
        EXPECT_EQ(p.green, c.green) << int(c.layout);
        EXPECT_EQ(p.blue, c.blue) << int(c.layout);
        EXPECT_EQ(p.keep, c.keep) << int(c.layout);
    }
}

TEST_F(CursorImageTest, RunsBlendIntoEachScreenFormat)
{
    struct Case {
        PixelLayout layout;
        uint32_t colour;       // the cursor pixel
        uint32_t background;   // stored
        uint32_t expected;     // stored
    };
    // In the 32-bit case 0x20 * 255 / 256 gives 0x1F, and the unused top byte 0xAA comes through
    // from the background. In the last case 255 * 128 = 32640 gives the fields 15, 31 and 15,
    // which pack to 0x7BEF.
    const Case cases[] = {
        {PixelLayout::kRgb565, 0xFFFFFFFFu, 0x1234, 0xFFFF},
        {PixelLayout::kXrgb1555, 0xFF0000FFu, 0x7FE0, 0x001F},
        {PixelLayout::kXrgb8888, 0xFF204060u, 0xAA123456u, 0xAA1F3F5Fu},
        // Half alpha over a 5-6-5 background: each field half kept plus the colour's share.
        {PixelLayout::kRgb565, 0x80FFFFFFu, 0x0000, 0x7BEF},
    };
    for (const Case& c : cases) {
        PixelFormat format = FormatOf(c.layout);
        TCursorRun run;
        run.x = 1;
        run.y = 1;
        run.pixels.push_back(TDXContext::MakeCursorPixel(TColor32(c.colour), format));
        uint32_t memory[4][4] = {};
        int bytes = BytesPerPixel(c.layout);
        // Rows are 16 bytes apart for each layout, so 16-bit pixels fill only half a row. A blend
        // that worked out the row from the pixel size instead of the pitch would miss the pixel at
        // (1, 1).
        LockedRect locked{memory, 16};
        uint8_t* at = reinterpret_cast<uint8_t*>(memory) + 16 + bytes;
        std::memcpy(at, &c.background, size_t(bytes));
        TDXContext::BlendCursorRuns({run}, locked, format);
        // Cleared first because a 16-bit layout copies only two bytes into it.
        uint32_t result = 0;
        std::memcpy(&result, at, size_t(bytes));
        EXPECT_EQ(result, c.expected) << int(c.layout);
        const uint32_t zero = 0;
        EXPECT_EQ(std::memcmp(at - bytes, &zero, size_t(bytes)), 0) << "the pixel to the left stays";
        EXPECT_EQ(std::memcmp(at + bytes, &zero, size_t(bytes)), 0) << "the pixel to the right stays";
    }
}

TEST_F(CursorImageTest, AnEmptyImageTurnsTheCursorOffAndANewOneShowsAtOnce)
{
    OpenWithCursor();
    MoveMouse(20, 20);
    Handler().UpdateCursor(20, 20);
    // No mouse message follows, so taking the image away must itself wipe the cursor drawn at (20,
    // 20).
    Handler().SetCursor(nullptr, 0, 0, false);
    EXPECT_FALSE(Context().GetCursorTexture());
    EXPECT_FALSE(Context().AreCursorImagesLost()) << "no image is not a lost image";
    EXPECT_EQ(ScreenMismatch({20, 20}, false), "");
    EXPECT_TRUE(environment.systemCursor) << "the window system's cursor stands in";
    MoveMouse(25, 22);
    Handler().UpdateCursor(25, 22);
    EXPECT_EQ(ScreenMismatch({25, 22}, false), "");
    ASSERT_TRUE(Renderer().BeginDraw(false));
    Renderer().EndDraw(true);
    EXPECT_EQ(ScreenMismatch({25, 22}, false), "") << "frames carry no cursor either";

    MoveMouse(30, 24);
    // The mouse moved while there was no image. SetCursor has to find the new position by itself
    // and draw there, without waiting for UpdateCursor.
    Handler().SetCursor(mCursorImage, 1, 2, false);
    EXPECT_EQ(Context().GetCursorTexture(), mCursorImage);
    EXPECT_EQ(ScreenMismatch({30, 24}), "");
    EXPECT_FALSE(environment.systemCursor);
}

TEST_F(CursorImageTest, TheDisplaysRestoreRebuildsTheImageWithItsHotSpot)
{
    // A hot spot other than the default (1, 2), so that a rebuild which fell back to another one
    // would shift the cursor and show up in the last check.
    OpenWithCursor(3, 4);
    MoveMouse(20, 20);
    Handler().UpdateCursor(20, 20);
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(Renderer().BeginDraw(false));
        Renderer().EndDraw(false);
    }
    ASSERT_EQ(environment.listeners.Count(), 1);
    hardware->LoseSurfaces();
    EXPECT_FALSE(Renderer().BeginDraw(false));
    Handler().Restore();
    EXPECT_FALSE(State().mDxBroken);
    // The restore emptied the texture (it was made by size): the image was
    // rebuilt from what it holds now, black everywhere, one run a row.
    EXPECT_EQ(Context().GetCursorTexture(), mCursorImage);
    // Black is not the key, so each of the eight rows becomes one unbroken run of eight pixels.
    ASSERT_EQ(Context().GetCursorRuns().size(), size_t(kCursor));
    EXPECT_EQ(Context().GetCursorRuns()[0].pixels.size(), size_t(kCursor));
    EXPECT_FALSE(Context().AreCursorImagesLost());
    EXPECT_FALSE(Context().AreCursorSurfacesLost());
    // With its picture back, a rebuild of its own keeps the hot spot.
    PaintCursorImage(mCursorImage);
    // The call takes no hot spot, so the context must have kept it. With (3, 4) and the mouse at
    // (33, 21), the image's corner belongs at (30, 17).
    Context().RestoreMouseImage();
    WritePicture(*State().mBackBuffer);
    MoveMouse(33, 21);
    ASSERT_TRUE(Renderer().BeginDraw(false));
    Renderer().EndDraw(true);
    EXPECT_EQ(ScreenMismatch({33, 21}), "");
}

TEST_F(CursorImageTest, ASecondRestoreWhileOneRunsChangesNothing)
{
    OpenWithCursor();
    TMouseMutex& mutex = Context().GetMouseMutex();
    // Holding the mutex keeps the first restore unfinished for as long as the test needs, which
    // makes the overlap certain instead of a matter of timing.
    mutex.lock();
    // This restore waits for the mutex inside the image change.
    std::thread first([&] { Context().RestoreMouseImage(); });
    bool logged = false;
    // The new thread may not have entered its restore yet, so the call is repeated until the log
    // shows an overlap, for at most 2000 tries.
    for (int i = 0; i < 2000 && !logged; ++i) {
        Context().RestoreMouseImage();
        logged = LogHas("Second concurrent call to RestoreMouseImage");
        if (!logged)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Must come before the join: the first restore cannot end while this thread holds the mutex.
    // The flag is checked only after the join, since leaving the test with a joinable thread would
    // end the process.
    mutex.unlock();
    first.join();
    EXPECT_TRUE(logged);
    EXPECT_EQ(Context().GetCursorTexture(), mCursorImage);
}

TEST_F(CursorImageTest, FramesAreHeldBackWhileTheImageCannotBeRebuilt)
{
    OpenWithCursor();
    MoveMouse(20, 20);
    Handler().UpdateCursor(20, 20);
    // One failed blit is enough to mark the image as lost. The count of 1 lets later blits work,
    // so from here only the surface creation decides whether the rebuild succeeds.
    hardware->Faults().Inject(DisplayCall::kBlt, kErrSurfaceLost, 1);
    MoveMouse(22, 20);
    Handler().UpdateCursor(22, 20);
    ASSERT_TRUE(Context().AreCursorImagesLost());
    int frames = presenter->FrameCount();
    // Without a count the fault stays until it is cleared, so the frame's attempt to rebuild the
    // image fails.
    hardware->Faults().Inject(DisplayCall::kCreateSurface, kErrGeneric);
    ASSERT_TRUE(Renderer().BeginDraw(false));
    Renderer().EndDraw(true);
    EXPECT_EQ(presenter->FrameCount(), frames);
    EXPECT_FALSE(State().mDxBroken) << "the frame counts as presented";
    hardware->Faults().Clear(DisplayCall::kCreateSurface);
    ASSERT_TRUE(Renderer().BeginDraw(false));
    Renderer().EndDraw(true);
    EXPECT_EQ(presenter->FrameCount(), frames + 1);
    EXPECT_EQ(ScreenMismatch({22, 20}), "");
}

TEST_F(CursorImageTest, FullScreenFrameStartsFromTheScreenWithoutTheCursor)
{
    hardware->SetDesktop({1280, 1024, 32, -1, 60});
    Handler().SetDisplay(640, 480, true, true, false, false);
    ASSERT_TRUE(State().mFullScreen);
    Renderer().PushClipRect(TRect(0, 0, 640, 480));
    // OpenWithCursor would open a window, so its steps are repeated here for full screen. mHot
    // must match the hot spot given to SetCursor, because Expected computes from it.
    mHot = {1, 2};
    mCursorImage = MakeCursorImage();
    Handler().SetCursor(mCursorImage, 1, 2, false);
    // Only the top left 64 x 48 pixels get the picture, and the checks read no further than that.
    WritePicture(*State().mBackBuffer);
    MoveMouse(20, 20);
    ASSERT_TRUE(Renderer().BeginDraw(false));
    Renderer().EndDraw(true);
    EXPECT_EQ(ScreenMismatch({20, 20}), "") << "the flipped frame carries the cursor";
    MoveMouse(24, 26);
    Handler().UpdateCursor(24, 26);
    EXPECT_EQ(ScreenMismatch({24, 26}), "");
    // The frame that asks for the screen gets it without the cursor; the screen keeps its cursor.
    ASSERT_TRUE(Renderer().BeginDraw(true));
    // The cursor is on the screen at (24, 26) at this moment. Copying the screen as it stands
    // would bring the cursor into the new frame and leave a second one behind after the next move.
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            ASSERT_EQ(Rgb(x, y), Picture(x, y) & 0xFFFFFFu) << x << ", " << y;
    EXPECT_EQ(ScreenMismatch({24, 26}), "");
    Renderer().EndDraw(true);
    EXPECT_EQ(ScreenMismatch({24, 26}), "");
}

}  // namespace
