// TMessage: what windows and scripts send each other.
#pragma once

#include "core/base/ClassId.h"
#include "core/base/TString.h"

// The engine's message types; the game's own start at kUserMessageBase.
enum TMessageType : int {
    kGeneric = 0,
    kCloseWindow = 1,
    kDefaultAction = 2,
    kButtonPress = 3,
    kPressAnyKey = 4,
    kQuitNow = 5,
    kModalClosed = 6,
    kTextEditChanged = 7,
    kCommandOnly = 8,
    kSliderValChanged = 9,
    kSliderMouseUp = 10,
    kSliderPageUp = 11,
    kSliderPageDown = 12,
    kUserMessageBase = 1000,
};

class TMessage {
    VL_ROOT_CLASS_IDENTITY(TMessage)

public:
    // type: a TMessageType or game code; name: for button presses the button's
    // name; data: the window or other object the message refers to (not owned).
    TMessage(int type, const TString& name, void* data = nullptr) : mType(type), mName(name), mData(data) {}
    virtual ~TMessage() = default;

    int mType;
    TString mName;
    void* mData;
};
