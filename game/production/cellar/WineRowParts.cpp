/*
 * Shared builders for the wine rows, which turn a wine kind into texts, pictures and a filled
 * tooltip. Names and bottles come from the blend's catalogue entry, and stars from the class
 * alone. An unknown blend or class yields an empty text or null instead of an error, so callers
 * test the result before placing it.
 */
#include "production/cellar/WineRowParts.h"

#include "core/windows/TImage.h"
#include "core/windows/TText.h"
#include "platform/renderer/TTexture.h"
#include "shell/widgets/TItemTooltipWindow.h"
#include "state/BlendCatalog.h"
#include "state/CatalogImages.h"
#include "state/GameText.h"
#include "state/TPlayerState.h"

namespace {

constexpr const char kBestPricePicture[] = "gui/main/bestprice.png";
constexpr const char kStampPicture[] = "gui/worldmap/stamp_%s.png";

const TColor kBlack(0.0f, 0.0f, 0.0f, 1.0f);

}  // namespace

TImage* NewPicture(const TString& texture, float scale)
{
    auto* image = new TImage(true);
    image->SetTexture(TTexture::Get(texture, 0), scale);
    return image;
}

TText* NewBlackText(const TString& text, int width, int height, int align, const char* font, int size,
                    bool toTexture)
{
    auto* label = new TText(toTexture);
    label->Setup(text, width, height, align, font, size, &kBlack);
    return label;
}

TString ClassStars(int classification)
{
    if (classification <= 0 || classification > kTopClassification)
        return TString();
    TString stars;
    // Class 2 of five gives "bbaaa": stars 0 and 1 are below the class, the other three are not.
    for (int star = 0; star < kTopClassification; ++star)
        stars += star < classification ? "b" : "a";
    return stars;
}

TString ClassStarsText(int classification, const char* label)
{
    const TString stars = ClassStars(classification);
    return stars.IsEmpty() ? stars : GameText(label, stars);
}

TString WineName(const WineKind& kind)
{
    const TBlend* blend = GetBlend(kind.mBlend);
    return blend ? GameText(blend->mName) : TString();
}

TImage* CreateWineBottle(const WineKind& kind, float scale)
{
    // Only the blend picks the picture; lots of one blend in different classes show the same
    // bottle.
    const TBlend* blend = GetBlend(kind.mBlend);
    return blend ? CreateBottleImage(scale, blend->mName) : nullptr;
}

void SetBestPriceTooltip(TItemTooltipWindow* tooltip, const WineKind& kind, int offsetX, int offsetY,
                         TImage* bottle)
{
    if (!tooltip)
        return;
    PriceRecord record;
    TPlayerState* player = GetPlayerState();
    // The record is read only when this is true; otherwise the price is 0 and the stamp path stays
    // empty.
    const bool known = player && player->GetPriceRecord(kind, record);
    const int price = known ? record.mPrice : 0;
    const TString stamp = known ? TString::Format(kStampPicture, record.mCountry.CStr()) : TString();
    const TBlend* blend = GetBlend(kind.mBlend);
    tooltip->SetItem(blend ? blend->mName : TString(), GameText("best_price", TString::Format("%d", price)),
                     kBestPricePicture, stamp);
    tooltip->SetOffset(offsetX, offsetY);
    // A refused bottle has no parent to delete it, so it is deleted here.
    if (bottle && !tooltip->AddChild(bottle, true))
        delete bottle;
    // Fitted after the bottle is added, so that the bottle counts towards the size.
    tooltip->FitToChildren();
}
