// The message a cellar row sends to put wine into the sale cart or to take it
// back, with the lot and its unit price.
#pragma once

#include "core/base/TMessage.h"
#include "state/GameMessages.h"
#include "state/WineKind.h"

// A lot of wine offered for sale or in the sale cart, with its unit price in
// dollars per bottle.
struct WineSaleItem {
    TWineLot mLot;
    int mUnitPrice = 0;
};

class TWineMessage : public TMessage {
    VL_CLASS_IDENTITY(TWineMessage, TMessage)

public:
    // Type kGameAddToCart, kind and quantity cleared; the sender sets the price.
    TWineMessage() : TMessage(kGameAddToCart, TString()) {}
    static TWineMessage* Create() { return new TWineMessage; }

    void SetReturn() { mType = kGameReturnFromCart; }

    WineSaleItem mItem;
};
