// Formats, buffer descriptions and status bits of the mixer device.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

// The one mix the device produces: 44,100 Hz, 16-bit signed, stereo.
constexpr uint32_t kMixRate = 44100;
constexpr uint32_t kMixChannels = 2;

// Interleaved PCM.
struct AudioFormat {
    uint32_t rate = kMixRate;
    uint32_t channels = kMixChannels;
    uint32_t bits = 16;

    uint32_t BlockAlign() const { return bits / 8 * channels; }
    uint32_t BytesPerSecond() const { return rate * BlockAlign(); }
};

// Rates a secondary buffer may play at.
constexpr uint32_t kMinBufferRate = 100;
constexpr uint32_t kMaxBufferRate = 200000;
// Sizes of a secondary buffer in bytes.
constexpr uint32_t kMinBufferBytes = 4;
constexpr uint32_t kMaxBufferBytes = 0x0FFFFFFF;

// Flags of a buffer description.
enum AudioBufferFlags : uint32_t {
    kBufferPrimary = 0x1,
    kBufferCtrlVolume = 0x2,
    kBufferCtrlPan = 0x4,
    kBufferCtrlPositionNotify = 0x8,
    kBufferGlobalFocus = 0x10,
    kBufferAccuratePosition = 0x20,
};

struct AudioBufferDesc {
    uint32_t flags = 0;
    uint32_t bytes = 0;      // 0 for the primary buffer
    AudioFormat format;      // ignored for the primary buffer
};

// Bits of AudioBuffer::GetStatus.
enum AudioBufferStatus : uint32_t {
    kStatusPlaying = 0x1,
    kStatusLost = 0x2,
    kStatusLooping = 0x4,
};

// Volume and pan in hundredths of a decibel.
constexpr int32_t kVolumeMax = 0;
constexpr int32_t kVolumeMin = -10000;   // silence
constexpr int32_t kPanLeft = -10000;
constexpr int32_t kPanRight = 10000;

// A position notification: the callback runs, with the entry's index, once
// the frame at `offset` has been mixed; kNotifyOnStop runs it when the buffer
// stops. Callbacks run on the mixing thread, or on the thread that stops the
// buffer, with no lock of the mixer held.
constexpr uint32_t kNotifyOnStop = 0xFFFFFFFF;
struct AudioNotifyPosition {
    uint32_t offset = 0;
    std::function<void(size_t index)> callback;
};
