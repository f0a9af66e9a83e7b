/*
 * Fills one inventory row from a lot. The old children are deleted, a layout script makes new
 * parts, and the price line, picture, name and quantity are then put into those parts by name. The
 * supply and seed fills differ in picture, scale and script and share one private step for the
 * rest.
 */
#include "production/TSupplyLotDisplay.h"

#include "platform/renderer/TTexture.h"
#include "production/SupplyRowParts.h"
#include "shell/widgets/TItemTooltipWindow.h"
#include "state/GameText.h"
#include "state/TSupplyMessage.h"

namespace {

constexpr const char kFrame[] = "gui/main/supplylot_frame";
constexpr const char kMissingLabel[] = "#####";
// The tooltip's note stands above the pointer: the tab lies at the foot of
// the screen.
constexpr int kTooltipX = 0;
constexpr int kTooltipY = -90;
constexpr float kBunchScale = 0.5f;

}  // namespace

TWindow* TSupplyLotDisplay::Create()
{
    return new TSupplyLotDisplay();
}

TSupplyLotDisplay::TSupplyLotDisplay() : TImage(true)
{
    SetTexture(TTexture::Get(kFrame, 0), 1.0f);
}

TString TSupplyLotDisplay::ShortName(const TString& name)
{
    // A label equal to "#####" counts as missing, and the item's plain name is looked up instead.
    const TString label = GameText(name + "_short");
    return label == kMissingLabel ? GameText(name) : label;
}

void TSupplyLotDisplay::SetupSupply(const SupplyItem& lot)
{
    DeleteChildren();
    Setup(lot, NewItemPicture(TString("supply/") + lot.mName + "_inv", 1.0f), kSupplyScript);
}

void TSupplyLotDisplay::SetupSeed(const SupplyItem& lot)
{
    DeleteChildren();
    Setup(lot, NewItemPicture(TString("grapes/bunches/") + lot.mName, kBunchScale), kSeedScript);
}

void TSupplyLotDisplay::Setup(const SupplyItem& lot, TImage* picture, const char* script)
{
    // The script must run first, since the steps below look up the parts it makes.
    RunSupplyRowScript(this, script);
    auto* tooltip = FindRowPart<TItemTooltipWindow>(this, "lot_tooltip");
    SetBestPriceLine(tooltip, lot.mName);
    PutPictureInTooltip(tooltip, picture, kTooltipX, kTooltipY);
    SetRowText(this, "lot_name", ShortName(lot.mName));
    SetRowText(this, "lot_qty", TString::Format("<outline color=\"ffffff\" size=1>x%d</outline>", lot.mQuantity));
}
