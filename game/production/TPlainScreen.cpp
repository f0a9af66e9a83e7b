// The plain game screen.
#include "production/TPlainScreen.h"

#include "core/base/Geometry.h"
#include "core/text/TTextLayout.h"
#include "core/windows/TButton.h"
#include "core/windows/TImage.h"
#include "core/windows/TText.h"
#include "platform/app/TPlatform.h"
#include "platform/app/TStringTable.h"
#include "platform/renderer/TTexture.h"
#include "shell/widgets/AdoptChild.h"
#include "state/GameMessages.h"

namespace {

// Every position in this file is a pixel of a fixed 1024 by 768 screen, so a change of size moves
// the title's centre and the button with it.
constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;

constexpr const char* kTitleFont = "fonts/temporarium.mvec";
constexpr int kTitleSize = 40;
constexpr int kTitleTop = 40;
constexpr int kTitleHeight = 60;
constexpr const char* kLabelFont = "fonts/cbox.mvec";
constexpr int kLabelSize = 20;
constexpr int kAlignCentre = kHAlignCenter | kVAlignCenter;

// The plaque's pictures, up, pressed and under the mouse, and its place.
const char* const kPlaque[] = {"gui/buttons/normal", "gui/buttons/pressed", "gui/buttons/hover"};
constexpr int kPlaqueWidth = 140;
constexpr int kPlaqueHeight = 44;
// Centres the plaque: (1024 - 140) / 2 = 442.
constexpr int kBackLeft = (kScreenWidth - kPlaqueWidth) / 2;
constexpr int kBackTop = 680;

// Dark brown on the backdrop and on the plaque.
const TColor kInk(59, 36, 24, 255);

// Falls back to the label itself when there is no platform or no string table, so the screen can
// still be built and shows the raw label.
TString Label(const char* label)
{
    TPlatform* platform = TPlatform::GetInstance();
    TStringTable* strings = platform ? platform->GetStringTable() : nullptr;
    return strings ? strings->GetString(label) : TString(label);
}

// The press tells the career to go back to the scene.
class TBackAction : public TButton::Action {
public:
    void Execute(TButton* button) override { SendGameMessage(button, kGameCloseScreen); }
};

}  // namespace

TPlainScreen::TPlainScreen(const char* titleLabel)
{
    mRect = TRect(0, 0, kScreenWidth, kScreenHeight);
    AddBackdrop();
    AddTitle(titleLabel);
    AddBackButton();
}

void TPlainScreen::AddBackdrop()
{
    auto* backdrop = new TImage(true);
    backdrop->SetName("backdrop");
    backdrop->SetTexture(TTexture::Get("gui/backdrop", 0), 1.0f);
    AdoptChild(this, backdrop);
}

void TPlainScreen::AddTitle(const char* label)
{
    auto* title = new TText(true);
    title->SetName("title");
    // The text box is as wide as the screen and the text is centred in it, so a title of any
    // language sits in the middle without being measured.
    title->Setup(Label(label), kScreenWidth, kTitleHeight, kAlignCentre, kTitleFont, kTitleSize, &kInk);
    title->MoveTo(0, kTitleTop);
    AdoptChild(this, title);
}

void TPlainScreen::AddBackButton()
{
    auto* button = new TButton();
    button->SetName("back");
    // The state is both the index into kPlaque and the button layer that gets the picture, so the
    // order of kPlaque must stay that of the layers.
    for (uint32_t state = 0; state < 3; ++state) {
        auto* plaque = new TImage(true);
        plaque->SetTexture(TTexture::Get(kPlaque[state], 0), 1.0f);
        plaque->SetAlpha(1.0f);
        button->SelectLayer(state);
        // A child the button refuses has no owner, so it is deleted here.
        if (!button->AddChild(plaque, true))
            delete plaque;
    }
    auto* label = new TText(true);
    label->SetName("label");
    label->Setup(Label("screen_back"), kPlaqueWidth, kPlaqueHeight, kAlignCentre, kLabelFont, kLabelSize, &kInk);
    // One label serves the three pictures. AddChild works on the selected layer, so all layers
    // have to be selected before the label goes in.
    button->SelectLayer(kAllLayers);
    if (!button->AddChild(label, true))
        delete label;
    // The button is given no size of its own; it takes that of its children, which must therefore
    // be in place first.
    button->FitToChildren();
    button->MoveTo(kBackLeft, kBackTop);
    button->SetAction(new TBackAction());
    mBack = AdoptChild(this, button);
}
