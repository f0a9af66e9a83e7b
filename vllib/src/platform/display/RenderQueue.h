// Queued triangles of one rendering device. Draw calls only transform and
// queue; the queue is drawn when anything needs the pixels (a lock, a copy, a
// flip, the end of a scene): by one thread, shape after shape, or in
// horizontal bands spread over the rasteriser's threads, each thread taking
// neighbouring bands and setting each shape up once for the bands it draws.
// Every band draws its triangles in the order they were queued, so the
// picture does not depend on the number of threads.
//
// A frame (BeginFrame: a clear of the whole target's depth buffer or colour)
// waits in the queue with its draws. When it is drawn, each tile (a band of
// rows cut into columns) gets a fingerprint of the clear and of the shapes
// that touch it (their states, textures and vertices). A tile already holds
// the very pixels the frame would draw there, and is left alone, when its
// fingerprint equals the one it had in the target's last frame, no one else
// wrote its rows since, and that frame's drawing left its pixels as they
// were before (or it cleared them first, or it left the tile alone too):
// the same shapes on the same pixels give the same pixels. Every other tile
// is drawn as a full redraw would draw it: the shapes' spans are made as
// for the whole band and only their pixels in the tile are written, so
// small things moving over the whole screen (dust) cost only their tiles.
#pragma once

#include "platform/display/RasterTypes.h"
#include "platform/display/SpanRender.h"
#include "platform/display/TriangleRaster.h"

#include <functional>
#include <memory>
#include <vector>

class DisplayHardware;
class DisplaySurface;

class RenderQueue {
public:
    RenderQueue() = default;
    ~RenderQueue();
    RenderQueue(const RenderQueue&) = delete;
    RenderQueue& operator=(const RenderQueue&) = delete;

    // The surfaces the state reads or writes are held, and finish this queue
    // before anyone else touches them.
    uint32_t AddState(const RasterState& state, const std::shared_ptr<DisplaySurface>& target,
                      const std::shared_ptr<DisplaySurface>& depth, const std::shared_ptr<DisplaySurface>& texture);
    // Starts a frame on an empty queue: the fills of a clear of the whole
    // target (colour) and, when given, of its depth buffer, drawn with the
    // frame's shapes at the next flush.
    struct FrameClear {
        std::shared_ptr<DisplaySurface> target;
        std::shared_ptr<DisplaySurface> depth;   // null: not cleared
        bool clearTarget = false;
        uint32_t fill = 0;                       // the target's stored value
        uint32_t depthFill = 0;                  // the depth buffer's stored value
        // Not null: every frame is also drawn in full and compared (tests);
        // told of pictures that differ.
        DisplayHardware* checker = nullptr;
    };
    void BeginFrame(const FrameClear& clear);
    // While a frame waits, draws come as calls: a fingerprint of all that
    // decides the call's shapes (state, vertices, settings), the rows and
    // columns they may touch (inclusive) and a number for the emitter, which
    // queues the call's shapes when a tile it touches is drawn (in call order).
    bool InFrame() const { return mInFrame; }
    uint64_t StatePrintOf(uint32_t state) const { return mStateHashes[state]; }
    void AddCall(uint64_t print, uint32_t state, int top, int bottom, int left, int right, uint32_t number);
    // The pixels of `rect` are written by the next call whatever lies
    // beneath (an opaque cover): what was drawn there before no longer
    // decides them.
    void AddCover(const TRect& rect);
    const RasterState& StateOf(uint32_t state) const { return mStates[state]; }
    void SetCallEmitter(std::function<void(uint32_t number)> emitter) { mEmitter = std::move(emitter); }
    // While the emitter runs: whether rows top .. bottom and columns left ..
    // right (inclusive) meet a tile that is drawn (a call's parts that meet
    // none need no shapes).
    bool AreaDrawn(int top, int bottom, int left, int right) const;
    // Bands of the last frames drawn, of them those redrawn (in part or
    // whole), and the tiles redrawn (tests, benchmarks).
    int64_t FrameBands() const { return mFrameBands; }
    int64_t RedrawnBands() const { return mRedrawnBands; }
    int64_t RedrawnTiles() const { return mRedrawnTiles; }
    static constexpr int kTileColumns = 32;
    void AddTriangle(uint32_t state, const RasterVertex& a, const RasterVertex& b, const RasterVertex& c);
    // A parallelogram, vertices in order around it.
    void AddQuad(uint32_t state, const RasterVertex* quad);
    bool Empty() const { return mTriangles.empty(); }
    // Changes at every flush: state indices from before are gone.
    uint64_t Epoch() const { return mEpoch; }

