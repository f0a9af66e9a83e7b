// Queued triangles of one rendering device. Draw calls only transform and
// queue; the queue is drawn when anything needs the pixels (a lock, a copy, a
// flip, the end of a scene): by one thread, shape after shape, or in
// horizontal bands spread over the rasteriser's threads, each shape set up
// once for all its bands. Every band draws its triangles in the order they
// were queued, so the picture does not depend on the number of threads.
#pragma once

#include "platform/display/RasterTypes.h"
#include "platform/display/SpanRender.h"
#include "platform/display/TriangleRaster.h"

#include <memory>
#include <vector>

class DisplaySurface;

class RenderQueue {
public:
    RenderQueue() = default;
    ~RenderQueue();
    RenderQueue(const RenderQueue&) = delete;
    RenderQueue& operator=(const RenderQueue&) = delete;

    // The surfaces the state reads or writes are held, and finish this queue
    // before anyone else touches them.
    uint32_t AddState(const RasterState& state, const std::vector<std::shared_ptr<DisplaySurface>>& surfaces);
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
    void DrawBand(int band);
    // The queued shape's set-up, made by the first band that draws it (or
    // into `own` while another band is still making it).
    const ShapeSetup& Shape(uint32_t index, ShapeSetup& own);
    void DrawQueued();
    void Add(uint32_t state, const RasterVertex* v, int count);

    std::vector<RasterState> mStates;
    std::vector<FastMode> mFastModes;
    std::vector<bool> mFast;
    std::vector<QueuedTriangle> mTriangles;
    std::vector<std::shared_ptr<DisplaySurface>> mSurfaces;
    std::vector<std::vector<uint32_t>> mBands;
    std::vector<ShapeSetup> mShapes;        // per queued shape while the queue is drawn
    std::vector<uint8_t> mShapeReady;       // kShapeEmpty, kShapeBusy or kShapeReady, shared by the bands
    int64_t mPixelEstimate = 0;
    int64_t mRowEstimate = 0;               // rows of the queued shapes, added up
    int mBandRows = 1;                      // rows of each band while drawing in bands
    int mThreads = 1;
    bool mFlushing = false;
    uint64_t mEpoch = 0;
};
