// The rendering self-test: which pixel-centre offset puts a texture's
// texels exactly on the screen's pixels on this device.
#include "platform/renderer/TDxDisplayHandler.h"

#include "core/sprites/TDrawSpec.h"
#include "platform/renderer/TRenderer.h"
#include "platform/renderer/TTexture.h"

namespace {

constexpr int kProbeSize = 16;
constexpr int kCandidates = 10;
constexpr float kDefaultOffset = -0.5f;

float Candidate(int i)
{
    return float(double(i) * 0.1 - 0.5);
}

// Paints the probe white with black texels in two opposite corners; false
// when its pixels cannot be reached.
bool PaintProbe(TRenderer& renderer, const TTextureRef& probe)
{
    renderer.FillRect(TRect(0, 0, kProbeSize, kProbeSize), TColor(1.0f, 1.0f, 1.0f, 1.0f), probe);
    TColor32* texels;
    int pitch;
    if (!probe->Lock(&texels, &pitch))
        return false;
    for (int corner : {0, kProbeSize - 1}) {
        TColor32& texel = texels[size_t(corner) * size_t(pitch) + size_t(corner)];
        texel = TColor32::Pack(texel.GetA(), 0, 0, 0);
    }
    probe->Unlock();
    return true;
}

// The probe as a sprite with its top-left corner, texel (0, 0), on pixel (x, 0).
void DrawProbe(TTexture& probe, int x)
{
    TDrawSpec spec(TVec2(float(x), 0.0f), 1.0f, 1.0f, kDrawSpecOrigin);
    spec.mOrigin = TVec2(0.0f, 0.0f);
    probe.DrawSprite(spec);
}

bool IsBlack(TColor32 texel)
{
    return (uint32_t(texel) & 0xFFFFFFu) == 0;
}

}  // namespace

void TDxDisplayHandler::TestRendering()
{
    TDxDisplayState& s = *mState;
    if (s.mSelfTestDone || !TRenderer::HasInstance())
        return;
    s.mSelfTestDone = true;
    TRenderer& renderer = *TRenderer::GetInstance();
    TTextureRef probe = TTexture::Create(kProbeSize, kProbeSize, false);
    if (!probe)
        return;
    TTextureRef target = PaintProbe(renderer, probe) ? TTexture::Create(1024, 512, true) : nullptr;
    if (target) {
        if (!renderer.BeginRenderTarget(target, 0)) {
            s.mSelfTestDone = false;
            return;
        }
        renderer.Begin2d();
        renderer.SetTextureFilter(kFilterPointSampling);
        for (int i = 0; i < kCandidates; ++i) {
            // The 2D projection is rebuilt with each offset before the draw.
            s.mPixelOffset = Candidate(i);
            DrawProbe(*probe, kProbeSize * i);
        }
        renderer.SetTextureFilter(kFilterLinearSampling);
        renderer.End2d();
        renderer.EndRenderTarget();
        s.mPixelOffset = MeasuredOffset(*target);
    }
    target.reset();
    renderer.PushClipRect(s.mScreenRect);
    renderer.FillRect(s.mScreenRect, TColor(0.0f, 0.0f, 0.0f, 1.0f));
    renderer.PopClipRect();
}

// The first candidate whose sprite has both black texels on their pixels.
float TDxDisplayHandler::MeasuredOffset(TTexture& target)
{
    TColor32* texels;
    int pitch;
    if (!target.Lock(&texels, &pitch))
        return kDefaultOffset;
    float found = kDefaultOffset;
    for (int i = 0; i < kCandidates; ++i) {
        size_t x = size_t(kProbeSize * i), last = size_t(kProbeSize - 1);
        if (IsBlack(texels[x]) && IsBlack(texels[last * size_t(pitch) + x + last])) {
            found = Candidate(i);
            break;
        }
    }
    target.Unlock();
    return found;
}
