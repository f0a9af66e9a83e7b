#include "state/CustomLogo.h"

#include "core/base/DebugLog.h"
#include "core/text/TTextLayout.h"
#include "platform/app/TPlatform.h"
#include "platform/app/TStringTable.h"
#include "platform/renderer/TRenderer.h"
#include "platform/renderer/TTexture.h"
#include "state/TPlayerState.h"

namespace {

const char kPictureFolder[] = "gui/customlogo/";
// Centred horizontally and vertically in the caption's box.
constexpr int kCaptionAlignment = kHAlignCenter | kVAlignCenter;
// The first pass draws the colours, the second the alpha mask.
constexpr int kColourPass = 3;
constexpr int kMaskPass = 4;

// The company name in its colour style: the string-table text of the style
// with the name for "%1".
TString CaptionText(const LogoInfo& info)
{
    TPlatform* platform = TPlatform::GetInstance();
    TStringTable* strings = platform ? platform->GetStringTable() : nullptr;
    return strings ? strings->GetString(info.mTextColors, info.mCompanyName) : TString();
}

// The caption laid out in its box and drawn into a texture of the box's size.
std::shared_ptr<TTexture> RenderCaption(const LogoInfo& info)
{
    // A cleared logo (no profile, or a profile that never made one) has no
    // colour style to look up: it shows no caption.
    if (info.mTextColors.IsEmpty())
        return nullptr;
    std::shared_ptr<TTexture> caption = TTexture::Create(kLogoCaptionWidth, kLogoCaptionHeight, true);
    if (!caption)
        return nullptr;
    const TColor white(1.0f, 1.0f, 1.0f, 1.0f);
    TTextLayout* layout = TTextLayout::Create(CaptionText(info), kLogoCaptionWidth, kLogoCaptionHeight,
                                              kCaptionAlignment, info.mTextStyle.CStr(), info.mTextSize, &white);
    layout->SetTransparentTarget();
    const TVec2 topLeft{0.0f, 0.0f};
    layout->Render(&topLeft, kLogoCaptionHeight, 1.0f, 0, 1.0f, caption);
    TTextLayout::Destroy(layout);
    return caption;
}

std::shared_ptr<TTexture> Picture(const TString& name)
{
    return name.IsEmpty() ? nullptr : TTexture::Get(TString(kPictureFolder) + name, 0);
}

struct TLogoLayers {
    std::shared_ptr<TTexture> background;
    std::shared_ptr<TTexture> ornament;
    std::shared_ptr<TTexture> caption;
    TVec2 captionCentre;
};

void DrawLayer(const std::shared_ptr<TTexture>& layer, float x, float y)
{
    if (layer)
        layer->Draw(x, y, 1.0f, 1.0f, 0.0f, 0);
}

// One pass into the logo's texture; skipped when the target cannot be begun.
void DrawPass(const TLogoLayers& layers, const std::shared_ptr<TTexture>& texture, int mode)
{
    TRenderer* renderer = TRenderer::GetInstance();
    if (!renderer->BeginRenderTarget(texture, mode))
        return;
    if (renderer->Begin2d()) {
        // The colour pass starts from the texture's old pixels: cleared, a
        // new design keeps nothing of the one drawn before it.
        renderer->FillRect(TRect(0, 0, kLogoWidth, kLogoHeight), TColor(0.0f, 0.0f, 0.0f, 0.0f));
        DrawLayer(layers.background, kLogoWidth / 2, kLogoHeight / 2);
        DrawLayer(layers.ornament, kLogoWidth / 2, kLogoHeight / 2);
        DrawLayer(layers.caption, layers.captionCentre.x, layers.captionCentre.y);
        renderer->End2d();
    }
    renderer->EndRenderTarget();
}

}  // namespace

void RenderCustomLogo(const LogoInfo& info, std::shared_ptr<TTexture>& texture)
{
    if (!texture)
        texture = TTexture::Create(kLogoWidth, kLogoHeight, true);
    if (!texture) {
        DebugLog("RenderCustomLogo: no texture for the logo");
        return;
    }
    TLogoLayers layers;
    layers.caption = RenderCaption(info);
    layers.background = Picture(info.mBackground);
    layers.ornament = Picture(info.mOrnament);
    // The caption's texture is drawn centred: its top-left corner lands on the position.
    layers.captionCentre = TVec2{float(info.mPosX + kLogoCaptionWidth / 2), float(info.mPosY + kLogoCaptionHeight / 2)};
    DrawPass(layers, texture, kColourPass);
    DrawPass(layers, texture, kMaskPass);
}

void CreateLogoTexture(TPlayerState& player)
{
    std::shared_ptr<TTexture>& texture = player.GetLogoTextureHandle();
    if (!texture)
        texture = TTexture::Create(kLogoWidth, kLogoHeight, true);
}

std::shared_ptr<TTexture> GetLogoTexture(TPlayerState& player)
{
    std::shared_ptr<TTexture>& texture = player.GetLogoTextureHandle();
    if (!texture)
        RenderCustomLogo(player.GetLogo(), texture);
    return texture;
}

bool CustomLogoRefreshListener::Run()
{
    if (TPlayerState* player = GetPlayerState())
        RenderCustomLogo(player->GetLogo(), player->GetLogoTextureHandle());
    return true;
}
