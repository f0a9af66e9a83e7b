// Injected failures of the mixer device: any call listed here can be made to
// return any result through AudioHardware::Faults().
#pragma once

#include "core/base/FaultSwitch.h"
#include "platform/sound/mixer/MixerResult.h"

enum class MixerCall {
    kCreateDevice,
    kSetCooperativeLevel,
    kCreateBuffer,       // any buffer; kCreatePrimary is asked first for the primary one
    kCreatePrimary,
    kSetFormat,
    kGetPosition,
    kLock,
    kUnlock,
    kPlay,
    kStop,
    kGetStatus,
    kRestore,
    kSetVolume,
    kSetPan,
    kSetNotifications,
    kCount
};

using MixerFaults = FaultSwitch<MixerCall>;
