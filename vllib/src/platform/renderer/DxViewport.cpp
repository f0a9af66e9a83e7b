// The display handler's viewports, clipping and projections.
#include "platform/renderer/TDxDisplayHandler.h"

#include "core/base/DebugLog.h"
#include "platform/renderer/DxError.h"
#include "platform/renderer/TDisplayEnvironment.h"
#include "platform/renderer/TRenderer.h"

#include <algorithm>
#include <cmath>

namespace {

int Nearest(float value)
{
    return int(value + 0.5f);
}

}  // namespace

// Fits a rectangle into the bounds, then scales it when embedded. The caller's stored rectangle
// stays unscaled and unchanged.
DisplayResult ApplyViewport(const TRect& r, RenderDevice& device, const TRect& bounds)
{
    int left = std::max(r.left, 0);
    int top = std::max(r.top, 0);
    // A reversed rectangle becomes empty instead of getting a negative size.
    int right = std::max(r.right, left);
    int bottom = std::max(r.bottom, top);
    int width = bounds.Width(), height = bounds.Height();
    // A rectangle beyond the right edge keeps a strip one pixel wide: with bounds of 800, 900 to
    // 1000 becomes 799 to 800. The bottom edge works the same way.
    if (left >= width)
        left = width - 1;
    if (top >= height)
        top = height - 1;
    right = std::min(right, width);
    bottom = std::min(bottom, height);
    RenderViewport viewport{left, top, right - left, bottom - top, 0.0f, 1.0f};
    TDisplayEnvironment& environment = TDisplayEnvironment::Get();
    TDxDisplayHandler* handler = TDxDisplayHandler::GetInstance();
    if (environment.IsEmbedded() && handler) {
        float s = environment.GetViewportScale();
        viewport.x = Nearest(float(viewport.x) * s);
        viewport.y = Nearest(float(viewport.y) * s);
        viewport.width = Nearest(float(viewport.width) * s);
        viewport.height = Nearest(float(viewport.height) * s);
        int screenWidth, screenHeight;
        bool fullScreen;
        handler->GetScreenSize(screenWidth, screenHeight, fullScreen);
        // Position and width are rounded apart and can overshoot together. On an 800 pixel screen
        // at 1.5, x = 1 becomes 2 and width 799 becomes 1199, ending at 1201; the width is cut to
        // 1200 - 2 = 1198. The zero test guards the division.
        if (s != 0 && float(viewport.x + viewport.width) / s > float(screenWidth))
            viewport.width = Nearest(float(screenWidth) * s) - viewport.x;
        if (s != 0 && float(viewport.y + viewport.height) / s > float(screenHeight))
            viewport.height = Nearest(float(screenHeight) * s) - viewport.y;
    }
    return device.SetViewport(viewport);
}

void TDxDisplayHandler::GetViewport(int& left, int& top, int& right, int& bottom) const
{
    const TRect& v = mState->mViewport;
    left = v.left, top = v.top, right = v.right, bottom = v.bottom;
}

void TDxDisplayHandler::SetViewportRect(int left, int top, int right, int bottom)
{
    if (!mState->mDevice)
        return;
    // ApplyClip reads the stored viewport, so the new one must be stored first and the old one put
    // back if the device refuses it.
    TRect old = mState->mViewport;
    mState->mViewport = TRect(left, top, right, bottom);
    if (!ApplyClip()) {
        DebugLog("Bad viewport: %d, %d, %d, %d", left, top, right, bottom);
        mState->mViewport = old;
    }
}

void TDxDisplayHandler::PushViewport(int left, int top, int right, int bottom)
{
    // Saved even without a device, so that pushes and pops stay paired.
    mState->mViewportStack.push_back(mState->mViewport);
    SetViewportRect(left, top, right, bottom);
}

DisplayResult TDxDisplayHandler::PopViewport()
{
    TDxDisplayState& s = *mState;
    // A pop without a push changes nothing and reports success.
    if (s.mViewportStack.empty())
        return kDisplayOk;
    s.mViewport = s.mViewportStack.back();
    s.mViewportStack.pop_back();
    if (!s.mDevice)
        return kDisplayOk;
    return ApplyViewport(s.mViewport, *s.mDevice, s.mScreenRect);
}

bool TDxDisplayHandler::SetClipRect(const TRect& rect)
{
    // Kept even when there is no device or the call fails, so the next ApplyClip uses it.
    mState->mClipRect = rect;
    return ApplyClip();
}

bool TDxDisplayHandler::ApplyClip()
{
    TDxDisplayState& s = *mState;
    if (!s.mDevice)
        return false;
    TRect clipped;
    // The device's viewport does the clipping: it gets the part that viewport and clip rectangle
    // share, while both stay stored whole.
    clipped.Intersect(s.mViewport, s.mClipRect);
    DisplayResult result = ApplyViewport(clipped, *s.mDevice, s.mScreenRect);
    DxFailed(result, kDxFileDisplayHandler, __LINE__);
    return result >= 0;
}

