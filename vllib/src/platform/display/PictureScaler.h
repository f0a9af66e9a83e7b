// A picture scaled onto a window of another size, nearest pixel by nearest
// pixel, from tables of the picture's column and row for each window column
// and row: a part of the picture that changed is scaled onto exactly the
// window pixels a scaling of the whole picture gives it, so that a window
// that shows a scaled picture (a full screen larger than the game, a window
// the window system made smaller) is written again only where it changed.
#pragma once

#include "core/base/Geometry.h"

#include <cstdint>
#include <vector>

class PictureScaler {
public:
    // The picture's size and where it lies in the window.
    void Prepare(int pictureWidth, int pictureHeight, const TRect& place);
    const TRect& Place() const { return mPlace; }
    // The window pixels that show pixels of `part` of the picture.
    TRect WindowPart(const TRect& part) const;
    // Writes the window pixels of `windowPart` (inside the place) from the
    // picture; 32-bit pixels, the window's top byte set.
    void Scale(const uint32_t* picture, int picturePitchPixels, uint8_t* window, int windowPitchBytes,
               const TRect& windowPart) const;

private:
    TRect mPlace;
    std::vector<int> mColumns, mRows;   // the picture's, for each of the place's
};
