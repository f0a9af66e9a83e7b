// Nearest-pixel scaling by tables, whole or in parts.
#include "platform/display/PictureScaler.h"

#include <algorithm>

namespace {

// The source pixel whose span holds the middle of each of `count` target
// pixels spread over `size` source pixels.
void NearestTable(std::vector<int>& table, int count, int size)
{
    table.resize(size_t(std::max(count, 0)));
    for (int i = 0; i < count; ++i)
        table[size_t(i)] = std::min(size - 1, int((int64_t(2 * i + 1) * size) / (int64_t(2) * count)));
}

// Window places [first, last) of the table whose source lies in [from, to).
std::pair<int, int> PlacesOf(const std::vector<int>& table, int from, int to)
{
    auto first = std::lower_bound(table.begin(), table.end(), from);
    auto last = std::lower_bound(first, table.end(), to);
    return {int(first - table.begin()), int(last - table.begin())};
}

}  // namespace

void PictureScaler::Prepare(int pictureWidth, int pictureHeight, const TRect& place)
{
    mPlace = place;
    NearestTable(mColumns, place.Width(), pictureWidth);
    NearestTable(mRows, place.Height(), pictureHeight);
}

TRect PictureScaler::WindowPart(const TRect& part) const
{
    auto [left, right] = PlacesOf(mColumns, part.left, part.right);
    auto [top, bottom] = PlacesOf(mRows, part.top, part.bottom);
    if (left >= right || top >= bottom)
        return {};
    return TRect(mPlace.left + left, mPlace.top + top, mPlace.left + right, mPlace.top + bottom);
}

void PictureScaler::Scale(const uint32_t* picture, int picturePitchPixels, uint8_t* window, int windowPitchBytes,
                          const TRect& windowPart) const
{
    TRect part;
    part.Intersect(windowPart, mPlace);
    for (int y = part.top; y < part.bottom; ++y) {
        const uint32_t* source = picture + size_t(mRows[size_t(y - mPlace.top)]) * size_t(picturePitchPixels);
        auto* out = reinterpret_cast<uint32_t*>(window + size_t(y) * size_t(windowPitchBytes));
        const int* columns = mColumns.data() - mPlace.left;
        for (int x = part.left; x < part.right; ++x)
            out[x] = source[columns[x]] | 0xFF000000u;
    }
}
