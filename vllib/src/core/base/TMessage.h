// TMessage: what windows and scripts send each other.
#pragma once

#include "core/base/ClassId.h"
#include "core/base/TString.h"

class TWindow;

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
    // name, for a modal's messages its id string; target: the window that a
    // posted message is delivered to (not owned), null for the focus window
    // or the top modal.
    TMessage(int type, const TString& name, TWindow* target = nullptr) : mType(type), mName(name), mTarget(target) {}
    virtual ~TMessage() = default;

    int mType;
    TString mName;
    TWindow* mTarget;
};
