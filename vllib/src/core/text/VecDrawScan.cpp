// Scan conversion of a glyph's edges: quarter row by quarter row, the
// active edges decide which fill style covers each stretch (the highest
// layer wins; strokes fill by the non-zero rule, the glyph's own fills
// even-odd per style); the covered quarter samples are summed per pixel in
// difference cells, and every pixel row becomes runs of equal coverage.
#include "core/text/TVlMiniVecDraw.h"

#include "core/text/TextNumbers.h"

#include <algorithm>

namespace {

// Quarter pixels that the coverage cells reach on either side of the glyph.
constexpr int kQuarterReach = 6400;

}  // namespace

void TVlMiniVecDraw::ScanConvert()
{
    if (mEdgeCount == 0)
        return;
    int32_t firstRow, lastRow;
    PrepareRows(firstRow, lastRow);
    mCurrentStyle = 0;
    mCurrentRamp = mStyleRamp[0];
    mActive.clear();
    for (int32_t row = firstRow; row <= lastRow; ++row) {
        AdvanceActive(row);
        WalkRow();
        if ((row & 3) == 3)
            EmitPixelRow(row >> 2);
    }
    EmitPixelRow(lastRow >> 2);
}

// Every edge goes into the list of the first row it is walked on; the rows
// cover all of them, however far strokes or a turn take them.
void TVlMiniVecDraw::PrepareRows(int32_t& firstRow, int32_t& lastRow)
{
    firstRow = mEdges[0].first;
    lastRow = mEdges[0].last;
    for (int i = 1; i < mEdgeCount; ++i) {
        firstRow = std::min(firstRow, mEdges[size_t(i)].first);
        lastRow = std::max(lastRow, mEdges[size_t(i)].last);
    }
    size_t rows = size_t(lastRow - firstRow + 1);
    if (mRowHeads.size() < rows) {
        size_t capacity = std::max<size_t>(mRowHeads.size(), 4096);
        while (capacity < rows)
            capacity *= 2;
        mRowHeads.assign(capacity, -1);
    }
    mRowBase = firstRow;
    for (int i = mEdgeCount - 1; i >= 0; --i) {
        TEdge& e = mEdges[size_t(i)];
        int32_t& head = mRowHeads[size_t(e.first - firstRow)];
        e.nextInRow = head;
        head = i;
    }
}

void TVlMiniVecDraw::AdvanceActive(int32_t row)
{
    size_t kept = 0;
    for (int32_t index : mActive) {
        TEdge& e = mEdges[size_t(index)];
        if (e.last < row)
            continue;
        e.x += e.slope;
        mActive[kept++] = index;
    }
    mActive.resize(kept);
    // Edges cross rarely: the list is nearly sorted.
    for (size_t i = 1; i < mActive.size(); ++i)
        for (size_t j = i; j > 0 && mEdges[size_t(mActive[j - 1])].x > mEdges[size_t(mActive[j])].x; --j)
            std::swap(mActive[j - 1], mActive[j]);
    int32_t& head = mRowHeads[size_t(row - mRowBase)];
    for (int32_t index = head; index >= 0;) {
        TEdge& e = mEdges[size_t(index)];
        e.slope = (e.x1 - e.x0) / (e.y1 - e.y0);
        e.x = e.x0 + (float(row) - e.y0) * e.slope;
        mActive.push_back(index);
        for (size_t j = mActive.size() - 1; j > 0 && mEdges[size_t(mActive[j - 1])].x > e.x; --j)
            std::swap(mActive[j - 1], mActive[j]);
        index = e.nextInRow;
    }
    head = -1;
}

