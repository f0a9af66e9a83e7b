// A mixer device on its own hardware with a stepped null output that keeps
// what it mixes.
#pragma once

#include "platform/sound/mixer/MixerDevice.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

// Declare one rig per independent scenario: buffers made on the same device are mixed together, so
// one left playing is heard in later mixes.
struct MixerRig {
    MixerRig()
        : hardware(std::make_shared<AudioHardware>()),
          output(std::make_shared<NullAudioOutput>(NullAudioOutput::Clock::kStepped, 100))
    {
        // The output is set before the device is created, so that the device mixes into this one
        // and not into one chosen from the system.
        hardware->SetOutput(output);
        output->SetCapture(true);
        EXPECT_EQ(AudioDevice::Create(&device, hardware), kMixerOk);
    }

    static constexpr uint32_t kAllControls = kBufferCtrlVolume | kBufferCtrlPan | kBufferCtrlPositionNotify;

    std::shared_ptr<AudioBuffer> Buffer(uint32_t rate, uint32_t channels, uint32_t frames,
                                        uint32_t flags = kAllControls)
    {
        AudioBufferDesc desc;
        desc.flags = flags;
        desc.format = AudioFormat{rate, channels, 16};
        // Two bytes for each 16-bit sample: 300 stereo frames are 1200 bytes.
        desc.bytes = frames * channels * 2;
        std::shared_ptr<AudioBuffer> buffer;
        EXPECT_EQ(device->CreateBuffer(desc, &buffer), kMixerOk);
        return buffer;
    }

    // Writes samples at a byte offset through Lock and Unlock.
    static void Write(AudioBuffer& buffer, uint32_t offset, const std::vector<int16_t>& samples)
    {
        void* first = nullptr;
        void* second = nullptr;
        uint32_t firstBytes = 0;
        uint32_t secondBytes = 0;
        const uint32_t bytes = uint32_t(samples.size() * 2);
        ASSERT_EQ(buffer.Lock(offset, bytes, &first, &firstBytes, &second, &secondBytes), kMixerOk);
        std::memcpy(first, samples.data(), firstBytes);
        // A region that does not wrap has no second part. For one that does, the source continues
        // where the first copy ended.
        if (second)
            std::memcpy(second, reinterpret_cast<const uint8_t*>(samples.data()) + firstBytes, secondBytes);
        ASSERT_EQ(buffer.Unlock(first, firstBytes, second, secondBytes), kMixerOk);
    }

    // Time moves only by this call, by exactly the given frames. The result holds what this step
    // mixed, two samples to the frame: Mix(250) returns 500 values.
    std::vector<int16_t> Mix(uint64_t frames)
    {
        output->Step(frames);
        return output->TakeCaptured();
    }

    std::shared_ptr<AudioHardware> hardware;
    std::shared_ptr<NullAudioOutput> output;
    std::shared_ptr<AudioDevice> device;
};
