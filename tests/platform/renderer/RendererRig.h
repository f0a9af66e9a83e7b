// The renderer on a fresh display machine for one test: a test environment
// that records sleeps, boxes and exits instead of doing them, a clean file
// layer and log, an asset manager, and helpers that read the back buffer and
// draw quads through the renderer.
#pragma once

#include "FileLayerFixture.h"

#include "core/assets/TAsset.h"
#include "core/base/TTaskList.h"
#include "platform/renderer/TDisplayEnvironment.h"
#include "platform/renderer/TDxDisplayHandler.h"
#include "platform/renderer/TRenderer.h"
#include "platform/renderer/TTexture.h"
#include "platform/renderer/TVertex.h"
#include "platform/display/DisplayDevice.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

// Puts a renderer on emulated display hardware and replaces its surroundings with recorders that a
// test can steer and read. The fixture installs the hardware, environment and asset manager as
// globals; the renderer itself comes into being when a test first asks for it, so flags and files
// set before that reach its start-up. From there the usual path is OpenWindow, a frame drawn
// through Frame2d, then Pixel or Rgb on the back buffer. The environment's public fields are both
// inputs, such as active and foreground, and records, such as sleeps and boxes.
class TestDisplayEnvironment : public TDisplayEnvironment {
public:
    // Returns at once, so a waiting loop runs without delay and its waits can be compared as a
    // list.
    void Sleep(uint32_t milliseconds) override { sleeps.push_back(milliseconds); }
    bool IsActive() override { return active; }
    bool IsForeground() override { return foreground; }
    bool IsMinimizedFullScreen() override { return minimized; }
    bool IsEmbedded() override { return embedded; }
    bool IsHostedPage() override { return hostedPage; }
    bool HasExternalParent() override { return externalParent; }
    bool IsExternalParentAlive() override { return parentAlive; }
    bool HasWindowManager() override { return true; }
    void InvalidateWindows() override { ++invalidations; }
    void SetDefaultCursor() override { ++cursorSets; }
    // Writes to two lists: the mode for itself, and a word in the sequence shared with the message
    // boxes, which shows whether a box came before or after a window.
    void ShowWindow(bool fullScreen) override
    {
        shownFullScreen.push_back(fullScreen);
        sequence.push_back(fullScreen ? "show full screen" : "show window");
    }
    void ShowMessageBox(const char* text, const char* caption, BoxIcon, bool) override
    {
        boxes.push_back(std::string(caption) + ": " + text);
        sequence.push_back("box");
    }
    // Returns to its caller, unlike a real process exit, so the code after the call still runs in
    // a test.
    void ExitProcess(int exitCode) override { exits.push_back(exitCode); }
    void PostQuit(int exitCode) override { quits.push_back(exitCode); }
    void AddRefreshListener(TTask* task) override { listeners.Add(task); }
    void RunTaskList() override { listeners.Run(0); }
    void SetSystemCursorVisible(bool visible) override { systemCursor = visible; }
    // The rectangle is written even when the result is false, so a caller has to go by the result.
    bool GetRootWindowRect(TRect& out) override
    {
        out = rootRect;
        return hasRoot;
    }

    bool active = true;
    bool foreground = true;
    bool minimized = false;
    bool embedded = false;
    bool hostedPage = false;
    bool externalParent = false;
    bool parentAlive = true;
    std::vector<uint32_t> sleeps;
    std::vector<std::string> boxes;
    std::vector<int> exits;
    std::vector<int> quits;
    // Shown windows and boxes in the order they came.
    std::vector<std::string> sequence;
    std::vector<bool> shownFullScreen;
    int invalidations = 0;
    int cursorSets = 0;
    TTaskList listeners;
    bool systemCursor = true;
    bool hasRoot = false;
    TRect rootRect;
};

class RendererTest : public FileLayerTest {
protected:
    // The hardware gets its presenter and thread count before it becomes current, so no renderer
    // meets it half set up. The environment and assets are passed by address and stay owned by
    // this fixture.
    RendererTest()
    {
        hardware = std::make_shared<DisplayHardware>();
        hardware->SetRasterThreads(1);
        presenter = std::make_shared<KeepFramePresenter>();
        hardware->SetPresenter(presenter);
        DisplayHardware::SetCurrent(hardware);
        TDisplayEnvironment::Install(&environment);
        TAsset::SetAssetManager(&assets);
    }

    // The renderer goes first, while the hardware, environment and assets it works with are still
    // installed. The globals are then cleared before the members they point to are destroyed,
    // which happens after this body.
    ~RendererTest() override
    {
        TRenderer::DestroyInstance();
        TAsset::SetAssetManager(nullptr);
        TDisplayEnvironment::Install(nullptr);
        DisplayHardware::SetCurrent(nullptr);
    }

    // Looks the instance up on each call, so a test may destroy the renderer and go on with a new
    // one. A reference kept across DestroyInstance would dangle.
    TRenderer& Renderer() { return *TRenderer::GetInstance(); }
    TDxDisplayHandler& Handler() { return *Renderer().GetDisplayHandler(); }
    TDxDisplayState& State() { return Handler().GetState(); }

