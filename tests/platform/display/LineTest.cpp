// Line lists on small targets: the pixels a line lights (the diamond-exit
// rule), lines joined end to start, colours along a line, indexed lines,
// clipping, refused formats and a device that draws no lines.
#include "platform/display/DisplayRig.h"

#include <cmath>
#include <cstring>
#include <string>

namespace {

// The tests compare whole 32-bit words, so the alpha byte counts as well: a black pixel must read
// back as 0xFF000000, not as 0.
constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;

// The vertices are in target pixels, with whole numbers at pixel centres. Two vertices make one
// line, and their order matters because the rule treats the two ends differently.
std::vector<TestVertex> Line(float x0, float y0, float x1, float y1, uint32_t c0 = kWhite, uint32_t c1 = kWhite)
{
    return {{x0, y0, 0.5f, 1, c0, 0, 0, 0}, {x1, y1, 0.5f, 1, c1, 0, 0, 0}};
}

// The lit pixels of the target as a picture: '#' lit, '.' black, one row per line.
std::string Picture(DisplayRig& rig, int width, int height)
{
    std::string out;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            out += rig.Pixel(x, y) == kBlack ? '.' : '#';
        out += '\n';
    }
    return out;
}

// Each call makes its own rig, so no pixel or state passes from one case to the next. The draw is
// checked with EXPECT because an ASSERT cannot be used in a function that returns a value.
std::string Drawn(const std::vector<TestVertex>& lines, int width = 8, int height = 3)
{
    DisplayRig rig(width, height);
    rig.Fill(kBlack);
    EXPECT_EQ(rig.Draw(kLineList, lines), kDisplayOk);
    return Picture(rig, width, height);
}

struct LineCase {
    const char* name;
    float x0, y0, x1, y1;
    const char* picture;   // 8 x 3 pixels
};

// At height y a line crosses row floor(y + 0.5), where the diamond reaches h = 0.5 - |y - row| to
// each side of the centre. Rightwards, pixel X lights when X + h is past the start and not past
// the end. In the first case h is 0.25: pixels 2, 3 and 4 are left at 2.25, 3.25 and 4.25, all
// within 1.75 to 5, while 5.25 is too far. Leftwards the exits are X - h, so pixel 5 (4.75) and
// pixel 2 (exactly 1.75) light too.
const LineCase kLineCases[] = {
    // The run the text rasteriser draws for pixels 2 .. 4 of row 1.
    {"run of the text code", 1.75f, 1.25f, 5.0f, 1.25f, "........\n..###...\n........\n"},
    {"leftwards the start's diamond is left", 5.0f, 1.25f, 1.75f, 1.25f, "........\n..####..\n........\n"},
    {"on pixel centres", 2.0f, 1.0f, 5.0f, 1.0f, "........\n..###...\n........\n"},
    {"centre to centre leftwards lights the start", 5.0f, 1.0f, 2.0f, 1.0f, "........\n...###..\n........\n"},
    {"half a row down belongs to the next row", 2.0f, 1.5f, 5.0f, 1.5f, "........\n........\n...###..\n"},
    {"just above half a row", 2.0f, 1.49f, 5.0f, 1.49f, "........\n..###...\n........\n"},
    {"ending inside a diamond does not light it", 1.0f, 0.25f, 3.2f, 0.25f, ".##.....\n........\n........\n"},
    {"starting inside a diamond lights it", 1.3f, 2.0f, 4.0f, 2.0f, "........\n........\n.###....\n"},
    {"starting past a diamond's exit skips it", 1.6f, 2.0f, 4.0f, 2.0f, "........\n........\n..##....\n"},
    {"a point lights nothing", 3.0f, 1.0f, 3.0f, 1.0f, "........\n........\n........\n"},
    {"vertical", 3.0f, 0.0f, 3.0f, 3.0f, "...#....\n...#....\n...#....\n"},
    {"x-major slope: one pixel per column", 0.0f, 0.0f, 6.0f, 2.0f, "##......\n..###...\n.....#..\n"},
    {"clipped at the target's edges", -20.0f, 1.0f, 30.0f, 1.0f, "........\n########\n........\n"},
};

TEST(Lines, EachLineLightsThePixelsWhoseDiamondItLeaves)
{
    for (const LineCase& c : kLineCases)
        EXPECT_EQ(Drawn(Line(c.x0, c.y0, c.x1, c.y1)), c.picture) << c.name;
}

