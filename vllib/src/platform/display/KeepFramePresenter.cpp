// The headless presenter that keeps the last frame.
#include "platform/display/DisplayPresenter.h"

#include "platform/display/FramePng.h"

// Keeps a tightly packed copy of the last frame, which WritePng saves on request. A frame with a
// change list updates only those rectangles, so the rest must still hold the previous picture. A
// null list, or a new size, copies everything; an empty list copies nothing but still counts as a
// frame.
void KeepFramePresenter::Present(const PresentedFrame& frame)
{
    // Only the changed parts are taken while the size stays.
    const TRect whole(0, 0, frame.width, frame.height);
    // Must be decided before the stored size is overwritten below.
    const bool partial = frame.changed && frame.width == mWidth && frame.height == mHeight;
    mWidth = frame.width;
    mHeight = frame.height;
    mPixels.resize(size_t(mWidth) * size_t(mHeight));
    const int parts = partial ? frame.changedCount : 1;
    for (int i = 0; i < parts; ++i) {
        TRect part;
        part.Intersect(partial ? frame.changed[i] : whole, whole);
        for (int y = part.top; y < part.bottom; ++y) {
            const uint32_t* row = frame.pixels + size_t(y) * size_t(frame.pitchPixels);
            uint32_t* out = mPixels.data() + size_t(y) * size_t(mWidth);
            for (int x = part.left; x < part.right; ++x)
                out[x] = row[x] | 0xFF000000u;
        }
    }
    ++mFrames;
}

bool KeepFramePresenter::WritePng(const char* path) const
{
    return WriteFramePng(path, mPixels.data(), mWidth, mHeight, mWidth);
}
