// Viewports, their stack and clipping as the device receives them, the 2D
// and 3D projections, and the vertex kinds.
#include "platform/renderer/RendererRig.h"

#include <cmath>

namespace {

// Checks how viewport and clip rectangles become device viewports, projections and pixels on a
// small emulated screen. A test opens a window through the rig, which also pushes a clip covering
// the screen, then sets or pushes rectangles and compares two records: the handler's mViewport,
// which keeps the rectangle as requested, and the device's viewport, which may be cut or scaled.
// The later tests go on to the projection matrices and to drawn pixels, so their drawing has to
// sit between BeginDraw and EndDraw.
class ViewportTest : public RendererTest {
protected:
    // The base constructor has already made the hardware when this body runs. The desktop is
    // larger than the 1024 x 768 window used below, as a window of the desktop's own size leaves
    // no room for its frame.
    ViewportTest() { hardware->SetDesktop({1280, 1024, 32, -1, 60}); }
    RenderViewport DeviceViewport() { return State().mDevice->GetViewport(); }
};

TEST_F(ViewportTest, RectanglesAreClampedToTheScreen)
{
    struct Case {
        TRect rect;
        RenderViewport expected;
    };
    // In the second row the left edge 2000 is pulled back to 1023, the last column, and the width
    // stays at 1 instead of 0. In the third the bottom 900 is cut to 768, which leaves a height of
    // 768 - 700 = 68.
    const Case cases[] = {
        {TRect(-10, -10, 50, 50), {0, 0, 50, 50}},
        {TRect(2000, 0, 2100, 10), {1023, 0, 1, 10}},
        {TRect(100, 700, 200, 900), {100, 700, 100, 68}},
    };
    OpenWindow(1024, 768);
    for (const Case& c : cases) {
        Handler().SetViewportRect(c.rect.left, c.rect.top, c.rect.right, c.rect.bottom);
        EXPECT_EQ(DeviceViewport(), c.expected) << c.rect.left;
        // The state keeps the requested rectangle, negative or oversized edges included; the
        // clamping shows on the device alone.
        EXPECT_EQ(State().mViewport, c.rect);
    }
}

TEST_F(ViewportTest, RefusedViewportKeepsThePreviousOne)
{
    OpenWindow(64, 64);
    Handler().SetViewportRect(4, 4, 20, 20);
    // The single fault is set after the good viewport, so the next call is the one refused.
    hardware->Faults().Inject(DisplayCall::kSetViewport, kErrInvalidArg, 1);
    Handler().SetViewportRect(1, 2, 3, 4);
    EXPECT_TRUE(LogHas("Bad viewport: 1, 2, 3, 4"));
    EXPECT_TRUE(LogHas("DX Error:  (0x80070057), File .\\dxdisplayhandler, Line "));
    EXPECT_EQ(State().mViewport, TRect(4, 4, 20, 20));
}

TEST_F(ViewportTest, PopRestoresWhatThePushReplaced)
{
    OpenWindow(64, 64);
    Renderer().PushClipRect(TRect(0, 0, 40, 40));
    // Two pushes are needed to tell restoring the previous viewport from falling back to the whole
    // screen.
    Renderer().PushViewport(TRect(3, 5, 30, 33));
    Renderer().PushViewport(TRect(10, 10, 60, 60));
    TRect viewport;
    Renderer().GetViewport(viewport);
    EXPECT_EQ(viewport, TRect(10, 10, 60, 60));
    // The device gets the overlap of the viewport (10, 10, 60, 60) and the clip (0, 0, 40, 40),
    // given as a corner and a size: 40 - 10 = 30 both ways. GetViewport above still reports the
    // uncut rectangle.
    EXPECT_EQ(DeviceViewport(), (RenderViewport{10, 10, 30, 30}));
    EXPECT_EQ(Renderer().PopViewport(), kDisplayOk);
    Renderer().GetViewport(viewport);
    EXPECT_EQ(viewport, TRect(3, 5, 30, 33));
    // The popped viewport goes to the device as it is, not cut by the clip.
    EXPECT_EQ(DeviceViewport(), (RenderViewport{3, 5, 27, 28}));
    Renderer().PopViewport();
    EXPECT_EQ(State().mViewport, TRect(0, 0, 64, 64));
    // With both pushes undone, one more pop still succeeds and leaves the full-screen viewport in
    // place.
    EXPECT_EQ(Renderer().PopViewport(), kDisplayOk);
    EXPECT_EQ(State().mViewport, TRect(0, 0, 64, 64));
}

TEST_F(ViewportTest, EmbeddedViewportsAreScaled)
{
    // The scaled back buffer is 1536 pixels wide, more than the fixture's 1280 pixel desktop has,
    // so the desktop grows first.
    hardware->SetDesktop({1920, 1200, 32, -1, 60});
    environment.embedded = true;
    environment.SetViewportScale(1.5f);
    Handler().SetDisplay(1024, 768, false, true, false, false);
    ASSERT_TRUE(State().mBackBuffer);
    EXPECT_EQ(State().mBackBuffer->Width(), 1536);
    EXPECT_EQ(State().mBackBuffer->Height(), 1152);
    Handler().SetViewportRect(0, 0, 1024, 768);
    EXPECT_EQ(DeviceViewport(), (RenderViewport{0, 0, 1536, 1152}));
    Handler().SetViewportRect(100, 50, 1024, 768);
    // The edges are scaled before the size is taken: 100 and 50 become 150 and 75, and the size is
    // 1536 - 150 = 1386 by 1152 - 75 = 1077.
    EXPECT_EQ(DeviceViewport(), (RenderViewport{150, 75, 1386, 1077}));
}

TEST_F(ViewportTest, Projection2dMapsViewportPixelsOntoTheVisibleArea)
{
    OpenWindow(32, 32);
    ASSERT_TRUE(Renderer().BeginDraw(false));
    Renderer().Begin2d();
    Renderer().PushClipRect(TRect(8, 4, 32, 20));
    Handler().UpdateProjection2d();
    // Visible 24 x 16, shifted by the clip's 8 and 4, pixel centres at .5.
    const TMat4& m = State().mProjection;
    EXPECT_FLOAT_EQ(m.At(0, 0), 2.0f / 24);
    EXPECT_FLOAT_EQ(m.At(1, 1), -2.0f / 16);
    // With this offset x = 8.5 maps to 17/24 - 41/24 = -1 and x = 32.5 to 65/24 - 41/24 = 1. The y
    // scale is negative, so 4.5 lands on +1 and 20.5 on -1.
    EXPECT_FLOAT_EQ(m.At(3, 0), -(8.5f + 32.5f) / 24);
    EXPECT_FLOAT_EQ(m.At(3, 1), (4.5f + 20.5f) / 16);
    EXPECT_EQ(m.At(2, 2), 1.0f);
    EXPECT_EQ(m.At(3, 2), 0.0f);
    EXPECT_EQ(m.At(2, 3), 0.0f);
    EXPECT_EQ(m.At(3, 3), 1.0f);
    Renderer().PopClipRect();
    Renderer().End2d();
    Renderer().EndDraw(false);
}

TEST_F(ViewportTest, PerspectiveNarrowsToTheVisiblePart)
{
    OpenWindow(100, 100);
    Renderer().PushClipRect(TRect(0, 0, 100, 50));
    Handler().SetPerspective(0.1f, 1000.0f, 0.785398f, 0.0f);
    TMat4 expected;
    // Halving the visible height halves the tangent of the half angle, not the angle: tan(0.3927)
    // is about 0.414, half of it 0.207, which gives about 0.408 radians in place of 0.785.
    float angle = 2.0f * std::atan(std::tan(0.785398f / 2.0f) * 0.5f);
    expected.SetPerspective(0.1f, 1000.0f, angle, 0.5f, 0.0f, -0.5f);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            EXPECT_FLOAT_EQ(State().mProjection.At(r, c), expected.At(r, c)) << r << c;
            EXPECT_FLOAT_EQ(State().mDevice->GetTransform(TransformKind::kProjection).At(r, c), expected.At(r, c));
        }
    EXPECT_EQ(State().mNear, 0.1f);
    EXPECT_EQ(State().mFar, 1000.0f);
}

