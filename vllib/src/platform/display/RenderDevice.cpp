// The rendering device: state, scenes, clears and draws.
#include "platform/display/RenderDevice.h"

#include "platform/display/DisplayHardware.h"
#include "platform/display/DisplaySurface.h"
#include "platform/display/Fingerprint.h"
#include "platform/display/PixelMath.h"
#include "platform/display/SurfaceBlit.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

// The corners (places in the draw's index list) of primitive t of a list,
// strip or fan, in the order it is drawn: every second triangle of a strip
// is turned round so that all keep one winding. Lines take the first two.
void PrimitiveCorners(int type, int t, int& i0, int& i1, int& i2)
{
    // A line has just two corners, so i2 repeats i1 and a caller that takes three places still
    // gets valid ones.
    if (type == kLineList) {
        i0 = 2 * t, i1 = 2 * t + 1, i2 = i1;
    } else if (type == kTriangleList) {
        i0 = 3 * t, i1 = 3 * t + 1, i2 = 3 * t + 2;
    } else if (type == kTriangleStrip) {
        // Triangle 0 takes places 0, 1, 2; triangle 1 takes 1, 3, 2 rather than 1, 2, 3, which
        // undoes the flip that a strip gives its odd triangles.
        i0 = t, i1 = (t & 1) ? t + 2 : t + 1, i2 = (t & 1) ? t + 1 : t + 2;
    } else {
        // The shared corner comes last: triangle 0 is 1, 2, 0, a rotation of 0, 1, 2, so the
        // winding is unchanged.
        i0 = t + 1, i1 = t + 2, i2 = 0;
    }
}

// Row by column product. Positions are row vectors here (AddCall projects them that way), so the
// result applies a first and then b; swapping the arguments changes the transform.
TMat4 Multiply(const TMat4& a, const TMat4& b)
{
    TMat4 r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            float sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += a.At(i, k) * b.At(k, j);
            r.At(i, j) = sum;
        }
    return r;
}

}  // namespace

// Sets the starting states and a viewport over the whole target. Depth testing starts enabled only
// if the target has a depth buffer at this moment; a buffer attached later is not used until
// kZEnable is set. The emitter handed to the queue captures this, so the device must stay at its
// address while the queue can call it.
RenderDevice::RenderDevice(std::shared_ptr<DisplayHardware> hardware, const RenderDeviceDesc& desc,
                           std::shared_ptr<DisplaySurface> target)
    : mHardware(std::move(hardware)), mDesc(desc), mTarget(std::move(target))
{
    auto set = [&](RenderState s, uint32_t v) { mRenderStates[size_t(s)] = v; };
    set(RenderState::kZEnable, mTarget->AttachedDepth() ? 1 : 0);
    set(RenderState::kZWriteEnable, 1);
    set(RenderState::kZFunc, kCompareLessEqual);
    set(RenderState::kAlphaFunc, kCompareAlways);
    set(RenderState::kSrcBlend, kBlendOne);
    set(RenderState::kDestBlend, kBlendZero);
    set(RenderState::kCullMode, kCullCounterClockwise);
    set(RenderState::kShadeMode, kShadeGouraud);
    set(RenderState::kClipping, 1);
    set(RenderState::kLighting, 1);
    set(RenderState::kTextureFactor, 0xFFFFFFFF);
    set(RenderState::kColorVertex, 1);
    set(RenderState::kDiffuseMaterialSource, kMaterialFromDiffuse);
    set(RenderState::kSpecularMaterialSource, kMaterialFromSpecular);
    auto stage = [&](StageState s, uint32_t v) { mStageStates[size_t(s)] = v; };
    stage(StageState::kColorOp, kOpModulate);
    stage(StageState::kColorArg1, kArgTexture);
    stage(StageState::kColorArg2, kArgCurrent);
    stage(StageState::kAlphaOp, kOpSelectArg1);
    stage(StageState::kAlphaArg1, kArgTexture);
    stage(StageState::kAlphaArg2, kArgCurrent);
    stage(StageState::kAddressU, kAddressWrap);
    stage(StageState::kAddressV, kAddressWrap);
    stage(StageState::kMagFilter, kFilterPoint);
    stage(StageState::kMinFilter, kFilterPoint);
    stage(StageState::kMipFilter, kFilterNone);
    mViewport = {0, 0, mTarget->Width(), mTarget->Height(), 0.0f, 1.0f};
    mQueue.SetThreads(mHardware->RasterThreads());
    mQueue.SetCallEmitter([this](uint32_t number) { EmitCall(number); });
}

// The queue can reach back into the recorded calls through the emitter, so it is flushed here,
// while those members still exist.
RenderDevice::~RenderDevice()
{
    mQueue.Flush();
}

DisplayResult RenderDevice::GetCaps(RenderDeviceDesc& out) const
{
    out = mDesc;
    return kDisplayOk;
}

// An injected fault is taken first and returned before any state changes, as in the other calls
// that ask Faults(). Scenes do not nest: a second begin fails and leaves the first one open.
DisplayResult RenderDevice::BeginScene()
{
    if (DisplayResult fault = mHardware->Faults().Take(DisplayCall::kBeginScene))
        return fault;
    if (mInScene)
        return kErrSceneInScene;
    if (mTarget->IsLost())
        return kErrSurfaceLost;
    mInScene = true;
    return kDisplayOk;
}

DisplayResult RenderDevice::EndScene()
{
    if (DisplayResult fault = mHardware->Faults().Take(DisplayCall::kEndScene))
        return fault;
    if (!mInScene)
        return kErrSceneNotInScene;
    // The scene is closed and the queue flushed even when the target has been lost; the loss shows
    // in the result alone.
    mInScene = false;
    mQueue.Flush();
    return mTarget->IsLost();
}

