/*
 * Gives a building in a scene its images and a tooltip, both found through the building's name.
 * Setup passes the folder and name to SetImages and hands the window made by MakeLabel to
 * SetTooltip.
 */
#include "career/TSceneBuilding.h"

#include "core/text/TTextLayout.h"
#include "core/windows/TImage.h"
#include "core/windows/TText.h"
#include "platform/renderer/TTexture.h"
#include "state/GameText.h"

namespace {

constexpr const char* kLabelFont = "fonts/cbox.mvec";
constexpr int kLabelSize = 20;
constexpr int kAlignCentre = kHAlignCenter | kVAlignCenter;
// The label's colour is the string's own: its markup gives it.
const TColor kNoColour(0.0f, 0.0f, 0.0f, 0.0f);

}  // namespace

TWindow* TSceneBuilding::Create()
{
    return new TSceneBuilding();
}

void TSceneBuilding::Setup(const Description& description)
{
    mBuildingName = description.building;
    SetImages(description.folder, description.building);
    SetTooltip(MakeLabel(description.building));
}

// A building "mill" takes the picture "scenes/labels/mill" and the string "mill_label". The
// picture is loaded first because the text box takes its size.
TWindow* TSceneBuilding::MakeLabel(const TString& building)
{
    auto* container = new TWindow();
    auto* image = new TImage(true);
    image->SetTexture(TTexture::Get(TString("scenes/labels/") + building, 0), 1.0f);
    auto* text = new TText(false);
    text->Setup(TString(), image->GetWidth(), image->GetHeight(), kAlignCentre, kLabelFont, kLabelSize, &kNoColour);
    text->SetText(GameText(building + "_label"));
    // A refused child still belongs to this method. If the picture is refused, the text has no
    // parent yet and must be deleted too.
    if (!container->AddChild(image, true)) {
        delete image;
        delete text;
    } else if (!image->AddChild(text, true)) {
        delete text;
    }
    container->FitToChildren();
    return container;
}
