// Injected failures: a device capability that makes chosen calls of a
// stand-in device return a chosen result, for tests of the callers' failure
// paths. Call is an enumeration whose last entry is kCount; results are the
// device's 32-bit codes, 0 meaning success.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>

template <class Call>
class FaultSwitch {
public:
    // The next `times` calls (every call when negative) return `result`.
    void Inject(Call call, int32_t result, int times = -1)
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

    void Clear(Call call) { Inject(call, 0, 0); }

    void ClearAll()
    {
        std::lock_guard lock(mMutex);
        mEntries = {};
        mArmed = 0;
    }

    // The injected result for this call, counting it down; 0 when none.
    int32_t Take(Call call) { return mArmed.load(std::memory_order_relaxed) == 0 ? 0 : TakeArmed(call); }

private:
    int32_t TakeArmed(Call call)
    {
        std::lock_guard lock(mMutex);
        Entry& entry = mEntries[size_t(call)];
        if (entry.remaining == 0)
            return 0;
        if (entry.remaining > 0 && --entry.remaining == 0)
            --mArmed;
        return entry.result;
    }

    struct Entry {
        int32_t result = 0;
        int remaining = 0;   // 0 none, negative for ever
    };
    std::mutex mMutex;
    std::array<Entry, size_t(Call::kCount)> mEntries{};
    std::atomic<int> mArmed{0};
};