void RenderDevice::Flush()
{
    mQueue.Flush();
}

// Either fills the viewport's area at once or, when the clear starts a tracked frame, hands the
// fill values to the queue and writes no pixels here. The refusals come before the flush, so a
// failed clear leaves queued draws as they were.
DisplayResult RenderDevice::Clear(uint32_t flags, uint32_t colour, float depth)
{
    if (DisplayResult fault = mHardware->Faults().Take(DisplayCall::kClear))
        return fault;
    if (mTarget->IsLost())
        return kErrSurfaceLost;
    auto depthSurface = mTarget->AttachedDepth();
    if ((flags & kClearDepth) && !depthSurface)
        return kErrNoZBuffer;
    // Draws queued before the clear belong under it. They have to be finished first, or they would
    // land on top of the fill, which writes the surface directly.
    mQueue.Flush();
    mTarget->FinishPendingDraws();
    TRect area(mViewport.x, mViewport.y, mViewport.x + mViewport.width, mViewport.y + mViewport.height);
    // Formats of four bytes a pixel also get the colour's alpha in their top byte; narrower ones
    // keep just what the conversion gives.
    const uint32_t fill = FillValueFromArgb(mTarget->GetDesc().format, colour) |
                          (BytesPerPixel(mTarget->Layout()) == 4 ? (colour & 0xFF000000u) : 0);
    uint32_t depthFill = 0;
    if (flags & kClearDepth) {
        double clamped = Saturate(depth);
        bool wide = depthSurface->Layout() == PixelLayout::kDepth32;
        // Scales 0..1 to the full integer range and rounds to nearest: 0.5 in a 16-bit buffer
        // gives 32767.5 + 0.5 = 32768, and 1.0 gives 65535. The sum is done in double because a
        // float cannot hold 4294967295 and would round it up past what 32 bits can store.
        depthFill = uint32_t(clamped * (wide ? 4294967295.0 : 65535.0) + 0.5);
    }
    // A clear of the whole target's depth buffer, or of the whole target
    // when it has none, starts a frame, which the queue compares with the
    // target's last one.
    if (mHardware->DamageTracking() && (flags & (kClearTarget | kClearDepth)) &&
        area == TRect(0, 0, mTarget->Width(), mTarget->Height()) && (!depthSurface || (flags & kClearDepth))) {
        // The calls recorded so far become the last frame's, to be matched by AddCall. The
        // settings list starts empty, which makes the first call of the frame record its settings
        // whatever the dirty flags say.
        BeginCalls();
        mCallSettings.clear();
        mCallSettingsPrints.clear();
        mSettingsChanged = true;
        // A null depth surface tells the queue that this clear leaves depth alone, and the flag
        // beside it whether the colour is cleared; both fill values are passed either way.
        mQueue.BeginFrame({mTarget, (flags & kClearDepth) ? depthSurface : nullptr, (flags & kClearTarget) != 0, fill,
                           depthFill, mHardware->DamageCheck() ? mHardware.get() : nullptr});
        return kDisplayOk;
    }
    if (flags & kClearTarget) {
        BlitFill(mTarget->Level(0), mTarget->Layout(), area, fill, mHardware->RasterThreads());
        mTarget->NoteWritten(area.top, area.bottom);
    }
    if (flags & kClearDepth) {
        BlitFill(depthSurface->Level(0), depthSurface->Layout(), area, depthFill, mHardware->RasterThreads());
        depthSurface->NoteWritten(area.top, area.bottom);
    }
    return kDisplayOk;
}

// A render state can feed the raster snapshot (CurrentState) as well as the vertex settings
// (Pipeline), so both are marked stale. Nothing is rebuilt until the next draw, so a run of
// changes costs one rebuild.
DisplayResult RenderDevice::SetRenderState(RenderState state, uint32_t value)
{
    if (DisplayResult fault = mHardware->Faults().Take(DisplayCall::kSetRenderState))
        return fault;
    if (state >= RenderState::kCount)
        return kErrInvalidArg;
    mRenderStates[size_t(state)] = value;
    mStateDirty = mSettingsDirty = true;
    return kDisplayOk;
}

DisplayResult RenderDevice::SetTextureStageState(int stage, StageState state, uint32_t value)
{
    // Stage states share the render states' fault entry; they have none of their own.
    if (DisplayResult fault = mHardware->Faults().Take(DisplayCall::kSetRenderState))
        return fault;
    if (stage != 0 || state >= StageState::kCount)
        return kErrInvalidArg;
    mStageStates[size_t(state)] = value;
    mStateDirty = mSettingsDirty = true;
    return kDisplayOk;
}

DisplayResult RenderDevice::SetTexture(int stage, const std::shared_ptr<DisplaySurface>& texture)
{
    if (DisplayResult fault = mHardware->Faults().Take(DisplayCall::kSetTexture))
        return fault;
    if (stage != 0)
        return kErrInvalidArg;
    if (texture && IsDepthLayout(texture->Layout()))
        return kErrInvalidArg;
    // Null unbinds the texture: BuildState then leaves the texture's bits null, which the
    // rasteriser reads as opaque white.
    mTexture = texture;
    mStateDirty = mSettingsDirty = true;
    return kDisplayOk;
}

DisplayResult RenderDevice::SetTransform(TransformKind kind, const TMat4& matrix)
{
    mTransforms[size_t(kind)] = matrix;
    // Transforms enter the vertex settings but not the raster snapshot, so the current queue state
    // stays valid and mStateDirty is left alone.
    mSettingsDirty = true;
    return kDisplayOk;
}

