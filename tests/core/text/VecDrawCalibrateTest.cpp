// Calibration of the rasteriser's line offsets on the software display
// device: the documented case on its lines, the fall-back and the smaller
// batches on a device whose lines light nothing, and no renderer at all.
#include "platform/renderer/RendererRig.h"

#include "Mvc4Builder.h"
#include "core/text/TVlMiniVecDraw.h"

#include <algorithm>

namespace {

// Counts the vertices of each batch the rasteriser hands over.
class TBatchSizes : public TLineSink {
public:
    void DrawLines(const TVertex*, int count) override { sizes.push_back(count); }
    std::vector<int> sizes;
};

using CalibrateTest = RendererTest;

void ExpectOffsets(const TLineOffsets& offsets, float start, float end, float y)
{
    EXPECT_EQ(offsets.startX, start);
    EXPECT_EQ(offsets.endX, end);
    EXPECT_EQ(offsets.y, y);
}

// Lines light the pixels whose diamond they leave: of the 128 cases the
// last good one (a later case wins ties) is start -0.25, end 0, y 0.25.
TEST_F(CalibrateTest, TheSoftwareDevicesLinesGiveTheDocumentedOffsets)
{
    OpenWindow(640, 480);
    TVlMiniVecDraw draw;
    draw.Calibrate();
    EXPECT_TRUE(draw.IsCalibrated());
    ExpectOffsets(draw.GetLineOffsets(), -0.25f, 0.0f, 0.25f);
    EXPECT_EQ(draw.GetBatchCapacity(), TVlMiniVecDraw::kBatchVertices);
    // The test lines were drawn in the back buffer's top rows; none is left there.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 640; ++x)
            ASSERT_EQ(Rgb(x, y), 0u) << x << "," << y;
}

TEST_F(CalibrateTest, ADeviceWhoseLinesLightNothingFallsBackToSmallerBatches)
{
    hardware->Devices()[0].drawsLines = false;
    OpenWindow(640, 480);
    TVlMiniVecDraw draw;
    draw.Calibrate();
    EXPECT_TRUE(draw.IsCalibrated());
    ExpectOffsets(draw.GetLineOffsets(), -0.75f, -0.75f, 0.25f);
    EXPECT_EQ(draw.GetBatchCapacity(), TVlMiniVecDraw::kSmallBatchVertices);
    // Tried once more with small batches, and not again.
    draw.Calibrate();
    EXPECT_EQ(draw.GetBatchCapacity(), TVlMiniVecDraw::kSmallBatchVertices);

    // Runs go out 32 at a time.
    TBatchSizes batches;
    draw.SetLineSink(&batches);
    TColor white(1.0f, 1.0f, 1.0f, 1.0f);
    draw.SetFillColor(1, &white, 1.0f);
    draw.SetScales(4, 4);
    std::vector<uint8_t> ring = TStreamBuilder()
                                    .Fill(1)
                                    .Move(0, -20)
                                    .Curve(20, -20, 20, 0)
                                    .Curve(20, 20, 0, 20)
                                    .Curve(-20, 20, -20, 0)
                                    .Curve(-20, -20, 0, -20)
                                    .End()
                                    .Bytes();
    draw.BeginText(100, 100, nullptr);
    draw.RenderTemporaryGlyph(TGlyphOutline{ring.data(), ring.data() + ring.size()}, 0, 0);
    draw.Finish();
    ASSERT_GT(batches.sizes.size(), 3u);
    EXPECT_EQ(*std::max_element(batches.sizes.begin(), batches.sizes.end()), TVlMiniVecDraw::kSmallBatchVertices);
}

// Nothing to draw the test lines with: the fall-back, and no second try,
// as no case was seen to fail.
TEST_F(CalibrateTest, TestLinesThatCannotBeDrawnLeaveTheFallBack)
{
    TVlMiniVecDraw draw;
    draw.Calibrate();
    EXPECT_TRUE(draw.IsCalibrated());
    ExpectOffsets(draw.GetLineOffsets(), -0.75f, -0.75f, 0.25f);
    EXPECT_EQ(draw.GetBatchCapacity(), TVlMiniVecDraw::kBatchVertices);
}

}  // namespace
