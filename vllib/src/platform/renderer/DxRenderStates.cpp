// The display handler's render states: the fixed combination of each block,
// blend mode, filter, address, cull, depth and shade setting, and the
// renderer's options.
#include "platform/renderer/TDxDisplayHandler.h"

#include "platform/renderer/DxError.h"
#include "platform/renderer/TRenderer.h"
#include "platform/renderer/TTexture.h"

#include <cstring>

// Translates the renderer's block, blend, sampling, depth and material settings into device
// states. The setters funnel through a few wrappers that do nothing without a device and report
// failures under the caller's line. Begin2d and Begin3d each set the states their block relies on,
// as the device keeps values between blocks. SetBlendMode records the mode, sets the blend factors
// and then calls SetStageStates; both depend on whether a mask target is active and on flags that
// SetOption stores.
void ClearMaterial(TMaterial& material)
{
    material = TMaterial{};
}

void TDxDisplayHandler::SetRenderState(RenderState state, uint32_t value, int line)
{
    // A failure is logged and nothing more: the display is not marked broken and the caller is not
    // told.
    if (mState->mDevice)
        DxFailed(mState->mDevice->SetRenderState(state, value), kDxFileDisplayHandler, line);
}

void TDxDisplayHandler::SetStageState(StageState state, uint32_t value, int line)
{
    if (mState->mDevice)
        DxFailed(mState->mDevice->SetTextureStageState(0, state, value), kDxFileDisplayHandler, line);
}

void TDxDisplayHandler::SetTransform(TransformKind kind, const TMat4& matrix, bool logged, int line)
{
    if (!mState->mDevice)
        return;
    DisplayResult result = mState->mDevice->SetTransform(kind, matrix);
    // With logged false a failure is dropped silently, without a log entry.
    if (logged)
        DxFailed(result, kDxFileDisplayHandler, line);
}

bool TDxDisplayHandler::IsMaskTarget() const
{
    // Both parts are needed: the mode keeps its value after the target texture is released.
    return mState->mRenderTargetTexture && mState->mRenderTargetMode == 4;
}

bool TDxDisplayHandler::Begin2d()
{
    SetRenderState(RenderState::kSpecularEnable, 0, __LINE__);
    SetRenderState(RenderState::kClipping, 0, __LINE__);
    // Value 3 clamps both directions, so linear sampling at a quad's edge does not blend in texels
    // from the opposite side.
    SetTextureAddress(3, 3);
    SetBlendMode(kBlendNormal);
    SetTextureFilter(kFilterLinearSampling);
    SetZEnable(false);
    SetZWriteEnable(false);
    // Mode 1 turns culling off, so quads are drawn whichever way their corners wind.
    SetCullMode(1);
    SetWorld(TMat4());
    SetView(TMat4());
    return true;
}

bool TDxDisplayHandler::Begin3d()
{
    // When the flag is set, specular is left untouched, which after a 2D block means off.
    if (!mState->mNoSpecularGouraud)
        SetRenderState(RenderState::kSpecularEnable, 1, __LINE__);
    SetRenderState(RenderState::kClipping, 1, __LINE__);
    SetZEnable(true);
    SetZWriteEnable(true);
    SetBlendMode(kBlendNormal);
    SetTextureFilter(kFilterLinearSampling);
    // Value 1 wraps, so coordinates outside 0 to 1 repeat the texture.
    SetTextureAddress(1, 1);
    SetCullMode(3);
    return true;
}

void TDxDisplayHandler::End2d()
{
    if (TRenderer::HasInstance())
        TRenderer::GetInstance()->SetTexture(nullptr);
    // Begin3d sets neither matrix, so identity is what a following 3D block finds until its own
    // transforms are set.
    SetWorld(TMat4());
    SetView(TMat4());
}

void TDxDisplayHandler::SetBlendStates(uint32_t source, uint32_t dest, int line)
{
    SetRenderState(RenderState::kSrcBlend, source, line);
    SetRenderState(RenderState::kDestBlend, dest, line);
    // Blending has to be switched on each time, because kBlendOpaque switches it off.
    SetRenderState(RenderState::kAlphaBlendEnable, 1, line);
}

