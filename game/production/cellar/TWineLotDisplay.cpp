/*
 * Fills a row whose layout comes from a script. SetWineLot clears the children, runs the script on
 * this window, then finds the new children by name and writes the lot into them. Each lookup is
 * checked, so a missing child leaves the others still filled.
 */
#include "production/cellar/TWineLotDisplay.h"

#include "core/base/DebugLog.h"
#include "core/windows/TText.h"
#include "core/windows/TWindowManager.h"
#include "platform/renderer/TTexture.h"
#include "production/cellar/WineRowParts.h"
#include "shell/widgets/TItemTooltipWindow.h"

namespace {

constexpr const char kFrame[] = "gui/main/winelot_frame";
constexpr float kBottleScale = 0.18f;

TText* FindText(TWindow* row, const char* name)
{
    return WindowCast<TText>(row->FindChild(name, -1));
}

}  // namespace

TWindow* TWineLotDisplay::Create()
{
    return new TWineLotDisplay();
}

TWineLotDisplay::TWineLotDisplay() : TImage(true)
{
    SetTexture(TTexture::Get(kFrame, 0), 1.0f);
}

void TWineLotDisplay::SetWineLot(const TWineLot& lot)
{
    DeleteChildren();
    const WineKind& kind = lot.mKind;
    TWindowManager* manager = TWindowManager::GetInstance();
    if (!manager || !manager->RunScriptFile(this, kScript))
        DebugLog("TWineLotDisplay: %s did not run; the row shows its frame only", kScript);
    // The bottle is created only once the tooltip is found, since the tooltip is what takes it as
    // a child.
    if (auto* tooltip = WindowCast<TItemTooltipWindow>(FindChild("bottle_tooltip", -1)))
        SetBestPriceTooltip(tooltip, kind, 0, -90, CreateWineBottle(kind, kBottleScale));
    if (TText* name = FindText(this, "bottle_name"))
        name->SetText(WineName(kind));
    // For class 0 the script's own content of "bottle_class" stays as it is.
    if (kind.mClassification > 0)
        if (TText* stars = FindText(this, "bottle_class"))
            stars->SetText(ClassStarsText(kind.mClassification, "outline_white"));
    if (TText* quantity = FindText(this, "lot_qty"))
        quantity->SetText(TString::Format("x %d", int(lot.mQuantity)));
}
