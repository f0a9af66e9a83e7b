// The rendering device: render and texture-stage states, transforms,
// viewport, scenes, clears and the drawing of triangle lists, strips and fans
// of the engine's 32-byte vertices and line lists of its screen-space
// vertices (LineRaster.h has the pixel rule), plain or indexed.
//
// Draws are queued and rasterised in software when their pixels are needed
// (see RenderQueue); results are deterministic: the same calls give the same
// pixels on every machine and with any number of threads.
#pragma once

#include "core/base/Geometry.h"
#include "platform/display/DisplayResult.h"
#include "platform/display/DisplayTypes.h"
#include "platform/display/OpaqueCover.h"
#include "platform/display/RenderQueue.h"
#include "platform/display/RenderStates.h"
#include "platform/display/VertexPipeline.h"

#include <array>
#include <memory>
#include <vector>

class DisplayDriver;
class DisplayHardware;
class DisplaySurface;

class RenderDevice {
public:
    RenderDevice(std::shared_ptr<DisplayHardware> hardware, const RenderDeviceDesc& desc,
                 std::shared_ptr<DisplaySurface> target);
    ~RenderDevice();
    RenderDevice(const RenderDevice&) = delete;
    RenderDevice& operator=(const RenderDevice&) = delete;

    DisplayResult GetCaps(RenderDeviceDesc& out) const;
    // The display driver the device was created from (texture creation needs it).
    std::shared_ptr<DisplayDriver> Driver() const { return mDriver; }
    void SetDriver(std::shared_ptr<DisplayDriver> driver) { mDriver = std::move(driver); }

    // kErrSceneInScene / kErrSceneNotInScene on misuse, kErrSurfaceLost when
    // the target is lost. EndScene finishes the scene's drawing.
    DisplayResult BeginScene();
    DisplayResult EndScene();
    bool InScene() const { return mInScene; }

    // Clears the viewport's area of the target (kClearTarget, with an ARGB
    // colour) and of its depth buffer (kClearDepth, with a depth 0..1).
    DisplayResult Clear(uint32_t flags, uint32_t colour, float depth);

    DisplayResult SetRenderState(RenderState state, uint32_t value);
    uint32_t GetRenderState(RenderState state) const { return mRenderStates[size_t(state)]; }
    // Only stage 0 exists.
    DisplayResult SetTextureStageState(int stage, StageState state, uint32_t value);
    uint32_t GetTextureStageState(StageState state) const { return mStageStates[size_t(state)]; }
    DisplayResult SetTexture(int stage, const std::shared_ptr<DisplaySurface>& texture);
    std::shared_ptr<DisplaySurface> GetTexture() const { return mTexture; }

    DisplayResult SetTransform(TransformKind kind, const TMat4& matrix);
    const TMat4& GetTransform(TransformKind kind) const { return mTransforms[size_t(kind)]; }
    // kErrInvalidArg for a viewport outside the target or with an empty size.
    DisplayResult SetViewport(const RenderViewport& viewport);
    RenderViewport GetViewport() const { return mViewport; }
    DisplayResult SetMaterial(const RenderMaterial& material);
    RenderMaterial GetMaterial() const { return mMaterial; }

    DisplayResult GetRenderTarget(std::shared_ptr<DisplaySurface>& out) const;
    // Another 3D-device surface; the viewport becomes the whole new target.
    DisplayResult SetRenderTarget(const std::shared_ptr<DisplaySurface>& target);

    // Triangle lists, strips and fans, and line lists of kVertexScreen
    // vertices (other primitive types: kErrInvalidPrimitive).
    DisplayResult DrawPrimitive(int type, uint32_t format, const void* vertices, int count, uint32_t flags);
    DisplayResult DrawIndexedPrimitive(int type, uint32_t format, const void* vertices, int vertexCount,
                                       const uint16_t* indices, int indexCount, uint32_t flags);

