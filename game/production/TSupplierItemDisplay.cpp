/*
 * Shows one offer and turns the amount typed into it into a request to add to the cart. Setup runs
 * the row's script, then looks up the parts by name and keeps pointers to them, and a part that is
 * not found stays null and is passed over. The button and the Return key both lead to SendAmount,
 * which reads the field and sends mItem with that quantity. Mouse and focus events are passed on
 * to the amount field.
 */
#include "production/TSupplierItemDisplay.h"

#include "core/base/TMessage.h"
#include "core/windows/TButton.h"
#include "core/windows/TTextEdit.h"
#include "core/windows/TWindowManager.h"
#include "platform/renderer/TTexture.h"
#include "platform/sound/TSound.h"
#include "production/SupplyRowParts.h"
#include "production/TSupplyTooltipWindow.h"
#include "state/GameText.h"

namespace {

constexpr const char kFrame[] = "gui/supplier/inventory_frame";
constexpr const char kClickSound[] = "audio/sfx/blendsbook/blend_name_click.ogg";
constexpr int kEffectsGroup = 0;
// The tooltip's note stands right of the pointer.
constexpr int kTooltipX = 20;
constexpr int kTooltipY = 0;
// A grape's bunch is drawn smaller than a supply's picture to fit the card.
constexpr float kBunchScale = 0.6f;

}  // namespace

TWindow* TSupplierItemDisplay::Create()
{
    return new TSupplierItemDisplay();
}

TSupplierItemDisplay::TSupplierItemDisplay() : TImage(true)
{
    // Setup writes this quantity into the field, so a new row offers to add 1.
    mItem.mQuantity = 1;
    mFlags |= kWindowFocusable;
    SetTexture(TTexture::Get(kFrame, 0), 1.0f);
    mClickSound = TSound::Get(kClickSound, false, kEffectsGroup);
}

TSupplierItemDisplay::~TSupplierItemDisplay()
{
    // A row can go while its click still sounds, for instance when the stock list is built again.
    if (mClickSound)
        mClickSound->Stop();
}

void TSupplierItemDisplay::SetupSupply(const TString& name, int unitPrice)
{
    Setup(name, unitPrice, false);
}

void TSupplierItemDisplay::SetupSeed(const TString& name, int unitPrice)
{
    Setup(name, unitPrice, true);
}

void TSupplierItemDisplay::Setup(const TString& name, int unitPrice, bool seed)
{
    mItem.mName = name;
    mItem.mUnitPrice = unitPrice;
    RunSupplyRowScript(this, seed ? kSeedScript : kSupplyScript);
    // The field's name differs between the two scripts, and OnMessage reads that name later to
    // tell a seed row from a supply row.
    mAmount = FindRowPart<TTextEdit>(this, seed ? "amount_seed" : "amount_supply");
    if (mAmount) {
        mAmount->SetText(TString::Format("%d", mItem.mQuantity));
        mAmount->SetActive(true);
    }
    mPicture = seed ? NewSeedPicture(name, kBunchScale) : NewItemPicture(TString("supply/") + name, 1.0f);
    // A seed row's tooltip may be any item tooltip (a grape's counts seeds);
    // a supply row's must count the supply.
    TItemTooltipWindow* tooltip = seed ? FindRowPart<TItemTooltipWindow>(this, "lot_tooltip")
                                       : FindRowPart<TSupplyTooltipWindow>(this, "lot_tooltip");
    SetBestPriceLine(tooltip, name);
    PutPictureInTooltip(tooltip, mPicture, kTooltipX, kTooltipY);
    // With no tooltip to hold the picture, the row keeps no pointer to it, and GetPicture gives
    // null.
    if (!tooltip)
        mPicture = nullptr;
    mName = FindRowPart<TText>(this, "lot_name");
    if (mName)
        mName->SetText(GameText("outline_white", GameText(name)));
    mPrice = FindRowPart<TText>(this, "lot_price");
    if (mPrice)
        mPrice->SetText(GameText("supply_price", TString::Format("%d", unitPrice),
                                 seed ? GameText("seed_unit") : GameText(name + "_unit")));
    mAddButton = FindRowPart<TButton>(this, "add_button");
    // The button is renamed because a press carries the button's name, and OnMessage knows the
    // kind of offer by that name alone.
    if (mAddButton)
        mAddButton->SetName(seed ? "add_seed" : "add_supply");
}

bool TSupplierItemDisplay::OnMessage(TMessage* message)
{
    if (!message)
        return false;
    if (message->mType == kButtonPress && (message->mName == "add_supply" || message->mName == "add_seed")) {
        SendAmount(message->mName == "add_seed" ? kGameAddSeed : kGameAddSupply);
        return true;
    }
    if (message->mType == kDefaultAction) {
        // Return carries no kind, so the field's name decides it. A row without a field falls to
        // "add_supply", where SendAmount finds an amount of 0 and sends nothing.
        const bool seed = mAmount && mAmount->GetName() == "amount_seed";
        SendMessage(new TMessage(kButtonPress, seed ? "add_seed" : "add_supply"));
    }
    return false;
}

void TSupplierItemDisplay::SendAmount(int type)
{
    if (mClickSound)
        mClickSound->Play(false);
    // The click has already sounded by now, so a press with an amount of 0 or less is heard but
    // changes nothing.
    const int amount = mAmount ? mAmount->GetText().ToInt() : 0;
    if (amount <= 0)
        return;
    mItem.mQuantity = amount;
    auto* request = new TSupplyMessage();
    if (type == kGameAddSeed)
        request->SetAddSeed();
    else
        request->SetAddSupply();
    // The supplier gets a pointer to the row's item, not a copy, so the row must outlive the
    // message.
    request->mItem = &mItem;
    SendMessage(request);
}

bool TSupplierItemDisplay::OnMouseDown(const TPoint&)
{
    if (!mAmount)
        return false;
    if (TWindowManager* manager = TWindowManager::GetInstance())
        manager->SetFocus(mAmount);
    // Emptied so that the digits typed next start a new amount: typing 5 over an old 1 gives 5,
    // not 15.
    mAmount->SetText(TString());
    return true;
}

void TSupplierItemDisplay::OnSetFocus(TWindow*)
{
    if (mAmount)
        if (TWindowManager* manager = TWindowManager::GetInstance())
            manager->SetFocus(mAmount);
}
