// The rasteriser's fill styles, origin and target, and its line batch:
// drawn through the renderer or composited into a locked texture.
#include "core/text/TVlMiniVecDraw.h"

#include "platform/display/RenderStates.h"
#include "platform/renderer/TDisplayEnvironment.h"
#include "platform/renderer/TRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

TVlMiniVecDraw* gCurrent = nullptr;

// Alpha of the record entries: 1 to 4 covered quarters of a pixel.
constexpr int kRecordAlpha[4] = {17, 40, 73, 128};

uint8_t Scaled(int alpha, int numerator)
{
    return uint8_t(alpha * numerator / 256);
}

// A coordinate truncated toward zero, held where int64 arithmetic on it
// stays defined; NaN gives 0.
int64_t Whole(float value)
{
    constexpr float kLimit = 1099511627776.0f;   // 2^40
    if (!(std::fabs(value) < kLimit))
        return std::isnan(value) ? 0 : value < 0 ? -int64_t(kLimit) : int64_t(kLimit);
    return int64_t(std::trunc(value));
}

// A column truncated and held within 0 .. width.
int Column(float value, int width)
{
    float column = std::trunc(value);
    // The range is tested on the float, since converting a value beyond int's range is undefined;
    // NaN fails the test and gives 0.
    if (!(column > 0))
        return 0;
    return column < float(width) ? int(column) : width;
}

}  // namespace

TVlMiniVecDraw* TVlMiniVecDraw::GetCurrent()
{
    return gCurrent;
}

void TVlMiniVecDraw::SetCurrent(TVlMiniVecDraw* draw)
{
    gCurrent = draw;
}

TVlMiniVecDraw::TVlMiniVecDraw()
    : mBatchSet(TVertexSet::MakeKind3(mBatch, kBatchVertices)),
      mReplaySet(TVertexSet::MakeKind3(nullptr, 0)),
      mEdges(std::make_unique<TEdge[]>(kInitialEdges)),
      mActive(std::make_unique<TActiveEdge[]>(kInitialEdges))
{
    for (TVertex& v : mBatch) {
        v = TVertex();
        // AppendRun fills in only x, y and the colour, so z and rhw are set here once and stay.
        v.z = 0.1f;
        v.rhw = 0.5f;
    }
    std::memset(mStyleRecords, 0, sizeof mStyleRecords);
    std::memset(mRamps, 0, sizeof mRamps);
    std::memset(mCoverage, 0, sizeof mCoverage);
    mCurrentRecord = mStyleRecords[0];
    // Styles besides 255, 254 and 1 share ramp 2: the last colour set among them rules that ramp,
    // while their style records stay separate.
    for (int style = 0; style < kStyles; ++style)
        mStyleRamp[style] = style == 255 ? 0 : style == 254 ? 1 : style == 1 ? 3 : 2;
}

TVlMiniVecDraw::~TVlMiniVecDraw()
{
    if (gCurrent == this)
        gCurrent = nullptr;
    // Pending lines are dropped here, not drawn; a lock still held on the target is released.
    mSink = nullptr;
    mBatchCount = 0;
    if (mTarget && mPixels)
        mTarget->Unlock();
}

void TVlMiniVecDraw::SetFillColor(int style, const TColor* colour, float alpha)
{
    if (style < 0 || style >= kStyles || !colour)
        return;
    TColor32 packed(*colour);
    // An alpha above 1 (a draw specification may carry one) saturates.
    float product = std::trunc(float(packed.GetA()) * alpha);
    // Held to 0 .. 255 before the conversion: 200 at alpha 1.5 is 300 and becomes 255, and NaN
    // becomes 0.
    int a = product > 0 ? (product < 255 ? int(product) : 255) : 0;
    auto withAlpha = [&](int value) {
        TColor32 c = packed;
        c.SetA(uint8_t(value));
        return c;
    };
    for (int i = 0; i < 4; ++i)
        mStyleRecords[style][i] = withAlpha(Scaled(a, kRecordAlpha[i]));
    TColor32* ramp = mRamps[mStyleRamp[style]];
    // Entry n - 1 serves n covered samples: 8 samples use entry 7 with numerator 128, which turns
    // alpha 255 into 127.
    for (int level = 0; level < kRampEntries; ++level)
        ramp[level] = withAlpha(level < 16 ? Scaled(a, 16 * (level + 1)) : Scaled(a, 255));
}

bool TVlMiniVecDraw::BeginText(float x, float y, const TTextureRef& target)
{
    if (!target && !mSink && TRenderer::HasInstance()) {
        TRenderer::GetInstance()->SetTexture(nullptr);
        if (mRecorder)
            mRecorder->steps.push_back(0);
    }
    mOriginX = Whole(x);
    mOriginY = Whole(y);
    // The quarter of the pixel the origin lies in: x = 10.6 gives 42 - 40 = 2, and -10.6 gives -2.
    // The remainder keeps it within -3 .. 3 even where Whole has capped the coordinate.
    mSubX = int((Whole(4 * x) - 4 * mOriginX) % 4);
    mSubY = int((Whole(4 * y) - 4 * mOriginY) % 4);
    if (target != mTarget) {
        // Finish has to run while mTarget is still the old one, as the pending lines belong there.
        // Naming the same target again keeps its lock.
        Finish();
        mTarget = target;
        if (mTarget)
            LockTarget();
    }
    return true;
}

