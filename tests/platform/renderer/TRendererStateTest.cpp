// The renderer's draw-state machine: refused calls and their exact log
// lines, the clip stack, the texture rule, the overlay switch and the frame rate.
#include "platform/renderer/RendererRig.h"

#include "FakeClock.h"
#include "platform/app/Settings.h"

#include <functional>

namespace {

using StateTest = RendererTest;

// One row of the refusal table. The calls run on a new renderer, then the test looks for the line
// in the log and compares both block flags. The flags show that a refused Begin leaves the block
// that was already open in place: "3d inside 2d" still ends with in2d true and in3d false.
struct MisuseCase {
    const char* name;
    std::function<void(TRenderer&)> calls;
    const char* line;
    bool in2d;
    bool in3d;
};

TEST_F(StateTest, MisusedBlocksAreRefusedWithTheirLogLines)
{
    // The draw rows capture the set and the indices by reference, and the set points into this
    // vector, so all three have to live until the loop below has finished.
    std::vector<TVertex> quad = Quad(0, 0, 4, 4);
    TVertexSet set(quad.data(), 4);
    const uint16_t indices[4] = {0, 1, 2, 3};
    const MisuseCase cases[] = {
        {"2d outside a frame", [](TRenderer& r) { EXPECT_FALSE(r.Begin2d()); },
         "ERROR: Calling Begin2d outside of a BeginDraw or BeginRenderTarget block!", false, false},
        {"3d outside a frame", [](TRenderer& r) { EXPECT_FALSE(r.Begin3d()); },
         "ERROR: Calling Begin3d outside of a BeginDraw or BeginRenderTarget block!", false, false},
        {"2d twice",
         [](TRenderer& r) {
             // The frame is opened first so that the refusal can only come from the block state;
             // without it the call would take the "outside of a BeginDraw" path of the first two
             // rows.
             r.BeginDraw(false);
             r.Begin2d();
             EXPECT_FALSE(r.Begin2d());
         },
         "Begin2d called when already in Begin2d state", true, false},
        {"3d inside 2d",
         [](TRenderer& r) {
             r.BeginDraw(false);
             r.Begin2d();
             EXPECT_FALSE(r.Begin3d());
         },
         "Begin3d called when already in Begin2d state", true, false},
        {"2d inside 3d",
         [](TRenderer& r) {
             r.BeginDraw(false);
             r.Begin3d();
             EXPECT_FALSE(r.Begin2d());
         },
         "Begin2d called when already in Begin3d state", false, true},
        {"3d twice",
         [](TRenderer& r) {
             r.BeginDraw(false);
             r.Begin3d();
             EXPECT_FALSE(r.Begin3d());
         },
         "Begin3d called when already in Begin3d state", false, true},
        {"end 2d without a block", [](TRenderer& r) { r.End2d(); }, "End2d called when not in Begin2d state", false,
         false},
        {"end 3d without a block", [](TRenderer& r) { r.End3d(); }, "End3d called when not in Begin3d state", false,
         false},
        {"end 2d after the frame",
         [](TRenderer& r) {
             r.BeginDraw(false);
             r.Begin2d();
             // The frame ends while the block is still open, which makes the End2d that follows
             // come too late. Both flags are expected to be down afterwards, so the open block
             // does not survive the frame.
             r.EndDraw(false);
             r.End2d();
         },
         "ERROR: Calling End2d after EndDraw or EndRenderTarget!", false, false},
        {"end 3d after the frame",
         [](TRenderer& r) {
             r.BeginDraw(false);
             r.Begin3d();
             r.EndDraw(false);
             r.End3d();
         },
         "Calling End3d after EndDraw or EndRenderTarget!", false, false},
        {"draw outside a block",
         [&](TRenderer& r) {
             // The frame is open but no block is, so the missing block is the only reason left for
             // refusing the draw.
             r.BeginDraw(false);
             r.DrawVertices(kTriangleFan, set);
         },
         "DrawVertices called when not in Begin2d or Begin3d state", false, false},
        {"indexed draw outside a block",
         [&](TRenderer& r) {
             r.BeginDraw(false);
             r.DrawIndexedVertices(kTriangleFan, set, indices, 4);
         },
         "DrawIndexedVertices called when not in Begin2d or Begin3d state", false, false},
    };
    for (const MisuseCase& c : cases) {
        // Several rows leave a frame or a block open on purpose. A new renderer and window for
        // each row keep that state from changing the outcome of the next one.
        TRenderer::DestroyInstance();
        OpenWindow();
        c.calls(Renderer());
        EXPECT_TRUE(LogHas(c.line)) << c.name;
        EXPECT_EQ(Renderer().InBegin2d(), c.in2d) << c.name;
        EXPECT_EQ(Renderer().InBegin3d(), c.in3d) << c.name;
    }
}

TEST_F(StateTest, AProperFrameLogsNothing)
{
    OpenWindow();
    // Taken after the window is open, so anything logged while opening it does not count against
    // the frames.
    std::string before = LogText();
    Frame2d([&] { DrawQuad(Quad(0, 0, 8, 8)); });
    // An empty 3d block is enough here: the point is that properly paired calls stay silent and
    // leave the renderer outside a frame.
    ASSERT_TRUE(Renderer().BeginDraw(false));
    ASSERT_TRUE(Renderer().Begin3d());
    Renderer().End3d();
    Renderer().EndDraw(true);
    EXPECT_EQ(LogText(), before);
    EXPECT_FALSE(Renderer().IsDrawing());
}

TEST_F(StateTest, RenderTargetIsRefusedWhileDrawingOrForSimpleTextures)
{
    OpenWindow();
    TTextureRef target = TTexture::Create(16, 16, true);
    ASSERT_TRUE(Renderer().BeginDraw(false));
    // Unlike the misused blocks above, a render target refused inside a frame leaves no log line,
    // so the whole text is compared before and after.
    std::string before = LogText();
    EXPECT_FALSE(Renderer().BeginRenderTarget(target, 0));
    EXPECT_EQ(LogText(), before);
    Renderer().EndDraw(false);

    // The same texture is refused with the flag and accepted once it is cleared, which leaves the
    // flag as the only possible cause.
    target->GetData()->mFlags |= kTextureSimple;
    EXPECT_FALSE(Renderer().BeginRenderTarget(target, 0));
    // The complement is computed in a wider integer type; the cast cuts the mask back to 8 bits.
    target->GetData()->mFlags &= uint8_t(~kTextureSimple);
    EXPECT_TRUE(Renderer().BeginRenderTarget(target, 0));
    // A render target block counts as drawing just as a frame does, until EndRenderTarget closes
    // it.
    EXPECT_TRUE(Renderer().IsDrawing());
    Renderer().EndRenderTarget();
    EXPECT_FALSE(Renderer().IsDrawing());
}

TEST_F(StateTest, ClipStackKeepsItsBottomEntry)
{
    OpenWindow(64, 64);
    TRenderer& r = Renderer();
    r.PushClipRect(TRect(4, 4, 20, 20));
    EXPECT_EQ(r.GetClipRect(), TRect(4, 4, 20, 20));
    // The rectangle in the shared state has to follow the top of the stack after a push and after
    // a pop, so both are read each time.
    EXPECT_EQ(State().mClipRect, TRect(4, 4, 20, 20));
    r.PopClipRect();
    EXPECT_EQ(r.GetClipRect(), TRect(0, 0, 64, 64));
    EXPECT_EQ(State().mClipRect, TRect(0, 0, 64, 64));
    // Only the entry for the whole window is left now. This extra pop must not remove it,
    // otherwise GetClipRect would have nothing to return.
    r.PopClipRect();
    EXPECT_EQ(r.GetClipRect(), TRect(0, 0, 64, 64));

    // No window is opened for the new renderer, so its clip is the empty rectangle and not the 64
    // x 64 one of its predecessor.
    TRenderer::DestroyInstance();
    EXPECT_EQ(Renderer().GetClipRect(), TRect(0, 0, 0, 0));
}

TEST_F(StateTest, ASimpleTextureCountsAsNone)
{
    OpenWindow();
    TTextureRef texture = TTexture::Create(8, 8, true);
    // Setting the plain texture first proves that it can be bound, so the nulls further down are
    // due to the flag. Setting it again while flagged also unbinds it from the device instead of
    // keeping the earlier binding.
    Renderer().SetTexture(texture);
    EXPECT_EQ(Renderer().GetTexture(), texture);
    EXPECT_TRUE(State().mDevice->GetTexture());
    texture->GetData()->mFlags |= kTextureSimple;
    Renderer().SetTexture(texture);
    EXPECT_FALSE(Renderer().GetTexture());
    EXPECT_FALSE(State().mDevice->GetTexture());
}

TEST_F(StateTest, EndingA2dBlockDropsTheTexture)
{
    OpenWindow();
    TTextureRef texture = TTexture::Create(8, 8, true);
    ASSERT_TRUE(Renderer().BeginDraw(false));
    Renderer().Begin2d();
    Renderer().SetTexture(texture);
    Renderer().End2d();
    // Checked before EndDraw, so it is the end of the block and not the end of the frame that
    // drops the texture.
    EXPECT_FALSE(Renderer().GetTexture());
    Renderer().EndDraw(false);
}

TEST_F(StateTest, DebugInfoToggles)
{
    // The return value is the new state, and the overlay starts switched off.
    EXPECT_TRUE(Renderer().ToggleDebugInfo());
    EXPECT_FALSE(Renderer().ToggleDebugInfo());
}

TEST_F(StateTest, FrameRateIsMeasuredEveryFifteenthFrame)
{
    FakeClock clock(1000);
    OpenWindow();
    // The clock moves after each frame, so frame 1 is stamped 1000 and frame 15 is stamped 1000 +
    // 14 x 10 = 1140. The rate counts 15 frames over those 140 ms: 15 x 1000 / 140, about 107.1.
    // Until then it reads 0.
    for (int frame = 1; frame <= 30; ++frame) {
        ASSERT_TRUE(Renderer().BeginDraw(false));
        Renderer().EndDraw(false);
        if (frame < 15)
            EXPECT_EQ(Renderer().GetFramesPerSecond(), 0.0f) << frame;
        if (frame == 15)
            EXPECT_FLOAT_EQ(Renderer().GetFramesPerSecond(), 15000.0f / 140.0f);
        clock.Advance(frame < 15 ? 10 : 20);
    }
    // Frames 16 to 30 were 20 ms apart: 15 frames stamped over 280 ms.
    EXPECT_FLOAT_EQ(Renderer().GetFramesPerSecond(), 15000.0f / 280.0f);
}

// Stands in for the text code.
struct Recorder {
    static TTextLayout* Create(const TString&, int w, int h, int, const char*, int size, const TColor& c)
    {
        // The flag is true only if the arguments match too, so one check in the test covers both
        // the call and its values.
        created = w == 512 && h == 512 && size == 16 && c.r == 1.0f && c.a == 1.0f;
        // The address serves as a non-null handle. The functions here never look through it.
        return reinterpret_cast<TTextLayout*>(&created);
    }
    static void SetText(TTextLayout*, const TString& text) { lastText = text.CStr(); }
    static void Render(TTextLayout*, const TVec2& at, int boxHeight, float, int, float, const TTextureRef&)
    {
        rendered = at.x == 0 && at.y == 0 && boxHeight == 512;
    }
    static void Destroy(TTextLayout*) { destroyed = true; }
    // The hooks are static functions without an object, so what they saw is kept in static members
    // for the test to read.
    static inline bool created = false, rendered = false, destroyed = false;
    static inline std::string lastText;
};

TEST_F(StateTest, OverlayDrawsAnOpaqueBlackBoxAndItsText)
{
    SetTextLayoutHooks({Recorder::Create, Recorder::SetText, Recorder::Render, Recorder::Destroy});
    SetSetting("current_sprite_count", "7");
    OpenWindow(320, 80);
    // A white screen makes the edges of the black box visible. The next frame draws nothing of its
    // own, so whatever changes comes from the overlay.
    Frame2d([&] { Renderer().FillRect(TRect(0, 0, 320, 80), TColor(1.0f, 1.0f, 1.0f, 1.0f)); });
    Renderer().ToggleDebugInfo();
    ASSERT_TRUE(Renderer().BeginDraw(false));
    Renderer().EndDraw(false);
    EXPECT_TRUE(Recorder::created);
    EXPECT_TRUE(Recorder::rendered);
    // rfind with position 0 returns 0 only if the text starts with this string; what follows is
    // left open. The rate is still zero because fewer than 15 frames have run, and the 7 comes
    // from the setting above.
    EXPECT_EQ(Recorder::lastText.rfind("Kestrane Version 4.0.19.1<br>0.000000 FPS<tab pos='150'>Sprites: 7<br>", 0), 0u)
        << Recorder::lastText;
    // The box covers x 0 to 299 and y 0 to 63. Two opposite corners are black, and the first pixel
    // past the right edge and the first below the bottom are still white.
    EXPECT_EQ(Rgb(0, 0), 0u);
    EXPECT_EQ(Rgb(299, 63), 0u);
    EXPECT_EQ(Rgb(300, 0), 0xFFFFFFu);
    EXPECT_EQ(Rgb(0, 64), 0xFFFFFFu);
    // The layout is destroyed together with the renderer, so the hooks must stay installed until
    // this is done. They are cleared afterwards so that later tests do not reach the recorder.
    TRenderer::DestroyInstance();
    EXPECT_TRUE(Recorder::destroyed);
    SetTextLayoutHooks({});
}

}  // namespace
