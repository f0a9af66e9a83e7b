// Result codes of the mixer device: 0 is success, negative values are
// failures, in the families that the engine logs in hexadecimal.
#pragma once

#include <cstdint>

using MixerResult = int32_t;

constexpr MixerResult kMixerOk = 0;

constexpr MixerResult kErrMixerGeneric = int32_t(0x80004005);
constexpr MixerResult kErrMixerInvalidParam = int32_t(0x80070057);
constexpr MixerResult kErrMixerOutOfMemory = int32_t(0x8007000E);
constexpr MixerResult kErrMixerAllocated = int32_t(0x8878000A);
constexpr MixerResult kErrMixerInvalidCall = int32_t(0x88780032);
constexpr MixerResult kErrMixerBadFormat = int32_t(0x88780064);
constexpr MixerResult kErrMixerNoDriver = int32_t(0x88780078);
constexpr MixerResult kErrMixerBufferLost = int32_t(0x88780096);

inline bool MixerFailed(MixerResult result) { return result < 0; }

// A short name for logs and test messages ("BufferLost"); "Unknown" for others.
const char* MixerResultName(MixerResult result);
