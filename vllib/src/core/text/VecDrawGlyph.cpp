// Glyphs of the rasteriser: the cache look-up, and the outline read into
// edges (strokes, italic slant, scales, rotation) for the scan conversion.
#include "core/text/TVlMiniVecDraw.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kStoredPerUnit = 128.0f;
// Quarter rows walked around a glyph's position: the run records keep rows
// in 16 bits, and no screen is 8192 pixels tall.
constexpr int32_t kRowLimit = 32767;
// A glyph further than this from the origin, in quarter pixels, lies on no screen.
constexpr int64_t kPositionLimit = int64_t(1) << 32;

// The weights of a quadratic curve's start, control point and end at
// t = 1/3 and 2/3: (1 - t)^2, 2 (1 - t) t and t^2.
struct TCurveStep {
    float from, control, to;
};
constexpr TCurveStep CurveStep(float t)
{
    return TCurveStep{(1.0f - t) * (1.0f - t), 2 * (1.0f - t) * t, t * t};
}
constexpr TCurveStep kCurveSteps[2] = {CurveStep(1.0f / 3.0f), CurveStep(2.0f / 3.0f)};

int32_t RowOf(float y)
{
    if (!(y > float(-kRowLimit)))
        return -kRowLimit;
    if (!(y < float(kRowLimit)))
        return kRowLimit;
    int32_t row = int32_t(y);
    return row - int32_t(float(row) > y);
}

}  // namespace

void TVlMiniVecDraw::RenderGlyph(const TGlyphOutline& outline, int x, int y)
{
    DrawGlyph(outline, x, y, false);
}

void TVlMiniVecDraw::RenderTemporaryGlyph(const TGlyphOutline& outline, int x, int y)
{
    DrawGlyph(outline, x, y, true);
}

void TVlMiniVecDraw::DrawGlyph(const TGlyphOutline& outline, int x, int y, bool temporary)
{
    const float parameters[] = {mXScale, mYScale, mCos, mSin, mStroke[0], mStroke[1]};
    if (outline.IsEmpty() || !std::all_of(std::begin(parameters), std::end(parameters),
                                          [](float v) { return std::isfinite(v); }))
        return;
    int64_t qx = int64_t(x) + mSubX, qy = int64_t(y) + mSubY;
    if (qx < -kPositionLimit || qx > kPositionLimit || qy < -kPositionLimit || qy > kPositionLimit)
        return;
    mPlace.pixelX = qx >> 2;
    mPlace.pixelY = qy >> 2;
    mPlace.remainderX = int(qx & 3);
    mPlace.remainderY = int(qy & 3);
    PlaceRuns();

    TGlyphCacheKey key;
    if (temporary)
        key.content.assign(outline.begin, outline.end);
    else
        key.stream = outline.begin;
    key.remainderX = uint8_t(mPlace.remainderX);
    key.remainderY = uint8_t(mPlace.remainderY);
    key.italic = mItalic;
    key.xScale = mXScale;
    key.yScale = mYScale;
    key.stroke0 = mStroke[0];
    key.stroke1 = mStroke[1];
    key.cosine = mCos;
    key.sine = mSin;
    if (const TGlyphCache::TSpanStart* start = mCache.Find(key)) {
        ReplaySpans(*start);
        return;
    }
    mCache.BeginGlyph(key);
    mRecording = true;
    Rasterise(outline);
    mCache.EndGlyph();
    mRecording = false;
}

void TVlMiniVecDraw::ReplaySpans(const TGlyphCache::TSpanStart& start)
{
    mCache.Replay(start, [this](const TSpanRecord& r) {
        TColor32 colour = mRamps[r.ramp & 3][std::min<int>(r.level, kRampEntries - 1)];
        AppendRun(r.x0, r.x1, r.y, colour);
    });
}

// An edge array that fills up is doubled and the outline read again, so
// that no edge is lost.
void TVlMiniVecDraw::Rasterise(const TGlyphOutline& outline)
{
    while (!Interpret(outline)) {
        mEdges = std::make_unique<TEdge[]>(size_t(mEdgeCapacity));
        mActive = std::make_unique<TActiveEdge[]>(size_t(mEdgeCapacity));
    }
    ScanConvert();
}

void TVlMiniVecDraw::StartOutline()
{
    TColor transparent;
    SetFillColor(0, &transparent, 1.0f);
    mEdgeCount = 0;
    mRestart = false;
    mStyleBase = 0;
    mLeftFill = mRightFill = 0;
    mStylesDefined = 0;
    mLayer = 2;
    MovePen(0, 0);
}

