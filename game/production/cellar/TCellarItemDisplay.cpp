/*
 * Builds one stock row for a wine lot and turns the player's clicks and typing into requests to
 * the cellar. SetWine creates the parts and keeps the item; later OnMessage reads the amount back
 * from the text field and SendAmount puts it, with the kept kind and price, into a TWineMessage.
 * The row never lowers its own count: the cellar moves the bottles and rebuilds its rows. SetWine
 * has to run before any input, because until then there is no field and the amount reads as 0.
 */
#include "production/cellar/TCellarItemDisplay.h"

#include "core/base/DebugLog.h"
#include "core/text/TTextLayout.h"
#include "core/windows/TButton.h"
#include "core/windows/TText.h"
#include "core/windows/TTextEdit.h"
#include "core/windows/TWindowManager.h"
#include "platform/renderer/TTexture.h"
#include "platform/sound/TSound.h"
#include "production/TWineTooltipWindow.h"
#include "production/cellar/WineRowParts.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr const char kFrame[] = "gui/cellar/sell_wines_frame";
constexpr const char kAddPicture[] = "buttons/add";
constexpr const char kClickSound[] = "audio/sfx/blendsbook/blend_name_click.ogg";
constexpr const char kTypingSound[] = "assets/audio/sfx/custom_logo/typing.ogg";

// The bottle pictures are 480 pixels tall: a fifth of that stands in the
// row's top half, above the name, with the bottles' count to its right.
constexpr float kBottleScale = 0.21f;

}  // namespace

TWindow* TCellarItemDisplay::Create()
{
    return new TCellarItemDisplay();
}

TCellarItemDisplay::TCellarItemDisplay() : TImage(true)
{
    mClickSound = TSound::Get(kClickSound, false, 0);
    mTypingSound = TSound::Get(kTypingSound, false, 0);
    SetTexture(TTexture::Get(kFrame, 0), 1.0f);
}

TCellarItemDisplay::~TCellarItemDisplay()
{
    for (const auto& sound : {mClickSound, mTypingSound})
        if (sound)
            sound->Stop();
}

void TCellarItemDisplay::SetWine(const WineSaleItem& item)
{
    DeleteChildren();
    mItem = item;
    // The old children are gone by now, so the pointers to them are cleared before anything new is
    // made. A part that can't be found or made then reads as null through its getter.
    mBottle = nullptr;
    mBottlesText = nullptr;
    mPriceText = nullptr;
    mAmount = nullptr;
    mAddButton = nullptr;
    const WineKind& kind = item.mLot.mKind;
    const int bottles = int(item.mLot.mQuantity);

    TWindowManager* manager = TWindowManager::GetInstance();
    if (!manager || !manager->RunScriptFile(this, kAmountScript))
        DebugLog("TCellarItemDisplay: %s did not run; the row has no amount field", kAmountScript);
    // The script creates the field as a child of this row, so it can be looked up only after the
    // run. Without it the row still shows its wine, but nothing can be added from it.
    mAmount = WindowCast<TTextEdit>(FindChild("amount", -1));
    if (mAmount) {
        if (TWindow* frame = FindChild("amount_display", -1))
            frame->MoveTo(5, 180);
        mAmount->SetText(TString::Format("%d", bottles));
        mAmount->SetActive(true);
    }

    mBottle = CreateWineBottle(kind, kBottleScale);
    if (mBottle)
        mBottle->MoveTo(41, 10);
    if (auto* tooltip = AdoptChild(this, new TWineTooltipWindow()))
        SetBestPriceTooltip(tooltip, kind, 20, 0, mBottle);
    else
        delete mBottle;

    Place(this, NewBlackText(WineName(kind), 141, 50, kHAlignCenter, kRowNameFont, 16), 0, 112);
    const TString stars = ClassStarsText(kind.mClassification, "outline_wooden");
    if (!stars.IsEmpty())
        Place(this, NewBlackText(stars, 150, 24, kHAlignCenter, kRowStarsFont, 20), 0, 128);
    mBottlesText = Place(this, NewBlackText(TString::Format("x%d", bottles), 120, 26, kHAlignLeft, kRowFiguresFont, 26,
                                            false),
                         84, 60);
    mPriceText = Place(this, NewBlackText(TString::Format("$%d", item.mUnitPrice), 141, 30, kHAlignCenter,
                                          kRowFiguresFont, 28),
                       0, 150);

    auto* add = new TButton();
    add->SetName("add");
    // One picture serves all three states. Rollover and pressed draw it one percent larger and one
    // pixel up and left, so that the growth spreads to all sides instead of right and down.
    const struct {
        uint32_t layer;
        float scale;
        int offset;
    } faces[] = {{TButton::kStateUp, 1.0f, 0}, {TButton::kStateRollover, 1.01f, -1}, {TButton::kStatePressed, 1.01f, -1}};
    for (const auto& face : faces) {
        add->SelectLayer(face.layer);
        Place(add, NewPicture(kAddPicture, face.scale), face.offset, face.offset);
    }
    add->FitToChildren();
    mAddButton = Place(this, add, 74, 172);
    FitToChildren();
}

// Reading stops at the first character that is no digit, so "12 bottles" gives 12. A minus sign is
// accepted, which is why both callers test for an amount above 0.
int TCellarItemDisplay::ReadAmount()
{
    return mAmount ? std::atoi(mAmount->GetText().CStr()) : 0;
}

// The amount must be positive, since a negative one would turn into a huge unsigned count. The
// comparison is made in 64 bits to mix the signed and unsigned values: 50 asked from a lot of 12
// sends 12.
void TCellarItemDisplay::SendAmount(int amount)
{
    auto* message = new TWineMessage();
    message->mItem.mLot.mKind = mItem.mLot.mKind;
    message->mItem.mLot.mQuantity = uint32_t(std::min<int64_t>(amount, int64_t(mItem.mLot.mQuantity)));
    message->mItem.mUnitPrice = mItem.mUnitPrice;
    SendMessage(message);
}

void TCellarItemDisplay::Play(const std::shared_ptr<TSound>& sound)
{
    if (sound)
        sound->Play(false);
}

bool TCellarItemDisplay::OnMessage(TMessage* message)
{
    if (!message)
        return false;
    switch (message->mType) {
    case kDefaultAction: {
        const int amount = ReadAmount();
        if (amount > 0) {
            Play(mClickSound);
            // The cellar answers by deleting its stock rows, this one included, so no member is
            // used after the send.
            SendAmount(amount);
        }
        return true;
    }
    case kButtonPress: {
        if (message->mName != "add")
            return false;
        Play(mClickSound);
        const int amount = ReadAmount();
        if (amount > 0)
            SendAmount(amount);
        return true;
    }
    case kTextEditChanged:
        Play(mTypingSound);
        return false;
    default:
        return false;
    }
}

bool TCellarItemDisplay::OnMouseDown(const TPoint& point)
{
    if (!mAmount)
        return false;
    if (TWindowManager* manager = TWindowManager::GetInstance())
        manager->SetFocus(mAmount);
    // An emptied field reads as 0, so the add button sends nothing until a number is typed.
    mAmount->SetText(TString());
    return true;
}
