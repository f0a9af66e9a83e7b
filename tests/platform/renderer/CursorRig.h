// The software cursor on a small window: a picture in the frame with a
// distinct colour at every pixel, a cursor image with a magenta key, and
// the screen that a player would see with the cursor composed over the picture.
#pragma once

#include "platform/renderer/RendererRig.h"

#include <cstring>
#include <string>

class CursorTest : public RendererTest {
protected:
    static constexpr int kWidth = 64;
    static constexpr int kHeight = 48;
    static constexpr int kCursor = 8;
    static constexpr uint32_t kKey = 0xFFFF00FFu;

    TDXContext& Context() { return Handler().GetContext(); }

    // A window with the picture presented and a cursor image whose hot spot is (hotX, hotY).
    void OpenWithCursor(int hotX = 1, int hotY = 2)
    {
        OpenWindow(kWidth, kHeight);
        MoveMouse(-50, -50);
        DrawPicture();
        mHot = {hotX, hotY};
        mCursorImage = MakeCursorImage();
        Handler().SetCursor(mCursorImage, hotX, hotY, false);
        ASSERT_EQ(Context().GetCursorSize().x, kCursor);
    }

    // Every pixel its own colour.
    static uint32_t Picture(int x, int y) { return 0xFF000000u | uint32_t(x * 3) << 16 | uint32_t(y * 5) << 8 | 0x40u; }

    // The picture written into the back buffer, then a frame that presents it.
    void DrawPicture()
    {
        WritePicture(*State().mBackBuffer);
        ASSERT_TRUE(Renderer().BeginDraw(false));
        Renderer().EndDraw(true);
    }

    static void WritePicture(DisplaySurface& surface)
    {
        LockedRect locked;
        ASSERT_EQ(surface.Lock(nullptr, locked), kDisplayOk);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                uint32_t value = Picture(x, y) & 0xFFFFFFu;
                std::memcpy(static_cast<uint8_t*>(locked.bits) + size_t(y) * size_t(locked.pitch) + size_t(x) * 4,
                            &value, 4);
            }
        surface.Unlock();
    }

    // An 8x8 cursor: a frame of dark blue, a red middle, and the key in two corners and one middle pixel.
    static TTextureRef MakeCursorImage()
    {
        TTextureRef image = TTexture::Create(kCursor, kCursor, true);
        PaintCursorImage(image);
        return image;
    }

    static void PaintCursorImage(const TTextureRef& image)
    {
        TColor32* texels;
        int pitch;
        ASSERT_TRUE(image->Lock(&texels, &pitch));
        for (int y = 0; y < kCursor; ++y)
            for (int x = 0; x < kCursor; ++x)
                texels[y * pitch + x] = CursorTexel(x, y);
        image->Unlock();
    }

    static uint32_t CursorTexel(int x, int y)
    {
        if ((x == 0 && y == 0) || (x == kCursor - 1 && y == kCursor - 1) || (x == 3 && y == 3))
            return kKey;
        bool edge = x == 0 || y == 0 || x == kCursor - 1 || y == kCursor - 1;
        return edge ? 0xFF101080u : 0xFFE02020u;
    }

    // What blending an opaque cursor pixel onto a 32-bit screen gives: channel x 255 / 256.
    static uint32_t Blended(uint32_t argb)
    {
        auto c = [&](int shift) { return ((argb >> shift & 255u) * 255u / 256u) << shift; };
        return c(16) | c(8) | c(0);
    }

    void MoveMouse(int x, int y) { environment.SetMouseOnScreen({x, y}); }

    // The window's area of the screen as the player sees it.
    uint32_t Screen(int x, int y)
    {
        const std::shared_ptr<DisplaySurface>& front = Context().GetFrontBuffer();
        LockedRect locked;
        EXPECT_EQ(front->Lock(nullptr, locked), kDisplayOk);
        uint32_t value;
        std::memcpy(&value, static_cast<uint8_t*>(locked.bits) + size_t(y) * size_t(locked.pitch) + size_t(x) * 4, 4);
        front->Unlock();
        return value & 0xFFFFFFu;
    }

    // The picture with the cursor at the mouse position (none when off the window).
    uint32_t Expected(int x, int y, TPoint mouse, bool cursorShown = true)
    {
        int ix = x - mouse.x + mHot.x, iy = y - mouse.y + mHot.y;
        if (cursorShown && ix >= 0 && iy >= 0 && ix < kCursor && iy < kCursor && CursorTexel(ix, iy) != kKey)
            return Blended(CursorTexel(ix, iy));
        return Picture(x, y) & 0xFFFFFFu;
    }

    // The first pixel of the window that differs from the expected screen, or "".
    std::string ScreenMismatch(TPoint mouse, bool cursorShown = true)
    {
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (Screen(x, y) != Expected(x, y, mouse, cursorShown))
                    return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
        return "";
    }

    TPoint mHot;
    TTextureRef mCursorImage;
};
