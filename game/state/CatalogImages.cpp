/*
 * Builds bottle and grape pictures as new image windows. A labelled bottle gets the player's logo
 * as a child, placed from the label file, which is read again for each such bottle.
 */
#include "state/CatalogImages.h"

#include "core/base/DebugLog.h"
#include "core/windows/TImage.h"
#include "platform/renderer/TTexture.h"
#include "state/CustomLogo.h"
#include "state/DataFile.h"
#include "state/GrapeCatalog.h"
#include "state/TPlayerState.h"

namespace {

TImage* CreateImage(const TString& texture, float scale)
{
    auto* image = new TImage;
    image->SetTexture(TTexture::Get(texture, 0), scale);
    return image;
}

}  // namespace

// On failure x and y keep the values the caller gave them.
bool FindLabelPlace(const TString& blend, int* x, int* y)
{
    TDataFile labels("data/bottles.xml", "bottlelabels");
    const TXmlNode* place = labels.GetTop() ? labels.GetTop()->FindChild(blend) : nullptr;
    if (!place) {
        DebugLog("Bottle of %s: data/bottles.xml has no label place, the bottle shows no logo", blend.CStr());
        return false;
    }
    *x = place->GetAttribute("x").ToInt();
    *y = place->GetAttribute("y").ToInt();
    return true;
}

namespace {

void AddLabelLogo(TImage* bottle, float scale, const TString& blend)
{
    TPlayerState* player = GetPlayerState();
    int x = 0, y = 0;
    if (!player || !FindLabelPlace(blend, &x, &y))
        return;
    auto* image = new TImage;
    // At a bottle scale of 0.5 the logo is drawn at 0.125, and a label place of 100, 60 becomes
    // 50, 30: the place follows the bottle's scale, not the logo's.
    image->SetTexture(GetLogoTexture(*player), scale * kLabelLogoScale);
    image->SetName("logo");
    // A refused child has no parent to free it, so it is deleted here and the bottle stays without
    // a logo.
    if (!bottle->AddChild(image, true)) {
        delete image;
        return;
    }
    image->MoveTo(int(float(x) * scale), int(float(y) * scale));
}

}  // namespace

TImage* CreateBottleImage(float scale, const TString& blend)
{
    TImage* bottle = CreateImage(TString("bottles/") + blend, scale);
    if (blend != kUnlabelledBlend)
        AddLabelLogo(bottle, scale, blend);
    return bottle;
}

TImage* CreateGrapeBunchImage(uint8_t index)
{
    const GrapeKind* grape = GetGrapeKind(index);
    return grape ? CreateImage(TString("grapes/bunches/") + grape->mName, 1.0f) : nullptr;
}
