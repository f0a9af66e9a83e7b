// Calibration of the line offsets: 128 choices of start, end and y offset,
// each drawing two one-pixel test runs into a texture, judged by the
// pixels they light.
#include "core/text/TVlMiniVecDraw.h"

#include "platform/renderer/TRenderer.h"

namespace {

constexpr int kCases = 128;
constexpr int kTargetWidth = 800;
constexpr int kTargetHeight = 512;
// More failed cases than this: the device hardly draws lines, and smaller
// batches are tried once.
constexpr int kFailureLimit = 75;
// The offsets when no case was good: start and end -0.75, y 0.25.
constexpr int kFallbackCase = 41;

// The pixels read around case k's two test pixels (x, 1) and (x + 1, 2),
// x = 1 + 4k; the first of these two must be lit and the rest dark.
struct TProbe {
    int dx, y;
};
constexpr TProbe kProbes[8] = {{-1, 1}, {0, 1}, {1, 1}, {0, 0}, {0, 2}, {1, 2}, {2, 2}, {1, 3}};
constexpr int kFirstTestPixel = 1;
constexpr int kSecondTestPixel = 5;

}  // namespace

TLineOffsets TVlMiniVecDraw::CaseOffsets(int k)
{
    return TLineOffsets{float(k / 8 % 4) * 0.25f - 1, float(k % 8) * 0.25f - 1, float(k / 32) * 0.25f};
}

void TVlMiniVecDraw::Calibrate()
{
    ++mRevision;
    mCalibrated = true;
    TTextureRef texture = TTexture::Create(kTargetWidth, kTargetHeight, true);
    if (!texture) {
        mCalibrated = false;
        return;
    }
    int failures = 0;
    int best = -1;
    if (DrawCalibrationCases(texture)) {
        best = JudgeCalibrationCases(texture, &failures);
        ClearCalibrationRows(texture);
    }
    texture.reset();
    if (best >= 0) {
        mOffsets = CaseOffsets(best);
        return;
    }
    mOffsets = CaseOffsets(kFallbackCase);
    if (failures > kFailureLimit && mBatchCapacity != kSmallBatchVertices) {
        mCalibrated = false;
        mBatchCapacity = kSmallBatchVertices;
        Calibrate();
    }
}

bool TVlMiniVecDraw::DrawCalibrationCases(const TTextureRef& texture)
{
    if (!TRenderer::HasInstance())
        return false;
    TRenderer& renderer = *TRenderer::GetInstance();
    if (!renderer.BeginRenderTarget(texture, 0))
        return false;
    renderer.FillRect(TRect(0, 0, kTargetWidth, 4), TColor(0.0f, 0.0f, 0.0f, 1.0f));
    bool began = renderer.Begin2d();
    // The test lines are the device's, whoever else takes the runs.
    TLineSink* sink = mSink;
    mSink = nullptr;
    TColor white(1.0f, 1.0f, 1.0f, 1.0f);
    SetFillColor(0, &white, 1.0f);
    mCurrentRecord = mStyleRecords[0];
    BeginText(0, 0, nullptr);
    mPlace = TGlyphPlace();
    for (int k = 0; k < kCases; ++k) {
        mOffsets = CaseOffsets(k);
        PlaceRuns();
        DrawTestSpan(4 + 16 * k, 7 + 16 * k, 4);
        DrawTestSpan(8 + 16 * k, 11 + 16 * k, 8);
    }
    Finish();
    mSink = sink;
    if (began)
        renderer.End2d();
    renderer.EndRenderTarget();
    return true;
}

// A render target is drawn in the screen's back buffer: the test lines
// there are painted over, as no frame may paint that part again.
void TVlMiniVecDraw::ClearCalibrationRows(const TTextureRef& texture)
{
    TRenderer& renderer = *TRenderer::GetInstance();
    if (!renderer.BeginRenderTarget(texture, 0))
        return;
    renderer.FillRect(TRect(0, 0, kTargetWidth, 4), TColor(0.0f, 0.0f, 0.0f, 1.0f));
    renderer.EndRenderTarget();
}

// The good case whose two pixels are brightest (a later one wins ties), or -1.
int TVlMiniVecDraw::JudgeCalibrationCases(const TTextureRef& texture, int* failures)
{
    TColor32* pixels;
    int pitch;
    if (!texture->Lock(&pixels, &pitch))
        return -1;
    auto read = [&](int x, int y) { return uint32_t(pixels[size_t(y) * size_t(pitch) + size_t(x)]) & 0xFFFFFFu; };
    int best = -1;
    uint32_t bestScore = 0;
    for (int k = 0; k < kCases; ++k) {
        int x = 1 + 4 * k;
        uint32_t lit = 0;
        for (int i = 0; i < 8; ++i)
            if (read(x + kProbes[i].dx, kProbes[i].y) != 0)
                lit |= 1u << i;
        if (lit == 0) {
            ++*failures;
        } else if (lit == (1u << kFirstTestPixel | 1u << kSecondTestPixel)) {
            uint32_t score = read(x, 1) + read(x + 1, 2);
            if (score >= bestScore) {
                best = k;
                bestScore = score;
            }
        }
    }
    texture->Unlock();
    return best;
}

// One pixel row's run of quarter samples x0 .. x1 on quarter row y, in the
// current style record's colours: a partial first pixel, the full middle
// and a partial last pixel.
void TVlMiniVecDraw::DrawTestSpan(int x0, int x1, int y)
{
    if (!mCalibrated || x1 < x0)
        return;
    int row = y >> 2, first = x0 >> 2, last = x1 >> 2;
    if (first == last) {
        AppendRun(first, first + 1, row, mCurrentRecord[x1 - x0]);
        return;
    }
    AppendRun(first, first + 1, row, mCurrentRecord[3 - (x0 & 3)]);
    if (last > first + 1)
        AppendRun(first + 1, last, row, mCurrentRecord[3]);
    AppendRun(last, last + 1, row, mCurrentRecord[x1 & 3]);
}