// False when the edge array overflowed: the outline must be read again.
bool TVlMiniVecDraw::Interpret(const TGlyphOutline& outline)
{
    StartOutline();
    TOutlineReader reader(outline);
    TOutlineCommand c;
    while (reader.Next(&c)) {
        float x = float(c.x) / kStoredPerUnit, y = float(c.y) / kStoredPerUnit;
        switch (c.op) {
        case kOutlineNewGroup:
            // Four layers: two strokes and two groups of the glyph's own fills.
            mLayer = std::min(mLayer + 1, 3);
            mStyleBase = mStylesDefined;
            mLeftFill = mRightFill = 0;
            break;
        case kOutlineLeftFill:
            mLeftFill = c.style ? uint8_t(mStyleBase + c.style) : 0;
            break;
        case kOutlineRightFill:
            mRightFill = c.style ? uint8_t(mStyleBase + c.style) : 0;
            break;
        case kOutlineMove:
            MovePen(x, y);
            break;
        case kOutlineLine:
            LineTo(x, y);
            break;
        case kOutlineCurve: {
            // Three segments, ending at t = 1/3, 2/3 and at the curve's end.
            float cx = float(c.controlX) / kStoredPerUnit, cy = float(c.controlY) / kStoredPerUnit;
            float fromX = mPenX, fromY = mPenY;
            for (const TCurveStep& w : kCurveSteps)
                LineTo(w.from * fromX + w.control * cx + w.to * x, w.from * fromY + w.control * cy + w.to * y);
            LineTo(x, y);
            break;
        }
        case kOutlineStyle:
            if (mStylesDefined < kStyles - 1) {
                TColor colour(int(c.red), int(c.green), int(c.blue), 255);
                SetFillColor(++mStylesDefined, &colour, 1.0f);
            }
            break;
        default:
            break;
        }
        if (mRestart)
            return false;
    }
    return true;
}

void TVlMiniVecDraw::MovePen(float x, float y)
{
    mPenX = x, mPenY = y;
    mPenPlacedX = x, mPenPlacedY = y;
    Place(mPenPlacedX, mPenPlacedY);
}

// The segment from the pen, whose placed point is known already: each point
// of the outline is placed once.
void TVlMiniVecDraw::LineTo(float x, float y)
{
    for (int stroke = 0; stroke < 2 && mStroke[stroke] != 0; ++stroke)
        AddStroke(mPenX, mPenY, x, y, stroke);
    float placedX = x, placedY = y;
    Place(placedX, placedY);
    AddPlacedEdge(mPenPlacedX, mPenPlacedY, placedX, placedY, mLeftFill, mRightFill, mLayer);
    mPenX = x, mPenY = y;
    mPenPlacedX = placedX, mPenPlacedY = placedY;
}

// A six-sided band the stroke's width on each side of the segment, pointed
// beyond both ends, filled by the non-zero rule of its layer.
void TVlMiniVecDraw::AddStroke(float x0, float y0, float x1, float y1, int stroke)
{
    float dx = x1 - x0, dy = y1 - y0;
    float length = std::sqrt(dx * dx + dy * dy);
    if (!(length > 0) || mXScale == 0 || mYScale == 0)
        return;
    float a = mStroke[stroke] * 4 / mXScale * (dx / length);
    float b = mStroke[stroke] * 4 / mYScale * (dy / length);
    const float xs[6] = {x0 + b, x0 - a, x0 - b, x1 - b, x1 + a, x1 + b};
    const float ys[6] = {y0 - a, y0 - b, y0 + a, y1 + a, y1 + b, y1 - a};
    for (int i = 0; i < 6; ++i)
        AddEdge(xs[i], ys[i], xs[(i + 1) % 6], ys[(i + 1) % 6], 1, 0, stroke);
}

// From font units to the glyph's quarter pixels: slanted when italic,
// scaled, turned, and moved by the position's quarter-pixel remainders.
void TVlMiniVecDraw::Place(float& x, float& y) const
{
    if (mItalic)
        x -= y / 3;
    x *= mXScale;
    y *= mYScale;
    if (mSin != 0) {
        float turnedX = x * mCos - y * mSin, turnedY = x * mSin + y * mCos;
        x = turnedX, y = turnedY;
    }
    x += float(mPlace.remainderX);
    y += float(mPlace.remainderY);
}

void TVlMiniVecDraw::AddEdge(float x0, float y0, float x1, float y1, uint8_t leftFill, uint8_t rightFill, int layer)
{
    Place(x0, y0);
    Place(x1, y1);
    AddPlacedEdge(x0, y0, x1, y1, leftFill, rightFill, layer);
}

void TVlMiniVecDraw::AddPlacedEdge(float x0, float y0, float x1, float y1, uint8_t leftFill, uint8_t rightFill,
                                   int layer)
{
    if (mRestart)
        return;
    bool upward = y1 < y0;
    if (upward) {
        std::swap(x0, x1);
        std::swap(y0, y1);
    }
    // Rows are walked where y0 < row <= y1: floor on both sides, so that the
    // edges of a closed outline cross every row an even number of times.
    int32_t first = RowOf(y0), last = RowOf(y1);
    if (first == last)
        return;
    if (mEdgeCount == mEdgeCapacity) {
        mEdgeCapacity *= 2;
        mRestart = true;
        return;
    }
    uint8_t style = leftFill ? leftFill : rightFill;
    if (layer < 2 && !upward)
        style = 0;
    TEdge& e = mEdges[size_t(mEdgeCount++)];
    e = TEdge{x0, y0, x1, y1, first + 1, last, -1, style, uint8_t(layer)};
}
