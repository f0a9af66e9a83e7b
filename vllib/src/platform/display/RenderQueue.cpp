// Queued drawing, binned into bands of rows at flush time.
#include "platform/display/RenderQueue.h"

#include "platform/display/DisplayHardware.h"
#include "platform/display/DisplaySurface.h"
#include "platform/display/Fingerprint.h"
#include "platform/display/RasterWorkers.h"
#include "platform/display/SpanRender.h"
#include "platform/display/SurfaceBlit.h"
#include "platform/display/TriangleRaster.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#include <immintrin.h>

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
// A frame's redraw of its damaged tiles below this many (estimated) pixels,
// about a millisecond on one thread, is drawn by the calling thread: the
// frame is in time either way, and waking the workers for a few hundred
// tiles (dust drifting over a still screen, thirty times a second) costs
// more processor time than the drawing itself.
constexpr int64_t kThreadedRedrawPixels = 1 << 20;

// Frames are compared in the bands that surfaces note their writes in.
constexpr int kFrameBandRows = DisplaySurface::kWriteBandRows;
// Targets whose last frames are remembered (the screen's back buffer and a
// few textures drawn into).
constexpr size_t kFrameRecords = 4;

// Everything of a state that decides its pixels, but where it draws (the
// frame's target): the texture by identity and by when it was last written.
uint64_t StatePrint(const RasterState& st, const DisplaySurface* texture)
{
    Fingerprint p;
    for (uint64_t v : {uint64_t(st.blend), uint64_t(st.srcBlend), uint64_t(st.destBlend), uint64_t(st.alphaTest),
                       uint64_t(st.alphaFunc), uint64_t(st.alphaRef), uint64_t(st.depthTest), uint64_t(st.depthWrite),
                       uint64_t(st.depthFunc), uint64_t(st.colourOp), uint64_t(st.colourArg1),
                       uint64_t(st.colourArg2), uint64_t(st.alphaOp), uint64_t(st.alphaArg1), uint64_t(st.alphaArg2),
                       uint64_t(st.addressU), uint64_t(st.addressV), uint64_t(st.linearFilter),
                       uint64_t(st.textureFactor), uint64_t(st.specular), uint64_t(st.gouraud),
                       uint64_t(st.forceGeneric), uint64_t(st.spanIsa), uint64_t(int64_t(st.scissor.left)),
                       uint64_t(int64_t(st.scissor.top)), uint64_t(int64_t(st.scissor.right)),
                       uint64_t(int64_t(st.scissor.bottom)), uint64_t(st.target.layout),
                       uint64_t(st.target.depth != nullptr), uint64_t(st.target.depthLayout),
                       uint64_t(st.mips.count)})
        p.Add(v);
    for (int i = 0; i < st.mips.count; ++i) {
        const RasterTexture& t = st.mips.levels[i];
        p.Add(reinterpret_cast<uintptr_t>(t.bits));
        p.Add(uint64_t(t.pitch) | uint64_t(t.width) << 20 | uint64_t(t.height) << 40);
        p.Add(uint64_t(t.layout));
    }
    p.Add(texture ? texture->Serial() : 0);
    p.Add(texture ? texture->LastWritten() : 0);
    return p.h;
}

}  // namespace

RenderQueue::~RenderQueue()
{
    Flush();
}

