// Scan conversion of a glyph's edges: quarter row by quarter row, the
// active edges decide which fill style covers each stretch (the highest
// layer wins; strokes fill by the non-zero rule, the glyph's own fills
// even-odd per style); the covered quarter samples are summed per pixel in
// difference cells, and every pixel row becomes runs of equal coverage.
#include "core/text/TVlMiniVecDraw.h"


#include <algorithm>
#include <array>

namespace {

// Quarter pixels that the coverage cells reach on either side of the glyph.
constexpr int kQuarterReach = 6400;

// Quarter samples x0 .. x1 (inclusive) of a quarter row into a row of
// cells, widening the touched range; false when the run lies outside.
inline bool AddCells(uint8_t* cells, int x0, int x1, int& low, int& high)
{
    if (x1 < -kQuarterReach || x0 >= kQuarterReach)
        return false;
    x0 = std::max(x0, -kQuarterReach);
    x1 = std::min(x1, kQuarterReach - 1);
    int p = (x0 + kQuarterReach) >> 2;
    int q = (x1 + kQuarterReach + 1) >> 2;
    // The low two bits: a run left of the glyph's column starts partway into a pixel too.
    int r0 = x0 & 3, r1 = (x1 + 1) & 3;
    cells[p] = uint8_t(cells[p] + 4 - r0);
    cells[p + 1] = uint8_t(cells[p + 1] + r0);
    cells[q] = uint8_t(cells[q] + r1 - 4);
    cells[q + 1] = uint8_t(cells[q + 1] - r1);
    low = std::min(low, p);
    high = std::max(high, q + 1);
    return true;
}

// Rounded half away from zero, held far beyond the cells' reach. The
// fraction v - trunc(v) is exact in float, so halves are told exactly.
inline int Nearest(float value)
{
    constexpr float kLimit = 1 << 28;
    float v = value < kLimit ? (value > -kLimit ? value : -kLimit) : kLimit;
    // Exact in double: a float and a half have no more than 53 bits.
    double d = double(v);
    return int(d >= 0 ? d + 0.5 : d - 0.5);
}

}  // namespace

void TVlMiniVecDraw::ScanConvert()
{
    if (mEdgeCount == 0)
        return;
    int32_t firstRow, lastRow;
    PrepareRows(firstRow, lastRow);
    mCurrentStyle = 0;
    mCurrentRamp = mStyleRamp[0];
    mActiveCount = 0;
    uint8_t style = mGeneralWalk ? 0 : UniformStyle();
    for (int32_t row = firstRow; row <= lastRow; ++row) {
        AdvanceActive(row);
        if (style && (row & 3) == 0 && row + 3 <= lastRow && WalkPixelRowPairs(style, row)) {
            row += 3;
            EmitPixelRow(row >> 2);
            continue;
        }
        if (style)
            WalkPairs(style);
        else
            WalkRow();

        if ((row & 3) == 3)
            EmitPixelRow(row >> 2);
    }
    EmitPixelRow(lastRow >> 2);
}

// The four quarter rows of a pixel row at once, as long as no edge starts
// or ends within them and the edges keep their order: each edge's x on the
// next rows is the same sum of its slope as row by row. False, changing
// nothing, when the rows must be walked one by one.
bool TVlMiniVecDraw::WalkPixelRowPairs(uint8_t style, int32_t row)
{
    int count = mActiveCount;
    TActiveEdge* active = mActive.get();
    size_t next = size_t(row + 1 - mRowBase);
    if (count < 2 || mRowHeads[next] >= 0 || mRowHeads[next + 1] >= 0 || mRowHeads[next + 2] >= 0)
        return false;
    if (mQuad.size() < size_t(count))
        mQuad.resize(size_t(count));
    std::array<float, 4>* xs = mQuad.data();
    for (int i = 0; i < count; ++i) {
        const TActiveEdge& e = active[i];
        if (e.last < row + 3)
            return false;
        float x = e.x;
        xs[i][0] = x;
        for (int k = 1; k < 4; ++k)
            xs[i][k] = x = x + e.slope;
        if (i > 0 && (xs[i - 1][1] > xs[i][1] || xs[i - 1][2] > xs[i][2] || xs[i - 1][3] > xs[i][3]))
            return false;
    }
    mCurrentStyle = style;
    mCurrentRamp = mStyleRamp[style];
    uint8_t* cells = mCoverage[mCurrentRamp];
    int low = mLowCell, high = mHighCell;
    bool used = false;
    for (int i = 0; i + 1 < count; i += 2)
        for (int k = 0; k < 4; ++k)
            used |= AddCells(cells, Nearest(xs[i][k]), Nearest(xs[i + 1][k]), low, high);
    for (int i = 0; i < count; ++i)
        active[i].x = xs[i][3];
    mLowCell = low;
    mHighCell = high;
    mRampUsed[mCurrentRamp] |= used;
    return true;
}