    void SetThreads(int threads) { mThreads = threads; }
    void Flush();

private:
    // Pixels per row of the queued shapes, on average.
    int64_t MeanSpan() const;
    bool WideShapes() const;
    void DrawInOrder();
    void DrawInBands(int threads);
    void DrawBand(int band, const SpanWindow& window = {});
    // Asks for the lines of the next queue slot a few shapes ahead, to be
    // written: the threads that drew the last queue read them, and a write
    // that waits for each line in turn would hold the drawing thread up.
    void PrefetchSlot();
    // Asks for the lines of a queued shape, to be read.
    void PrefetchShape(uint32_t index) const;
    void DrawQueued();
    void Add(uint32_t state, const RasterVertex* v, int count);
    // Draws the frame's damaged bands; the queue goes on without a frame.
    void DrawFrame();
    // Has the emitter queue the shapes of the waiting calls that touch the
    // bands marked (null: of all).
    void EmitCalls(const std::vector<uint8_t>* bands);
    void NoteRowsWritten();
    struct Call {
        uint64_t print;
        int top, bottom, left, right;
        uint32_t number;   // kCoverNumber: a cover, no shapes of its own
    };
    static constexpr uint32_t kCoverNumber = UINT32_MAX;
    struct FrameRecord {
        uint64_t target = 0;                 // serial of the target's storage (flips exchange them)
        int width = 0, height = 0;
        uint64_t drawn = 0;                  // the write clock after the frame was drawn
        std::vector<uint64_t> tiles;         // the fingerprints
        std::vector<uint8_t> steady;         // the frame left the tile's pixels as they were
        // What the prints were made of: a frame of the same clear and calls
        // (a still screen) takes the prints as they are.
        uint64_t clear = 0;
        std::vector<Call> calls;
    };
    FrameRecord& RecordFor(const DisplaySurface& target);
    void CoverTiles(const Call& cover, int width, int height);

    std::vector<RasterState> mStates;
    std::vector<uint64_t> mStateHashes;
    std::vector<DisplaySurface*> mStateTargets;   // target and depth buffer of each state
    std::vector<DisplaySurface*> mStateDepths;
    std::vector<std::pair<int, int>> mStateRows;  // rows the state's shapes may touch (untracked draws)
    bool mInFrame = false;
    bool mFrameTrackable = false;                 // no state reads the frame's own target
    FrameClear mFrame;
    std::vector<FrameRecord> mRecords;            // of the last targets drawn, the latest first
    std::vector<uint64_t> mTilePrints;
    std::vector<int> mDamagedBands;
    std::vector<uint8_t> mTilesBefore;            // damaged tiles' pixels before they are drawn
    std::vector<Call> mCalls;
    std::function<void(uint32_t)> mEmitter;
    bool mEmitting = false;
    std::vector<uint8_t> mDamaged;                // per band, while a frame is drawn: a tile of it is
    std::vector<uint8_t> mTileDamaged;            // per tile, while a frame is drawn
    // Per band, the damaged tiles left of each column (one more than the
    // columns): whether a box meets a damaged tile costs two look-ups.
    std::vector<int32_t> mDamagedLeftOf;
    void CountDamagedTiles(int bandCount);
    bool AnyTileDamaged(int band, int first, int last) const;
    int mTileCount = 1;                           // tiles across the frame's target
    const std::vector<uint8_t>* mEmitBands = nullptr;
    std::vector<uint8_t> mPrintSame;              // per tile: the print is the last frame's
    std::vector<std::pair<int, int>> mColumns;    // per queued shape of a frame: the columns it may touch
    // The depth buffer that frames clear, shared by the storages that flips
    // exchange: which frame's fingerprint each tile's depth values come
    // from (the frame cleared them first), and the write clock then.
    uint64_t mDepthStorage = 0;
    std::vector<uint64_t> mDepthPrints;
    std::vector<uint64_t> mDepthDrawn;
    int64_t mFrameBands = 0;
    int64_t mRedrawnBands = 0;
    int64_t mRedrawnTiles = 0;
    std::vector<FastMode> mFastModes;
    std::vector<bool> mFast;
    std::vector<QueuedTriangle> mTriangles;
    std::vector<std::shared_ptr<DisplaySurface>> mSurfaces;
    std::vector<std::vector<uint32_t>> mBands;
    uint64_t mDrawing = 0;                  // the drawing in bands under way (set-ups carried between bands)
    int64_t mPixelEstimate = 0;
    int64_t mRowEstimate = 0;               // rows of the queued shapes, added up
    int mBandRows = 1;                      // rows of each band while drawing in bands
    int mThreads = 1;
    bool mFlushing = false;
    uint64_t mEpoch = 0;
};
