// TSupplierItemDisplay: one offer of the supplier's stock list: the item's
// picture in its best-price tooltip, its name, its unit price, an amount
// field and an add button. A press of the button (or Return in the field)
// sends the supplier a TSupplyMessage that adds the amount to the cart; a
// click on the row empties the field and gives it the keyboard focus. The
// parts come from "scripts/gui/supplydeal_display.lua" or
// "scripts/gui/seeddeal_display.lua". Made in code only.
#pragma once

#include "core/windows/TImage.h"
#include "state/TSupplyMessage.h"

#include <memory>

class TButton;
class TSound;
class TText;
class TTextEdit;

class TSupplierItemDisplay : public TImage {
    VL_WINDOW_IDENTITY(TSupplierItemDisplay, TImage)

public:
    static constexpr const char* kSupplyScript = "scripts/gui/supplydeal_display.lua";
    static constexpr const char* kSeedScript = "scripts/gui/seeddeal_display.lua";

    // The frame "gui/supplier/inventory_frame"; an amount of 1.
    TSupplierItemDisplay();
    ~TSupplierItemDisplay() override;

    // Fill the row; called once the row is in the stock list.
    void SetupSupply(const TString& name, int unitPrice);
    void SetupSeed(const TString& name, int unitPrice);

    // The add presses, Return in the field; the field's own typing sound is
    // enough, so its changes pass by.
    bool OnMessage(TMessage* message) override;
    // Empties the amount field and gives it the focus.
    bool OnMouseDown(const TPoint& point) override;
    // A press anywhere on the row gives the row the focus on its way up
    // (before the window system would give it to the modal): the row
    // passes it on to its amount field.
    void OnSetFocus(TWindow* previous) override;

    const SupplyItem& GetItem() const { return mItem; }
    TTextEdit* GetAmountField() const { return mAmount; }
    TImage* GetPicture() const { return mPicture; }
    const std::shared_ptr<TSound>& GetClickSound() const { return mClickSound; }

private:
    void Setup(const TString& name, int unitPrice, bool seed);
    void SendAmount(int type);

    TImage* mPicture = nullptr;
    TText* mName = nullptr;
    TText* mPrice = nullptr;
    TTextEdit* mAmount = nullptr;
    TButton* mAddButton = nullptr;
    SupplyItem mItem;
    std::shared_ptr<TSound> mClickSound;
};
