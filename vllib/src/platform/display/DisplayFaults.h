// Injected failures: a driver capability that makes chosen calls of the
// display device return a chosen result, for tests of the callers' failure paths.
#pragma once

#include "platform/display/DisplayResult.h"

#include <array>
#include <atomic>
#include <mutex>

// The device entry points that can be made to fail.
enum class DisplayCall {
    kCreateDriver,
    kSetCooperativeLevel,
    kTestCooperativeLevel,
    kSetDisplayMode,
    kCreateSurface,      // any surface; kCreatePrimary and kCreateTexture are asked first
    kCreatePrimary,
    kCreateTexture,
    kCreateDepth,
    kQueryRenderDriver,
    kCreateDevice,
    kBeginScene,
    kEndScene,
    kClear,
    kSetViewport,
    kSetRenderState,
    kSetTexture,
    kDraw,
    kFlip,
    kFlipStatus,
    kBltStatus,
    kBlt,
    kLock,
    kUnlock,
    kGetDc,
    kRestoreSurface,
    kRestoreAllSurfaces,
    kCount
};

class DisplayFaults {
public:
    // The next `times` calls (every call when negative) return `result`.
    void Inject(DisplayCall call, DisplayResult result, int times = -1);
    void Clear(DisplayCall call);
    void ClearAll();
    // The injected result for this call, counting it down; kDisplayOk when none.
    DisplayResult Take(DisplayCall call)
    {
        return mArmed.load(std::memory_order_relaxed) == 0 ? kDisplayOk : TakeArmed(call);
    }

private:
    DisplayResult TakeArmed(DisplayCall call);

    struct Entry {
        DisplayResult result = kDisplayOk;
        int remaining = 0;   // 0 none, negative for ever
    };
    std::mutex mMutex;
    std::array<Entry, size_t(DisplayCall::kCount)> mEntries{};
    std::atomic<int> mArmed{0};
};
