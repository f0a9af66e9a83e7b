// TCellarItemDisplay: a row of the cellar's stock list. It shows one lot for
// sale (the bottle with its best-price tooltip, the name, the stars, the
// bottles and the unit price), a field for the amount to sell, the whole lot
// at first, and an add button. The add button or Return in the field asks
// the cellar (message 1014) to put that amount, at most the lot, into the
// sale cart; a click on the row empties the field for typing. Made by the
// cellar only.
#pragma once

#include "core/windows/TImage.h"
#include "state/TWineMessage.h"

#include <memory>

class TButton;
class TSound;
class TText;
class TTextEdit;

class TCellarItemDisplay : public TImage {
    VL_WINDOW_IDENTITY(TCellarItemDisplay, TImage)

public:
    static constexpr const char* kAmountScript = "scripts/amountdisplay.lua";

    // The frame picture and the two sounds; SetWine fills the row.
    TCellarItemDisplay();
    // Stops the sounds, which other users share.
    ~TCellarItemDisplay() override;

    // Called once, after the row joined the stock list.
    void SetWine(const WineSaleItem& item);

    bool OnMessage(TMessage* message) override;
    // Focuses and empties the amount field.
    bool OnMouseDown(const TPoint& point) override;

    const WineSaleItem& GetItem() const { return mItem; }
    TTextEdit* GetAmountField() const { return mAmount; }
    TButton* GetAddButton() const { return mAddButton; }
    TText* GetBottlesText() const { return mBottlesText; }
    TText* GetPriceText() const { return mPriceText; }
    TImage* GetBottle() const { return mBottle; }

private:
    // The field's number; text that is no number reads as 0.
    int ReadAmount();
    // Asks the cellar for min(amount, the lot's bottles).
    void SendAmount(int amount);
    void Play(const std::shared_ptr<TSound>& sound);

    WineSaleItem mItem;
    TImage* mBottle = nullptr;
    TText* mBottlesText = nullptr;
    TText* mPriceText = nullptr;
    TTextEdit* mAmount = nullptr;
    TButton* mAddButton = nullptr;
    std::shared_ptr<TSound> mClickSound;
    std::shared_ptr<TSound> mTypingSound;
};