DisplayResult RenderDevice::SetViewport(const RenderViewport& v)
{
    if (DisplayResult fault = mHardware->Faults().Take(DisplayCall::kSetViewport))
        return fault;
    // The viewport must have an area and lie wholly inside the target. The depth range is tested
    // in negated form so that a NaN, which fails every comparison, is refused too.
    if (v.x < 0 || v.y < 0 || v.width <= 0 || v.height <= 0 || v.x + v.width > mTarget->Width() ||
        v.y + v.height > mTarget->Height() || !(v.minZ >= 0 && v.maxZ <= 1 && v.minZ <= v.maxZ))
        return kErrInvalidArg;
    mViewport = v;
    mStateDirty = mSettingsDirty = true;
    return kDisplayOk;
}

DisplayResult RenderDevice::SetMaterial(const RenderMaterial& material)
{
    mMaterial = material;
    mSettingsDirty = true;
    return kDisplayOk;
}

DisplayResult RenderDevice::GetRenderTarget(std::shared_ptr<DisplaySurface>& out) const
{
    out = mTarget;
    return kDisplayOk;
}

DisplayResult RenderDevice::SetRenderTarget(const std::shared_ptr<DisplaySurface>& target)
{
    if (!target || !(target->GetDesc().caps & kSurface3dDevice))
        return kErrInvalidArg;
    // The depth asked about here is the target's colour depth in bits, not its depth buffer.
    if (!mDesc.SupportsDepth(int(target->GetDesc().format.bitCount)))
        return kErrUnsupportedMode;
    // What was queued for the old target is drawn before the switch. The viewport then goes back
    // to the whole of the new target, so a caller that wants a smaller one must set it again
    // afterwards.
    mQueue.Flush();
    mTarget = target;
    mViewport = {0, 0, mTarget->Width(), mTarget->Height(), 0.0f, 1.0f};
    mStateDirty = mSettingsDirty = true;
    return kDisplayOk;
}

// Gathers the current states into one self-contained snapshot, so that later state changes cannot
// affect triangles already queued. It holds plain pointers to pixel memory and does not itself
// keep the surfaces alive.
RasterState RenderDevice::BuildState() const
{
    auto rs = [&](RenderState s) { return mRenderStates[size_t(s)]; };
    auto ts = [&](StageState s) { return mStageStates[size_t(s)]; };
    RasterState st;
    const SurfaceStorage& top = mTarget->Level(0);
    st.target = {top.bits, top.pitch, top.width, top.height, mTarget->Layout()};
    auto depth = mTarget->AttachedDepth();
    // Depth needs both a buffer and the enabling state. With either missing, the target's depth
    // pointer stays null, and testing and writing are both off, whatever kZWriteEnable says.
    bool depthOn = depth && rs(RenderState::kZEnable) != 0;
    if (depthOn) {
        st.target.depth = depth->Level(0).bits;
        st.target.depthPitch = depth->Level(0).pitch;
        st.target.depthLayout = depth->Layout();
    }
    if (mTexture) {
        bool mipmapped = ts(StageState::kMipFilter) != kFilterNone;
        // With no mip filter just the full-size level is offered; otherwise as many levels as the
        // texture has, held to the chain's 14 entries. Without a texture the count stays 0.
        int levels = mipmapped ? std::min(mTexture->MipLevels(), RasterMipChain::kMaxLevels) : 1;
        for (int i = 0; i < levels; ++i) {
            const SurfaceStorage& t = mTexture->Level(i);
            st.mips.levels[i] = {t.bits, t.pitch, t.width, t.height, mTexture->Layout()};
        }
        st.mips.count = levels;
        st.texture = st.mips.levels[0];
    }
    st.scissor = TRect(mViewport.x, mViewport.y, mViewport.x + mViewport.width, mViewport.y + mViewport.height);
    st.blend = rs(RenderState::kAlphaBlendEnable) != 0;
    st.srcBlend = rs(RenderState::kSrcBlend);
    st.destBlend = rs(RenderState::kDestBlend);
    st.alphaTest = rs(RenderState::kAlphaTestEnable) != 0;
    st.alphaFunc = rs(RenderState::kAlphaFunc);
    st.alphaRef = rs(RenderState::kAlphaRef);
    st.depthTest = depthOn;
    st.depthWrite = depthOn && rs(RenderState::kZWriteEnable) != 0;
    st.depthFunc = rs(RenderState::kZFunc);
    st.colourOp = ts(StageState::kColorOp);
    st.colourArg1 = ts(StageState::kColorArg1);
    st.colourArg2 = ts(StageState::kColorArg2);
    st.alphaOp = ts(StageState::kAlphaOp);
    st.alphaArg1 = ts(StageState::kAlphaArg1);
    st.alphaArg2 = ts(StageState::kAlphaArg2);
    st.addressU = ts(StageState::kAddressU);
    st.addressV = ts(StageState::kAddressV);
    // The magnification filter alone decides linear sampling; kMinFilter is not consulted.
    st.linearFilter = ts(StageState::kMagFilter) == kFilterLinear;
    st.textureFactor = rs(RenderState::kTextureFactor);
    st.specular = rs(RenderState::kSpecularEnable) != 0;
    st.gouraud = rs(RenderState::kShadeMode) != kShadeFlat;
    st.forceGeneric = mForceGeneral;
    st.spanIsa = mSpanIsa;
    return st;
}

