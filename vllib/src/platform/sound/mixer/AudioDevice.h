// The mixer device: what the sound code opens in place of a sound card
// driver. It makes the primary buffer (the 44,100 Hz 16-bit stereo mix) and
// secondary buffers, and owns the mixer that plays them into the output.
#pragma once

#include "platform/sound/mixer/AudioFormat.h"
#include "platform/sound/mixer/MixerResult.h"

#include <memory>

class AudioBuffer;
class AudioHardware;
class AudioOutput;
class Mixer;

// Cooperative levels; they change nothing here.
constexpr int kCoopNormal = 1;
constexpr int kCoopPriority = 2;

class AudioDevice {
public:
    // The device on the given hardware (the current one when null); the
    // mix starts at once, on the hardware's output.
    static MixerResult Create(std::shared_ptr<AudioDevice>* device, std::shared_ptr<AudioHardware> hardware = nullptr);
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    MixerResult SetCooperativeLevel(const void* window, int level);
    // kBufferPrimary with no size gives the primary buffer; otherwise a
    // secondary buffer of the size (kMinBufferBytes to kMaxBufferBytes, whole
    // frames) and format (16-bit, mono or stereo, kMinBufferRate to
    // kMaxBufferRate Hz), silent and stopped.
    MixerResult CreateBuffer(const AudioBufferDesc& desc, std::shared_ptr<AudioBuffer>* buffer);

    const char* OutputName() const;
    const std::shared_ptr<Mixer>& GetMixer() const { return mMixer; }

private:
    AudioDevice(std::shared_ptr<AudioHardware> hardware);

    std::shared_ptr<AudioHardware> mHardware;
    std::shared_ptr<Mixer> mMixer;
    std::shared_ptr<AudioOutput> mOutput;
};
