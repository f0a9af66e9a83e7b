// The engine's one drawing-state object. Everything that draws goes through
// it: frames and render targets, 2D and 3D blocks, the current texture and
// the clip stack, blend, cull, filter, viewport and option settings, vertex
// batches and rectangle fills, and the statistics overlay. Every device
// operation is the display handler's; the renderer refuses, with a log line,
// calls made in the wrong state.
#pragma once

#include "core/base/Geometry.h"
#include "core/base/TString.h"
#include "platform/renderer/TBlendMode.h"
#include "platform/renderer/TTexture.h"
#include "platform/renderer/TVertex.h"

#include <cstdint>
#include <memory>
#include <vector>

class TDxDisplayHandler;
class TTextLayout;

// The text layouts of the statistics overlay belong to the text code, which
// installs these; without them the overlay shows its black box only.
struct TTextLayoutHooks {
    TTextLayout* (*create)(const TString& text, int boxWidth, int boxHeight, int alignment, const char* font,
                           int size, const TColor& colour) = nullptr;
    void (*setText)(TTextLayout* layout, const TString& markup) = nullptr;
    void (*render)(TTextLayout* layout, const TVec2& topLeft, int boxHeight, float scale, int lineSpacing,
                   float alpha, const TTextureRef& target) = nullptr;
    void (*destroy)(TTextLayout* layout) = nullptr;
};
void SetTextLayoutHooks(const TTextLayoutHooks& hooks);
const TTextLayoutHooks& GetTextLayoutHooks();

// Draws a layout with its top-left corner at the rectangle's and the
// rectangle's height as its box height.
void DrawTextLayoutInRect(TTextLayout* layout, const TRect& rect, float scale, int lineSpacing, float alpha,
                          const TTextureRef& target);

class TRenderer {
public:
    // The instance, made on the first call with its display handler.
    static TRenderer* GetInstance();
    static bool HasInstance();
    static void DestroyInstance();

    TDxDisplayHandler* GetDisplayHandler() { return mDisplay; }

    // Frames and render targets.
    bool BeginDraw(bool copyFrontBuffer);
    void EndDraw(bool present);
    bool BeginRenderTarget(const TTextureRef& target, int mode);
    void EndRenderTarget();
    bool Begin2d();
    void End2d();
    bool Begin3d();
    void End3d();
    bool IsDrawing() const { return mInFrame || mInRenderTarget; }
    bool InBegin2d() const { return mIn2d; }
    bool InBegin3d() const { return mIn3d; }

    // Drawing, only inside a 2D or 3D block.
    void DrawVertices(int type, const TVertexSet& batch);
    void DrawIndexedVertices(int type, const TVertexSet& batch, const uint16_t* indices, int count);
    // Without a target the rectangle is relative to the viewport and cut to it.
    void FillRect(const TRect& rect, const TColor& colour, const TTextureRef& target = nullptr);

    // State.
    void SetTexture(const TTextureRef& texture);
    TTextureRef GetTexture() const { return mTexture; }
    void SetBlendMode(TBlendMode mode);
    // 1 none, 2 clockwise, 3 counter-clockwise.
    void SetCullMode(int mode);
    // 0 point, 1 linear.
    void SetTextureFilter(int filter);
    bool RequiresSquareTextures() const;
    void SetOption(const TString& name, const TString& value);
    TString GetOption(const TString& name) const;
    // Flips the statistics overlay; its new state.
    bool ToggleDebugInfo();
    bool IsDebugInfoShown() const { return mOverlayOn; }
    float GetFramesPerSecond() const { return mFramesPerSecond; }

    // Viewport and clipping.
    void GetViewport(TRect& out) const;
    void PushViewport(const TRect& rect);
    int PopViewport();
    // The top of the clip stack; (0, 0, 0, 0) when it is empty.
    TRect GetClipRect() const;
    void PushClipRect(const TRect& rect);
    // Removes the top while more than one entry remains.
    void PopClipRect();

private:
    TRenderer();
    ~TRenderer();
    TRenderer(const TRenderer&) = delete;
    TRenderer& operator=(const TRenderer&) = delete;

    void StampFrame();
    void DrawOverlay();

    static constexpr int kFrameRing = 15;

    int mFrameIndex = 0;
    float mFramesPerSecond = 0;
    uint32_t mFrameStamps[kFrameRing] = {};
    bool mOverlayOn = false;
    TTextLayout* mOverlayLayout = nullptr;
    TTextureRef mTexture;
    std::vector<TRect> mClipStack;
    bool mIn2d = false;
    bool mIn3d = false;
    bool mInFrame = false;
    bool mInRenderTarget = false;
    TDxDisplayHandler* mDisplay = nullptr;
};
