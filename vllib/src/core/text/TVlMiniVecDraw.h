// TVlMiniVecDraw: the vector glyph rasteriser. It scan-converts glyph
// outlines in software with 4 x 4 samples per pixel, turns the coverage of
// each pixel row into runs of equal coverage and draws every run as a
// one-pixel-high horizontal line through the renderer's line lists, or
// composites it into the locked pixels of a target texture. Rasterised
// glyphs are kept in a glyph cache (TGlyphCache) and replayed.
//
// Units: outlines are in font units; scaled, they are quarter pixels, and
// the scan runs over quarter-pixel rows; coverage, runs and the origin are
// whole pixels.
//
// Fill styles: style 255 is the first stroke, 254 the second, 1 the text
// colour, the others a glyph's own colours. Each maps to one of four colour
// ramps of 32 entries (the alpha for 1 to 16 covered samples, then full).
//
// A run of pixels s .. t - 1 of a row is a line from (s + start offset,
// row + y offset) to (t + end offset, row + y offset). Devices differ in the
// pixels a line lights, so Calibrate draws test lines with 128 choices of
// the three offsets and keeps the one that lights exactly the run's pixels.
// On the software display device (lines light the pixels whose diamond they
// leave, pixel centres on integers) that is start -0.25, end 0, y 0.25.
#pragma once

#include "core/base/Geometry.h"
#include "core/text/GlyphOutline.h"
#include "core/text/TGlyphCache.h"
#include "platform/renderer/TTexture.h"
#include "platform/renderer/TVertex.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

// Where the rasteriser's lines go instead of the renderer (benchmarks and
// tools that only want the runs).
class TLineSink {
public:
    virtual ~TLineSink() = default;
    // count vertices, two per line.
    virtual void DrawLines(const TVertex* vertices, int count) = 0;
};

// The calls a text made to the renderer, in order: its line vertices, and
// where the texture was unset and where lines were drawn. A text drawn again
// with nothing changed hands the renderer the same calls from here instead
// of placing and replaying its glyphs again.
struct TLineRecording {
    std::vector<TVertex> vertices;
    // 0: the renderer's texture was unset; n > 0: the next n vertices were
    // drawn as one line list.
    std::vector<int> steps;
    void Clear()
    {
        vertices.clear();
        steps.clear();
    }
};

struct TLineOffsets {
    float startX = 0.25f;
    float endX = 0.25f;
    float y = 0.25f;
};

class TVlMiniVecDraw {
public:
    static constexpr int kRamps = 4;
    static constexpr int kRampEntries = 32;
    static constexpr int kStyles = 256;
    static constexpr int kBatchVertices = 256;
    // After a calibration where most test lines lit nothing.
    static constexpr int kSmallBatchVertices = 64;
    static constexpr int kInitialEdges = 512;

    TVlMiniVecDraw();
    virtual ~TVlMiniVecDraw();
    TVlMiniVecDraw(const TVlMiniVecDraw&) = delete;
    TVlMiniVecDraw& operator=(const TVlMiniVecDraw&) = delete;

    // The rasteriser the text code draws with; null when none is installed.
    static TVlMiniVecDraw* GetCurrent();
    // The platform installs its own (null removes it); the caller keeps ownership.
    static void SetCurrent(TVlMiniVecDraw* draw);

    // The style's colour with its alpha times alpha: its ramp and its record.
    void SetFillColor(int style, const TColor* colour, float alpha);

    // Drawing parameters, set before drawing.
    void SetScales(float xScale, float yScale)
    {
        mXScale = xScale;
        mYScale = yScale;
    }
    void SetRotation(float cosine, float sine)
    {
        mCos = cosine;
        mSin = sine;
    }
    // Pixels on each side of every contour; 0 for none.
    void SetStrokeWidths(float first, float second)
    {
        mStroke[0] = first;
        mStroke[1] = second;
    }
    void SetItalic(bool italic) { mItalic = italic; }
    // Runs composited into a target whose empty pixels are transparent keep
    // their own colour and alpha there.
    void SetTransparentTarget(bool on) { mTransparentTarget = on; }

