// The mixer device's machine.
#include "platform/sound/mixer/AudioHardware.h"

#include "core/base/DebugLog.h"
#include "platform/sound/mixer/Mixer.h"
#include "platform/sound/mixer/NullAudioOutput.h"
#include "platform/sound/mixer/sdl/SdlAudioOutput.h"

namespace {

// Shares one machine across the process behind a lock and gives each mixer a running output.
// StartOutput records the mixer, takes the fixed output or makes a new one, and starts it; when
// that fails, a null output on the real clock takes over, so the mix still moves on. LoseBuffers
// later walks the recorded mixers that are still alive.
std::mutex gCurrentMutex;
std::shared_ptr<AudioHardware> gCurrent;

}  // namespace

std::shared_ptr<AudioHardware> AudioHardware::Current()
{
    std::lock_guard lock(gCurrentMutex);
    if (!gCurrent)
        gCurrent = std::make_shared<AudioHardware>();
    return gCurrent;
}

void AudioHardware::SetCurrent(std::shared_ptr<AudioHardware> hardware)
{
    std::lock_guard lock(gCurrentMutex);
    gCurrent = std::move(hardware);
}

void AudioHardware::SetOutput(std::shared_ptr<AudioOutput> output)
{
    std::lock_guard lock(mMutex);
    mOutput = std::move(output);
}

void AudioHardware::SetOutputFactory(TOutputFactory factory)
{
    std::lock_guard lock(mMutex);
    mFactory = std::move(factory);
}

std::shared_ptr<AudioOutput> AudioHardware::StartOutput(const std::shared_ptr<Mixer>& mixer)
{
    std::shared_ptr<AudioOutput> output;
    {
        std::lock_guard lock(mMutex);
        // The list holds mixers weakly and so never keeps one alive; without this sweep, entries
        // of destroyed mixers would pile up with each new device.
        std::erase_if(mMixers, [](const std::weak_ptr<Mixer>& entry) { return entry.expired(); });
        mMixers.push_back(mixer);
        output = mOutput;
        // The factory runs with mMutex held, so it must not call back into this object.
        if (!output)
            output = mFactory ? mFactory() : OpenDefaultAudioOutput();
    }
    if (output && output->Start(mixer))
        return output;
    auto silent = std::make_shared<NullAudioOutput>(NullAudioOutput::Clock::kReal);
    // The null output's Start always returns true, so its result needs no check.
    silent->Start(mixer);
    return silent;
}

void AudioHardware::LoseBuffers()
{
    std::lock_guard lock(mMutex);
    for (const std::weak_ptr<Mixer>& entry : mMixers)
        if (std::shared_ptr<Mixer> mixer = entry.lock())
            mixer->LoseBuffers();
}

std::unique_ptr<AudioOutput> OpenDefaultAudioOutput()
{
    if (std::unique_ptr<AudioOutput> card = OpenSdlAudioOutput())
        return card;
    DebugLog("No sound card: sound plays silently on the null output");
    return std::make_unique<NullAudioOutput>(NullAudioOutput::Clock::kReal);
}
