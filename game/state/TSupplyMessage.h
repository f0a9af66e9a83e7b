// The message a supplier row sends to add an item to the purchase cart or to
// return it, and the item it points at.
#pragma once

#include "core/base/TMessage.h"
#include "core/base/TString.h"
#include "state/GameMessages.h"

// One item line of the supplier screen: a supply name or a grape kind name
// (also the label of its display name and the key of its pictures), the
// amount to add or the quantity in the cart, and the unit price in dollars.
struct SupplyItem {
    TString mName;
    int mQuantity = 0;
    int mUnitPrice = 0;
};

class TSupplyMessage : public TMessage {
    VL_CLASS_IDENTITY(TSupplyMessage, TMessage)

public:
    // Type kGameAddToCart, which no handler answers, until a setter chooses the request.
    TSupplyMessage() : TMessage(kGameAddToCart, TString()) {}
    static TSupplyMessage* Create() { return new TSupplyMessage; }

    void SetAddSupply() { mType = kGameAddSupply; }
    void SetReturnSupply() { mType = kGameReturnSupply; }
    void SetAddSeed() { mType = kGameAddSeed; }
    void SetReturnSeed() { mType = kGameReturnSeed; }

    // The sending row's item; not owned, set by the sender.
    SupplyItem* mItem = nullptr;
};
