// TSoldWineDisplay: a row of the cellar's sale cart. It shows one lot in
// the cart (bottle, name, stars, bottles and unit price) and a return button
// that asks the cellar (message 1015) to take the whole lot back at the
// price the row shows. Made by the cellar only.
#pragma once

#include "core/windows/TImage.h"
#include "state/TWineMessage.h"

class TButton;
class TText;

class TSoldWineDisplay : public TImage {
    VL_WINDOW_IDENTITY(TSoldWineDisplay, TImage)

public:
    TSoldWineDisplay();

    // Called once, before the row joins the cart list.
    void SetWine(const WineSaleItem& item);

    bool OnMessage(TMessage* message) override;

    const WineSaleItem& GetItem() const { return mItem; }
    TButton* GetReturnButton() const { return mReturnButton; }
    TText* GetBottlesText() const { return mBottlesText; }
    TText* GetPriceText() const { return mPriceText; }

private:
    WineSaleItem mItem;
    TImage* mBottle = nullptr;
    TText* mBottlesText = nullptr;
    TText* mPriceText = nullptr;
    TButton* mReturnButton = nullptr;
};