    // A forced window mode of that size, with the screen as the clip rectangle.
    void OpenWindow(int width = 32, int height = 32)
    {
        Handler().SetDisplay(width, height, false, true, false, false);
        // Nothing here pops this clip, so a second call on the same renderer stacks another. Tests
        // that open a window in a loop destroy the renderer first.
        Renderer().PushClipRect(TRect(0, 0, width, height));
    }

    // The back buffer's stored pixel (the device flushes its drawing first).
    uint32_t Pixel(int x, int y)
    {
        const std::shared_ptr<DisplaySurface>& back = State().mBackBuffer;
        LockedRect locked;
        // A fatal ASSERT cannot be used in a function that returns a value, so a failed lock is
        // recorded and the code runs on.
        EXPECT_EQ(back->Lock(nullptr, locked), kDisplayOk);
        uint32_t value = 0;
        // The pitch counts bytes and may exceed the width times the pixel size, so rows are
        // stepped by it and not by the width.
        const uint8_t* row = static_cast<const uint8_t*>(locked.bits) + size_t(y) * size_t(locked.pitch);
        // A 16-bit pixel comes back as its raw word, not widened to eight bits a channel, so
        // expected values depend on the buffer's format.
        if (back->GetDesc().format.bitCount == 16) {
            uint16_t word;
            std::memcpy(&word, row + x * 2, 2);
            value = word;
        } else {
            std::memcpy(&value, row + x * 4, 4);
        }
        back->Unlock();
        return value;
    }
    // Drops the top byte, so a comparison does not depend on stored alpha: 0xFF0000FF reads as
    // 0x0000FF.
    uint32_t Rgb(int x, int y) { return Pixel(x, y) & 0xFFFFFFu; }

    // A one-colour texture of any size.
    TTextureRef SolidTexture(unsigned width, unsigned height, uint32_t argb, bool alpha = true)
    {
        TTextureRef texture = TTexture::Create(width, height, alpha);
        EXPECT_TRUE(texture);
        TColor32* pixels;
        int pitch;
        EXPECT_TRUE(texture->Lock(&pixels, &pitch));
        for (unsigned y = 0; y < height; ++y)
            for (unsigned x = 0; x < width; ++x)
                pixels[size_t(y) * size_t(pitch) + x] = argb;
        texture->Unlock();
        return texture;
    }

    // The texel (x, y) through the texture's lock, as an ARGB word.
    static uint32_t Texel(const TTextureRef& texture, int x, int y)
    {
        TColor32* pixels;
        int pitch;
        // Records the failure and returns 0, which is also a valid texel, so the message tells the
        // two apart.
        if (!texture->Lock(&pixels, &pitch)) {
            ADD_FAILURE() << "the texture does not lock";
            return 0;
        }
        uint32_t value = pixels[y * pitch + x];
        texture->Unlock();
        return value;
    }

    // A quad in viewport pixels (texture 0..1), as a triangle fan.
    static std::vector<TVertex> Quad(float x0, float y0, float x1, float y1, uint32_t colour = 0xFFFFFFFFu)
    {
        std::vector<TVertex> v(4);
        // The corners run top left, top right, bottom right, bottom left, so the fan's triangles
        // 0-1-2 and 0-2-3 fill the rectangle. Another order would make them overlap or leave a
        // gap.
        const float xs[4] = {x0, x1, x1, x0}, ys[4] = {y0, y0, y1, y1};
        const float us[4] = {0, 1, 1, 0}, vs[4] = {0, 0, 1, 1};
        for (int i = 0; i < 4; ++i) {
            v[size_t(i)].x = xs[i];
            v[size_t(i)].y = ys[i];
            v[size_t(i)].z = 0.1f;
            // The same value at all four corners, so the texture is stretched evenly, without
            // perspective.
            v[size_t(i)].rhw = 0.5f;
            v[size_t(i)].diffuse = colour;
            v[size_t(i)].specular = 0xFF000000u;
            v[size_t(i)].u = us[i];
            v[size_t(i)].v = vs[i];
        }
        return v;
    }

    void DrawQuad(const std::vector<TVertex>& quad)
    {
        TVertexSet set(const_cast<TVertex*>(quad.data()), int(quad.size()));
        Renderer().DrawVertices(kTriangleFan, set);
    }

    // One frame with a 2D block around the drawing.
    template <class Draw>
    void Frame2d(Draw draw, bool present = false)
    {
        // When a frame is refused, this returns before the drawing and the test goes on after the
        // call. Tests that expect a refusal call BeginDraw themselves.
        ASSERT_TRUE(Renderer().BeginDraw(false));
        ASSERT_TRUE(Renderer().Begin2d());
        draw();
        // The 2D block is closed inside the frame. Without presenting, the drawing stays in the
        // back buffer, where Pixel reads it.
        Renderer().End2d();
        Renderer().EndDraw(present);
    }

    std::shared_ptr<DisplayHardware> hardware;
    std::shared_ptr<KeepFramePresenter> presenter;
    TestDisplayEnvironment environment;
    TAssetManager assets;
};
