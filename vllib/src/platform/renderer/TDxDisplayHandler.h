// The engine's display back end: every device operation of the renderer goes
// through it. It keeps the display state record, begins and ends frames on
// the screen, handles lost surfaces and exhausted video memory, sets the
// render states of each drawing mode, holds viewports, clipping and the
// projections, draws vertex batches and fills, runs render targets and sets
// display modes.
#pragma once

#include "core/base/Geometry.h"
#include "core/base/TString.h"
#include "platform/renderer/TBlendMode.h"
#include "platform/renderer/TDxDisplayState.h"
#include "platform/renderer/TVertex.h"

#include <cstdint>
#include <memory>
#include <vector>

class TTexture;
class TTextureData;

// A Direct3D-style material: diffuse, ambient, specular and emissive colours and a power.
using TMaterial = RenderMaterial;
// Sets every number of the material to 0.
void ClearMaterial(TMaterial& material);

// Applies a viewport rectangle within the bounds to the device (scaled
// inside a host window); the device's result.
DisplayResult ApplyViewport(const TRect& rect, RenderDevice& device, const TRect& bounds);

// Moves a rectangle onto a monitor's area: centred (flag 1) or pushed inside;
// unchanged when it is larger than the area.
void FitRectOnMonitor(TRect& rect, const TRect& area, int flags);

class TDxDisplayHandler {
public:
    // Options of the texture filter and address operations.
    enum { kFilterPointSampling = 0, kFilterLinearSampling = 1 };

    // Lifetime: made with the renderer, deleted with it.
    static TDxDisplayHandler* Create();
    static TDxDisplayHandler* GetInstance();
    ~TDxDisplayHandler();
    TDxDisplayHandler(const TDxDisplayHandler&) = delete;
    TDxDisplayHandler& operator=(const TDxDisplayHandler&) = delete;

    TDxDisplayState& GetState() { return *mState; }
    const TDxDisplayState& GetState() const { return *mState; }
    TDXContext& GetContext() { return *mState->mContext; }

    // Frames.
    bool BeginDraw(bool copyFrontBuffer);
    void EndDraw(bool present);
    void WaitForFlip();
    bool IsFlipDone();

    // Readiness and failure.
    bool IsReady();
    bool IsReadyForCursor() const;
    void SetDxBroken();
    void SetDxBrokenThrottled();
    void OutOfVideoMemory();
    void RestoreAssets();
    // Brings the display back after a loss: its surfaces restored in place
    // when the device is healthy and has drawn a few frames, else the whole
    // display built again at the current size and mode.
    void Restore();

    // Small operations.
    bool IsFullScreen() const { return mState->mFullScreen; }
    void GetScreenSize(int& width, int& height, bool& fullScreen) const;
    void ReadDesktopMetrics();
    void ResetFrameCount() { mState->mFramesSinceReset = 0; }
    void SetVsync(bool on);
    bool GetVsync() const { return mState->mContext->mVSync; }
    bool RequiresSquareTextures() const { return mState->mSquareTexturesOnly; }
    static TTextureData* CreateTextureData();
    void FlipToGdi();
    void SetExpandIndexedDraws(bool on) { mExpandIndexedDraws = on; }
    bool GetExpandIndexedDraws() const { return mExpandIndexedDraws; }

    // The mouse over the display: a position in the window's pixels in game
    // pixels. The software cursor, forwarded to the device context: a redraw
    // (x = -1 from the cursor thread), hiding, visibility, the image.
    TPoint GetMousePosition(int windowX, int windowY) const;
    TPoint GetMousePosition() { return GetContext().GetMousePosition(); }
    TPoint UpdateCursor(int x, int y) { return GetContext().Update(x, y, false); }
    void HideCursor() { GetContext().HideCursor(); }
    void SetMouseVisible(bool visible) { GetContext().SetMouseVisible(visible); }
    void ResetCursorTracking() { GetContext().ResetCursorTracking(); }
    void RefreshWindowRect() { GetContext().RefreshWindowRect(); }
    TPoint GetWindowOrigin();
    void SetCursor(const std::shared_ptr<TTexture>& texture, int hotX, int hotY, bool flag);
    // Shows what the cursor thread drew on the screen (main thread).
    void PresentCursorChanges() { GetContext().PresentCursorChanges(); }
    int MsUntilPresent() { return GetContext().MsUntilPresent(); }