bool TVlMiniVecDraw::LockTarget()
{
    mTargetWidth = int(mTarget->GetWidth());
    mTargetHeight = int(mTarget->GetHeight());
    int pitch = 0;
    if (!mTarget->Lock(&mPixels, &pitch)) {
        // Null pixels mark the failed lock: FlushBatch then drops the lines and Finish skips the
        // unlock.
        mPixels = nullptr;
        return false;
    }
    mTargetPitch = pitch;
    return true;
}

void TVlMiniVecDraw::Finish()
{
    FlushBatch();
    if (!mTarget)
        return;
    if (mPixels) {
        mTarget->Unlock();
        mPixels = nullptr;
        TDisplayEnvironment::Get().InvalidateWindows();
    }
    mTarget.reset();
}

void TVlMiniVecDraw::PlaceRuns()
{
    // Summed as integers before turning to float. AppendRun adds just the column and row, so this
    // must run again after the origin, mPlace or the offsets change.
    float x = float(mOriginX + mPlace.pixelX), y = float(mOriginY + mPlace.pixelY);
    mRunStartX = x + mOffsets.startX;
    mRunEndX = x + mOffsets.endX;
    mRunY = y + mOffsets.y;
}

void TVlMiniVecDraw::FlushBatch()
{
    if (mBatchCount == 0)
        return;
    if (mTarget) {
        if (mPixels)
            BlendBatch();
    } else if (mSink) {
        mSink->DrawLines(mBatch, mBatchCount);
    } else if (TRenderer::HasInstance()) {
        mBatchSet->SetCount(mBatchCount);
        TRenderer::GetInstance()->DrawVertices(kLineList, *mBatchSet);
        if (mRecorder) {
            mRecorder->vertices.insert(mRecorder->vertices.end(), mBatch, mBatch + mBatchCount);
            mRecorder->steps.push_back(mBatchCount);
        }
    }
    // Emptied even if nothing took the lines: AppendRun counts on having room after a flush.
    mBatchCount = 0;
}

bool TVlMiniVecDraw::CanRecord(const TTextureRef& target) const
{
    // A batch still pending would end up in the new text's recording.
    return mTextReuse && !target && !mTarget && !mSink && mBatchCount == 0 && TRenderer::HasInstance();
}

void TVlMiniVecDraw::Replay(TLineRecording& recording)
{
    if (!TRenderer::HasInstance())
        return;
    TRenderer& renderer = *TRenderer::GetInstance();
    TVertex* next = recording.vertices.data();
    // Steps 0, 256, 64 unset the texture, then draw vertices 0 to 255 and 256 to 319; the counts
    // must add up to the vertices stored, as FlushBatch writes them.
    for (int step : recording.steps) {
        if (step == 0) {
            renderer.SetTexture(nullptr);
            continue;
        }
        mReplaySet->SetVertices(next, step);
        renderer.DrawVertices(kLineList, *mReplaySet);
        next += step;
    }
}

void TVlMiniVecDraw::BlendBatch()
{
    for (int i = 0; i + 1 < mBatchCount; i += 2) {
        const TVertex& start = mBatch[i];
        const TVertex& end = mBatch[i + 1];
        // Taking off the offsets added by PlaceRuns gives back the run's whole pixels: y 7.25 with
        // offset 0.25 is row 7.
        float row = std::trunc(start.y - mOffsets.y);
        if (!(row >= 0 && row < float(mTargetHeight)))
            continue;
        int left = Column(start.x - mOffsets.startX, mTargetWidth);
        int right = Column(end.x - mOffsets.endX, mTargetWidth);
        TColor32 source = start.diffuse;
        int a = source.GetA();
        // Over an empty pixel da + a would be 0 as well, and mix would divide by it.
        if (mTransparentTarget && a == 0)
            continue;
        // The pitch counts pixels, not bytes, as it steps a TColor32 pointer.
        TColor32* pixel = mPixels + size_t(row) * size_t(mTargetPitch);
        for (int x = left; x < right; ++x) {
            TColor32& d = pixel[x];
            int da = d.GetA();
            // Rounded to nearest as the display device blends, so that text
            // composited here looks as it does drawn on the screen.
            auto mix = [&](int dest, int src) {
                // A mean weighted by both alphas; over an empty pixel, da 0, it gives the source
                // colour unchanged.
                if (mTransparentTarget)
                    return uint8_t((dest * da + src * a + (da + a) / 2) / (da + a));
                // Adding 255 before dividing by 510 rounds to nearest: 200 over 0 at alpha 127 is
                // 25400 / 255 = 99.6, giving 100.
                return uint8_t((2 * (dest * (255 - a) + src * a) + 255) / 510);
            };
            uint8_t r = mix(d.GetR(), source.GetR()), g = mix(d.GetG(), source.GetG()),
                    b = mix(d.GetB(), source.GetB());
            // A transparent target gathers alpha up to 255; otherwise the pixel keeps the alpha it
            // had.
            uint8_t alpha = mTransparentTarget ? uint8_t(std::min(255, da + a)) : uint8_t(da);
            d = TColor32::Pack(alpha, r, g, b);
        }
    }
}
