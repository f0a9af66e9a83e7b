// Queued drawing, binned into bands of rows at flush time.
#include "platform/display/RenderQueue.h"

#include "platform/display/DisplaySurface.h"
#include "platform/display/RasterWorkers.h"
#include "platform/display/SpanRender.h"
#include "platform/display/TriangleRaster.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#include <xmmintrin.h>

namespace {

// Bands are at most this many rows: shapes of a few rows' width (sprites,
// glyphs) then seldom cross a band's edge, where each band pays a set-up.
constexpr int kMaxBandRows = 32;
// Bands of wide shapes are made shorter, down to this many rows, while a band
// row still holds this many pixels: more bands than threads by far share the
// work out evenly when some threads start late.
constexpr int kMinBandRows = 8;
constexpr int64_t kBandPixels = 4096;
// Shapes this many pixels wide on average are drawn in bands on one thread
// too: a band's rows of target and texture stay in the nearer caches from
// one shape to the next, where whole shapes would pass through memory.
constexpr int64_t kWideSpan = 256;
constexpr size_t kMaxQueued = 1 << 17;
// Below this many (estimated) pixels waking the threads costs more than it saves.
constexpr int64_t kThreadedPixels = 48 * 1024;

// Where a queued shape's set-up stands while bands draw it.
enum : uint8_t { kShapeEmpty, kShapeBusy, kShapeReady };

}  // namespace

RenderQueue::~RenderQueue()
{
    Flush();
}

uint32_t RenderQueue::AddState(const RasterState& state, const std::vector<std::shared_ptr<DisplaySurface>>& surfaces)
{
    for (const auto& surface : surfaces) {
        if (!surface || surface->PendingQueue() == this)
            continue;
        surface->FinishPendingDraws();
        surface->SetPendingQueue(this);
        mSurfaces.push_back(surface);
    }
    mStates.push_back(state);
    FastMode mode{};
    mFast.push_back(DecideFastMode(state, mode));
    mFastModes.push_back(mode);
    return uint32_t(mStates.size() - 1);
}

void RenderQueue::AddTriangle(uint32_t state, const RasterVertex& a, const RasterVertex& b, const RasterVertex& c)
{
    RasterVertex v[3] = {a, b, c};
    Add(state, v, 3);
}

void RenderQueue::AddQuad(uint32_t state, const RasterVertex* quad)
{
    Add(state, quad, 4);
}

void RenderQueue::Add(uint32_t state, const RasterVertex* v, int count)
{
    const TRect& scissor = mStates[state].scissor;
    float top = v[0].y, bottom = v[0].y, left = v[0].x, right = v[0].x;
    for (int i = 1; i < count; ++i) {
        top = std::min(top, v[i].y);
        bottom = std::max(bottom, v[i].y);
        left = std::min(left, v[i].x);
        right = std::max(right, v[i].x);
    }
    if (!(bottom >= float(scissor.top) - 1 && top <= float(scissor.bottom) && right >= float(scissor.left) - 1 &&
          left <= float(scissor.right)))
        return;
    int rowTop = std::max(scissor.top, int(std::floor(top)));
    int rowBottom = std::min(scissor.bottom - 1, int(std::ceil(bottom)));
    if (rowTop > rowBottom)
        return;
    QueuedTriangle& t = mTriangles.emplace_back();
    t.state = state;
    t.top = rowTop;
    t.bottom = rowBottom;
    t.quad = count == 4;
    std::memcpy(t.v, v, sizeof(RasterVertex) * size_t(count));
    float width = std::min(right, float(scissor.right)) - std::max(left, float(scissor.left)) + 1;
    mPixelEstimate += int64_t(std::max(0.0f, width)) * (t.bottom - t.top + 1) * (count - 2) / 2;
    mRowEstimate += t.bottom - t.top + 1;
    if (mTriangles.size() >= kMaxQueued)
        DrawQueued();
}