void TDxDisplayHandler::SetBlendMode(TBlendMode mode)
{
    // Stored first, and also without a device, since SetTexture later reissues the stage states
    // from it.
    mState->mBlendMode = mode;
    bool mask = IsMaskTarget();
    switch (mode) {
    case kBlendNormal:
        // In a mask target the stage alpha is fixed at 1 and the colour carries the source alpha,
        // so a destination factor of one adds coverage up: 0.25 drawn over 0.5 gives 0.75.
        SetBlendStates(kBlendSrcAlpha, mask ? kBlendOne : kBlendInvSrcAlpha, __LINE__);
        break;
    case kBlendOpaque:
        SetRenderState(RenderState::kAlphaBlendEnable, 0, __LINE__);
        break;
    case kBlendAdditiveAlpha:
        SetBlendStates(kBlendSrcAlpha, kBlendOne, __LINE__);
        break;
    case kBlendSubtractive:
        if (!mask)
            SetBlendStates(kBlendZero, kBlendInvSrcColor, __LINE__);
        else if (mState->mNewSubtractive)
            SetBlendStates(kBlendOne, kBlendOne, __LINE__);
        else
            SetBlendStates(kBlendSrcAlpha, kBlendInvSrcAlpha, __LINE__);
        break;
    case kBlendMultiplicative:
        // The result is the destination times the source: 0.5 over 0.8 gives 0.4.
        SetBlendStates(kBlendZero, kBlendSrcColor, __LINE__);
        break;
    // An unknown mode keeps the previous blend factors but still gets its stage states below.
    default:
        break;
    }
    SetStageStates(mode);
}

// Stage 0 writes the drawn colour; in a mask target it writes the source
// alpha into all three colour channels, which the copy-back turns into the
// texture's alpha.
void TDxDisplayHandler::SetStageStates(TBlendMode mode)
{
    TDxDisplayState& s = *mState;
    // All bits set makes the factor opaque white; the branches below select it wherever a constant
    // 1 is wanted.
    SetRenderState(RenderState::kTextureFactor, 0xFFFFFFFFu, __LINE__);
    bool newSubtractive = mode == kBlendSubtractive && s.mNewSubtractive;
    if (!IsMaskTarget()) {
        SetStageState(StageState::kColorArg1, kArgTexture, __LINE__);
        if (s.mNewRenderBlend)
            SetStageState(StageState::kColorArg2, kArgCurrent, __LINE__);
        SetStageState(StageState::kColorOp, kOpModulate, __LINE__);
        // These modes take a constant alpha of 1, so the texture's alpha has no influence on the
        // stage's output.
        if (mode == kBlendOpaque || newSubtractive) {
            SetStageState(StageState::kAlphaArg1, kArgTextureFactor, __LINE__);
            SetStageState(StageState::kAlphaOp, kOpSelectArg1, __LINE__);
        } else {
            SetStageState(StageState::kAlphaArg1, kArgTexture, __LINE__);
            SetStageState(StageState::kAlphaOp, kOpModulate, __LINE__);
        }
        return;
    }
    bool textured = TRenderer::HasInstance() && TRenderer::GetInstance()->GetTexture();
    if (newSubtractive) {
        SetStageState(StageState::kColorArg1, kArgTextureFactor, __LINE__);
    } else if (textured) {
        // Replication copies alpha into red, green and blue. With mNewRenderBlend it is multiplied
        // by the vertex alpha, so 0.5 and 0.5 write 0.25; without it the texture's alpha is
        // written alone.
        SetStageState(StageState::kColorArg1, kArgTexture | kArgAlphaReplicate, __LINE__);
        if (s.mNewRenderBlend) {
            SetStageState(StageState::kColorArg2, kArgDiffuse | kArgAlphaReplicate, __LINE__);
            SetStageState(StageState::kColorOp, kOpModulate, __LINE__);
        }
    } else {
        SetStageState(StageState::kColorArg1, kArgDiffuse | kArgAlphaReplicate, __LINE__);
        if (s.mNewRenderBlend)
            SetStageState(StageState::kColorOp, kOpSelectArg1, __LINE__);
    }
    // Without mNewRenderBlend the first argument chosen above passes through unchanged, whichever
    // branch set it.
    if (!s.mNewRenderBlend)
        SetStageState(StageState::kColorOp, kOpSelectArg1, __LINE__);
    SetStageState(StageState::kAlphaArg1, kArgTextureFactor, __LINE__);
    SetStageState(StageState::kAlphaOp, kOpSelectArg1, __LINE__);
}