    // Starts drawing at (x, y) in pixels: into the target's pixels, or
    // through the renderer without a target (untextured lines). A new target
    // finishes the previous one.
    bool BeginText(float x, float y, const TTextureRef& target);
    // Draws a glyph's outline from its font's data at (x, y) quarter pixels
    // from the origin. Cached by the outline's place in the data.
    void RenderGlyph(const TGlyphOutline& outline, int x, int y);
    // The same for an outline built in a buffer of the caller's: cached by
    // its bytes.
    void RenderTemporaryGlyph(const TGlyphOutline& outline, int x, int y);
    // Draws what is pending; a locked target is unlocked (the window tree is
    // then redrawn) and dropped.
    void Finish();

    // Chooses the line offsets by drawing test lines into a texture.
    void Calibrate();
    bool IsCalibrated() const { return mCalibrated; }
    TLineOffsets GetLineOffsets() const { return mOffsets; }
    void SetLineOffsets(const TLineOffsets& offsets)
    {
        mOffsets = offsets;
        ++mRevision;
    }
    int GetBatchCapacity() const { return mBatchCapacity; }

    void SetLineSink(TLineSink* sink) { mSink = sink; }
    // Tests: walk every quarter row through the general style walk, not
    // the faster one that plain glyphs (one style, no strokes) take.
    void SetGeneralWalk(bool on)
    {
        mGeneralWalk = on;
        ++mRevision;
    }

    // Recording: texts drawn through the renderer keep their calls and hand
    // them on again while nothing they depend on changed. Off, every text is
    // rasterised from its glyphs at each drawing (tests compare the two).
    void SetTextReuse(bool on) { mTextReuse = on; }
    // True when a text drawn now, without a target, could be recorded: its
    // calls go to the renderer, reuse is on and nothing is pending.
    bool CanRecord(const TTextureRef& target) const;
    // Calls through the renderer are also kept in the recording until it is
    // set to null.
    void SetRecording(TLineRecording* recording) { mRecorder = recording; }
    // Hands the renderer the recorded calls again.
    void Replay(TLineRecording& recording);
    // Changes whenever the same glyphs may give other lines or other batches
    // (calibration, line offsets, the walk): recordings of before are stale.
    uint64_t GetRevision() const { return mRevision; }
    int GetEdgeCapacity() const { return mEdgeCapacity; }
    TGlyphCache& GetGlyphCache() { return mCache; }
    TColor32 GetRampEntry(int ramp, int entry) const { return mRamps[ramp][entry]; }
    TColor32 GetStyleRecord(int style, int entry) const { return mStyleRecords[style][entry]; }

private:
    struct TEdge {
        float x0, y0, x1, y1;  // quarter pixels, y0 <= y1
        int32_t first, last;   // the quarter rows the edge is walked on
        int32_t nextInRow;     // the next edge walked first on the same row, -1
        uint8_t style, layer;
    };
    // An edge while it is walked: its x on the current row.
    struct TActiveEdge {
        float x, slope;        // dx / dy
        int32_t last;
        uint8_t style, layer;
    };
    // What one glyph is rasterised with.
    struct TGlyphPlace {
        int64_t pixelX = 0, pixelY = 0;  // the glyph's pixel position from the origin pixel
        int remainderX = 0, remainderY = 0;
    };

    // Glyphs (VecDrawGlyph.cpp).
    void DrawGlyph(const TGlyphOutline& outline, int x, int y, bool temporary);
    void Rasterise(const TGlyphOutline& outline);
    bool Interpret(const TGlyphOutline& outline);
    void StartOutline();
    void MovePen(float x, float y);
    void LineTo(float x, float y);
    void AddStroke(float x0, float y0, float x1, float y1, int stroke);
    void Place(float& x, float& y) const;
    void AddEdge(float x0, float y0, float x1, float y1, uint8_t leftFill, uint8_t rightFill, int layer);
    void AddPlacedEdge(float x0, float y0, float x1, float y1, uint8_t leftFill, uint8_t rightFill, int layer);
    void ReplaySpans(const TGlyphCache::TSpanStart& start);

    // Scan conversion (VecDrawScan.cpp).
    void ScanConvert();
    void PrepareRows(int32_t& firstRow, int32_t& lastRow);
    void AdvanceActive(int32_t row);
    uint8_t UniformStyle() const;
    void WalkPairs(uint8_t style);
    bool WalkPixelRowPairs(uint8_t style, int32_t row);
    void WalkRow();
    void AddCoverage(int x0, int x1);
    void EmitPixelRow(int32_t row);
    void EmitRun(int start, int end, int32_t row, uint8_t level, int ramp);

