/*
 * Fills one row of the cart and turns a press of its return button into a request to the
 * supplier's window. Both public setups meet in Setup, which copies the entry into mItem and fills
 * the parts its script made. OnMessage later sends a pointer to that copy, so the row has to be
 * set up before its button can return anything.
 */
#include "production/TSoldSupplyDisplay.h"

#include "core/windows/TImage.h"
#include "platform/renderer/TTexture.h"
#include "production/SupplyRowParts.h"
#include "state/GameText.h"

namespace {

constexpr const char kFrame[] = "gui/supplier/totals_frame";
// A grape's bunch is drawn smaller than a supply's picture to fit the row.
constexpr float kBunchScale = 0.6f;

}  // namespace

TWindow* TSoldSupplyDisplay::Create()
{
    return new TSoldSupplyDisplay();
}

TSoldSupplyDisplay::TSoldSupplyDisplay() : TImage(true)
{
    SetTexture(TTexture::Get(kFrame, 0), 1.0f);
}

void TSoldSupplyDisplay::SetupSupply(const SupplyItem& item)
{
    Setup(item, false);
}

void TSoldSupplyDisplay::SetupSeed(const SupplyItem& item)
{
    Setup(item, true);
}

void TSoldSupplyDisplay::Setup(const SupplyItem& item, bool seed)
{
    // A row can be filled again: without this the script would add a second set of parts beside
    // the old ones.
    DeleteChildren();
    mItem = item;
    RunSupplyRowScript(this, seed ? kSeedScript : kSupplyScript);
    if (TImage* image = FindRowPart<TImage>(this, "lot_image")) {
        if (!seed) {
            image->SetTexture(TTexture::Get(TString("supply/") + item.mName, 0), 1.0f);
        } else if (TImage* bunch = NewSeedPicture(item.mName, kBunchScale)) {
            if (!image->AddChild(bunch, true))
                delete bunch;
            // The image takes the bunch's size only once the bunch is its child.
            image->FitToChildren();
        }
    }
    SetRowText(this, "lot_name", GameText("outline_white", GameText(item.mName)));
    SetRowText(this, "lot_qty", TString::Format("x%d", item.mQuantity));
}

bool TSoldSupplyDisplay::OnMessage(TMessage* message)
{
    if (!message || message->mType != kButtonPress)
        return false;
    const bool supply = message->mName == "return_supply";
    if (!supply && message->mName != "return_seed")
        return false;
    auto* request = new TSupplyMessage();
    if (supply)
        request->SetReturnSupply();
    else
        request->SetReturnSeed();
    // The message points at the row's own item, so the row must live until the message is handled.
    request->mItem = &mItem;
    SendMessage(request);
    return true;
}
