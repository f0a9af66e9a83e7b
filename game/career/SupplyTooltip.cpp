// The panel of the wineries' supply warning and the tooltip that shows it.
#include "career/TCarreerGUI.h"

#include "core/text/TTextLayout.h"
#include "core/windows/TImage.h"
#include "core/windows/TText.h"
#include "platform/renderer/TTexture.h"
#include "shell/widgets/AdoptChild.h"
#include "shell/widgets/TTooltipWindow.h"

namespace {

constexpr const char* kPanelPicture = "gui/main/bestprice";
constexpr float kPanelScale = 1.2f;
constexpr const char* kFont = "fonts/temporarium.mvec";
constexpr int kFontSize = 15;
const TColor kBlack(0.0f, 0.0f, 0.0f, 1.0f);
const TRect kArea(555, 565, 555 + 186, 565 + 32);
// The panel stands above and right of the pointer.
constexpr int kOffsetX = 10;
constexpr int kOffsetY = -90;

TImage* MakePanel(const TString& text)
{
    auto* panel = new TImage(true);
    panel->SetName("wineries_status_panel");
    panel->SetTexture(TTexture::Get(kPanelPicture, 0), kPanelScale);
    auto* label = new TText(true);
    label->SetName("wineries_status_text");
    label->Setup(text, 190, 92, kHAlignLeft | kVAlignCenter, kFont, kFontSize, &kBlack);
    label->MoveTo(12, 2);
    AdoptChild(panel, label);
    return panel;
}

}  // namespace

TWindow* TCarreerGUI::MakeSupplyTooltip(const TString& text)
{
    auto* tooltip = new TTooltipWindow();
    tooltip->SetName("wineries_status_tooltip");
    tooltip->MoveTo(kArea.left, kArea.top);
    tooltip->Resize(kArea.Width(), kArea.Height());
    tooltip->SetOffset(kOffsetX, kOffsetY);
    if (!AdoptChild(this, tooltip))
        return nullptr;
    tooltip->SetContent(MakePanel(text));
    return tooltip;
}

void TCarreerGUI::DiscardSupplyTooltip()
{
    auto* tooltip = WindowCast<TTooltipWindow>(mSupplyTooltip);
    if (!tooltip)
        return;
    // The panel lives in the modal's children, not the tooltip's.
    tooltip->DropContent();
    DiscardChild(mSupplyTooltip);
}