// Returns the queue's index for the current state, adding a snapshot only if an equal one has not
// been queued lately. Indices hold for one queue epoch, so both the cached index and the
// remembered list are dropped when the epoch moves on, even if no state was changed.
uint32_t RenderDevice::CurrentState()
{
    if (!mStateDirty && mStateEpoch == mQueue.Epoch())
        return mStateIndex;
    if (mStateEpoch != mQueue.Epoch())
        mQueuedStates.clear();
    mStateEpoch = mQueue.Epoch();
    mStateDirty = false;
    auto depth = mTarget->AttachedDepth();
    // The key must hold everything BuildState reads; a new input missing here would let a draw
    // reuse a snapshot with the old value. The viewport's depth range is left out because the
    // snapshot does not use it.
    StateInputs inputs;
    inputs.texture = mTexture.get();
    inputs.target = mTarget.get();
    inputs.depth = depth.get();
    inputs.render = mRenderStates;
    inputs.stage = mStageStates;
    inputs.viewport[0] = mViewport.x;
    inputs.viewport[1] = mViewport.y;
    inputs.viewport[2] = mViewport.width;
    inputs.viewport[3] = mViewport.height;
    inputs.forceGeneral = mForceGeneral;
    inputs.spanIsa = mSpanIsa;
    // The latest first: most changes go back to a state of a moment ago.
    constexpr size_t kLooked = 64;
    // Setting A, then B, then A again finds A two steps back and returns its old index. The
    // texture pointers are compared first as a cheap way to pass over most entries before the full
    // comparison.
    for (auto at = mQueuedStates.rbegin(); at != mQueuedStates.rend(); ++at)
        if (at->first.texture == inputs.texture && at->first == inputs) {
            mStateIndex = at->second;
            return mStateIndex;
        }
    // The surfaces go to the queue along with the snapshot, which has only bare pointers into
    // them.
    mStateIndex = mQueue.AddState(BuildState(), mTarget, depth, mTexture);
    // The list holds at most 64 entries, which bounds the search. A state whose entry was dropped
    // is simply added again under a new index.
    if (mQueuedStates.size() >= kLooked)
        mQueuedStates.erase(mQueuedStates.begin());
    mQueuedStates.emplace_back(inputs, mStateIndex);
    return mStateIndex;
}

// Brings the vertex settings up to date and returns the one shared copy, which the next rebuild
// overwrites; whoever needs it longer must copy it, as AddCall does. The format is compared apart
// from the dirty flag because it arrives with each draw and not through a setter.
const PipelineSettings& RenderDevice::Pipeline(uint32_t format)
{
    if (!mSettingsDirty && mSettings.format == format)
        return mSettings;
    PipelineSettings& p = mSettings;
    p.format = format;
    // Transform 0 is applied to a position first, then 1, then 2. The product is kept, so draws
    // with unchanged settings do not repeat the multiplications.
    p.transform = Multiply(Multiply(mTransforms[0], mTransforms[1]), mTransforms[2]);
    p.viewport = mViewport;
    p.cullMode = mRenderStates[size_t(RenderState::kCullMode)];
    p.lighting = mRenderStates[size_t(RenderState::kLighting)] != 0;
    p.ambient = mRenderStates[size_t(RenderState::kAmbient)];
    p.material = mMaterial;
    mSettingsDirty = false;
    // Tells AddCall that its last recorded copy is out of date. The dirty flag cannot, since a
    // draw outside a frame may have cleared it already.
    mSettingsChanged = true;
    return p;
}

DisplayResult RenderDevice::CheckDraw(int type, uint32_t format) const
{
    if (DisplayResult fault = mHardware->Faults().Take(DisplayCall::kDraw))
        return fault;
    if (!mInScene)
        return kErrSceneNotInScene;
    if (mTarget->IsLost())
        return kErrSurfaceLost;
    if (format != kVertexScreen && format != kVertexColoured && format != kVertexNormal)
        return kErrInvalidVertexFormat;
    // Lines are drawn from screen-space vertices only.
    if (type == kLineList)
        return format == kVertexScreen ? kDisplayOk : kErrInvalidPrimitive;
    // Relies on the triangle kinds having consecutive values from list to fan. PrimitiveCorners
    // treats whatever is neither a line, list nor strip as a fan, so another type must not get
    // past this point.
    if (type < kTriangleList || type > kTriangleFan)
        return kErrInvalidPrimitive;
    return kDisplayOk;
}

DisplayResult RenderDevice::DrawPrimitive(int type, uint32_t format, const void* vertices, int count, uint32_t)
{
    if (DisplayResult result = CheckDraw(type, format))
        return result;
    if (!vertices || count < 0)
        return kErrInvalidArg;
    // Without indices the vertices are used in order, so the index count passed on is the vertex
    // count.
    return Draw(type, format, vertices, count, nullptr, count);
}

DisplayResult RenderDevice::DrawIndexedPrimitive(int type, uint32_t format, const void* vertices, int vertexCount,
                                                 const uint16_t* indices, int indexCount, uint32_t)
{
    if (DisplayResult result = CheckDraw(type, format))
        return result;
    if (!vertices || !indices || vertexCount < 0 || indexCount < 0)
        return kErrInvalidArg;
    // Every index is checked before anything is queued, since the later steps use indices to
    // address vertex memory without checking them again.
    for (int i = 0; i < indexCount; ++i)
        if (indices[i] >= vertexCount)
            return kErrInvalidArg;
    return Draw(type, format, vertices, vertexCount, indices, indexCount);
}