void TDxDisplayHandler::SetWorld(const TMat4& matrix)
{
    SetTransform(TransformKind::kWorld, matrix, false, __LINE__);
}

void TDxDisplayHandler::SetView(const TMat4& matrix)
{
    SetTransform(TransformKind::kView, matrix, true, __LINE__);
}

void TDxDisplayHandler::SetProjection(const TMat4& matrix)
{
    mState->mProjection = matrix;
    SetTransform(TransformKind::kProjection, matrix, true, __LINE__);
}

TRect TDxDisplayHandler::VisibleRect() const
{
    const TDxDisplayState& s = *mState;
    TRect onScreen, visible;
    onScreen.Intersect(s.mViewport, s.mScreenRect);
    visible.Intersect(onScreen, s.mClipRect);
    return visible;
}

void TDxDisplayHandler::SetPerspective(float nearZ, float farZ, float angle, float aspect)
{
    TDxDisplayState& s = *mState;
    if (!s.mDevice)
        return;
    // Stored before the visibility test, since UpdateProjection2d reads them too.
    s.mNear = nearZ;
    s.mFar = farZ;
    TRect v = VisibleRect();
    const TRect& viewport = s.mViewport;
    // Nothing is visible: there is no field of view to narrow.
    if (v.Width() <= 0 || v.Height() <= 0 || viewport.Width() <= 0 || viewport.Height() <= 0)
        return;
    // Aspect here is height over width, the inverse of the usual form.
    if (aspect == 0)
        aspect = float(v.Height()) / float(v.Width());
    // When clipping leaves part of the height, the angle shrinks so that the scene keeps its
    // scale. Half the height of a 90 degree view gives 2 * atan(1 * 0.5), about 53 degrees.
    float k = float(v.Height()) / float(viewport.Height());
    if (k != 1.0f)
        angle = 2.0f * std::atan(std::tan(angle / 2.0f) * k);
    // Shifts the centre for an uneven cut. If 0 to 400 of a 0 to 800 viewport is visible, cx is
    // -400 / 800 + 0 = -0.5; equal cuts on both sides cancel to 0.
    float cx = float(v.right - viewport.right) / float(viewport.Width()) +
               float(v.left - viewport.left) / float(viewport.Width());
    float cy = float(v.bottom - viewport.bottom) / float(viewport.Height()) +
               float(v.top - viewport.top) / float(viewport.Height());
    s.mProjection.SetPerspective(nearZ, farZ, angle, aspect, cx, cy);
    SetTransform(TransformKind::kProjection, s.mProjection, true, __LINE__);
}

// The orthographic projection of viewport pixels, rebuilt before every 2D
// draw so that any change of viewport, clip or pixel offset takes effect.
void TDxDisplayHandler::UpdateProjection2d()
{
    // Outside a 2D section the projection belongs to the 3D scene and is left alone.
    if (!TRenderer::HasInstance() || !TRenderer::GetInstance()->InBegin2d())
        return;
    TDxDisplayState& s = *mState;
    TRect v = VisibleRect();
    float w = float(v.Width()), h = float(v.Height());
    if (w <= 0 || h <= 0)
        return;
    // Where the visible part starts inside the viewport, so that coordinates still count from the
    // viewport's corner when the clip cuts its left or top.
    float dx = float(std::max(s.mClipRect.left - s.mViewport.left, 0));
    float dy = float(std::max(s.mClipRect.top - s.mViewport.top, 0));
    // An offset of -0.5 gives o = 0.5, so an 800 pixel width spans 0.5 to 800.5 and drawing moves
    // half a pixel to the left and up.
    float o = -s.mPixelOffset;
    float l = dx + o, r = dx + w + o, b = dy + h + o, t = dy + o, n = s.mNear, f = s.mFar;
    TMat4 m;
    for (int i = 0; i < 4; ++i)
        m.At(i, i) = 0;
    m.At(0, 0) = 2 / (r - l);
    // t is less than b, so this is negative and turns y over: the top edge maps to 1 and the
    // bottom edge to -1.
    m.At(1, 1) = 2 / (t - b);
    m.At(2, 2) = 1 / (f - n);
    m.At(3, 0) = -(l + r) / (r - l);
    m.At(3, 1) = -(t + b) / (t - b);
    m.At(3, 2) = -n / (f - n);
    m.At(3, 3) = 1;
    // z passes through unchanged.
    m.At(2, 2) = 1;
    m.At(2, 3) = 0;
    m.At(3, 2) = 0;
    m.At(3, 3) = 1;
    // This also replaces mProjection, so a perspective has to be set again after 2D drawing.
    SetProjection(m);
}
