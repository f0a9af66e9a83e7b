// The machine that the mixer device runs on: the output that devices send
// their mix to, injected faults and buffer loss. One is current for the
// process; tests install their own.
#pragma once

#include "platform/sound/mixer/MixerFaults.h"

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class AudioOutput;
class Mixer;

class AudioHardware {
public:
    using TOutputFactory = std::function<std::unique_ptr<AudioOutput>()>;

    // The process's hardware, made on first use.
    static std::shared_ptr<AudioHardware> Current();
    // Replaces it (tests); null makes a fresh default one at the next Current().
    static void SetCurrent(std::shared_ptr<AudioHardware> hardware);

    MixerFaults& Faults() { return mFaults; }

    // The output of devices made from now on: a fixed one that the caller
    // keeps (a test's stepped null output), else a new one from the factory.
    // The default factory opens the sound card through SDL, and when none
    // opens, a null output on the real clock.
    void SetOutput(std::shared_ptr<AudioOutput> output);
    void SetOutputFactory(TOutputFactory factory);
    // Started on the mixer; never null.
    std::shared_ptr<AudioOutput> StartOutput(const std::shared_ptr<Mixer>& mixer);

    // Every buffer of every device alive now reports lost until restored.
    void LoseBuffers();

private:
    mutable std::mutex mMutex;
    MixerFaults mFaults;
    std::shared_ptr<AudioOutput> mOutput;
    TOutputFactory mFactory;
    std::vector<std::weak_ptr<Mixer>> mMixers;
};

// The default factory's choice: SDL audio, or the null output on the real clock.
std::unique_ptr<AudioOutput> OpenDefaultAudioOutput();
