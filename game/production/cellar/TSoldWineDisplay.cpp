/*
 * Builds a cart row from child windows and turns a press of its button into a request message.
 * SetWine creates the button and keeps the whole sale item, so OnMessage can send back the very
 * lot and unit price that were drawn. The row itself changes neither stock nor cart.
 */
#include "production/cellar/TSoldWineDisplay.h"

#include "core/text/TTextLayout.h"
#include "core/windows/TButton.h"
#include "core/windows/TText.h"
#include "platform/renderer/TTexture.h"
#include "production/cellar/WineRowParts.h"
#include "state/GameText.h"

namespace {

constexpr const char kFrame[] = "gui/cellar/total_frames";
constexpr const char kReturnPicture[] = "gui/cellar/remove";
constexpr const char kReturnSound[] = "audio/sfx/buttons/default_close.ogg";

// The bottle pictures are 480 pixels tall: a fifth of that fits the row's
// 116 pixels with its margins.
constexpr float kBottleScale = 0.2f;

}  // namespace

TWindow* TSoldWineDisplay::Create()
{
    return new TSoldWineDisplay();
}

TSoldWineDisplay::TSoldWineDisplay() : TImage(true)
{
    SetTexture(TTexture::Get(kFrame, 0), 1.0f);
}

void TSoldWineDisplay::SetWine(const WineSaleItem& item)
{
    // The old children go first, so the pointers to them are cleared before anything new is built.
    DeleteChildren();
    mItem = item;
    mBottlesText = nullptr;
    mPriceText = nullptr;
    mReturnButton = nullptr;
    const WineKind& kind = item.mLot.mKind;

    mBottle = CreateWineBottle(kind, kBottleScale);
    // A fifth of 480 pixels is 96, so a bottle at y 15 ends at 111, inside the row's 116. An
    // unknown blend has no bottle to move.
    if (mBottle)
        mBottle->MoveTo(20, 15);
    Place(this, NewBlackText(WineName(kind), 210, 20, kHAlignRight, kRowNameFont, 18), 0, 34);
    const TString stars = ClassStarsText(kind.mClassification, "outline_wooden");
    if (!stars.IsEmpty())
        Place(this, NewBlackText(stars, 120, 24, kHAlignRight, kRowStarsFont, 16), 93, 52);
    mBottle = AdoptChild(this, mBottle);
    mBottlesText = Place(this,
                         NewBlackText(TString::Format("x%d", int(item.mLot.mQuantity)), 120, 26, kHAlignLeft, kRowFiguresFont,
                                      26, false),
                         64, 82);
    mPriceText = Place(this,
                       NewBlackText(GameText("outline_wooden", TString::Format("$%d", item.mUnitPrice)), 210, 50,
                                    kHAlignRight, kRowFiguresFont, 50),
                       0, 68);

    auto* button = new TButton();
    // OnMessage recognises the press by this name, so the two must stay the same.
    button->SetName("return");
    // Each button state has a layer of its own, so the same picture is made three times.
    for (uint32_t layer : {uint32_t(TButton::kStateUp), uint32_t(TButton::kStateRollover),
                           uint32_t(TButton::kStatePressed)}) {
        button->SelectLayer(layer);
        Place(button, NewPicture(kReturnPicture), 0, 0);
    }
    button->SetSound(TButton::kClickSound, kReturnSound);
    button->FitToChildren();
    mReturnButton = Place(this, button, 195, 16);
    // Comes last, so that the button and texts are already placed when the size is taken.
    FitToChildren();
}

bool TSoldWineDisplay::OnMessage(TMessage* message)
{
    if (!message || message->mType != kButtonPress || message->mName != "return")
        return false;
    auto* back = new TWineMessage();
    back->SetReturn();
    back->mItem = mItem;
    SendMessage(back);
    return true;
}
