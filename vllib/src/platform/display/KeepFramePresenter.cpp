// The headless presenter that keeps the last frame.
#include "platform/display/DisplayPresenter.h"

#include "platform/display/FramePng.h"

void KeepFramePresenter::Present(const PresentedFrame& frame)
{
    mWidth = frame.width;
    mHeight = frame.height;
    mPixels.resize(size_t(mWidth) * size_t(mHeight));
    for (int y = 0; y < mHeight; ++y) {
        const uint32_t* row = frame.pixels + size_t(y) * size_t(frame.pitchPixels);
        for (int x = 0; x < mWidth; ++x)
            mPixels[size_t(y) * size_t(mWidth) + size_t(x)] = row[x] | 0xFF000000u;
    }
    ++mFrames;
}

bool KeepFramePresenter::WritePng(const char* path) const
{
    return WriteFramePng(path, mPixels.data(), mWidth, mHeight, mWidth);
}