    // Lines and targets (TVlMiniVecDraw.cpp).
    // Pixels left .. right - 1 of a row, from the glyph's pixel position.
    void AppendRun(int left, int right, int row, TColor32 colour)
    {
        if (mBatchCount + 2 > mBatchCapacity)
            FlushBatch();
        TVertex* v = mBatch + mBatchCount;
        v[0].x = mRunStartX + float(left);
        v[1].x = mRunEndX + float(right);
        v[0].y = v[1].y = mRunY + float(row);
        v[0].diffuse = v[1].diffuse = colour;
        mBatchCount += 2;
    }
    // Where runs of the glyph at mPlace begin: its pixel position from the
    // origin, with the line offsets.
    void PlaceRuns();
    void FlushBatch();
    void BlendBatch();
    bool LockTarget();

    // Calibration (VecDrawCalibrate.cpp).
    bool DrawCalibrationCases(const TTextureRef& texture);
    int JudgeCalibrationCases(const TTextureRef& texture, int* failures);
    void ClearCalibrationRows(const TTextureRef& texture);
    void DrawTestSpan(int x0, int x1, int y);
    static TLineOffsets CaseOffsets(int k);

    // Lines.
    TVertex mBatch[kBatchVertices];
    int mBatchCapacity = kBatchVertices;
    int mBatchCount = 0;
    std::unique_ptr<TVertexSet> mBatchSet;
    TLineSink* mSink = nullptr;
    // Recordings: the one being made, and the set that replays them.
    TLineRecording* mRecorder = nullptr;
    std::unique_ptr<TVertexSet> mReplaySet;
    bool mTextReuse = true;
    uint64_t mRevision = 0;

    // Fill styles and ramps.
    TColor32 mStyleRecords[kStyles][4];
    const TColor32* mCurrentRecord;
    TColor32 mRamps[kRamps][kRampEntries];
    uint8_t mStyleRamp[kStyles];

    // Edges and rows of the glyph being rasterised.
    std::unique_ptr<TEdge[]> mEdges;
    int mEdgeCount = 0;
    int mEdgeCapacity = kInitialEdges;
    bool mRestart = false;
    std::vector<int32_t> mRowHeads;
    int32_t mRowBase = 0;            // the quarter row of mRowHeads[0]
    // Edges walked on the current row, by x: room for every edge of the array.
    std::unique_ptr<TActiveEdge[]> mActive;
    int mActiveCount = 0;
    std::vector<std::array<float, 4>> mQuad;   // x of each active edge on four quarter rows

    // The outline being read.
    float mPenX = 0, mPenY = 0;             // font units
    float mPenPlacedX = 0, mPenPlacedY = 0; // the pen placed: quarter pixels of the glyph
    uint8_t mLeftFill = 0, mRightFill = 0, mStyleBase = 0, mStylesDefined = 0;
    int mLayer = 2;

    // Drawing parameters.
    int64_t mOriginX = 0, mOriginY = 0;   // pixels
    int mSubX = 0, mSubY = 0;             // quarter pixels, the sign of the origin's
    TGlyphPlace mPlace;
    float mRunStartX = 0, mRunEndX = 0, mRunY = 0;
    float mXScale = 1, mYScale = 1;
    float mCos = 1, mSin = 0;
    float mStroke[2] = {0, 0};
    bool mItalic = false;

    // Coverage of the current pixel row: four rows of cells, one per ramp,
    // for pixel columns -1600 .. 1599 around the glyph, and two cells more
    // for a run's end at the last column.
    static constexpr int kCells = 3200;
    static constexpr int kCellOrigin = 1600;
    uint8_t mCoverage[kRamps][kCells + 2];
    int mLowCell = kCells;
    int mHighCell = -1;
    bool mRampUsed[kRamps] = {};
    bool mGeneralWalk = false;
    // The style of the run being built, and its ramp.
    uint8_t mCurrentStyle = 0;
    int mCurrentRamp = 0;

    TGlyphCache mCache;
    bool mRecording = false;

    bool mCalibrated = false;
    TLineOffsets mOffsets;

    TTextureRef mTarget;
    TColor32* mPixels = nullptr;   // null while the target is not locked
    int mTargetWidth = 0, mTargetHeight = 0, mTargetPitch = 0;
    bool mTransparentTarget = false;
};