// Level lines (the text's runs) over every quarter and eighth of a pixel,
// both ways, from beyond both edges, on and beside the rows' half-way marks:
// each lights exactly the columns the rule names, tested column by column.
TEST(Lines, LevelLinesLightExactlyTheColumnsWhoseDiamondTheyLeave)
{
    constexpr int kWidth = 24, kHeight = 3;
    DisplayRig rig(kWidth, kHeight);
    // A height on a half-way mark belongs to the row below it and gives a diamond of width 0
    // there. So 0.5 lights row 1, -0.5 lights row 0, and 2.5 belongs to row 3, outside the target,
    // where nothing may light.
    const float ys[] = {1.0f, 1.25f, 0.5f, 1.49f, 1.5f, 1.75f, -0.5f, 2.5f};
    uint32_t seed = 55;
    // A fixed seed and 32-bit wrap-around give the same 600 lines on each run. Both branches for
    // x1 call next() once, so a line takes exactly three numbers, and any eight lines in a row use
    // each height once.
    auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
    for (int i = 0; i < 600; ++i) {
        // Gives -5 to 26.875 in eighths of a pixel, values a float holds exactly, so the
        // comparisons with the exits below have no rounding error in x.
        float x0 = float(int(next() >> 8) % 256 - 40) / 8.0f;
        // Every seventh line is at most a quarter of a pixel long, in sixteenths, and may have
        // length 0. Such lines often start and end within one diamond and light nothing.
        float x1 = i % 7 == 0 ? x0 + float(next() % 5) / 16.0f : float(int(next() >> 8) % 256 - 40) / 8.0f;
        float y = ys[next() % 8];
        rig.Fill(kBlack);
        rig.Draw(kLineList, Line(x0, y, x1, y));
        // Works from the float's own value widened to double, so 1.49f is judged as the rasteriser
        // receives it. For y = 1.25 this gives row 1 and half 0.25.
        double row = std::floor(double(y) + 0.5), half = 0.5 - std::fabs(double(y) - row);
        bool forward = x1 > x0;
        for (int Y = 0; Y < kHeight; ++Y)
            for (int X = 0; X < kWidth; ++X) {
                // The start is excluded and the end included in both directions. That half-open
                // range is what lets one line end where the next begins without a pixel lit twice
                // or missed. A line of length 0 counts as leftwards here and is ruled out by x0 !=
                // x1.
                double exit = forward ? X + half : X - half;
                bool lit = Y == row && x0 != x1 &&
                           (forward ? double(x0) < exit && exit <= double(x1) : double(x1) <= exit && exit < double(x0));
                ASSERT_EQ(rig.Pixel(X, Y) != kBlack, lit) << x0 << " .. " << x1 << " at " << y << ": " << X << "," << Y;
            }
    }
}

TEST(Lines, LinesJoinedEndToStartLightEveryPixelOnce)
{
    DisplayRig rig(8, 1);
    rig.Fill(kBlack);
    // Adding onto black counts the draws: a pixel lit once reads 0x40 per channel, one lit twice
    // 0x80, and a missed one 0.
    rig.SetBlend(true, kBlendOne, kBlendOne);
    uint32_t grey = 0xFF404040u;
    // The first line leaves pixels 0 to 2, the last one exactly at its end, 2.5. The second starts
    // on that exit and stops at 3.0, before 3.5, so it lights nothing. The third leaves pixels 3
    // to 6 and ends at 7.3, short of pixel 7's exit at 7.5.
    std::vector<TestVertex> lines = Line(0.0f, 0.0f, 2.5f, 0.0f, grey, grey);
    for (const TestVertex& v : Line(2.5f, 0.0f, 3.0f, 0.0f, grey, grey))
        lines.push_back(v);
    for (const TestVertex& v : Line(3.0f, 0.0f, 7.3f, 0.0f, grey, grey))
        lines.push_back(v);
    rig.Draw(kLineList, lines);
    for (int x = 0; x < 7; ++x)
        EXPECT_EQ(rig.Pixel(x, 0) & 0xFFFFFFu, 0x404040u) << x;
    EXPECT_EQ(rig.Pixel(7, 0), kBlack);
}

TEST(Lines, ColoursRunAlongTheLineOrStayFlat)
{
    DisplayRig rig(8, 2);
    rig.Fill(kBlack);
    // From red 0 at pixel centre -0.5 to red 200 at 7.5: pixel x gets 25 x + 12.5.
    std::vector<TestVertex> lines = Line(-0.5f, 0.0f, 7.5f, 0.0f, 0xFF000000u, 0xFFC80000u);
    rig.Draw(kLineList, lines);
    // The expected values all end in .5, so the tolerance of 0.51 accepts rounding either way:
    // pixel 0 may read 12 or 13.
    for (int x = 0; x < 8; ++x)
        EXPECT_NEAR(double((rig.Pixel(x, 0) >> 16) & 255), 25.0 * x + 12.5, 0.51) << x;
    // With flat shading the line takes its first vertex's colour throughout. It is drawn in row 1,
    // clear of the gradient in row 0.
    rig.device->SetRenderState(RenderState::kShadeMode, kShadeFlat);
    rig.Draw(kLineList, Line(-0.5f, 1.0f, 7.5f, 1.0f, 0xFF204060u, 0xFFC80000u));
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(rig.Pixel(x, 1), 0xFF204060u) << x;
}