// Common end of both draw calls: drops empty draws, then records the call when a frame is being
// tracked or sends its shapes to the queue at once.
DisplayResult RenderDevice::Draw(int type, uint32_t format, const void* vertices, int vertexCount,
                                 const uint16_t* indices, int indexCount)
{
    // Leftover corners make no shape: five line indices give 5 / 2 = 2 lines, and a strip of two
    // vertices gives none. Such draws succeed without effect, as do lines on a device whose
    // description says it draws none.
    if (type == kLineList && (indexCount / 2 == 0 || !mDesc.drawsLines))
        return kDisplayOk;
    if (type != kLineList && (type == kTriangleList ? indexCount / 3 : indexCount - 2) <= 0)
        return kDisplayOk;
    uint32_t state = CurrentState();
    if (mQueue.InFrame()) {
        AddCall(type, format, state, vertices, vertexCount, indices, indexCount);
        return kDisplayOk;
    }
    // A draw outside a frame is not recorded. With the records emptied, the next BeginCalls finds
    // no earlier calls, and the frame after it copies its vertices afresh.
    mCalls.clear();
    mPieces.clear();
    const bool flat = mRenderStates[size_t(RenderState::kShadeMode)] == kShadeFlat;
    Emit(type, Pipeline(format), state, flat, vertices, vertexCount, indices, indexCount);
    return kDisplayOk;
}

// Turns one draw into queue entries, for direct draws and for recorded ones alike. Settings, state
// and shading therefore come in as arguments: when a recorded call is replayed, the device's own
// may already have moved on.
void RenderDevice::Emit(int type, const PipelineSettings& settings, uint32_t state, bool flat, const void* vertices,
                        int vertexCount, const uint16_t* indices, int indexCount)
{
    auto index = [&](int i) { return indices ? int(indices[i]) : i; };
    if (type == kLineList) {
        mPipeline.Transform(settings, vertices, vertexCount);
        // Lines are screen vertices: a frame's lines that meet no tile drawn
        // now (text's runs, mostly) are passed over.
        const auto* raw = static_cast<const uint8_t*>(vertices);
        // Reads a float at a byte offset in a vertex, 0 for x and 4 for y. Copying the bytes
        // avoids assuming that the caller's memory is aligned.
        auto at = [&](int i, int offset) {
            float value;
            std::memcpy(&value, raw + size_t(i) * kVertexStride + size_t(offset), 4);
            return value;
        };
        // Guards the conversions to int below, which are undefined for values an int cannot hold.
        // A line with such coordinates skips the area test and goes on to EmitLine.
        auto reasonable = [](float a, float b) {
            return std::isfinite(a) && std::isfinite(b) && std::fabs(a) < 1e7f && std::fabs(b) < 1e7f;
        };
        for (int l = 0; l < indexCount / 2; ++l) {
            int i0 = index(2 * l), i1 = index(2 * l + 1);
            float x0 = at(i0, 0), x1 = at(i1, 0), y0 = at(i0, 4), y1 = at(i1, 4);
            // The box is rounded outwards and widened by a pixel: rows 10.2 to 12.7 ask about 9 to
            // 14. Too tight a box would drop lines that touch a tile being drawn.
            if (reasonable(x0, x1) && reasonable(y0, y1) &&
                !mQueue.AreaDrawn(int(std::floor(std::min(y0, y1))) - 1, int(std::ceil(std::max(y0, y1))) + 1,
                                  int(std::floor(std::min(x0, x1))) - 1, int(std::ceil(std::max(x0, x1))) + 1))
                continue;
            mPipeline.EmitLine(settings, i0, i1, flat, mQueue, state);
        }
        return;
    }
    int triangles = type == kTriangleList ? indexCount / 3 : std::max(0, indexCount - 2);
    // Sprites: a fan of four screen vertices, usually a parallelogram, goes straight to the queue.
    if (type == kTriangleFan && indexCount == 4 && !indices && settings.format == kVertexScreen &&
        mPipeline.EmitScreenQuad(settings, vertices, mQueue, state))
        return;
    // EmitQuad and EmitTriangle name their corners by vertex number, so all vertices are
    // transformed before either is called.
    mPipeline.Transform(settings, vertices, vertexCount);
    // One quad entry replaces two triangles where the pipeline accepts the shape; if it declines,
    // the fan is sent as triangles below.
    if (type == kTriangleFan && indexCount == 4) {
        int quad[4] = {index(0), index(1), index(2), index(3)};
        if (mPipeline.EmitQuad(settings, quad, mQueue, state))
            return;
    }
    for (int t = 0; t < triangles; ++t) {
        int i0, i1, i2;
        PrimitiveCorners(type, t, i0, i1, i2);
        mPipeline.EmitTriangle(settings, index(i0), index(i1), index(i2), mQueue, state);
    }
}

// Swaps this frame's records into the last frame's place, reusing the vectors' memory. Calls and
// pieces must move together, because each call points into the piece list by position.
void RenderDevice::BeginCalls()
{
    mLastCalls.swap(mCalls);
    mLastPieces.swap(mPieces);
    mCalls.clear();
    mPieces.clear();
    // Calls that grew moved past the rooms in use and left their old rooms
    // empty: when the empty rooms outweigh the full ones, the full ones are
    // packed together again.
    size_t used = 0;
    for (const FrameCall& call : mLastCalls)
        used += call.room;
    // With 100 KB in use, packing waits until the end passes 2 * 100 + 256 = 456 KB, so small or
    // mostly full buffers are not copied every frame.
    if (mCallBytesEnd <= 2 * used + (size_t(256) << 10))
        return;
    std::vector<uint8_t> packed(std::max<size_t>(used, 1));
    size_t end = 0;
    // mCalls has just been emptied, so mLastCalls has the only offsets that need correcting. Each
    // room is moved whole, slack included, and the old offset is read before it is replaced.
    for (FrameCall& call : mLastCalls) {
        std::memcpy(packed.data() + end, mCallBytes.data() + call.offset, call.room);
        call.offset = end;
        end += call.room;
    }
    mCallBytes.swap(packed);
    mCallBytesEnd = end;
}