// The style of every edge when all are the glyph's own fills of one style,
// as the edges of plain text without strokes are; else 0.
uint8_t TVlMiniVecDraw::UniformStyle() const
{
    uint8_t style = mEdges[0].style;
    for (int i = 0; i < mEdgeCount; ++i)
        if (mEdges[size_t(i)].layer < 2 || mEdges[size_t(i)].style != style)
            return 0;
    return style;
}

// With one style and no strokes the walk pairs the edges: each covers from
// one edge to the next, every other stretch between them.
void TVlMiniVecDraw::WalkPairs(uint8_t style)
{
    int count = mActiveCount;
    if (count < 2)
        return;
    mCurrentStyle = style;
    mCurrentRamp = mStyleRamp[style];
    const TActiveEdge* active = mActive.get();
    uint8_t* cells = mCoverage[mCurrentRamp];
    int low = mLowCell, high = mHighCell;
    bool used = false;
    for (int i = 0; i + 1 < count; i += 2)
        used |= AddCells(cells, Nearest(active[i].x), Nearest(active[i + 1].x), low, high);
    mLowCell = low;
    mHighCell = high;
    mRampUsed[mCurrentRamp] |= used;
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

// Edges cross rarely: the list stays nearly sorted, and each edge is
// moved into place as it comes.
void TVlMiniVecDraw::AdvanceActive(int32_t row)
{
    TActiveEdge* active = mActive.get();
    int count = mActiveCount, kept = 0;
    for (int i = 0; i < count; ++i) {
        TActiveEdge e = active[i];
        if (e.last < row)
            continue;
        e.x += e.slope;
        int j = kept++;
        for (; j > 0 && active[j - 1].x > e.x; --j)
            active[j] = active[j - 1];
        active[j] = e;
    }
    int32_t& head = mRowHeads[size_t(row - mRowBase)];
    for (int32_t index = head; index >= 0;) {
        const TEdge& e = mEdges[size_t(index)];
        float slope = (e.x1 - e.x0) / (e.y1 - e.y0);
        TActiveEdge added{e.x0 + (float(row) - e.y0) * slope, slope, e.last, e.style, e.layer};
        int j = kept++;
        for (; j > 0 && active[j - 1].x > added.x; --j)
            active[j] = active[j - 1];
        active[j] = added;
        index = e.nextInRow;
    }
    head = -1;
    mActiveCount = kept;
}

// Edge by edge from the left: the style in force between the last edge
// and this one covers the stretch up to it. A run that goes on in another
// style starts where the previous one ended.
void TVlMiniVecDraw::WalkRow()
{
    int styles[4] = {0, 0, 0, 0};
    int winding[2] = {0, 0};
    int inForce = 0;
    int start = 0, end = 0;
    bool open = false;
    for (int i = 0; i < mActiveCount; ++i) {
        const TActiveEdge& e = mActive[size_t(i)];
        int x = Nearest(e.x);
        if (!inForce) {
            if (open)
                AddCoverage(start, end);
            open = false;
            start = x;
        } else {
            if (inForce != mCurrentStyle) {
                if (open) {
                    AddCoverage(start, end);
                    start = end;
                }
                mCurrentStyle = uint8_t(inForce);
                mCurrentRamp = mStyleRamp[inForce];
            }
            end = x;
            open = true;
        }
        int layer = e.layer;
        if (layer < 2) {
            winding[layer] += e.style ? 1 : -1;
            styles[layer] = winding[layer] ? 255 - layer : 0;
        } else {
            styles[layer] = styles[layer] == e.style ? 0 : e.style;
        }
        inForce = styles[3] ? styles[3] : styles[2] ? styles[2] : styles[1] ? styles[1] : styles[0];
    }
    if (open)
        AddCoverage(start, end);
}

// Quarter samples x0 .. x1 (inclusive) of the current quarter row, relative
// to the glyph's pixel column. Each cell holds the difference from the
// previous one, so a run costs four cell updates whatever its length.
void TVlMiniVecDraw::AddCoverage(int x0, int x1)
{
    if (AddCells(mCoverage[mCurrentRamp], x0, x1, mLowCell, mHighCell))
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
        uint8_t level = 255;
        int start = mLowCell;
        for (int c = mLowCell; c <= end; ++c) {
            uint8_t change = cells[c];
            if (change == 0)
                continue;
            cells[c] = 0;
            if (level != 255)
                EmitRun(start, c, row, level, ramp);
            level = uint8_t(level + change);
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
    AppendRun(x0, x1, row, colour);
}