TEST(Lines, IndexedLinesEqualTheirExpansionAndOddVerticesAreLeftOver)
{
    std::vector<TestVertex> corners = {{1, 0.25f, 0.5f, 1, kWhite, 0, 0, 0},
                                       {6, 0.25f, 0.5f, 1, kWhite, 0, 0, 0},
                                       {3, 2.0f, 0.5f, 1, kWhite, 0, 0, 0}};
    // Indices are taken in pairs, 0-1 and 2-0. The fifth has no partner: it must be ignored, and
    // the call must still succeed.
    const uint16_t indices[] = {0, 1, 2, 0, 1};
    DisplayRig indexed(8, 3);
    indexed.Fill(kBlack);
    // The indexed call goes straight to the device, which refuses draws outside a scene.
    indexed.device->BeginScene();
    EXPECT_EQ(indexed.device->DrawIndexedPrimitive(kLineList, kVertexScreen, corners.data(), 3, indices, 5, 0),
              kDisplayOk);
    indexed.device->EndScene();
    std::vector<TestVertex> expanded = {corners[0], corners[1], corners[2], corners[0]};
    EXPECT_EQ(Picture(indexed, 8, 3), Drawn(expanded));
}

TEST(Lines, ViewportClipsLines)
{
    DisplayRig rig(8, 3);
    rig.Fill(kBlack);
    // The viewport keeps columns 2 to 5 of row 1. It cuts screen vertices without moving them: the
    // line at y = 1 stays in target row 1, and the one at y = 2 is cut away whole.
    rig.device->SetViewport({2, 1, 4, 1, 0.0f, 1.0f});
    rig.Draw(kLineList, Line(0.0f, 1.0f, 8.0f, 1.0f));
    rig.Draw(kLineList, Line(0.0f, 2.0f, 8.0f, 2.0f));
    EXPECT_EQ(Picture(rig, 8, 3), "........\n..####..\n........\n");
}

TEST(Lines, OnlyScreenVerticesDrawLinesAndGarbageIsSafe)
{
    DisplayRig rig(8, 3);
    rig.Fill(kBlack);
    EXPECT_EQ(rig.Draw(kLineList, Line(0, 1, 8, 1), kVertexColoured), kErrInvalidPrimitive);
    EXPECT_EQ(rig.Draw(kLineStrip, Line(0, 1, 8, 1)), kErrInvalidPrimitive);
    // Coordinates that cannot be drawn are not an error: the calls still return kDisplayOk. Only
    // the last line, drawn on a rig of its own, has its pixels checked.
    const float nan = std::nanf("");
    const float huge = 3e38f;
    EXPECT_EQ(rig.Draw(kLineList, Line(nan, 1, 8, 1)), kDisplayOk);
    EXPECT_EQ(rig.Draw(kLineList, Line(-huge, -huge, huge, huge)), kDisplayOk);
    EXPECT_EQ(rig.Draw(kLineList, Line(4, huge, 4.2f, -huge)), kDisplayOk);
    // The line is 6e38 long, more than a float can hold, so a float difference of its ends would
    // be infinite. Near the target it is half-way along, at about y = 1.1, and must still light
    // the whole of row 1.
    EXPECT_EQ(Drawn(Line(-huge, 1, huge, 1.2f)), "........\n########\n........\n");
}

TEST(Lines, ADeviceWithoutLinesAcceptsThemAndLightsNothing)
{
    DisplayRig rig(8, 3);
    rig.Fill(kBlack);
    RenderDeviceDesc desc;
    rig.device->GetCaps(desc);
    ASSERT_TRUE(desc.drawsLines);

    // The changed hardware must be current before the driver is created, since the driver, target
    // and device made below are to work without lines. The rig's device above shows that the
    // default does draw them.
    auto hardware = std::make_shared<DisplayHardware>();
    hardware->Devices()[0].drawsLines = false;
    DisplayHardware::SetCurrent(hardware);
    std::shared_ptr<DisplayDriver> driver;
    ASSERT_EQ(DisplayDriver::Create(nullptr, driver), kDisplayOk);
    driver->SetCooperativeLevel(nullptr, kCoopNormal);
    SurfaceRequest request;
    request.caps = kSurfaceOffscreen | kSurface3dDevice;
    request.width = 8;
    request.height = 3;
    request.format = FormatOf(PixelLayout::kXrgb8888);
    std::shared_ptr<DisplaySurface> target;
    ASSERT_EQ(driver->CreateSurface(request, target), kDisplayOk);
    std::shared_ptr<RenderDriver> render;
    ASSERT_EQ(driver->GetRenderDriver(render), kDisplayOk);
    std::shared_ptr<RenderDevice> device;
    ASSERT_EQ(render->CreateDevice(render->EnumDevices()[0].guid, target, device), kDisplayOk);
    device->Clear(kClearTarget, kBlack, 1.0f);
    device->BeginScene();
    std::vector<TestVertex> line = Line(0, 1, 8, 1);
    EXPECT_EQ(device->DrawPrimitive(kLineList, kVertexScreen, line.data(), 2, 0), kDisplayOk);
    device->EndScene();
    // The rig belongs to the other device, so the pixels are read from the surface's own rows.
    // memcpy reads the four bytes without alignment or aliasing trouble, and the mask drops the
    // byte that this format does not use.
    const SurfaceStorage& pixels = target->Level(0);
    for (int x = 0; x < 8; ++x) {
        uint32_t value;
        std::memcpy(&value, pixels.Row(1) + x * 4, 4);
        EXPECT_EQ(value & 0xFFFFFFu, 0u) << x;
    }
}

}  // namespace
