// The renderer facade and its draw-state machine.
#include "platform/renderer/TRenderer.h"

#include "core/base/DebugLog.h"
#include "core/base/PlatformTime.h"
#include "core/sprites/End2dIfBegun.h"
#include "platform/app/Settings.h"
#include "platform/renderer/TDxDisplayHandler.h"

namespace {

// GetInstance creates this object and DestroyInstance deletes it. While it is null, HasInstance
// lets callers ask about the renderer without creating one.
TRenderer* gRenderer = nullptr;
TTextLayoutHooks gTextHooks;

// The engine's own version, shown by the overlay.
constexpr int kVersion[4] = {4, 0, 19, 1};

}  // namespace

// Replaces all four hooks at once. A hook may be null, and the code here tests the one it needs
// before calling it.
void SetTextLayoutHooks(const TTextLayoutHooks& hooks)
{
    gTextHooks = hooks;
}

const TTextLayoutHooks& GetTextLayoutHooks()
{
    return gTextHooks;
}

// Only the top-left corner and the height are used: (10, 20, 110, 70) draws at (10, 20) with a box
// height of 50. A null layout or a missing render hook draws nothing.
void DrawTextLayoutInRect(TTextLayout* layout, const TRect& rect, float scale, int lineSpacing, float alpha,
                          const TTextureRef& target)
{
    if (layout && gTextHooks.render)
        gTextHooks.render(layout, TVec2(float(rect.left), float(rect.top)), rect.Height(), scale, lineSpacing, alpha,
                          target);
}

TRenderer* TRenderer::GetInstance()
{
    if (!gRenderer)
        gRenderer = new TRenderer();
    return gRenderer;
}

bool TRenderer::HasInstance()
{
    return gRenderer != nullptr;
}

// The pointer is cleared only after the destructor has run, so code called from the destructor
// still finds this instance. A later GetInstance builds a new renderer.
void TRenderer::DestroyInstance()
{
    delete gRenderer;
    gRenderer = nullptr;
}

TRenderer::TRenderer()
{
    // The instance is known before the display handler exists, so that the
    // handler's set-up can ask the renderer's state.
    gRenderer = this;
    mDisplay = TDxDisplayHandler::Create();
}

TRenderer::~TRenderer()
{
    if (mOverlayLayout && gTextHooks.destroy)
        gTextHooks.destroy(mOverlayLayout);
    mOverlayLayout = nullptr;
    mClipStack.clear();
    // If this is the last reference, the texture is destroyed here, while the display handler
    // still exists.
    mTexture.reset();
    delete mDisplay;
    mDisplay = nullptr;
}

// Frames ---------------------------------------------------------------------

bool TRenderer::BeginDraw(bool copyFrontBuffer)
{
    // If the handler refuses, the flag stays false and Begin2d and Begin3d refuse as well.
    mInFrame = mDisplay->BeginDraw(copyFrontBuffer);
    return mInFrame;
}

void TRenderer::StampFrame()
{
    uint32_t now = GetPlatformTime();
    mFrameStamps[mFrameIndex] = now;
    mFrameIndex = (mFrameIndex + 1) % kFrameRing;
    // The index returns to 0 after every fifteenth stamp, so the rate is renewed once per round
    // and keeps its value in between.
    if (mFrameIndex == 0) {
        // Unsigned subtraction gives the right span even when the counter wraps during the round:
        // from 0xFFFFFFF0 to 0x10 is 0x20.
        uint32_t elapsed = now - mFrameStamps[0];
        mFramesPerSecond = 15000.0f / float(elapsed);
    }
}

