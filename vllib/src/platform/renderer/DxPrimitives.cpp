// The display handler's primitives, fills and render targets.
#include "platform/renderer/TDxDisplayHandler.h"

#include "core/base/DebugLog.h"
#include "platform/renderer/DxError.h"
#include "platform/app/Settings.h"
#include "platform/renderer/TDisplayEnvironment.h"
#include "platform/renderer/TDxTextureData.h"
#include "platform/renderer/TRenderer.h"
#include "platform/renderer/TTexture.h"

#include <algorithm>
#include <cmath>

namespace {

// Turns vertex sets, rectangle fills and render-to-texture requests into device draws and surface
// blits, all working on the shared TDxDisplayState. Both draw paths skip a broken or absent device
// and an empty visible area, then let SetVertexKind choose lighting and vertex format. A fill
// becomes a quad while the renderer is drawing and no target is given, otherwise a colour-fill
// blit. A render target is drawn in the back buffer: BeginRenderTarget prepares it, and End copies
// the result into the texture.
constexpr int kMaxIdentityIndices = 65535;

}  // namespace

// Returns the format that the draw call right after it must pass to the device. Lighting is set
// for each kind because the device keeps whatever the previous set left behind.
uint32_t TDxDisplayHandler::SetVertexKind(int kind)
{
    bool flat = kind == 1 || kind == 2 || kind == 3;
    SetRenderState(RenderState::kLighting, flat ? 0 : 1, __LINE__);
    // Screen vertices return before UpdateProjection2d, so they leave the projection as it was.
    if (kind == TVertexSet::kKindScreen)
        return kVertexScreen;
    UpdateProjection2d();
    return flat ? kVertexColoured : kVertexNormal;
}

// A clip that leaves nothing of the viewport could not be given to the
// device, which then still holds the previous area: draw nothing at all.
static bool NothingVisible(const TDxDisplayHandler& handler)
{
    TRect v = handler.VisibleRect();
    return v.Width() <= 0 || v.Height() <= 0;
}

// The count must not exceed 65535: capacity stops growing there, so the doubling loop would never
// end. From a capacity of 100, a count of 300 gives 200, then 400.
void TDxDisplayHandler::GrowIdentityIndices(int count)
{
    TDxDisplayState& s = *mState;
    if (!s.mIdentityIndices.empty() && s.mIdentityIndexCapacity >= count)
        return;
    int capacity = std::max(int(s.mIdentityIndexCapacity), 1);
    while (capacity < count)
        capacity = std::min(capacity * 2, kMaxIdentityIndices);
    // The cap matters for this cast: 32768 doubled is 65536, which would wrap to 0, while 65535
    // still fits.
    s.mIdentityIndexCapacity = uint16_t(capacity);
    s.mIdentityIndices.resize(size_t(capacity));
    for (int i = 0; i < capacity; ++i)
        s.mIdentityIndices[size_t(i)] = uint16_t(i);
}

void TDxDisplayHandler::DrawVertices(int type, const TVertexSet& set)
{
    TDxDisplayState& s = *mState;
    if (s.mDxBroken || !s.mDevice)
        return;
    // With this setting the set takes the indexed path, using indices 0, 1, 2 and so on to name
    // the vertices in their own order. The count is clamped because the table holds at most 65535
    // entries.
    if (IsEnabled("brokenindexedverts")) {
        int n = std::min(std::max(set.GetCount(), 0), kMaxIdentityIndices);
        GrowIdentityIndices(n);
        DrawIndexedVertices(type, set, s.mIdentityIndices.data(), n);
        return;
    }
    if (NothingVisible(*this))
        return;
    uint32_t format = SetVertexKind(set.GetKind());
    DisplayResult result = s.mDevice->DrawPrimitive(type, format, set.GetVertices(), set.GetCount(), 0);
    // This result goes to OutOfVideoMemory and bypasses DxFailed; other failures are reported and
    // mark the display broken.
    if (result == kErrOutOfVideoMemory) {
        DebugLog("DrawVertices out of video memory");
        OutOfVideoMemory();
    } else if (DxFailed(result, kDxFileDisplayHandler, __LINE__)) {
        SetDxBroken();
    }
}

void TDxDisplayHandler::DrawIndexedVertices(int type, const TVertexSet& set, const uint16_t* indices, int count)
{
    TDxDisplayState& s = *mState;
    if (s.mDxBroken || !s.mDevice || NothingVisible(*this))
        return;
    uint32_t format = SetVertexKind(set.GetKind());
    DisplayResult result;
    if (!mExpandIndexedDraws) {
        result = s.mDevice->DrawIndexedPrimitive(type, format, set.GetVertices(), set.GetCount(), indices, count, 0);
    } else {
        if (count <= 0)
            return;
        // The scratch buffer only grows here and may be longer than this draw needs, so the draw
        // below passes count and not the buffer's size.
        if (mExpansion.size() < size_t(count))
            mExpansion.resize(size_t(count));
        // Writes one vertex per index: indices 0, 1, 2, 0, 2, 3 over four vertices become six
        // vertices in that order. An index past the set yields a default vertex, which avoids
        // reading outside the array and keeps later vertices in their places.
        for (int i = 0; i < count; ++i)
            mExpansion[size_t(i)] = indices[i] < set.GetCount() ? set.GetVertices()[indices[i]] : TVertex{};
        result = s.mDevice->DrawPrimitive(type, format, mExpansion.data(), count, 0);
    }
    // Unlike DrawVertices, a failed indexed draw is reported without marking the display broken.
    DxFailed(result, kDxFileDisplayHandler, __LINE__);
}

