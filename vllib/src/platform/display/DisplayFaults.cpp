// Injected failures of the display device.
#include "platform/display/DisplayFaults.h"

// mArmed counts the calls with a fault pending, so it moves only when an entry passes between zero
// and nonzero. Injecting again replaces result and count; negative times last until cleared.
void DisplayFaults::Inject(DisplayCall call, DisplayResult result, int times)
{
    std::lock_guard lock(mMutex);
    Entry& entry = mEntries[size_t(call)];
    if (entry.remaining == 0 && times != 0)
        ++mArmed;
    else if (entry.remaining != 0 && times == 0)
        --mArmed;
    entry.result = result;
    entry.remaining = times < 0 ? -1 : times;
}

void DisplayFaults::Clear(DisplayCall call)
{
    Inject(call, kDisplayOk, 0);
}

void DisplayFaults::ClearAll()
{
    std::lock_guard lock(mMutex);
    mEntries = {};
    mArmed = 0;
}

DisplayResult DisplayFaults::TakeArmed(DisplayCall call)
{
    std::lock_guard lock(mMutex);
    Entry& entry = mEntries[size_t(call)];
    if (entry.remaining == 0)
        return kDisplayOk;
    // An endless fault, stored as -1, skips the countdown and stays armed.
    if (entry.remaining > 0 && --entry.remaining == 0)
        --mArmed;
    return entry.result;
}