// Records a draw for the frame and tells the queue which areas it may touch and with what print.
// If the call at the same position in the last frame was identical, its bytes, cover and pieces
// are taken over; otherwise the data is copied and the areas are worked out anew. The shapes
// themselves are made later, by EmitCall.
void RenderDevice::AddCall(int type, uint32_t format, uint32_t state, const void* vertices, int vertexCount,
                           const uint16_t* indices, int indexCount)
{
    // A new settings entry is made only when something may have changed since the last one, so a
    // run of similar calls shares an entry and its print.
    if (mSettingsDirty || mCallSettings.empty() || mSettings.format != format || mSettingsChanged) {
        const PipelineSettings& settings = Pipeline(format);
        Fingerprint p;
        p.Add(settings.format);
        p.AddBytes(&settings.transform, sizeof settings.transform);
        for (int v : {settings.viewport.x, settings.viewport.y, settings.viewport.width, settings.viewport.height})
            p.Add(uint64_t(int64_t(v)));
        p.AddBytes(&settings.viewport.minZ, sizeof(float));
        p.AddBytes(&settings.viewport.maxZ, sizeof(float));
        p.Add(settings.cullMode);
        p.Add(settings.lighting);
        p.Add(settings.ambient);
        p.AddBytes(&settings.material, sizeof settings.material);
        mCallSettings.push_back(settings);
        mCallSettingsPrints.push_back(p.h);
        mSettingsChanged = false;
    }
    const int width = mTarget->Width(), height = mTarget->Height();
    FrameCall call{};
    // Everything besides the vertex and index bytes that the stored pieces and cover depend on.
    // The target's size is included because the pieces' boxes are cut to it, and the shading mode
    // because EmitCall needs the value of this moment.
    call.key = {mQueue.StatePrintOf(state),
                mCallSettingsPrints.back(),
                type,
                format,
                mRenderStates[size_t(RenderState::kShadeMode)] == kShadeFlat,
                indices != nullptr,
                vertexCount,
                indexCount,
                width,
                height};
    call.state = state;
    // A position rather than a pointer, since the settings list may move as it grows.
    call.settings = uint32_t(mCallSettings.size() - 1);
    call.firstPiece = mPieces.size();
    const size_t bytes = size_t(vertexCount) * kVertexStride;
    const size_t indexBytes = indices ? size_t(indexCount) * sizeof(uint16_t) : 0;
    const FrameCall* before = mCalls.size() < mLastCalls.size() ? &mLastCalls[mCalls.size()] : nullptr;
    // The key is compared first: equal counts are what keep the byte comparisons inside the stored
    // room.
    if (before && before->key == call.key && std::memcmp(mCallBytes.data() + before->offset, vertices, bytes) == 0 &&
        (!indices || std::memcmp(mCallBytes.data() + before->offset + bytes, indices, indexBytes) == 0)) {
        call.offset = before->offset;
        call.room = before->room;
        call.cover = before->cover;
        mQueue.AddCover(call.cover);
        for (size_t i = before->firstPiece; i < before->firstPiece + before->pieces; ++i) {
            const CallPiece& piece = mLastPieces[i];
            mPieces.push_back(piece);
            // The print and box are the old ones but the state index is this frame's. The call's
            // number is the present size of mCalls, as the call is appended only afterwards;
            // EmitCall looks it up by that number.
            mQueue.AddCall(piece.print, state, piece.top, piece.bottom, piece.left, piece.right,
                           uint32_t(mCalls.size()));
        }
        call.pieces = before->pieces;
        mCalls.push_back(call);
        ++mReusedCalls;
        return;
    }
    // Vertices, then indices, each room a whole number of vertices long.
    const size_t need = (bytes + indexBytes + kVertexStride - 1) / kVertexStride * kVertexStride;
    // Changed data overwrites the old room if it fits, which is possible because no other call
    // compares itself with that room. A larger call gets a new room at the end.
    if (before && before->room >= need) {
        call.offset = before->offset;
        call.room = before->room;
    } else {
        call.offset = mCallBytesEnd;
        // The rounding keeps each offset a multiple of the vertex stride: four vertices with six
        // indices (12 bytes) take five strides.
        call.room = need;
        mCallBytesEnd += need;
        if (mCallBytes.size() < mCallBytesEnd)
            mCallBytes.resize(std::max(mCallBytesEnd, 2 * mCallBytes.size()));
    }
    // Taken after the resize above, which may have moved the buffer.
    uint8_t* const raw = mCallBytes.data() + call.offset;
    std::memcpy(raw, vertices, bytes);
    if (indices)
        std::memcpy(raw + bytes, indices, indexBytes);

    const auto index = [&](int i) { return indices ? int(indices[i]) : i; };
    // Where the vertices land on the screen: screen vertices where they
    // are, others projected as the pipeline projects them (to within a
    // pixel: the margin below), unless one lies behind the eye, where the
    // call may land anywhere.
    const PipelineSettings& settings = mCallSettings.back();
    // Stays true while each corner's place on the screen is known. Once it turns false the loop
    // stops, the corners are no longer used, and the call counts as reaching the whole target.
    bool screen = vertexCount > 0;
    float margin = 1;
    mCallCorners.resize(size_t(vertexCount));
    for (int i = 0; i < vertexCount && screen; ++i) {
        float f[4];
        std::memcpy(f, raw + size_t(i) * kVertexStride, sizeof f);
        if (format == kVertexScreen) {
            mCallCorners[size_t(i)] = {f[0], f[1]};
            continue;
        }
        const TMat4& m = settings.transform;
        float x = f[0] * m.At(0, 0) + f[1] * m.At(1, 0) + f[2] * m.At(2, 0) + m.At(3, 0);
        float y = f[0] * m.At(0, 1) + f[1] * m.At(1, 1) + f[2] * m.At(2, 1) + m.At(3, 1);
        float z = f[0] * m.At(0, 2) + f[1] * m.At(1, 2) + f[2] * m.At(2, 2) + m.At(3, 2);
        float w = f[0] * m.At(0, 3) + f[1] * m.At(1, 3) + f[2] * m.At(2, 3) + m.At(3, 3);
        screen = w > 1e-3f && z >= 0 && std::isfinite(w);
        const RenderViewport& vp = settings.viewport;
        // Maps -1..1 to the viewport, with y turned over: in one of 640 by 480 at the origin, x /
        // w = 0.5 lands on 1.5 * 320 = 480 and y / w = 0.5 on 0.5 * 240 = 120.
        mCallCorners[size_t(i)] = {float(vp.x) + (1.0f + x / w) * float(vp.width) * 0.5f,
                                   float(vp.y) + (1.0f - y / w) * float(vp.height) * 0.5f};
        margin = 3;
    }
    for (int i = 0; i < vertexCount && screen; ++i)
        screen = std::isfinite(mCallCorners[size_t(i)].first) && std::isfinite(mCallCorners[size_t(i)].second);
    const auto corner = [&](int i) { return mCallCorners[size_t(i)]; };
    if (screen) {
        // FindCover reads mCallCorners and the last entry of mCallSettings, so both must already
        // be those of this call.
        call.cover = FindCover(type, format, state, raw, vertexCount, indices != nullptr);
        mQueue.AddCover(call.cover);
    }
    // Screen vertices keep their rows and columns; shapes reach at most a
    // pixel beyond them. Others may land anywhere.
    auto addPiece = [&](uint64_t print, float first, float last, float low, float high, bool known) {
        // The box starts as the whole target and is narrowed only for known, finite spans, so
        // doubt costs extra drawing and never a missed area.
        int top = 0, bottom = height - 1, left = 0, right = width - 1;
        // A shape far off the screen on either side keeps a box there: the
        // pixel numbers are held to a range that an int holds.
        const auto pixel = [](float at) { return int(std::clamp(at, -1e7f, 1e7f)); };
        if (known && std::isfinite(low) && std::isfinite(high) && std::isfinite(first) && std::isfinite(last) &&
            high - low < 1e7f && last - first < 1e7f) {
            // With a margin of 1, rows 10.4 to 20.2 become floor(9.4) = 9 to ceil(21.2) = 22. A
            // shape wholly off the target ends with its first row or column beyond its last, a
            // range with nothing in it.
            top = std::max(top, pixel(std::floor(low - margin)));
            bottom = std::min(bottom, pixel(std::ceil(high + margin)));
            left = std::max(left, pixel(std::floor(first - margin)));
            right = std::min(right, pixel(std::ceil(last + margin)));
        }
        mPieces.push_back({print, top, bottom, left, right});
        mQueue.AddCall(print, state, top, bottom, left, right, uint32_t(mCalls.size()));
    };
    Fingerprint p;
    p.Add(call.key.statePrint);
    p.Add(call.key.settingsPrint);
    // Packs the type into the low bits, the flat flag into bit 8, the indexed flag into bit 9 and
    // the count from bit 16 up, so that none overlaps another.
    p.Add(uint64_t(type) | uint64_t(call.key.flat) << 8 | uint64_t(indices != nullptr) << 9 |
          uint64_t(indexCount) << 16);
    // The rows (low to high) and columns (first to last) that corners span.
    struct TSpan {
        float low = 0, high = 0, first = 0, last = 0;
        void Add(bool start, std::pair<float, float> at)
        {
            auto [x, y] = at;
            low = start ? y : std::min(low, y);
            high = start ? y : std::max(high, y);
            first = start ? x : std::min(first, x);
            last = start ? x : std::max(last, x);
        }
    };
    TSpan whole;
    for (int i = 0; screen && i < vertexCount; ++i)
        whole.Add(i == 0, corner(i));
    const auto [low, high, first, last] = whole;
    // A call of a few shapes spread far (the title's dust, all its motes in
    // one list) is told to the queue shape by shape, each with its own
    // rows, columns and print, so that a mote that moves damages only the
    // tiles about it. Text's runs, many lines close together, stay one call.
    const int corners = type == kLineList ? 2 : 3;
    const int primitives = type == kLineList ? indexCount / 2 : type == kTriangleList ? indexCount / 3 : indexCount - 2;
    // Stays 1 when the span is unknown, which sends the call down the single-piece path below.
    int64_t tiles = 1;
    if (screen && std::isfinite(low) && std::isfinite(high) && std::isfinite(first) && std::isfinite(last)) {
        auto row = [&](float y) { return int64_t(std::clamp(y, 0.0f, float(height))) / DisplaySurface::kWriteBandRows; };
        auto column = [&](float x) { return int64_t(std::clamp(x, 0.0f, float(width))) / RenderQueue::kTileColumns; };
        tiles = (row(high) - row(low) + 1) * (column(last) - column(first) + 1);
    }
    // A call spanning 3 rows by 4 columns of tiles is split if it has 2 to 12 shapes. With more
    // shapes than tiles, separate entries would cost more than they could narrow down.
    if (screen && primitives > 1 && primitives <= tiles) {
        for (int t = 0; t < primitives; ++t) {
            int at[3];
            PrimitiveCorners(type, t, at[0], at[1], at[2]);
            // Each shape continues from the print of the call's common part and adds the bytes of
            // its own corners, so moving one shape leaves the others' prints as they were.
            Fingerprint piece{p.h};
            TSpan span;
            for (int k = 0; k < corners; ++k) {
                const int i = index(at[k]);
                piece.AddBytes(raw + size_t(i) * kVertexStride, kVertexStride);
                span.Add(k == 0, corner(i));
            }
            addPiece(piece.h, span.first, span.last, span.low, span.high, true);
        }
    } else {
        // As one piece, the call's print covers all vertex bytes and the indices, so a change to
        // any vertex changes the print for the whole box.
        p.AddBytes(raw, bytes);
        if (indices)
            p.AddBytes(raw + bytes, indexBytes);
        addPiece(p.h, first, last, low, high, screen);
    }
    call.pieces = mPieces.size() - call.firstPiece;
    mCalls.push_back(call);
}

