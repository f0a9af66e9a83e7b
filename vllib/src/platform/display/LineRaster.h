// Lines of a line list: which pixels a line lights, queued as rectangles.
//
// The rule is Direct3D 7's diamond exit with the device's pixel centres on
// integer coordinates. The diamond of pixel (X, Y) is the set of points with
// |x - X| + |y - Y| < 0.5, and a line lights the pixels whose diamond it
// leaves. An x-major line (|dx| >= |dy|) is tested column by column at its
// height y(X) over the column's centre: the pixel is the row Y nearest to
// y(X) (Y = floor(y(X) + 0.5)), h = 0.5 - |y(X) - Y| is the half-width of
// that diamond at this height, and the pixel is lit when the line reaches
// the diamond's exit X + h (moving right; X - h moving left) from before it:
// start < X + h <= end. A y-major line is tested row by row, with x and y
// exchanged. For horizontal and vertical lines this is exactly the diamond
// exit; the pixel under the end point is lit only when the line leaves its
// diamond, so lines joined end to start light every pixel once.
//
// So a horizontal line at y = row + 0.25 from x = s - 0.25 to x = t lights
// exactly the pixels s .. t - 1 of that row.
//
// Colours, texture coordinates and depth are interpolated along the line
// (flat shading takes the first vertex's colours) and evaluated at the lit
// pixels' centres.
#pragma once

#include "core/base/Geometry.h"
#include "platform/display/RasterTypes.h"

#include <cstdint>

class RenderQueue;

// Queues the pixels the line from a to b lights within the scissor
// rectangle (right and bottom exclusive) as runs drawn with the state.
void QueueLine(const RasterVertex& a, const RasterVertex& b, bool flat, const TRect& scissor, RenderQueue& queue,
               uint32_t state);
