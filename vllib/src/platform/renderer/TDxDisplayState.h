// The display handler's one state record: device objects, screen, viewport
// and clip rectangles, display-mode and recovery flags, options and the
// measured pixel-centre offset.
#pragma once

#include "core/base/Geometry.h"
#include "platform/renderer/TDXContext.h"
#include "platform/display/DisplayDevice.h"

#include <cstdint>
#include <memory>
#include <vector>

class TTexture;

struct TDxDisplayState {
    // Taken from the device context by a completed display-mode change.
    std::shared_ptr<DisplayDriver> mDirectDraw;
    std::shared_ptr<RenderDriver> mDirect3D;
    std::shared_ptr<RenderDevice> mDevice;
    std::unique_ptr<TDXContext> mContext;
    // The device's render target, read after every device creation.
    std::shared_ptr<DisplaySurface> mBackBuffer;

    std::vector<TRect> mViewportStack;
    TRect mViewport;
    TRect mScreenRect;        // (0, 0, width, height) of the display
    TRect mClipRect;
    TRect mSavedTargetRect;
    std::shared_ptr<DisplaySurface> mCurrentTarget;

    bool mFullScreen = false;
    int mBlendMode = -1;
    int mDisplayBitDepth = 0;

    bool mReady = false;              // a display-mode change completed
    bool mDxBroken = false;           // the display is declared broken
    bool mReconfigurePending = false; // out of video memory: the next mode change owes its box
    bool mZWriteEnable = false;
    bool mZEnable = false;

    int mRenderTargetMode = 0;
    std::shared_ptr<TTexture> mRenderTargetTexture;

    bool mFallbackActive = false;
    bool mFatal = false;
    bool mSeparateTextureMemories = false;
    bool mNoSpecularGouraud = false;
    bool mSquareTexturesOnly = false;

    int mFramesSinceReset = 0;
    uint32_t mBrokenTime = 0;
    bool mEverBroken = false;  // mBrokenTime means nothing until the display was once flagged

    bool mWasFullScreen = false;
    bool mLowMemoryVideo = false;
    bool mInSetDisplay = false;
    bool mInRestore = false;
    bool mInScene = false;

    TMat4 mProjection;
    float mNear = 0.1f;
    float mFar = 1000.0f;

    bool mAntialias = false;
    bool mHintAntialias = false;
    bool mNewSubtractive = false;
    bool mNewRenderBlend = false;
    bool mSelfTestDone = false;

    // Subtracted from the viewport's edges by the 2D projection.
    float mPixelOffset = -0.5f;

    std::vector<uint16_t> mIdentityIndices;
    uint16_t mIdentityIndexCapacity = 0;
};

// Sets a re-entry flag of the state for the life of one call.
class TStateFlagGuard {
public:
    explicit TStateFlagGuard(bool& flag) : mFlag(flag) { mFlag = true; }
    ~TStateFlagGuard() { mFlag = false; }
    TStateFlagGuard(const TStateFlagGuard&) = delete;
    TStateFlagGuard& operator=(const TStateFlagGuard&) = delete;

private:
    bool& mFlag;
};