// Finds a rectangle of the target that the call is sure to fill with opaque texels, for the
// queue's AddCover. An empty rectangle means that none is claimed. Claiming too little merely
// loses the benefit, while claiming too much would be wrong, so each doubtful case returns empty
// and roundings shrink the result.
TRect RenderDevice::FindCover(int type, uint32_t format, uint32_t state, const uint8_t* raw, int vertexCount,
                              bool indexed)
{
    // Sprites and panels: a fan of four corners, its diffuse colours read
    // as they are (no lighting).
    if (type != kTriangleFan || vertexCount != 4 || indexed || !mTexture ||
        (format != kVertexScreen && !(format == kVertexColoured && !mCallSettings.back().lighting)))
        return {};
    ScreenQuad quad;
    bool diffuseOpaque = true;
    for (int i = 0; i < 4; ++i) {
        const uint8_t* vertex = raw + size_t(i) * kVertexStride;
        uint32_t diffuse;
        // The diffuse colour lies at byte 16 of the vertex with alpha in its top byte, and the
        // texture coordinates at byte 24. One corner with alpha below 255 makes the whole quad
        // count as not opaque.
        std::memcpy(&diffuse, vertex + 16, 4);
        diffuseOpaque = diffuseOpaque && (diffuse >> 24) == 0xFF;
        float uv[2];
        std::memcpy(uv, vertex + 24, sizeof uv);
        quad.at[i] = mCallCorners[size_t(i)];
        quad.uv[i] = {uv[0], uv[1]};
    }
    const RasterState& st = mQueue.StateOf(state);
    if (!WritesOpaqueTexelsAsTheyAre(st, diffuseOpaque))
        return {};
    // The texels the quad reads, and the largest opaque rectangle of them.
    const int w = st.texture.width, h = st.texture.height;
    float uLo = quad.uv[0].first, uHi = uLo, vLo = quad.uv[0].second, vHi = vLo;
    for (const auto& [u, v] : quad.uv)
        uLo = std::min(uLo, u), uHi = std::max(uHi, u), vLo = std::min(vLo, v), vHi = std::max(vHi, v);
    // Coordinates outside 0..1 would bring in the address mode, and the texels read would no
    // longer be one plain rectangle.
    if (!(uLo >= 0 && vLo >= 0 && uHi <= 1 && vHi <= 1))
        return {};
    // Rounded outwards to whole texels: on a texture 64 wide, u from 0.1 to 0.5 gives columns 6 up
    // to 32.
    const TRect within(int(std::floor(uLo * float(w))), int(std::floor(vLo * float(h))), int(std::ceil(uHi * float(w))),
                       int(std::ceil(vHi * float(h))));
    const TRect opaque = mOpaqueRects.Find(st.texture, mTexture->Serial(), mTexture->LastWritten(), within);
    // Corners of transformed vertices are found to within a pixel of where
    // the pipeline puts them: two pixels are given up all round.
    TRect covered = CoveredPixels(quad, w, h, opaque);
    covered = TRect(covered.left + 2, covered.top + 2, covered.right - 2, covered.bottom - 2);
    TRect cover;
    // Pixels outside the viewport are not written, so they cannot count as covered. A sprite too
    // small for the two-pixel loss ends with no width or height and claims nothing: columns 10 to
    // 13 would become 12 to 11.
    cover.Intersect(covered, st.scissor);
    return cover.Width() > 0 && cover.Height() > 0 ? cover : TRect{};
}

// Replays a recorded call for the queue; the number is the call's position in mCalls. The byte
// address is worked out anew each time because the buffer may move while calls are being added,
// and the settings, state and shading are those stored with the call.
void RenderDevice::EmitCall(uint32_t number)
{
    const FrameCall& call = mCalls[number];
    const uint8_t* raw = mCallBytes.data() + call.offset;
    const size_t bytes = size_t(call.key.vertexCount) * kVertexStride;
    // The indices follow the vertices, two-byte aligned (rooms start at whole vertices).
    const auto* indices = call.key.indexed ? reinterpret_cast<const uint16_t*>(raw + bytes) : nullptr;
    Emit(call.key.type, mCallSettings[call.settings], call.state, call.key.flat, raw, call.key.vertexCount, indices,
         call.key.indexCount);
}
