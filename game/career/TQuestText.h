// TQuestText: the texts a quest of the quest script hands back to the
// program. A reader (the guild, the request list, the goals tab) calls one
// of the quest table's functions, which passes its text to the matching
// setter, and reads the record right after; a function that sets nothing
// leaves what the previous quest set.
#pragma once

#include "core/base/TString.h"

#include <cstdint>

class TQuestText {
public:
    // The script's setters (SetAvailableTxt, SetPendingTxt...).
    void SetAvailableTxt(const TString& text) { mAvailable = text; }
    void SetPendingTxt(const TString& text) { mPending = text; }
    void SetFulfilledTxt(const TString& text) { mFulfilled = text; }
    void SetReminderTxt(const TString& text) { mReminder = text; }
    void SetComplete(bool complete) { mComplete = complete ? 1 : 0; }
    void SetCondition(const TString& text) { mCondition = text; }

    // The guild's body text for a request available, accepted or fulfilled.
    const TString& GetAvailable() const { return mAvailable; }
    const TString& GetPending() const { return mPending; }
    const TString& GetFulfilled() const { return mFulfilled; }
    // The request list's row title.
    const TString& GetReminder() const { return mReminder; }
    // Whether the last delivery took the goods.
    bool IsComplete() const { return mComplete != 0; }
    // The deliver button's label; empty while there is nothing to deliver.
    const TString& GetCondition() const { return mCondition; }

private:
    TString mAvailable;
    TString mPending;
    TString mFulfilled;
    TString mReminder;
    uint8_t mComplete = 0;
    TString mCondition;
};