void TDxDisplayHandler::SetTexture(TTexture* texture)
{
    if (!IsReady())
        return;
    DxFailed(mState->mDevice->SetTexture(0, TDxTextureData::SurfaceOf(texture)), kDxFileDisplayHandler, __LINE__);
    // In a mask target the stage states depend on whether a texture is set, so they are issued
    // again for the current blend mode. SetStageStates asks the renderer for its texture and does
    // not see the argument given here.
    SetStageStates(mState->mBlendMode);
}

void TDxDisplayHandler::FillRect(int left, int top, int right, int bottom, const TColor& colour,
                                 const std::shared_ptr<TTexture>& target)
{
    TRect rect(left, top, right, bottom);
    if (!target && TRenderer::HasInstance() && TRenderer::GetInstance()->IsDrawing())
        FillQuad(rect, colour);
    else
        FillSurface(rect, colour, target);
}

// An opaque quad in the fill colour, drawn inside a 2D block; only a mask
// target takes the colour's alpha.
void TDxDisplayHandler::FillQuad(const TRect& rect, const TColor& colour)
{
    TRenderer* renderer = TRenderer::GetInstance();
    bool was2d = renderer->InBegin2d();
    bool was3d = renderer->InBegin3d();
    // The 3D block is closed before a 2D one opens, and the end of the method undoes this in
    // reverse, so the caller finds the block it had.
    if (was3d)
        renderer->End3d();
    if (!was2d)
        renderer->Begin2d();
    TVertex quad[4];
    TVec2 corners[4] = {TVec2(float(rect.left), float(rect.top)), TVec2(float(rect.right), float(rect.top)),
                        TVec2(float(rect.right), float(rect.bottom)), TVec2(float(rect.left), float(rect.bottom))};
    const TVec2 uv[2] = {TVec2(0, 0), TVec2(1, 1)};
    // The rectangle is in screen coordinates; a viewport starting at 100, 50 gives an offset of
    // -100, -50.
    TVec2 offset(float(-mState->mViewport.left), float(-mState->mViewport.top));
    float alpha = IsMaskTarget() ? colour.a : 1.0f;
    FillQuadVertices(offset, quad, corners, uv, TMat3(), alpha, colour);
    TTextureRef texture = renderer->GetTexture();
    // The texture is cleared before the blend mode is set, since SetBlendMode picks a mask
    // target's stage states by the renderer's current texture. The reference taken above lets the
    // caller's texture be put back after the draw.
    renderer->SetTexture(nullptr);
    SetBlendMode(kBlendNormal);
    TVertexSet set(quad, 4);
    DrawVertices(kTriangleFan, set);
    renderer->SetTexture(texture);
    if (!was2d)
        renderer->End2d();
    if (was3d)
        renderer->Begin3d();
}

namespace {

// Each channel's mask times the channel, kept within the mask.
uint32_t FillValue(const PixelFormat& format, const TColor& colour)
{
    auto part = [](uint32_t mask, float channel) -> uint32_t {
        // For mask 0xFF0000 and channel 0.5 the product is 0x7F8000, and masking drops the bits
        // below the channel, leaving 0x7F0000.
        double scaled = double(mask) * double(channel);
        // Written as a negation so that NaN also gives 0, along with negative channels and absent
        // masks.
        if (!(scaled > 0))
            return 0;
        // The limit is the largest double below 2 to the 64th, which keeps the conversion to
        // uint64_t defined for huge channels.
        return uint32_t(uint64_t(std::min(scaled, 18446744073709549568.0))) & mask;
    };
    return part(format.rMask, colour.r) + part(format.gMask, colour.g) + part(format.bMask, colour.b) +
           part(format.aMask, colour.a);
}

}  // namespace