    // Blocks and render states.
    bool Begin2d();
    bool Begin3d();
    void End2d();
    void End3d() {}
    void SetBlendMode(TBlendMode mode);
    void SetStageStates(TBlendMode mode);
    void SetTextureFilter(int filter);
    void SetTextureAddress(int u, int v);
    void SetCullMode(int mode);
    void SetShadeMode(int mode);
    void SetZEnable(bool on);
    void SetZWriteEnable(bool on);
    void SetAmbient(const TColor& colour);
    void SetMaterial(const TMaterial& material);
    void SetOption(const TString& name, const TString& value);
    TString GetOption(const TString& name) const;

    // Viewports, clipping and projection.
    void GetViewport(int& left, int& top, int& right, int& bottom) const;
    void SetViewportRect(int left, int top, int right, int bottom);
    void PushViewport(int left, int top, int right, int bottom);
    DisplayResult PopViewport();
    bool SetClipRect(const TRect& rect);
    bool ApplyClip();
    void SetWorld(const TMat4& matrix);
    void SetView(const TMat4& matrix);
    void SetProjection(const TMat4& matrix);
    void SetPerspective(float nearZ, float farZ, float angle, float aspect);
    void UpdateProjection2d();
    // The viewport within the screen and the clip rectangle.
    TRect VisibleRect() const;

    // Primitives, fills and render targets.
    uint32_t SetVertexKind(int kind);
    void DrawVertices(int type, const TVertexSet& set);
    void DrawIndexedVertices(int type, const TVertexSet& set, const uint16_t* indices, int count);
    void SetTexture(TTexture* texture);
    void FillRect(int left, int top, int right, int bottom, const TColor& colour,
                  const std::shared_ptr<TTexture>& target);
    bool BeginRenderTarget(const std::shared_ptr<TTexture>& target, int mode);
    void End();

    // Render-target copy-back.
    void CopyTargetToTexture(const std::shared_ptr<TTexture>& texture, const TRect& rect);
    void MakeTextureOpaque(const std::shared_ptr<TTexture>& texture);
    void AlphaFromTarget(const std::shared_ptr<TTexture>& texture);

    // Measures the pixel-centre offset of the 2D projection once per process:
    // the first of ten offsets that puts a probe texture's texels exactly on
    // the screen's pixels, else -0.5.
    void TestRendering();

    // Display modes.
    void SetDisplay(int width, int height, bool fullScreen, bool force, bool quiet, bool embedded);
    bool ToggleFullScreen(bool fullScreen);

private:
    TDxDisplayHandler();
    void InitState();
    void ReadLowMemoryNote();
    void WriteLowMemoryNote();

    bool BeginScene();
    bool IsMaskTarget() const;
    void SetRenderState(RenderState state, uint32_t value, int line);
    void SetStageState(StageState state, uint32_t value, int line);
    void SetBlendStates(uint32_t source, uint32_t dest, int line);
    void SetTransform(TransformKind kind, const TMat4& matrix, bool logged, int line);

    void GrowIdentityIndices(int count);
    void FillQuad(const TRect& rect, const TColor& colour);
    void FillSurface(TRect rect, const TColor& colour, const std::shared_ptr<TTexture>& target);
    void CopyTargetBack(const TRect& copy);

    // Display-mode steps.
    bool PrepareWindowForMode(bool& fullScreen, bool& embedded);
    bool CheckWindowPossible(int width, int height, bool& fullScreen);
    void ApplyDefaultDeviceState();
    void FinishDisplayMode(bool fullScreen);
    void SetDisplayFailed(int width, int height, bool fullScreen, bool force, bool quiet);
    const char* WindowRefusal(int width, int height) const;

    float MeasuredOffset(TTexture& target);

    // Restore steps.
    void RestoreAfterWait(DisplayResult result);
    void RestoreInPlace();
    void RebuildDisplay(bool quiet);

    std::unique_ptr<TDxDisplayState> mState;
    bool mExpandIndexedDraws = false;
    // The first working display gives the platform its default cursor; the
    // one handler lives as long as the program's display.
    bool mDefaultCursorSet = false;
    // Expanded vertices of indexed draws for adapters that mishandle index lists.
    std::vector<TVertex> mExpansion;
};
