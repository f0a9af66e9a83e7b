// Fills and copies between surface storages.
#include "platform/display/SurfaceBlit.h"

#include "platform/display/DisplaySurface.h"
#include "platform/display/RasterWorkers.h"

#include <algorithm>

#include <cstring>
#include <vector>

namespace {

// Writes rectangles of stored pixel values into a surface storage, as a solid fill or as a copy
// that can stretch, convert and skip a key range. Both entry points hand a row callback to
// ForRows, which runs it once on the calling thread or splits it into chunks of separate rows for
// the workers. A copied row moves whole when its bytes need no change; otherwise each pixel passes
// through ReadStored, the key test, Translate and WriteStored.
uint32_t ReadStored(const uint8_t* row, int x, int bytes)
{
    if (bytes == 4) {
        uint32_t v;
        std::memcpy(&v, row + size_t(x) * 4, 4);
        return v;
    }
    uint16_t v;
    std::memcpy(&v, row + size_t(x) * 2, 2);
    return v;
}

void WriteStored(uint8_t* row, int x, int bytes, uint32_t value)
{
    if (bytes == 4) {
        std::memcpy(row + size_t(x) * 4, &value, 4);
    } else {
        uint16_t v = uint16_t(value);
        std::memcpy(row + size_t(x) * 2, &v, 2);
    }
}

// Same-layout copies move stored values unchanged (32-bit surfaces keep their
// fourth byte); others go through ARGB.
uint32_t Translate(uint32_t stored, PixelLayout from, PixelLayout to)
{
    if (from == to || (BytesPerPixel(from) == 4 && BytesPerPixel(to) == 4 && !IsDepthLayout(from) && !IsDepthLayout(to)))
        return stored;
    return PixelFromArgb(to, PixelToArgb(from, stored));
}

// Holds the same condition as the early return in Translate. The two must change together, or rows
// copied whole would differ from rows copied pixel by pixel.
bool SameRowBytes(PixelLayout a, PixelLayout b)
{
    return a == b || (BytesPerPixel(a) == 4 && BytesPerPixel(b) == 4 && !IsDepthLayout(a) && !IsDepthLayout(b));
}

// Runs rows(first, last) over row ranges, on several threads when the area is large.
template <typename Rows>
void ForRows(int height, int width, int threads, Rows rows)
{
    constexpr int64_t kThreadedPixels = 256 * 1024;
    constexpr int kChunkRows = 32;
    // The threshold is 262144 pixels: 512 x 512 is shared out, 512 x 511 stays on the calling
    // thread.
    if (threads <= 1 || int64_t(height) * width < kThreadedPixels) {
        rows(0, height);
        return;
    }
    // Rounded up to keep a short last chunk: 100 rows make 4 chunks, the last cut to rows 96 ..
    // 99.
    int chunks = (height + kChunkRows - 1) / kChunkRows;
    RasterWorkers::Instance().Run(chunks, threads, [&](int chunk) {
        rows(chunk * kChunkRows, std::min(height, (chunk + 1) * kChunkRows));
    });
}

}  // namespace

void BlitFill(SurfaceStorage& dest, PixelLayout layout, const TRect& rect, uint32_t value, int threads)
{
    int bytes = BytesPerPixel(layout);
    ForRows(rect.Height(), rect.Width(), threads, [&](int first, int last) {
        for (int y = rect.top + first; y < rect.top + last; ++y) {
            uint8_t* row = dest.Row(y);
            if (bytes == 4) {
                uint32_t* p = reinterpret_cast<uint32_t*>(row) + rect.left;
                std::fill(p, p + rect.Width(), value);
            } else {
                uint16_t* p = reinterpret_cast<uint16_t*>(row) + rect.left;
                std::fill(p, p + rect.Width(), uint16_t(value));
            }
        }
    });
}

void BlitCopy(SurfaceStorage& dest, PixelLayout destLayout, const TRect& destRect, const SurfaceStorage& source,
              PixelLayout sourceLayout, const TRect& sourceRect, const ColourKey& key, int threads)
{
    int w = destRect.Width(), h = destRect.Height();
    int sw = sourceRect.Width(), sh = sourceRect.Height();
    // An empty source must stop here too: the stretch would compute sx and sy as 0 and read a
    // pixel outside the rectangle.
    if (w <= 0 || h <= 0 || sw <= 0 || sh <= 0)
        return;
    int sb = BytesPerPixel(sourceLayout), db = BytesPerPixel(destLayout);
    bool stretched = w != sw || h != sh;
    bool sameStorage = &dest == &source;

    // A copy of the source rows keeps overlapping copies within one storage correct.
    std::vector<uint8_t> staged;
    const uint8_t* sourceBase = source.bits;
    int sourcePitch = source.pitch;
    if (sameStorage) {
        staged.resize(size_t(sh) * size_t(sw) * size_t(sb));
        for (int y = 0; y < sh; ++y)
            std::memcpy(staged.data() + size_t(y) * size_t(sw) * size_t(sb),
                        source.Row(sourceRect.top + y) + size_t(sourceRect.left) * size_t(sb), size_t(sw) * size_t(sb));
        sourceBase = staged.data();
        sourcePitch = sw * sb;
    }
    // The staged rows begin at the source rectangle's corner, so its offset no longer applies.
    int originX = sameStorage ? 0 : sourceRect.left;
    int originY = sameStorage ? 0 : sourceRect.top;

    ForRows(h, w, threads, [&](int first, int last) {
        for (int y = first; y < last; ++y) {
            // The destination row's centre scaled to the source and rounded down, which stays
            // below sh. Shrinking 4 rows to 2 takes rows 1 and 3; growing 2 to 4 takes 0, 0, 1, 1.
            int sy = stretched ? int((int64_t(2 * y + 1) * sh) / (2 * h)) : y;
            const uint8_t* srow = sourceBase + size_t(originY + sy) * size_t(sourcePitch);
            uint8_t* drow = dest.Row(destRect.top + y);
            if (!stretched && !key.enabled && SameRowBytes(sourceLayout, destLayout)) {
                std::memcpy(drow + size_t(destRect.left) * size_t(db), srow + size_t(originX) * size_t(sb),
                            size_t(w) * size_t(db));
                continue;
            }
            for (int x = 0; x < w; ++x) {
                int sx = stretched ? int((int64_t(2 * x + 1) * sw) / (2 * w)) : x;
                uint32_t v = ReadStored(srow, originX + sx, sb);
                // The key is tested on the stored value before conversion, so its bounds are in
                // the source's layout, both included. A match leaves the destination pixel as it
                // was.
                if (key.enabled && v >= key.low && v <= key.high)
                    continue;
                WriteStored(drow, destRect.left + x, db, Translate(v, sourceLayout, destLayout));
            }
        }
    });
}