TEST_F(ViewportTest, ScreenVerticesIgnoreTheViewportOffset)
{
    OpenWindow(32, 32);
    std::vector<TVertex> quad = Quad(4, 4, 8, 8, 0xFF0000FFu);
    Frame2d([&] {
        Renderer().FillRect(TRect(0, 0, 32, 32), TColor(1.0f, 1.0f, 1.0f, 1.0f));
        Renderer().PushViewport(TRect(4, 4, 32, 32));
        std::unique_ptr<TVertexSet> set(TVertexSet::MakeKind3(quad.data(), 4));
        Renderer().DrawVertices(kTriangleFan, *set);
        Renderer().PopViewport();
    });
    // Were the viewport's corner added to the vertices, the quad would cover 8 to 12 and this
    // pixel would stay white. Pixel 8 lies outside, as the right and bottom edges are exclusive.
    EXPECT_EQ(Rgb(4, 4), 0x0000FFu);
    EXPECT_EQ(Rgb(7, 7), 0x0000FFu);
    EXPECT_EQ(Rgb(8, 8), 0xFFFFFFu);
    EXPECT_EQ(State().mDevice->GetRenderState(RenderState::kLighting), 0u);
}

TEST_F(ViewportTest, ThreeDimensionalQuadIsLitAndProjected)
{
    OpenWindow(32, 32);
    TVertex quad[4] = {};
    const float xs[4] = {-1, 1, 1, -1}, ys[4] = {1, 1, -1, -1};
    for (int i = 0; i < 4; ++i) {
        quad[i].x = xs[i];
        quad[i].y = ys[i];
        quad[i].z = 0;
        // The rhw, diffuse and specular words carry the normal's x, y and z for this vertex kind,
        // so the last two hold the bit patterns of floats and not colours.
        quad[i].rhw = 0;             // the normal (0, 0, -1) faces the viewer
        quad[i].diffuse = 0;
        quad[i].specular = 0xBF800000u;   // -1.0f
    }
    TMat4 world;
    // Row 3 holds the translation, so this moves the quad from z = 0 to z = 5, in front of the
    // viewer.
    world.At(3, 2) = 5;
    ASSERT_TRUE(Renderer().BeginDraw(false));
    ASSERT_TRUE(Renderer().Begin3d());
    Handler().SetWorld(world);
    TVertexSet set(quad, 4);
    set.SetKind(TVertexSet::kKind3d);
    Renderer().DrawVertices(kTriangleFan, set);
    Renderer().End3d();
    Renderer().EndDraw(false);
    EXPECT_EQ(State().mDevice->GetRenderState(RenderState::kLighting), 1u);
    // Black here would mean that the quad was missed or left unlit; the black corners below show
    // that it does not fill the screen.
    EXPECT_NE(Rgb(16, 16), 0u);
    EXPECT_EQ(Rgb(0, 0), 0u);
    EXPECT_EQ(Rgb(31, 31), 0u);
}

}  // namespace
