// The output to the sound card through SDL's audio.
#pragma once

#include "platform/sound/mixer/AudioOutput.h"

#include <SDL.h>

#include <memory>

class SdlAudioOutput : public AudioOutput {
public:
    // The default sound card at 44,100 Hz 16-bit stereo (SDL converts when
    // the card differs), opened paused; null, with a log line, when none opens.
    static std::unique_ptr<SdlAudioOutput> Open();
    ~SdlAudioOutput() override;

    bool Start(std::shared_ptr<Mixer> mixer) override;
    void Stop(const Mixer* mixer) override;
    const char* Name() const override { return "sdl"; }

private:
    SdlAudioOutput() = default;
    static void Callback(void* self, Uint8* stream, int bytes);

    SDL_AudioDeviceID mDevice = 0;
    uint32_t mPeriodFrames = 0;
    std::shared_ptr<Mixer> mMixer;   // touched by the callback under SDL's device lock
};

std::unique_ptr<AudioOutput> OpenSdlAudioOutput();