void TDxDisplayHandler::SetTextureFilter(int filter)
{
    uint32_t value;
    if (filter == kFilterPointSampling)
        value = kFilterPoint;
    else if (filter == kFilterLinearSampling)
        value = kFilterLinear;
    else
        return;
    SetStageState(StageState::kMinFilter, value, __LINE__);
    SetStageState(StageState::kMagFilter, value, __LINE__);
    SetStageState(StageState::kMipFilter, value, __LINE__);
}

namespace {

uint32_t AddressMode(int value)
{
    // Values other than 1 and 2 clamp, including those out of range.
    return value == 1 ? kAddressWrap : value == 2 ? kAddressMirror : kAddressClamp;
}

}  // namespace

void TDxDisplayHandler::SetTextureAddress(int u, int v)
{
    SetStageState(StageState::kAddressU, AddressMode(u), __LINE__);
    SetStageState(StageState::kAddressV, AddressMode(v), __LINE__);
}

void TDxDisplayHandler::SetCullMode(int mode)
{
    // Modes other than 2 and 3 disable culling.
    uint32_t value = mode == 2 ? kCullClockwise : mode == 3 ? kCullCounterClockwise : kCullNone;
    SetRenderState(RenderState::kCullMode, value, __LINE__);
}

void TDxDisplayHandler::SetShadeMode(int mode)
{
    SetRenderState(RenderState::kShadeMode, mode == 2 ? kShadeGouraud : kShadeFlat, __LINE__);
}

void TDxDisplayHandler::SetZEnable(bool on)
{
    // The flag is kept even when there is no device to receive the state.
    mState->mZEnable = on;
    SetRenderState(RenderState::kZEnable, on ? 1 : 0, __LINE__);
}

void TDxDisplayHandler::SetZWriteEnable(bool on)
{
    mState->mZWriteEnable = on;
    SetRenderState(RenderState::kZWriteEnable, on ? 1 : 0, __LINE__);
}

void TDxDisplayHandler::SetAmbient(const TColor& colour)
{
    SetRenderState(RenderState::kAmbient, TColor32(colour).argb, __LINE__);
}

void TDxDisplayHandler::SetMaterial(const TMaterial& material)
{
    if (mState->mDevice)
        DxFailed(mState->mDevice->SetMaterial(material), kDxFileDisplayHandler, __LINE__);
}

namespace {

bool FlagOn(const TString& value)
{
    // Zero and negative numbers count as off.
    return value.ToInt() > 0;
}

// Option names match byte for byte, whatever collation is loaded.
bool Named(const TString& name, const char* option)
{
    return std::strcmp(name.CStr(), option) == 0;
}

}  // namespace

// Unknown names are ignored. The two blend flags only change what is stored: they reach the device
// with the next SetBlendMode or SetTexture.
void TDxDisplayHandler::SetOption(const TString& name, const TString& value)
{
    TDxDisplayState& s = *mState;
    if (Named(name, "antialias")) {
        s.mAntialias = FlagOn(value);
        // The result is not looked at: a device without antialiasing keeps drawing.
        if (s.mDevice)
            s.mDevice->SetRenderState(RenderState::kAntialias,
                                      s.mAntialias ? kAntialiasSortIndependent : kAntialiasNone);
    } else if (Named(name, "hint_antialias")) {
        s.mHintAntialias = FlagOn(value);
    } else if (Named(name, "new_subtractive")) {
        s.mNewSubtractive = FlagOn(value);
    } else if (Named(name, "new_render_blend")) {
        s.mNewRenderBlend = FlagOn(value);
    }
}

TString TDxDisplayHandler::GetOption(const TString& name) const
{
    const TDxDisplayState& s = *mState;
    auto flag = [](bool on) { return TString(on ? "1" : "0"); };
    if (Named(name, "antialias"))
        return flag(s.mAntialias);
    if (Named(name, "hint_antialias"))
        return flag(s.mHintAntialias);
    if (Named(name, "new_subtractive"))
        return flag(s.mNewSubtractive);
    // Derived from the display and not settable through SetOption: a 32-bit display still answers
    // "1" when mLowMemoryVideo is set.
    if (Named(name, "16bitmode"))
        return flag(s.mLowMemoryVideo || s.mDisplayBitDepth == 15 || s.mDisplayBitDepth == 16);
    // An empty string, as opposed to "0", tells the caller that the name is not answered here.
    return TString();
}
