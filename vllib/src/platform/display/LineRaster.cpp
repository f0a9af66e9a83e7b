// Line rasterisation: the diamond-exit test per column (or row) and the
// runs of lit pixels queued as one-pixel-high (or wide) rectangles.
#include "platform/display/LineRaster.h"

#include "platform/display/RenderQueue.h"

#include <algorithm>
#include <cmath>

namespace {

// One line's walk along its major axis: positions along it (major) and
// across it (minor), in screen pixels.
struct TLineWalk {
    const RasterVertex* a;
    const RasterVertex* b;
    bool xMajor;
    bool flat;
    double major0, major1;   // the end points along the major axis
    double minor0, minor1;
    RenderQueue* queue;
    uint32_t state;

    // The line's attributes where it is at major coordinate m.
    RasterVertex At(double m) const
    {
        double t = (m - major0) / (major1 - major0);
        RasterVertex r;
        const float* pa = &a->x;
        const float* pb = &b->x;
        float* pr = &r.x;
        for (size_t i = 0; i < sizeof(RasterVertex) / sizeof(float); ++i)
            pr[i] = float(double(pa[i]) + (double(pb[i]) - double(pa[i])) * t);
        if (flat)
            for (int i = 0; i < 4; ++i) {
                r.colour[i] = a->colour[i];
                r.specular[i] = a->specular[i];
            }
        return r;
    }

    // Pixels first .. last along the major axis at minor position across.
    void QueueRun(long first, long last, long across) const
    {
        double m0 = double(first) - 0.5, m1 = double(last) + 0.5;
        double c0 = double(across) - 0.5, c1 = double(across) + 0.5;
        RasterVertex start = At(m0), end = At(m1);
        RasterVertex quad[4];
        if (xMajor) {
            quad[0] = start, quad[1] = end, quad[2] = end, quad[3] = start;
            Place(quad[0], m0, c0), Place(quad[1], m1, c0), Place(quad[2], m1, c1), Place(quad[3], m0, c1);
        } else {
            quad[0] = start, quad[1] = start, quad[2] = end, quad[3] = end;
            Place(quad[0], m0, c0), Place(quad[1], m0, c1), Place(quad[2], m1, c1), Place(quad[3], m1, c0);
        }
        queue->AddQuad(state, quad);
    }

    void Place(RasterVertex& v, double m, double c) const
    {
        v.x = float(xMajor ? m : c);
        v.y = float(xMajor ? c : m);
    }
};

// A level line (the text's runs): its row, the diamond's half-width and so
// the lit test are the same in every column, and the lit columns, a lower
// bound on the exit for the start and an upper one for the end, form one
// interval. Its ends are found near their estimates with the column walk's
// own expressions, so that it lights exactly the pixels the walk would.
void QueueLevelRun(const TLineWalk& walk, bool forward, double from, double to)
{
    if (from > to)
        return;
    double across = std::floor(walk.minor0 + 0.5);
    if (!(std::fabs(across) < 1e9))
        return;
    double half = 0.5 - std::fabs(walk.minor0 - across);
    // The exit past the interval's lower bound (the start moving right, the
    // end moving left), and not past its upper one.
    auto lower = [&](double m) { return forward ? walk.major0 < m + half : walk.major1 <= m - half; };
    auto upper = [&](double m) { return forward ? m + half <= walk.major1 : m - half < walk.major0; };
    double estimate = std::floor(forward ? walk.major0 - half : walk.major1 + half);
    double first = std::clamp(estimate, from, to);
    while (first > from && lower(first - 1))
        first -= 1;
    while (first <= to && !lower(first))
        first += 1;
    estimate = std::floor(forward ? walk.major1 - half : walk.major0 + half);
    double last = std::clamp(estimate, from, to);
    while (last < to && upper(last + 1))
        last += 1;
    while (last >= from && !upper(last))
        last -= 1;
    if (first <= last)
        walk.QueueRun(long(first), long(last), long(across));
}

}  // namespace

void QueueLine(const RasterVertex& a, const RasterVertex& b, bool flat, const TRect& scissor, RenderQueue& queue,
               uint32_t state)
{
    if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) || !std::isfinite(b.y))
        return;
    double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
    if (dx == 0 && dy == 0)
        return;   // a point leaves no diamond
    TLineWalk walk{&a, &b, std::fabs(dx) >= std::fabs(dy), flat, 0, 0, 0, 0, &queue, state};
    walk.major0 = walk.xMajor ? a.x : a.y;
    walk.major1 = walk.xMajor ? b.x : b.y;
    walk.minor0 = walk.xMajor ? a.y : a.x;
    walk.minor1 = walk.xMajor ? b.y : b.x;
    bool forward = walk.major1 > walk.major0;
    double slope = (walk.minor1 - walk.minor0) / (walk.major1 - walk.major0);
    // Only pixels of the scissor rectangle are ever drawn; the walk stays within them.
    double lowest = walk.xMajor ? scissor.left : scissor.top;
    double highest = (walk.xMajor ? scissor.right : scissor.bottom) - 1;
    double from = forward ? std::floor(walk.major0 - 0.5) : std::floor(walk.major1);
    double to = forward ? std::floor(walk.major1) : std::floor(walk.major0 + 0.5);
    from = std::max(from, lowest);
    to = std::min(to, highest);
    if (dy == 0) {
        QueueLevelRun(walk, forward, from, to);
        return;
    }
    bool open = false;
    long runStart = 0, runEnd = 0, runAcross = 0;
    for (double m = from; m <= to; m += 1) {
        double minor = walk.minor0 + (m - walk.major0) * slope;
        double across = std::floor(minor + 0.5);
        double half = 0.5 - std::fabs(minor - across);
        double exit = forward ? m + half : m - half;
        bool lit = forward ? (walk.major0 < exit && exit <= walk.major1) : (walk.major1 <= exit && exit < walk.major0);
        if (open && (!lit || long(across) != runAcross)) {
            walk.QueueRun(runStart, runEnd, runAcross);
            open = false;
        }
        if (!lit || !(std::fabs(across) < 1e9))
            continue;
        if (!open) {
            open = true;
            runStart = long(m);
            runAcross = long(across);
        }
        runEnd = long(m);
    }
    if (open)
        walk.QueueRun(runStart, runEnd, runAcross);
}
