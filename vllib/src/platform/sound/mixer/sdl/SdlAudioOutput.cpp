// SDL audio output.
#include "platform/sound/mixer/sdl/SdlAudioOutput.h"

#include "core/base/DebugLog.h"
#include "platform/sound/mixer/AudioFormat.h"
#include "platform/sound/mixer/Mixer.h"

#include <cstring>

// Feeds SDL's audio callback straight from the current mixer. Open starts the audio subsystem and
// opens a paused device whose callback points back at this object; Start sets the mixer and
// unpauses, Stop clears it and pauses again. SDL holds the device lock while the callback runs, so
// once Stop has swapped the mixer out under that lock, no render still uses it.
SdlAudioOutput::~SdlAudioOutput()
{
    if (mDevice == 0)
        return;
    SDL_PauseAudioDevice(mDevice, 1);
    SDL_CloseAudioDevice(mDevice);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudioOutput::Start(std::shared_ptr<Mixer> mixer)
{
    mixer->SetPeriodFrames(mPeriodFrames);
    SDL_LockAudioDevice(mDevice);
    mMixer = std::move(mixer);
    SDL_UnlockAudioDevice(mDevice);
    SDL_PauseAudioDevice(mDevice, 0);
    return true;
}

void SdlAudioOutput::Stop(const Mixer* mixer)
{
    SDL_LockAudioDevice(mDevice);
    const bool mine = mMixer.get() == mixer;
    if (mine)
        mMixer.reset();
    SDL_UnlockAudioDevice(mDevice);
    if (mine)
        SDL_PauseAudioDevice(mDevice, 1);
}

void SdlAudioOutput::Callback(void* self, Uint8* stream, int bytes)
{
    auto* output = static_cast<SdlAudioOutput*>(self);
    if (!output->mMixer) {
        // SDL does not clear the buffer beforehand, and zero is silence for signed samples.
        std::memset(stream, 0, size_t(bytes));
        return;
    }
    // A stereo 16-bit frame takes 4 bytes, so 4096 bytes ask for 1024 frames.
    output->mMixer->Render(reinterpret_cast<int16_t*>(stream), uint32_t(bytes) / (kMixChannels * 2));
}

std::unique_ptr<SdlAudioOutput> SdlAudioOutput::Open()
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        DebugLog("SDL audio unavailable: %s", SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<SdlAudioOutput> output(new SdlAudioOutput);
    SDL_AudioSpec wanted{};
    wanted.freq = int(kMixRate);
    wanted.format = AUDIO_S16SYS;
    wanted.channels = uint8_t(kMixChannels);
    wanted.samples = 1024;
    wanted.callback = &SdlAudioOutput::Callback;
    wanted.userdata = output.get();
    SDL_AudioSpec obtained{};
    SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (device == 0) {
        DebugLog("SDL audio: no device opens (%s)", SDL_GetError());
        // Balances the SDL_InitSubSystem above; the destructor does nothing here because mDevice
        // is still 0.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    output->mDevice = device;
    // Start hands this to the mixer as its period, so it is set before the output is returned.
    output->mPeriodFrames = obtained.samples;
    DebugLog("Audio device: %s, %d frames a period", SDL_GetCurrentAudioDriver(), int(obtained.samples));
    return output;
}

std::unique_ptr<AudioOutput> OpenSdlAudioOutput()
{
    return SdlAudioOutput::Open();
}
