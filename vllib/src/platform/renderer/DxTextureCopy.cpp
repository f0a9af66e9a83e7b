// Copies of a texture's rectangle to the screen or into another texture,
// with the drawing-context copy as the fall-back of a refused blit.
#include "platform/renderer/TDxTextureData.h"

#include "platform/renderer/DxError.h"
#include "platform/renderer/TDisplayEnvironment.h"
#include "platform/renderer/TDxDisplayHandler.h"
#include "platform/renderer/TTexture.h"

#include <algorithm>

namespace {

// Each failing kind of blit is logged once per run; the fall-back runs every time.
bool gScaledBlitLogged = false;
bool gBltFastLogged = false;

// Scales an edge and rounds to the nearest pixel: 5 at 1.5 gives 7.5 and becomes 8. Scaling edges
// rather than widths lets neighbouring rectangles still meet.
int ScaledEdge(int edge, float scale)
{
    return int(float(edge) * scale + 0.5f);
}

// An unscaled copy cut to both surfaces, as a drawing-context copy clips it.
bool ClipCopy(TRect& dest, TRect& source, const DisplaySurface& to, const DisplaySurface& from)
{
    // These four are offsets from the rectangles' own corners, so the same cut applies to both. A
    // 20 pixel wide copy to x = -5 gives left 5 and right 20: the destination becomes 0 to 15, the
    // source 5 to 20.
    int left = std::max({0, -dest.left, -source.left});
    int top = std::max({0, -dest.top, -source.top});
    int right = std::min({source.Width(), to.Width() - dest.left, from.Width() - source.left});
    int bottom = std::min({source.Height(), to.Height() - dest.top, from.Height() - source.top});
    if (right <= left || bottom <= top)
        return false;
    dest = TRect(dest.left + left, dest.top + top, dest.left + right, dest.top + bottom);
    source = TRect(source.left + left, source.top + top, source.left + right, source.top + bottom);
    return true;
}

// The drawing-context copy: stretched when scaled, else clipped to both surfaces.
void CopyThroughContexts(DisplaySurface& to, TRect dest, DisplaySurface& from, TRect source, bool scaled)
{
    SurfaceDc fromDc, toDc;
    // Once the source context is held, it is released below whether or not the target gives one.
    if (DxFailed(from.GetDC(fromDc), kDxFileTextureData, __LINE__))
        return;
    if (!DxFailed(to.GetDC(toDc), kDxFileTextureData, __LINE__)) {
        if (scaled || ClipCopy(dest, source, to, from))
            toDc.StretchFrom(dest, fromDc, source);
        DxFailed(to.ReleaseDC(toDc), kDxFileTextureData, __LINE__);
    }
    DxFailed(from.ReleaseDC(fromDc), kDxFileTextureData, __LINE__);
}

}  // namespace

// Tries a blit first and falls back to drawing contexts when it is refused. A null source means
// the whole image, a null target the back buffer.
void TDxTextureData::CopyRect(int x, int y, const TRect* source, const std::shared_ptr<TTexture>& target)
{
    if (!mSurface)
        return;
    TRect from = source ? *source : TRect(0, 0, int(mWidth), int(mHeight));
    TDxDisplayHandler* handler = TDxDisplayHandler::GetInstance();
    std::shared_ptr<DisplaySurface> to = target ? SurfaceOf(target.get())
                                                : (handler ? handler->GetState().mBackBuffer : nullptr);
    // With nowhere to copy to, the display is marked broken, if there is a handler to mark.
    if (!to) {
        if (handler)
            handler->SetDxBrokenThrottled();
        return;
    }
    TDisplayEnvironment& environment = TDisplayEnvironment::Get();
    // Copies into another texture stay unscaled; the viewport scale concerns the embedded screen
    // alone.
    bool scaled = !target && environment.IsEmbedded();
    TRect dest(x, y, x + from.Width(), y + from.Height());
    DisplayResult result;
    if (scaled) {
        float scale = environment.GetViewportScale();
        dest = TRect(ScaledEdge(from.left, scale), ScaledEdge(from.top, scale), ScaledEdge(from.right, scale),
                     ScaledEdge(from.bottom, scale));
        result = to->Blt(&dest, mSurface.get(), &from, kBltWait, nullptr);
    } else {
        // BltFast takes just a position, so dest serves the fall-back here.
        result = to->BltFast(x, y, mSurface.get(), &from, kBltFastWait);
    }
    if (result == kDisplayOk)
        return;
    // A lost surface cannot be helped by another way of copying, so the fall-back is skipped.
    if (result == kErrSurfaceLost) {
        if (handler)
            handler->SetDxBrokenThrottled();
        return;
    }
    bool& logged = scaled ? gScaledBlitLogged : gBltFastLogged;
    if (!logged)
        ReportDxError(result, kDxFileTextureData, __LINE__);
    logged = true;
    CopyThroughContexts(*to, dest, *mSurface, from, scaled);
}
