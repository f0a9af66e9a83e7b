// The shadowed push button.
#include "shell/widgets/TShadowedButton.h"

#include "core/windows/TImage.h"
#include "core/windows/TText.h"
#include "core/windows/TWindowStyle.h"
#include "platform/renderer/TTexture.h"

namespace {

constexpr const char* kLabelFont = "fonts/cbox.mvec";
constexpr int kLabelSize = 20;
// Pulls the label's lines a little closer on the small plaques.
constexpr int kLabelPadding = -3;

// The layers a push button shows: up, pressed, rolled over.
constexpr uint32_t kUpLayer = 0;
constexpr uint32_t kPressedLayer = 1;
constexpr uint32_t kRolloverLayer = 2;

TImage* NewPicture(const TString& name)
{
    auto* image = new TImage(true);
    // No name, no picture: the mini-games' buttons have no shadow.
    if (!name.IsEmpty())
        image->SetTexture(TTexture::Get(name, 0), 1.0f);
    return image;
}

// Adds the child with attachment at the point; a refused child is deleted.
bool AddAt(TWindow* parent, TWindow* child, int x, int y)
{
    if (!parent->AddChild(child, true)) {
        delete child;
        return false;
    }
    child->MoveTo(x, y);
    return true;
}

// The label, centred on the face. A box of no size leaves the text without
// a layout: it stays and draws nothing.
void AddLabel(TImage* face, const TString& label, float widthFraction, float heightFraction, int flags)
{
    auto* text = new TText(false);
    const TColor white(1.0f, 1.0f, 1.0f, 1.0f);
    text->Setup(label, int(float(face->GetWidth()) * widthFraction), int(float(face->GetHeight()) * heightFraction),
                flags, kLabelFont, kLabelSize, &white);
    text->SetLineSpacing(kLabelPadding);
    AddAt(face, text, (face->GetWidth() - text->GetWidth()) / 2, (face->GetHeight() - text->GetHeight()) / 2);
}

}  // namespace

TWindow* TShadowedButton::Create()
{
    return new TShadowedButton();
}

void TShadowedButton::Init(TWindowStyle& style)
{
    TButton::Init(style);
    const TString face = style.GetString("face", TString());
    const TString shadow = style.GetString("shadow", TString());
    const TString label = style.GetString("mylabel", TString());
    const int displacement = style.GetInt("displacement", 0);
    float heightFraction = float(style.GetNumber("labelHeightPercentage", 0));
    float widthFraction = float(style.GetNumber("labelWidthPercentage", 0));
    int flags = int(style.GetNumber("flags", 0));
    if (heightFraction == 0.0f)
        heightFraction = kDefaultHeightFraction;
    if (widthFraction == 0.0f)
        widthFraction = kDefaultWidthFraction;
    if (flags == 0)
        flags = kDefaultLabelFlags;
    const TString clickSound = style.GetString("clickSound", TString());
    const TString overSound = style.GetString("overSound", TString());
    if (!clickSound.IsEmpty())
        SetSound(kClickSound, clickSound);
    if (!overSound.IsEmpty())
        SetSound(kRolloverSound, overSound);
    Build(face, shadow, displacement, label, widthFraction, heightFraction, flags);
}

void TShadowedButton::Build(const TString& face, const TString& shadow, int displacement, const TString& label,
                            float widthFraction, float heightFraction, int labelFlags)
{
    const int d = displacement;
    BuildLayer(kPressedLayer, face, shadow, d, d, label, widthFraction, heightFraction, labelFlags);
    BuildLayer(kRolloverLayer, face, shadow, d, -d, label, widthFraction, heightFraction, labelFlags);
    BuildLayer(kUpLayer, face, shadow, d, 0, label, widthFraction, heightFraction, labelFlags);
    FitToChildren();
}

// The shadow is added before the face, so that the face lies in front.
void TShadowedButton::BuildLayer(uint32_t layer, const TString& face, const TString& shadow, int displacement,
                                 int faceOffset, const TString& label, float widthFraction, float heightFraction,
                                 int labelFlags)
{
    SelectLayer(layer);
    TImage* faceImage = NewPicture(face);
    TImage* shadowImage = NewPicture(shadow);
    if (!label.IsEmpty())
        AddLabel(faceImage, label, widthFraction, heightFraction, labelFlags);
    AddAt(this, shadowImage, displacement + kShadowOffset, displacement + kShadowOffset);
    AddAt(this, faceImage, faceOffset, faceOffset);
}