    // Makes queued drawing visible in the surfaces now.
    void Flush();
    // Bands of rows in the frames drawn so far, and of them the bands drawn
    // again (the rest kept their pixels; see RenderQueue).
    int64_t FrameBands() const { return mQueue.FrameBands(); }
    int64_t RedrawnBands() const { return mQueue.RedrawnBands(); }
    int64_t RedrawnTiles() const { return mQueue.RedrawnTiles(); }
    // Frame calls that were the last frame's call at their place, taken over whole.
    int64_t ReusedCalls() const { return mReusedCalls; }
    // Tests: send every draw through the general pixel path.
    void SetForceGeneralPath(bool force) { mForceGeneral = force; mStateDirty = true; }
    // Tests: the fast path's instruction set (SpanIsaAvailable says which the processor has).
    void SetSpanIsa(SpanIsa isa) { mSpanIsa = isa; mStateDirty = true; }

private:
    DisplayResult CheckDraw(int type, uint32_t format) const;
    DisplayResult Draw(int type, uint32_t format, const void* vertices, int vertexCount, const uint16_t* indices,
                       int indexCount);
    // Queues the shapes of a draw (or of a frame's waiting call).
    void Emit(int type, const PipelineSettings& settings, uint32_t state, bool flat, const void* vertices,
              int vertexCount, const uint16_t* indices, int indexCount);
    // A frame's draw kept as a call until its bands are drawn.
    void AddCall(int type, uint32_t format, uint32_t state, const void* vertices, int vertexCount,
                 const uint16_t* indices, int indexCount);
    void EmitCall(uint32_t number);
    // The pixels a call of one upright textured quad covers opaquely.
    TRect FindCover(int type, uint32_t format, uint32_t state, const uint8_t* raw, int vertexCount, bool indexed);
    OpaqueRectCache mOpaqueRects;
    uint32_t CurrentState();
    RasterState BuildState() const;
    const PipelineSettings& Pipeline(uint32_t format);

    std::shared_ptr<DisplayHardware> mHardware;
    std::shared_ptr<DisplayDriver> mDriver;
    RenderDeviceDesc mDesc;
    std::shared_ptr<DisplaySurface> mTarget;
    std::shared_ptr<DisplaySurface> mTexture;
    std::array<uint32_t, size_t(RenderState::kCount)> mRenderStates{};
    std::array<uint32_t, size_t(StageState::kCount)> mStageStates{};
    std::array<TMat4, 3> mTransforms;
    PipelineSettings mSettings;   // for the last draw's format, while nothing changes
    bool mSettingsDirty = true;
    RenderViewport mViewport;
    RenderMaterial mMaterial;
    bool mInScene = false;
    bool mForceGeneral = false;
    SpanIsa mSpanIsa = SpanIsa::kBest;
    bool mStateDirty = true;
    uint32_t mStateIndex = 0;
    uint64_t mStateEpoch = ~0ull;
    // What a queued state was built from. A frame sets its textures and
    // states again and again, mostly to values it had a moment before: such
    // a state is found among those queued since the last flush (which holds
    // their surfaces) instead of being built and queued again.
    struct StateInputs {
        const DisplaySurface* texture = nullptr;
        const DisplaySurface* target = nullptr;
        const DisplaySurface* depth = nullptr;
        std::array<uint32_t, size_t(RenderState::kCount)> render{};
        std::array<uint32_t, size_t(StageState::kCount)> stage{};
        int viewport[4] = {};
        bool forceGeneral = false;
        SpanIsa spanIsa = SpanIsa::kBest;
        bool operator==(const StateInputs&) const = default;
    };
    std::vector<std::pair<StateInputs, uint32_t>> mQueuedStates;   // the latest last
    RenderQueue mQueue;
    VertexPipeline mPipeline;
    // The waiting calls of the frame: what each needs to queue its shapes.
    // A call is compared with the last frame's call at the same place: when
    // all that decides its shapes is the same (the key) and so are its
    // bytes, it takes that call's copy of them, its boxes and its prints,
    // with no copy, no print and no look at each vertex.
    struct CallKey {
        uint64_t statePrint = 0;
        uint64_t settingsPrint = 0;
        int type = 0;
        uint32_t format = 0;
        bool flat = false;
        bool indexed = false;
        int vertexCount = 0;
        int indexCount = 0;
        int width = 0, height = 0;   // the target's
        bool operator==(const CallKey&) const = default;
    };
    struct FrameCall {
        CallKey key;
        uint32_t state;
        uint32_t settings;   // in mCallSettings
        size_t offset;       // of its vertices, then its indices, in mCallBytes
        size_t room;         // the bytes it holds there
        size_t firstPiece;   // its boxes, in mPieces
        size_t pieces;
        TRect cover;         // the pixels it writes whatever lies beneath (OpaqueCover.h)
    };
    // A box the queue was told of: the whole call, or one of its shapes.
    struct CallPiece {
        uint64_t print;
        int top, bottom, left, right;
    };
    // Starts a frame's calls: the last frame's become the ones compared with.
    void BeginCalls();
    std::vector<FrameCall> mCalls, mLastCalls;
    std::vector<CallPiece> mPieces, mLastPieces;
    // The calls' bytes. A call writes into the room of the last frame's call
    // at its place, or past every room in use: the bytes of this frame's
    // calls and of the last frame's calls still to be compared stay put.
    std::vector<uint8_t> mCallBytes;
    size_t mCallBytesEnd = 0;
    int64_t mReusedCalls = 0;
    std::vector<PipelineSettings> mCallSettings;
    std::vector<uint64_t> mCallSettingsPrints;
    std::vector<std::pair<float, float>> mCallCorners;   // where the vertices of the call being added land
    bool mSettingsChanged = true;   // since the last call took a copy
};