const ShapeSetup& RenderQueue::Shape(uint32_t index, ShapeSetup& own)
{
    std::atomic_ref<uint8_t> ready(mShapeReady[index]);
    uint8_t seen = ready.load(std::memory_order_acquire);
    if (seen == kShapeReady)
        return mShapes[index];
    const QueuedTriangle& t = mTriangles[index];
    const FastMode* fast = mFast[t.state] ? &mFastModes[t.state] : nullptr;
    // Set-up gives the same shape whoever makes it: a band that finds
    // another one making it makes its own rather than wait.
    bool claimed = seen == kShapeEmpty && ready.compare_exchange_strong(seen, kShapeBusy, std::memory_order_acquire);
    ShapeSetup& shape = claimed ? mShapes[index] : own;
    SetUpShape(mStates[t.state], fast, t.v, t.quad ? 4 : 3, shape);
    if (claimed)
        ready.store(kShapeReady, std::memory_order_release);
    return shape;
}

void RenderQueue::DrawBand(int band)
{
    int rowTop = band * mBandRows;
    ShapeSetup own;
    for (uint32_t index : mBands[size_t(band)]) {
        const ShapeSetup& shape = Shape(index, own);
        TRect clip = mStates[mTriangles[index].state].scissor;
        clip.top = std::max(clip.top, rowTop);
        clip.bottom = std::min(clip.bottom, rowTop + mBandRows);
        DrawShape(shape, clip);
    }
}

void RenderQueue::DrawInOrder()
{
    // The queue is longer than the nearer caches hold: shapes a few places
    // ahead are asked for while this one is drawn.
    constexpr size_t kAhead = 4;
    ShapeSetup shape;
    for (size_t i = 0; i < mTriangles.size(); ++i) {
        if (i + kAhead < mTriangles.size()) {
            const char* next = reinterpret_cast<const char*>(&mTriangles[i + kAhead]);
            for (size_t line = 0; line < sizeof(QueuedTriangle); line += 64)
                _mm_prefetch(next + line, _MM_HINT_T0);
        }
        const QueuedTriangle& t = mTriangles[i];
        SetUpShape(mStates[t.state], mFast[t.state] ? &mFastModes[t.state] : nullptr, t.v, t.quad ? 4 : 3, shape);
        DrawShape(shape, mStates[t.state].scissor);
    }
}

int64_t RenderQueue::MeanSpan() const
{
    return mPixelEstimate / std::max<int64_t>(1, mRowEstimate);
}

bool RenderQueue::WideShapes() const
{
    return MeanSpan() >= kWideSpan;
}

void RenderQueue::DrawInBands(int threads)
{
    int maxBottom = 0;
    for (const QueuedTriangle& t : mTriangles)
        maxBottom = std::max(maxBottom, t.bottom);
    // The queue's shapes' mean width in pixels per row decides the band height.
    mBandRows = int(std::clamp<int64_t>(kBandPixels / std::max<int64_t>(1, MeanSpan()), kMinBandRows, kMaxBandRows));
    int bandCount = maxBottom / mBandRows + 1;
    if (int(mBands.size()) < bandCount)
        mBands.resize(size_t(bandCount));
    for (auto& band : mBands)
        band.clear();
    for (uint32_t i = 0; i < mTriangles.size(); ++i)
        for (int b = mTriangles[i].top / mBandRows; b <= mTriangles[i].bottom / mBandRows; ++b)
            mBands[size_t(b)].push_back(i);
    if (mShapes.size() < mTriangles.size())
        mShapes.resize(mTriangles.size());
    mShapeReady.assign(mTriangles.size(), kShapeEmpty);
    RasterWorkers::Instance().Run(bandCount, threads, [this](int band) { DrawBand(band); });
}

void RenderQueue::DrawQueued()
{
    if (!mTriangles.empty()) {
        // One thread draws the shapes as they came, each whole: every pixel
        // sees the same shapes in the same order as in bands, and each shape
        // is set up once, read from the queue in order.
        int threads = mPixelEstimate >= kThreadedPixels ? mThreads : 1;
        if (threads <= 1 && !WideShapes())
            DrawInOrder();
        else
            DrawInBands(threads);
    }
    mTriangles.clear();
    mPixelEstimate = 0;
    mRowEstimate = 0;
}

void RenderQueue::Flush()
{
    if (mFlushing)
        return;
    mFlushing = true;
    DrawQueued();
    ++mEpoch;
    mStates.clear();
    mFast.clear();
    mFastModes.clear();
    for (auto& surface : mSurfaces)
        surface->SetPendingQueue(nullptr);
    mSurfaces.clear();
    mFlushing = false;
}