void TRenderer::DrawOverlay()
{
    // The layout is made on first use and kept, and later frames only replace its text. Without a
    // create hook the pointer stays null and the text is skipped.
    if (!mOverlayLayout && gTextHooks.create)
        mOverlayLayout = gTextHooks.create("", 512, 512, 0, nullptr, 16, TColor(1.0f, 0.0f, 0.0f, 1.0f));
    int memory = GetMemoryUsed(), peak = GetMemoryPeak();
    int maxTexture = GetSetting("max_texture_ram_allocated", "").ToInt();
    int texture = GetSetting("texture_ram_allocated", "").ToInt();
    int sprites = GetSetting("current_sprite_count", "").ToInt();
    TString text = TString::Format(
        "Kestrane Version %d.%d.%d.%d<br>%f FPS<tab pos='150'>Sprites: %d<br>Mem: %dkB<tab pos='150'>TexMem: "
        "%dkB<br>MaxMem: %dkB<tab pos='150'>MaxTexMem: %dkB<br>",
        kVersion[0], kVersion[1], kVersion[2], kVersion[3], double(mFramesPerSecond), sprites, memory / 1024,
        texture / 1024, peak / 1024, maxTexture / 1024);
    // Begin2d succeeds only if the caller has closed its own 2D or 3D block before ending the
    // frame.
    End2dIfBegun block(Begin2d());
    // The fill quad takes its alpha from the fill, so this box is opaque black.
    FillRect(TRect(0, 0, 300, 64), TColor(0.0f, 0.0f, 0.0f, 0.0f));
    if (mOverlayLayout && gTextHooks.setText)
        gTextHooks.setText(mOverlayLayout, text);
    DrawTextLayoutInRect(mOverlayLayout, TRect(0, 0, 512, 512), 1.0f, 0, 1.0f, nullptr);
}

void TRenderer::EndDraw(bool present)
{
    // The order matters: stamping first lets the overlay show the newest rate, and the overlay
    // must come before mInFrame is cleared because its Begin2d is refused outside a frame.
    StampFrame();
    if (mOverlayOn)
        DrawOverlay();
    mInFrame = false;
    mDisplay->EndDraw(present);
}

bool TRenderer::BeginRenderTarget(const TTextureRef& target, int mode)
{
    // Targets do not nest, neither in each other nor in a frame: an open one of either kind makes
    // IsDrawing true. Simple textures are refused too.
    if (!target || target->IsSimple() || IsDrawing())
        return false;
    bool began = mDisplay->BeginRenderTarget(target, mode);
    // Both flags follow the handler's answer, and EndRenderTarget clears both. If only one were
    // cleared, IsDrawing would stay true and block the next target.
    mInRenderTarget = began;
    mInFrame = began;
    return began;
}

void TRenderer::EndRenderTarget()
{
    mDisplay->End();
    mInRenderTarget = false;
    mInFrame = false;
}

// Blocks ---------------------------------------------------------------------

bool TRenderer::Begin2d()
{
    // The checks keep at most one of mIn2d and mIn3d set, so a 2D and a 3D block can neither nest
    // nor overlap.
    if (mIn2d) {
        DebugLog("Begin2d called when already in Begin2d state");
        return false;
    }
    if (mIn3d) {
        DebugLog("Begin2d called when already in Begin3d state");
        return false;
    }
    if (!IsDrawing()) {
        DebugLog("ERROR: Calling Begin2d outside of a BeginDraw or BeginRenderTarget block!");
        return false;
    }
    // When the handler fails, the flag stays false, so there is no block to close and an End2d
    // would only log.
    mIn2d = mDisplay->Begin2d();
    return mIn2d;
}

bool TRenderer::Begin3d()
{
    if (mIn2d) {
        DebugLog("Begin3d called when already in Begin2d state");
        return false;
    }
    if (mIn3d) {
        DebugLog("Begin3d called when already in Begin3d state");
        return false;
    }
    if (!IsDrawing()) {
        DebugLog("ERROR: Calling Begin3d outside of a BeginDraw or BeginRenderTarget block!");
        return false;
    }
    mIn3d = mDisplay->Begin3d();
    return mIn3d;
}

void TRenderer::End2d()
{
    if (!mIn2d) {
        DebugLog("End2d called when not in Begin2d state");
        return;
    }
    // A late call is logged but still carried out. Returning here would leave mIn2d set, and every
    // later Begin2d and Begin3d would be refused.
    if (!IsDrawing())
        DebugLog("ERROR: Calling End2d after EndDraw or EndRenderTarget!");
    mDisplay->End2d();
    mIn2d = false;
}

