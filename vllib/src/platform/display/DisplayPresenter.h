// Where presented frames go: a window, a kept picture, or nowhere.
#pragma once

#include "core/base/Geometry.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// One presented picture: opaque 32-bit XRGB rows.
struct PresentedFrame {
    const uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int pitchPixels = 0;
    bool fullScreen = false;
    // The rectangles of the picture that changed since the frame presented
    // before (null: all of it); the rest of the picture is as it was.
    const TRect* changed = nullptr;
    int changedCount = 0;
};

class DisplayPresenter {
public:
    virtual ~DisplayPresenter() = default;
    // Called on the main thread only, after a flip or a copy onto the screen.
    virtual void Present(const PresentedFrame& frame) = 0;
};

// The headless presenter: keeps the last frame so that it can be compared or
// written to a PNG file.
class KeepFramePresenter : public DisplayPresenter {
public:
    void Present(const PresentedFrame& frame) override;

    int Width() const { return mWidth; }
    int Height() const { return mHeight; }
    int FrameCount() const { return mFrames; }
    // ARGB pixels with alpha 255, row after row; empty before the first frame.
    const std::vector<uint32_t>& Pixels() const { return mPixels; }
    uint32_t At(int x, int y) const { return mPixels[size_t(y) * size_t(mWidth) + size_t(x)]; }
    bool WritePng(const char* path) const;

private:
    std::vector<uint32_t> mPixels;
    int mWidth = 0;
    int mHeight = 0;
    int mFrames = 0;
};
