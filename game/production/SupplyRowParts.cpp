/*
 * Makes, fills and cleans up the pieces that supply and seed rows have in common. A row first gets
 * its parts from a script, then its texts by part name; a part that is absent is passed over
 * silently. Pictures are made loose, and whoever receives one must put it in a tree or delete it,
 * as PutPictureInTooltip does.
 */
#include "production/SupplyRowParts.h"

#include "core/base/DebugLog.h"
#include "core/windows/TImage.h"
#include "core/windows/TText.h"
#include "core/windows/TWindowManager.h"
#include "platform/renderer/TTexture.h"
#include "shell/widgets/TItemTooltipWindow.h"
#include "state/CatalogImages.h"
#include "state/GameText.h"
#include "state/GrapeCatalog.h"
#include "state/TPlayerState.h"

namespace {

constexpr const char kBestPriceFrame[] = "gui/main/bestprice.png";

}  // namespace

void RunSupplyRowScript(TWindow* row, const char* script)
{
    TWindowManager* manager = TWindowManager::GetInstance();
    if (!manager || !manager->RunScriptFile(row, script))
        DebugLog("Supply row: %s did not run; the row lacks its parts", script);
}

void SetRowText(TWindow* row, const char* part, const TString& text)
{
    if (TText* found = FindRowPart<TText>(row, part))
        found->SetText(text);
}

TImage* NewItemPicture(const TString& texture, float scale)
{
    auto* picture = new TImage(true);
    picture->SetTexture(TTexture::Get(texture, 0), scale);
    return picture;
}

TImage* NewSeedPicture(const TString& grape, float scale)
{
    TImage* bunch = CreateGrapeBunchImage(GetGrapeKindId(grape));
    // Setting the bunch's own texture again is how the scale is applied; at 1 it can stay as
    // created.
    if (bunch && scale != 1.0f)
        bunch->SetTexture(bunch->GetTexture(), scale);
    return bunch;
}

void SetBestPriceLine(TItemTooltipWindow* tooltip, const TString& item)
{
    if (!tooltip)
        return;
    PriceRecord record;
    TPlayerState* player = GetPlayerState();
    // The record is filled by the lookup, so its price and country are read only when this is
    // true.
    const bool known = player && player->GetSupplyPriceRecord(item, record);
    const int price = known ? record.mPrice : 0;
    const TString stamp = known ? TString::Format("gui/worldmap/stamp_%s.png", record.mCountry.CStr()) : TString();
    tooltip->SetItem(item, GameText("best_price", TString::Format("%d", price)), kBestPriceFrame, stamp);
}

void PutPictureInTooltip(TItemTooltipWindow* tooltip, TImage* picture, int offsetX, int offsetY)
{
    if (!tooltip) {
        delete picture;
        return;
    }
    tooltip->SetOffset(offsetX, offsetY);
    // A refused picture has no parent to own it. Fitting comes after the adding, so that an
    // accepted picture counts in the size.
    if (picture && !tooltip->AddChild(picture, true))
        delete picture;
    tooltip->FitToChildren();
}