void TRenderer::End3d()
{
    if (!mIn3d) {
        DebugLog("End3d called when not in Begin3d state");
        return;
    }
    if (!IsDrawing())
        DebugLog("Calling End3d after EndDraw or EndRenderTarget!");
    mDisplay->End3d();
    mIn3d = false;
}

// Drawing --------------------------------------------------------------------

void TRenderer::DrawVertices(int type, const TVertexSet& batch)
{
    // Outside a block the batch is dropped with a log line, not queued for later.
    if (!mIn2d && !mIn3d) {
        DebugLog("DrawVertices called when not in Begin2d or Begin3d state");
        return;
    }
    mDisplay->DrawVertices(type, batch);
}

void TRenderer::DrawIndexedVertices(int type, const TVertexSet& batch, const uint16_t* indices, int count)
{
    if (!mIn2d && !mIn3d) {
        DebugLog("DrawIndexedVertices called when not in Begin2d or Begin3d state");
        return;
    }
    mDisplay->DrawIndexedVertices(type, batch, indices, count);
}

void TRenderer::FillRect(const TRect& rect, const TColor& colour, const TTextureRef& target)
{
    // With a target the rectangle is passed on unchanged. Without one it is shifted by the
    // viewport's corner and then cut: in viewport (100, 50, 500, 350), (-10, 20, 60, 80) moves to
    // (90, 70, 160, 130) and is filled as (100, 70, 160, 130).
    TRect area = rect;
    if (!target) {
        TRect viewport;
        GetViewport(viewport);
        TRect moved(rect.left + viewport.left, rect.top + viewport.top, rect.right + viewport.left,
                    rect.bottom + viewport.top);
        area.Intersect(moved, viewport);
    }
    mDisplay->FillRect(area.left, area.top, area.right, area.bottom, colour, target);
}

// State ----------------------------------------------------------------------

void TRenderer::SetTexture(const TTextureRef& texture)
{
    // A simple texture counts as none, so it unbinds the current one. The member keeps a
    // reference, which keeps the texture alive while the handler works with the raw pointer.
    mTexture = texture && !texture->IsSimple() ? texture : nullptr;
    mDisplay->SetTexture(mTexture.get());
}

void TRenderer::SetBlendMode(TBlendMode mode)
{
    mDisplay->SetBlendMode(mode);
}

void TRenderer::SetCullMode(int mode)
{
    mDisplay->SetCullMode(mode);
}

void TRenderer::SetTextureFilter(int filter)
{
    mDisplay->SetTextureFilter(filter);
}

bool TRenderer::RequiresSquareTextures() const
{
    return mDisplay->RequiresSquareTextures();
}

void TRenderer::SetOption(const TString& name, const TString& value)
{
    mDisplay->SetOption(name, value);
}

TString TRenderer::GetOption(const TString& name) const
{
    return mDisplay->GetOption(name);
}

bool TRenderer::ToggleDebugInfo()
{
    mOverlayOn = !mOverlayOn;
    return mOverlayOn;
}

// Viewport and clipping ------------------------------------------------------

void TRenderer::GetViewport(TRect& out) const
{
    mDisplay->GetViewport(out.left, out.top, out.right, out.bottom);
}

void TRenderer::PushViewport(const TRect& rect)
{
    mDisplay->PushViewport(rect.left, rect.top, rect.right, rect.bottom);
}

int TRenderer::PopViewport()
{
    return mDisplay->PopViewport();
}

TRect TRenderer::GetClipRect() const
{
    return mClipStack.empty() ? TRect() : mClipStack.back();
}

// The new rectangle takes effect as given and is not intersected with the one below it, so a
// caller that wants nested clipping must intersect it with GetClipRect first.
void TRenderer::PushClipRect(const TRect& rect)
{
    mClipStack.push_back(rect);
    mDisplay->SetClipRect(rect);
}

void TRenderer::PopClipRect()
{
    // The bottom entry stays for good, so there is always a rectangle to hand back to the handler
    // after a pop.
    if (mClipStack.size() <= 1)
        return;
    mClipStack.pop_back();
    mDisplay->SetClipRect(mClipStack.back());
}