uint32_t RenderQueue::AddState(const RasterState& state, const std::shared_ptr<DisplaySurface>& target,
                               const std::shared_ptr<DisplaySurface>& depth,
                               const std::shared_ptr<DisplaySurface>& texture)
{
    for (const auto* surface : {&target, &depth, &texture}) {
        if (!*surface || (*surface)->PendingQueue() == this)
            continue;
        (*surface)->FinishPendingDraws();
        (*surface)->SetPendingQueue(this);
        mSurfaces.push_back(*surface);
    }
    // A frame is compared band by band only while it draws on its own target
    // and reads nothing it writes.
    if (mInFrame && (target != mFrame.target || (texture && (texture == mFrame.target || texture == mFrame.depth))))
        mFrameTrackable = false;
    mStateHashes.push_back(mInFrame ? StatePrint(state, texture.get()) : 0);
    mStateTargets.push_back(target.get());
    mStateDepths.push_back(state.depthWrite ? depth.get() : nullptr);
    mStateRows.emplace_back(INT32_MAX, -1);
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

// A prefetch for writing: the line comes to this core owned, not shared.
__attribute__((target("prfchw"))) void RenderQueue::PrefetchSlot()
{
    constexpr size_t kAhead = 6;
    if (mTriangles.size() + kAhead < mTriangles.capacity()) {
        const char* slot = reinterpret_cast<const char*>(mTriangles.data() + mTriangles.size() + kAhead);
        for (size_t line = 0; line < sizeof(QueuedTriangle) + 63; line += 64)
            __builtin_prefetch(slot + line, 1, 3);
    }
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
    PrefetchSlot();
    QueuedTriangle& t = mTriangles.emplace_back();
    t.state = state;
    t.top = rowTop;
    t.bottom = rowBottom;
    auto& rows = mStateRows[state];
    rows.first = std::min(rows.first, rowTop);
    rows.second = std::max(rows.second, rowBottom);
    t.quad = count == 4;
    std::memcpy(t.v, v, sizeof(RasterVertex) * size_t(count));
    float width = std::min(right, float(scissor.right)) - std::max(left, float(scissor.left)) + 1;
    mPixelEstimate += int64_t(std::max(0.0f, width)) * (t.bottom - t.top + 1) * (count - 2) / 2;
    if (mInFrame || mEmitting)
        mColumns.emplace_back(std::max(scissor.left, int(std::floor(left))),
                              std::min(scissor.right - 1, int(std::ceil(right))));
    mRowEstimate += t.bottom - t.top + 1;
    if (mTriangles.size() >= kMaxQueued && !mEmitting) {
        if (mInFrame)
            DrawFrame();
        else
            DrawQueued();
    }
}

namespace {

// The set-ups of the shapes a band drew that reach into the band below,
// kept by the thread that drew it: when the next band it draws is that one,
// of the same drawing, it takes them rather than set them up again. Bands
// share nothing, so threads drawing neighbouring bands never wait for one
// another nor pass set-ups (or the lines they sit in) between their caches.
struct BandCarry {
    struct Kept {
        uint32_t index = 0;             // in the queue
        ShapeSetup shape;
    };
    uint64_t drawing = 0;
    int band = -1;
    std::vector<Kept> kept, next;       // in queue order; sizes only grow
    size_t keptCount = 0;
};
thread_local BandCarry tCarry;
std::atomic<uint64_t> gDrawings{0};

}  // namespace

void RenderQueue::DrawBand(int band, const SpanWindow& window)
{
    const int rowTop = band * mBandRows, rowEnd = rowTop + mBandRows;
    BandCarry& carry = tCarry;
    const size_t carried = carry.drawing == mDrawing && carry.band == band - 1 ? carry.keptCount : 0;
    size_t nextCount = 0, from = 0;
    ShapeSetup own;
    const bool windowed = window.left > SpanWindow{}.left || window.right < SpanWindow{}.right;
    // The shapes come from the thread that queued them: those a few places
    // ahead are asked for while this one is drawn.
    constexpr size_t kAhead = 4;
    const std::vector<uint32_t>& indices = mBands[size_t(band)];
    for (size_t i = 0; i < indices.size(); ++i) {
        if (i + kAhead < indices.size())
            PrefetchShape(indices[i + kAhead]);
        const uint32_t index = indices[i];
        if (windowed && (mColumns[index].second < window.left || mColumns[index].first >= window.right))
            continue;
        const QueuedTriangle& t = mTriangles[index];
        const bool reaches = t.bottom >= rowEnd;
        if (reaches && carry.next.size() <= nextCount)
            carry.next.resize(nextCount + 1);
        while (from < carried && carry.kept[from].index < index)
            ++from;
        const ShapeSetup* shape;
        if (from < carried && carry.kept[from].index == index) {
            shape = &carry.kept[from].shape;
            if (reaches)
                carry.next[nextCount].shape = *shape;
        } else {
            ShapeSetup& made = reaches ? carry.next[nextCount].shape : own;
            SetUpShape(mStates[t.state], mFast[t.state] ? &mFastModes[t.state] : nullptr, t.v, t.quad ? 4 : 3, made);
            shape = &made;
        }
        if (reaches) {
            carry.next[nextCount].index = index;
            shape = &carry.next[nextCount++].shape;
        }
        TRect clip = mStates[t.state].scissor;
        clip.top = std::max(clip.top, rowTop);
        clip.bottom = std::min(clip.bottom, rowEnd);
        DrawShape(*shape, clip, window);
    }
    carry.kept.swap(carry.next);
    carry.keptCount = nextCount;
    carry.drawing = mDrawing;
    carry.band = band;
}

void RenderQueue::PrefetchShape(uint32_t index) const
{
    const char* shape = reinterpret_cast<const char*>(&mTriangles[index]);
    for (size_t line = 0; line < sizeof(QueuedTriangle); line += 64)
        _mm_prefetch(shape + line, _MM_HINT_T0);
}

void RenderQueue::DrawInOrder()
{
    // The queue is longer than the nearer caches hold: shapes a few places
    // ahead are asked for while this one is drawn.
    constexpr size_t kAhead = 4;
    ShapeSetup shape;
    for (size_t i = 0; i < mTriangles.size(); ++i) {
        if (i + kAhead < mTriangles.size())
            PrefetchShape(uint32_t(i + kAhead));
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
    mDrawing = ++gDrawings;
    RasterWorkers::Instance().Run(bandCount, threads, [this](int band) { DrawBand(band); });
}

void RenderQueue::NoteRowsWritten()
{
    for (size_t i = 0; i < mStateRows.size(); ++i) {
        auto& rows = mStateRows[i];
        if (rows.second < rows.first)
            continue;
        mStateTargets[i]->NoteWritten(rows.first, rows.second + 1);
        if (mStateDepths[i])
            mStateDepths[i]->NoteWritten(rows.first, rows.second + 1);
        rows = {INT32_MAX, -1};
    }
}

void RenderQueue::DrawQueued()
{
    NoteRowsWritten();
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
    mColumns.clear();
    mPixelEstimate = 0;
    mRowEstimate = 0;
}

void RenderQueue::AddCall(uint64_t print, uint32_t state, int top, int bottom, int left, int right, uint32_t number)
{
    const TRect& scissor = mStates[state].scissor;
    top = std::max(top, scissor.top);
    bottom = std::min(bottom, scissor.bottom - 1);
    left = std::max(left, scissor.left);
    right = std::min(right, scissor.right - 1);
    if (top > bottom || left > right)
        return;
    mCalls.push_back({print, top, bottom, left, right, number});
}

void RenderQueue::AddCover(const TRect& rect)
{
    if (rect.Width() > 0 && rect.Height() > 0)
        mCalls.push_back({0, rect.top, rect.bottom - 1, rect.left, rect.right - 1, kCoverNumber});
}

void RenderQueue::BeginFrame(const FrameClear& clear)
{
    Flush();
    mFrame = clear;
    mInFrame = true;
    mFrameTrackable = true;
    for (const auto* surface : {&clear.target, &clear.depth}) {
        if (!*surface || (*surface)->PendingQueue() == this)
            continue;
        (*surface)->FinishPendingDraws();
        (*surface)->SetPendingQueue(this);
        mSurfaces.push_back(*surface);
    }
}

RenderQueue::FrameRecord& RenderQueue::RecordFor(const DisplaySurface& target)
{
    auto found = std::find_if(mRecords.begin(), mRecords.end(),
                              [&](const FrameRecord& r) { return r.target == target.Level(0).serial; });
    if (found == mRecords.end()) {
        if (mRecords.size() >= kFrameRecords)
            mRecords.pop_back();
        found = mRecords.insert(mRecords.begin(), FrameRecord{});
        found->target = target.Level(0).serial;
    } else if (found != mRecords.begin()) {
        std::rotate(mRecords.begin(), found, found + 1);
        found = mRecords.begin();
    }
    return *found;
}

void RenderQueue::EmitCalls(const std::vector<uint8_t>* bands)
{
    mEmitting = true;
    mEmitBands = bands;
    // A call told shape by shape comes as neighbouring pieces of one number: emitted once.
    int64_t emitted = -1;
    for (const Call& call : mCalls) {
        if (int64_t(call.number) == emitted || call.number == kCoverNumber)
            continue;
        if (mEmitter && AreaDrawn(call.top, call.bottom, call.left, call.right)) {
            mEmitter(call.number);
            emitted = call.number;
        }
    }
    mEmitting = false;
    mEmitBands = nullptr;
    mCalls.clear();
}

void RenderQueue::CountDamagedTiles(int bandCount)
{
    const int columns = mTileCount;
    mDamagedLeftOf.resize(size_t(bandCount) * size_t(columns + 1));
    for (int b = 0; b < bandCount; ++b) {
        int32_t* left = &mDamagedLeftOf[size_t(b) * size_t(columns + 1)];
        left[0] = 0;
        for (int c = 0; c < columns; ++c)
            left[c + 1] = left[c] + mTileDamaged[size_t(b) * size_t(columns) + size_t(c)];
    }
}

bool RenderQueue::AnyTileDamaged(int band, int first, int last) const
{
    first = std::max(first, 0);
    if (first > last)
        return false;
    const int32_t* left = &mDamagedLeftOf[size_t(band) * size_t(mTileCount + 1)];
    return left[last + 1] > left[first];
}

void RenderQueue::CoverTiles(const Call& cover, int width, int height)
{
    // Tiles wholly inside the cover start afresh from it: a print of their
    // own, the same for every such tile and frame (what the cover draws
    // there comes next, in its own prints).
    constexpr uint64_t kCoveredPrint = 0x636f766572656421ull;
    const int columns = mTileCount;
    const int firstColumn = (cover.left + kTileColumns - 1) / kTileColumns;
    const int firstBand = (cover.top + kFrameBandRows - 1) / kFrameBandRows;
    for (int b = firstBand; b * kFrameBandRows <= cover.bottom; ++b) {
        if (std::min(height, (b + 1) * kFrameBandRows) - 1 > cover.bottom)
            break;
        for (int c = firstColumn; c < columns && c * kTileColumns <= cover.right; ++c) {
            if (std::min(width, (c + 1) * kTileColumns) - 1 > cover.right)
                break;
            mTilePrints[size_t(b) * size_t(columns) + size_t(c)] = kCoveredPrint;
        }
    }
}

bool RenderQueue::AreaDrawn(int top, int bottom, int left, int right) const
{
    if (!mEmitBands)
        return true;
    const int last = int(mEmitBands->size()) - 1;
    const int first = left / kTileColumns, lastColumn = std::min(right / kTileColumns, mTileCount - 1);
    for (int b = std::max(0, top / kFrameBandRows); b <= std::min(last, bottom / kFrameBandRows); ++b)
        if ((*mEmitBands)[size_t(b)] && AnyTileDamaged(b, first, lastColumn))
            return true;
    return false;
}

void RenderQueue::DrawFrame()
{
    mInFrame = false;
    DisplaySurface& target = *mFrame.target;
    DisplaySurface* depth = mFrame.depth.get();
    const int width = target.Width(), height = target.Height();
    const int bandCount = (height + kFrameBandRows - 1) / kFrameBandRows;
    const int columns = (width + kTileColumns - 1) / kTileColumns;
    const int tileCount = bandCount * columns;
    mTileCount = columns;
    const bool clearTarget = mFrame.clearTarget;
    auto fillRect = [&](const TRect& rect, int threads) {
        if (clearTarget)
            BlitFill(target.Level(0), target.Layout(), rect, mFrame.fill, threads);
        if (depth)
            BlitFill(depth->Level(0), depth->Layout(), rect, mFrame.depthFill, threads);
    };
    FrameRecord& record = RecordFor(target);
    mFrameBands += bandCount;
    if (!mFrameTrackable) {
        mDepthPrints.clear();
        // Drawn as it comes, and in full the next time too.
        fillRect(TRect(0, 0, width, height), mThreads);
        target.NoteWritten();
        if (depth)
            depth->NoteWritten();
        record.tiles.clear();
        record.calls.clear();
        mRedrawnBands += bandCount;
        mRedrawnTiles += tileCount;
        EmitCalls(nullptr);
        DrawQueued();
        return;
    }

    // The fingerprints: the clear's, then every call's in order.
    Fingerprint clearPrint;
    clearPrint.Add(clearTarget ? uint64_t(mFrame.fill) | (1ull << 40) : 0);
    clearPrint.Add(depth ? uint64_t(mFrame.depthFill) | (1ull << 40) : 0);
    const auto sameBox = [](const Call& a, const Call& b) {
        return a.print == b.print && a.top == b.top && a.bottom == b.bottom && a.left == b.left && a.right == b.right;
    };
    if (record.width == width && record.height == height && record.tiles.size() == size_t(tileCount) &&
        record.clear == clearPrint.h &&
        std::equal(mCalls.begin(), mCalls.end(), record.calls.begin(), record.calls.end(), sameBox)) {
        mTilePrints = record.tiles;
    } else {
        mTilePrints.assign(size_t(tileCount), clearPrint.h);
        // Depth written beneath a cover could still decide what a depth test
        // above it lets through: such frames use no covers.
        const bool depthWritten =
            std::any_of(mStateDepths.begin(), mStateDepths.end(), [](const DisplaySurface* d) { return d != nullptr; });
        for (const Call& call : mCalls) {
            if (call.number == kCoverNumber) {
                if (!depthWritten)
                    CoverTiles(call, width, height);
                continue;
            }
            const int first = call.left / kTileColumns, last = std::min(call.right / kTileColumns, columns - 1);
            for (int b = call.top / kFrameBandRows; b <= std::min(call.bottom / kFrameBandRows, bandCount - 1); ++b)
                for (int c = first; c <= last; ++c) {
                    uint64_t& print = mTilePrints[size_t(b) * size_t(columns) + size_t(c)];
                    Fingerprint tile{print};
                    tile.Add(call.print);
                    print = tile.h;
                }
        }
        record.clear = clearPrint.h;
        record.calls = mCalls;
    }

    const bool comparable = record.width == width && record.height == height &&
                            record.tiles.size() == mTilePrints.size() && record.steady.size() == mTilePrints.size();
    if (!comparable)
        record.steady.assign(size_t(tileCount), 0);
    if (depth && (mDepthStorage != depth->Level(0).serial || mDepthPrints.size() != size_t(tileCount))) {
        mDepthStorage = depth->Level(0).serial;
        mDepthPrints.assign(size_t(tileCount), 0);
        mDepthDrawn.assign(size_t(tileCount), 0);
    }
    mDamagedBands.clear();
    mPrintSame.assign(size_t(tileCount), 0);
    mTileDamaged.assign(size_t(tileCount), 0);
    mDamaged.assign(size_t(bandCount), 0);
    int64_t damagedTiles = 0;
    for (int b = 0; b < bandCount; ++b) {
        // A band written since by others (a cursor put onto the picture)
        // has only the tiles of the columns written drawn again.
        const bool untouched = target.BandWritten(b) <= record.drawn;
        for (int t = b * columns; t < (b + 1) * columns; ++t) {
            const int c = t - b * columns;
            const auto written = [&](const DisplaySurface& s) {
                return s.WrittenIn(b, s.ColumnsOf(c * kTileColumns, (c + 1) * kTileColumns));
            };
            mPrintSame[size_t(t)] = comparable && record.tiles[size_t(t)] == mTilePrints[size_t(t)];
            bool same = mPrintSame[size_t(t)] && record.steady[size_t(t)] &&
                        (untouched || written(target) <= record.drawn) &&
                        (!depth || (mDepthPrints[size_t(t)] == mTilePrints[size_t(t)] &&
                                    (depth->BandWritten(b) <= mDepthDrawn[size_t(t)] ||
                                     written(*depth) <= mDepthDrawn[size_t(t)])));
            mTileDamaged[size_t(t)] = !same;
            damagedTiles += !same;
            mDamaged[size_t(b)] |= !same;
        }
        if (mDamaged[size_t(b)])
            mDamagedBands.push_back(b);
    }
    mRedrawnBands += int64_t(mDamagedBands.size());
    mRedrawnTiles += damagedTiles;

    if (!mDamagedBands.empty() || mFrame.checker) {
        // Only the calls that touch a tile drawn now become shapes (all of
        // them when the check draws the whole frame too), binned into the
        // bands drawn.
        if (mFrame.checker) {
            const std::vector<uint8_t> bands = mDamaged, tiles = mTileDamaged;
            mDamaged.assign(size_t(bandCount), 1);
            mTileDamaged.assign(size_t(tileCount), 1);
            CountDamagedTiles(bandCount);
            EmitCalls(&mDamaged);
            mDamaged = bands;
            mTileDamaged = tiles;
            CountDamagedTiles(bandCount);
        } else {
            CountDamagedTiles(bandCount);
            EmitCalls(&mDamaged);
        }
        if (int(mBands.size()) < bandCount)
            mBands.resize(size_t(bandCount));
        for (int b = 0; b < bandCount; ++b)
            mBands[size_t(b)].clear();
        for (uint32_t i = 0; i < mTriangles.size(); ++i) {
            const QueuedTriangle& t = mTriangles[i];
            const int first = std::max(0, mColumns[i].first / kTileColumns);
            const int last = std::min(mColumns[i].second / kTileColumns, columns - 1);
            for (int b = t.top / kFrameBandRows; b <= std::min(t.bottom / kFrameBandRows, bandCount - 1); ++b)
                if (mFrame.checker || AnyTileDamaged(b, first, last))
                    mBands[size_t(b)].push_back(i);
        }
        mBandRows = kFrameBandRows;
        const SurfaceStorage& pixels = target.Level(0);
        const int pixelBytes = BytesPerPixel(target.Layout());
        const size_t rowBytes = size_t(width) * size_t(pixelBytes);
        const size_t tileRowBytes = size_t(kTileColumns) * size_t(pixelBytes);
        const size_t tileBytes = tileRowBytes * kFrameBandRows;
        auto drawBands = [&](const std::vector<int>& bands, bool whole) {
            // Drawn over what the tile holds, the same calls may leave it as
            // it was: then the next frame may leave it alone. Calls that
            // changed are taken to change the pixels (the next frame, if it
            // has them again, looks).
            const bool keepBefore = !whole && !clearTarget;
            if (keepBefore)
                mTilesBefore.resize(tileBytes * size_t(columns) * bands.size());
            int64_t tiles = whole ? int64_t(columns) * int64_t(bands.size()) : damagedTiles;
            int64_t estimate = mPixelEstimate * tiles / std::max(1, tileCount) + tiles * kTileColumns * kFrameBandRows;
            int threads = estimate >= (whole ? kThreadedPixels : kThreadedRedrawPixels) ? mThreads : 1;
            mDrawing = ++gDrawings;
            RasterWorkers::Instance().Run(int(bands.size()), threads, [&](int job) {
                const int band = bands[size_t(job)];
                const int top = band * kFrameBandRows, bottom = std::min(height, (band + 1) * kFrameBandRows);
                auto tileColumns = [&](int c) {
                    return std::pair{c * kTileColumns, std::min(width, (c + 1) * kTileColumns)};
                };
                auto before = [&](int c) {
                    return mTilesBefore.data() + tileBytes * (size_t(job) * size_t(columns) + size_t(c));
                };
                auto damaged = [&](int c) { return whole || mTileDamaged[size_t(band) * size_t(columns) + size_t(c)]; };
                for (int c = 0; keepBefore && c < columns; ++c) {
                    if (!damaged(c) || !mPrintSame[size_t(band) * size_t(columns) + size_t(c)])
                        continue;
                    auto [left, right] = tileColumns(c);
                    for (int y = top; y < bottom; ++y)
                        std::memcpy(before(c) + tileRowBytes * size_t(y - top), pixels.Row(y) + size_t(left) * pixelBytes,
                                    size_t(right - left) * size_t(pixelBytes));
                }
                // Runs of damaged tiles side by side are drawn as one window.
                for (int c = 0; c < columns;) {
                    if (!damaged(c)) {
                        ++c;
                        continue;
                    }
                    int end = c + 1;
                    while (end < columns && damaged(end))
                        ++end;
                    const int left = tileColumns(c).first, right = tileColumns(end - 1).second;
                    fillRect(TRect(left, top, right, bottom), 1);
                    DrawBand(band, whole && c == 0 && end == columns ? SpanWindow{} : SpanWindow{left, right});
                    c = end;
                }
                for (int c = 0; !whole && c < columns; ++c) {
                    const size_t t = size_t(band) * size_t(columns) + size_t(c);
                    if (!damaged(c))
                        continue;
                    bool steady = clearTarget || (keepBefore && mPrintSame[t]);
                    auto [left, right] = tileColumns(c);
                    for (int y = top; !clearTarget && steady && y < bottom; ++y)
                        steady = std::memcmp(before(c) + tileRowBytes * size_t(y - top),
                                             pixels.Row(y) + size_t(left) * pixelBytes,
                                             size_t(right - left) * size_t(pixelBytes)) == 0;
                    record.steady[t] = steady;
                }
            });
        };
        if (mFrame.checker) {
            // The check: the whole frame drawn first, then the surfaces as
            // they were and the frame drawn as usual; the pictures must agree.
            std::vector<uint8_t> start, startDepth, full;
            auto save = [](const DisplaySurface& s, std::vector<uint8_t>& out) {
                const SurfaceStorage& level = s.Level(0);
                out.assign(level.bits, level.bits + size_t(level.pitch) * size_t(level.height));
            };
            auto restore = [](DisplaySurface& s, const std::vector<uint8_t>& in) {
                std::memcpy(s.Level(0).bits, in.data(), in.size());
            };
            save(target, start);
            if (depth)
                save(*depth, startDepth);
            std::vector<int> all(static_cast<size_t>(bandCount));
            for (int b = 0; b < bandCount; ++b)
                all[size_t(b)] = b;
            drawBands(all, true);
            save(target, full);
            restore(target, start);
            if (depth)
                restore(*depth, startDepth);
            drawBands(mDamagedBands, false);
            for (int y = 0; y < height; ++y)
                if (std::memcmp(pixels.Row(y), full.data() + size_t(y) * size_t(pixels.pitch), rowBytes) != 0) {
                    mFrame.checker->NoteDamageMismatch();
                    break;
                }
        } else {
            drawBands(mDamagedBands, false);
        }
        // Each band is noted written in the columns of its tiles drawn, so
        // that the screen compares and takes only those.
        for (int band : mDamagedBands) {
            uint64_t written = 0;
            for (int c = 0; c < columns; ++c)
                if (mTileDamaged[size_t(band) * size_t(columns) + size_t(c)])
                    written |= target.ColumnsOf(c * kTileColumns, (c + 1) * kTileColumns);
            const int top = band * kFrameBandRows, bottom = top + kFrameBandRows;
            target.NoteWritten(top, bottom, written);
            if (depth)
                depth->NoteWritten(top, bottom, written);
        }
        // The depth buffer's bands were noted written: their tiles left
        // alone keep the depth values of their print all the same.
        if (depth) {
            const uint64_t clock = DisplaySurface::WriteClock();
            for (int b : mDamagedBands)
                for (int t = b * columns; t < (b + 1) * columns; ++t) {
                    if (mTileDamaged[size_t(t)])
                        mDepthPrints[size_t(t)] = mTilePrints[size_t(t)];
                    mDepthDrawn[size_t(t)] = clock;
                }
        }
    }
    for (auto& rows : mStateRows)
        rows = {INT32_MAX, -1};
    record.width = width;
    record.height = height;
    record.tiles = mTilePrints;
    record.drawn = DisplaySurface::WriteClock();
    mCalls.clear();
    mTriangles.clear();
    mColumns.clear();
    mPixelEstimate = 0;
    mRowEstimate = 0;
}

void RenderQueue::Flush()
{
    if (mFlushing)
        return;
    mFlushing = true;
    if (mInFrame)
        DrawFrame();
    else
        DrawQueued();
    ++mEpoch;
    mStates.clear();
    mStateHashes.clear();
    mStateTargets.clear();
    mStateDepths.clear();
    mStateRows.clear();
    mFast.clear();
    mFastModes.clear();
    for (auto& surface : mSurfaces)
        surface->SetPendingQueue(nullptr);
    mSurfaces.clear();
    mFlushing = false;
}