// A colour-fill blit of the target texture or of the back buffer within the clip.
void TDxDisplayHandler::FillSurface(TRect rect, const TColor& colour, const std::shared_ptr<TTexture>& target)
{
    TDxDisplayState& s = *mState;
    std::shared_ptr<DisplaySurface> surface = target ? TDxTextureData::SurfaceOf(target.get()) : s.mBackBuffer;
    TRect bounds;
    if (target) {
        bounds = TRect(0, 0, int(target->GetWidth()), int(target->GetHeight()));
    } else {
        TRect clip = TRenderer::HasInstance() ? TRenderer::GetInstance()->GetClipRect() : TRect();
        bounds.Intersect(s.mScreenRect, clip);
    }
    TRect clipped;
    clipped.Intersect(rect, bounds);
    if (clipped.Width() <= 0 || clipped.Height() <= 0 || !surface)
        return;
    TDisplayEnvironment& environment = TDisplayEnvironment::Get();
    // Only the back buffer is scaled, and only after clipping in unscaled coordinates. At scale
    // 0.5, edges 10 and 101 become 5 and 50, as the fraction is cut off.
    if (!target && environment.IsEmbedded()) {
        float scale = environment.GetViewportScale();
        clipped = TRect(int(float(clipped.left) * scale), int(float(clipped.top) * scale),
                        int(float(clipped.right) * scale), int(float(clipped.bottom) * scale));
    }
    BltEffects effects;
    effects.fillValue = FillValue(surface->GetDesc().format, colour);
    DxFailed(surface->Blt(&clipped, nullptr, nullptr, kBltColorFill, &effects), kDxFileDisplayHandler, __LINE__);
}

bool TDxDisplayHandler::BeginRenderTarget(const std::shared_ptr<TTexture>& target, int mode)
{
    TDxDisplayState& s = *mState;
    if (!s.mDevice || s.mDxBroken || !target)
        return false;
    std::shared_ptr<DisplaySurface> surface = TDxTextureData::SurfaceOf(target.get());
    if (!surface) {
        SetDxBroken();
        return false;
    }
    // Mode and texture are stored before any drawing, because IsMaskTarget reads both.
    s.mRenderTargetMode = mode;
    s.mRenderTargetTexture = target;
    TDisplayEnvironment& environment = TDisplayEnvironment::Get();
    WaitForFlip();
    environment.SetViewportScale(1.0f);
    int width = int(target->GetWidth()), height = int(target->GetHeight());
    PushViewport(0, 0, width, height);
    // End limits its copy to this rectangle, so it is taken after the push.
    s.mSavedTargetRect = s.mViewport;
    environment.InvalidateWindows();
    // Modes 2 and 3 start from the texture's present content, copied into the back buffer over the
    // area both share: a 1024 by 1024 texture on an 800 by 600 screen gives 800 by 600. Mode 4
    // starts from zero.
    if (mode == 2 || mode == 3) {
        TRect area(0, 0, std::min(s.mScreenRect.right, width), std::min(s.mScreenRect.bottom, height));
        DxFailed(s.mBackBuffer->Blt(&area, surface.get(), &area, kBltWait, nullptr), kDxFileDisplayHandler,
                 __LINE__);
    } else if (mode == 4) {
        FillRect(0, 0, width, height, TColor(0.0f, 0.0f, 0.0f, 0.0f), nullptr);
    }
    WaitForFlip();
    // On failure the texture, viewport and scale are put back here, since End does its target work
    // only while a target texture is set.
    if (!BeginDraw(false)) {
        s.mRenderTargetTexture.reset();
        PopViewport();
        environment.SetViewportScale(environment.GetSavedViewportScale());
        return false;
    }
    return true;
}

void TDxDisplayHandler::End()
{
    TDxDisplayState& s = *mState;
    // The scale is restored even when no render target is active.
    TDisplayEnvironment::Get().SetViewportScale(TDisplayEnvironment::Get().GetSavedViewportScale());
    if (!s.mRenderTargetTexture)
        return;
    EndDraw(false);
    PopViewport();
    // Computed before mSavedTargetRect is reset to the screen below. The texture reference is
    // dropped last because CopyTargetBack still reads it.
    TRect copy(0, 0, std::min(s.mScreenRect.right, s.mSavedTargetRect.right),
               std::min(s.mScreenRect.bottom, s.mSavedTargetRect.bottom));
    s.mSavedTargetRect = s.mScreenRect;
    CopyTargetBack(copy);
    s.mRenderTargetTexture.reset();
}

void TDxDisplayHandler::CopyTargetBack(const TRect& copy)
{
    TDxDisplayState& s = *mState;
    std::shared_ptr<TTexture> texture = s.mRenderTargetTexture;
    // A mask target changes the texture through AlphaFromTarget alone; the colour copy below is
    // skipped.
    if (s.mRenderTargetMode == 4) {
        AlphaFromTarget(texture);
        return;
    }
    bool copied = false;
    if (s.mDisplayBitDepth == 32) {
        std::shared_ptr<DisplaySurface> surface = TDxTextureData::SurfaceOf(texture.get());
        if (!surface) {
            SetDxBroken();
            return;
        }
        copied = copy.Width() > 0 && copy.Height() > 0 &&
                 !DxFailed(surface->Blt(&copy, s.mBackBuffer.get(), &copy, kBltWait, nullptr), kDxFileDisplayHandler,
                           __LINE__);
    }
    // Reached at other bit depths, for an empty copy area, and when the direct blit failed.
    if (!copied)
        CopyTargetToTexture(texture, copy);
    if (s.mRenderTargetMode != 1)
        MakeTextureOpaque(texture);
}