void TVlMiniVecDraw::WalkRow()
{
    uint8_t styles[4] = {0, 0, 0, 0};
    int winding[2] = {0, 0};
    mRunOpen = false;
    for (int32_t index : mActive) {
        const TEdge& e = mEdges[size_t(index)];
        uint8_t inForce = styles[3] ? styles[3] : styles[2] ? styles[2] : styles[1] ? styles[1] : styles[0];
        int x = std::clamp(RoundHalfAway(e.x), -(1 << 28), 1 << 28);
        if (!inForce) {
            FlushPending();
            mRunStart = x;
        } else {
            if (inForce != mCurrentStyle) {
                FlushPending();
                mCurrentStyle = inForce;
                mCurrentRamp = mStyleRamp[inForce];
            }
            mRunEnd = x;
            mRunOpen = true;
        }
        if (e.layer < 2) {
            winding[e.layer] += e.style ? 1 : -1;
            styles[e.layer] = winding[e.layer] ? uint8_t(255 - e.layer) : 0;
        } else {
            styles[e.layer] = styles[e.layer] == e.style ? 0 : e.style;
        }
    }
    FlushPending();
}

// The pending run goes to the current ramp; a run that goes on in another
// style starts where this one ended.
void TVlMiniVecDraw::FlushPending()
{
    if (!mRunOpen)
        return;
    AddCoverage(mRunStart, mRunEnd);
    mRunStart = mRunEnd;
    mRunOpen = false;
}

// Quarter samples x0 .. x1 (inclusive) of the current quarter row, relative
// to the glyph's pixel column. Each cell holds the difference from the
// previous one, so a run costs four cell updates whatever its length.
void TVlMiniVecDraw::AddCoverage(int x0, int x1)
{
    if (x1 < -kQuarterReach || x0 >= kQuarterReach)
        return;
    x0 = std::max(x0, -kQuarterReach);
    x1 = std::min(x1, kQuarterReach - 1);
    int p = (x0 + kQuarterReach) >> 2;
    int q = (x1 + kQuarterReach + 1) >> 2;
    // The low two bits: a run left of the glyph's column starts partway into a pixel too.
    int r0 = x0 & 3, r1 = (x1 + 1) & 3;
    uint8_t* cells = mCoverage[mCurrentRamp];
    cells[p] = uint8_t(cells[p] + 4 - r0);
    cells[p + 1] = uint8_t(cells[p + 1] + r0);
    cells[q] = uint8_t(cells[q] + r1 - 4);
    cells[q + 1] = uint8_t(cells[q + 1] - r1);
    mLowCell = std::min(mLowCell, p);
    mHighCell = std::max(mHighCell, q + 1);
    mRampUsed[mCurrentRamp] = true;
}

// The summed cells of each used ramp, as runs of equal level; level L is
// L + 1 covered samples of 16, 255 none.
void TVlMiniVecDraw::EmitPixelRow(int32_t row)
{
    if (mHighCell < 0)
        return;
    int end = std::min(mHighCell + 1, kCells + 1);
    for (int ramp = 0; ramp < kRamps; ++ramp) {
        if (!mRampUsed[ramp])
            continue;
        mRampUsed[ramp] = false;
        uint8_t* cells = mCoverage[ramp];
        uint8_t sum = 255, level = 255;
        int start = mLowCell;
        for (int c = mLowCell; c <= end; ++c) {
            sum = uint8_t(sum + cells[c]);
            cells[c] = 0;
            if (sum == level)
                continue;
            if (level != 255)
                EmitRun(start, c, row, level, ramp);
            level = sum;
            start = c;
        }
        if (level != 255)
            EmitRun(start, end + 1, row, level, ramp);
    }
    mLowCell = kCells;
    mHighCell = -1;
}

void TVlMiniVecDraw::EmitRun(int start, int end, int32_t row, uint8_t level, int ramp)
{
    int x0 = start - kCellOrigin, x1 = end - kCellOrigin;
    if (mRecording)
        mCache.Record(TSpanRecord{int16_t(x0), int16_t(x1), int16_t(row), level, uint8_t(ramp)});
    TColor32 colour = mRamps[ramp][std::min<int>(level, kRampEntries - 1)];
    AppendRun(mPlace.pixelX + x0, mPlace.pixelX + x1, mPlace.pixelY + row, colour);
}
