// Injected failures: a driver capability that makes chosen calls of the
// display device return a chosen result, for tests of the callers' failure paths.
#pragma once

#include "platform/display/DisplayResult.h"

#include "core/base/FaultSwitch.h"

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

using DisplayFaults = FaultSwitch<DisplayCall>;
