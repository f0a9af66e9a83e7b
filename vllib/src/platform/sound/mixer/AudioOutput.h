// Where the mix goes: the sound card through SDL, or nowhere on a clock.
#pragma once

#include <cstdint>
#include <memory>

class Mixer;

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    // Starts pulling frames from the mixer (and sets its period), in place of
    // any mixer before; false when the output cannot run.
    virtual bool Start(std::shared_ptr<Mixer> mixer) = 0;
    // Stops pulling from the mixer, which is no longer touched afterwards;
    // nothing when the output has gone on to another mixer since.
    virtual void Stop(const Mixer* mixer) = 0;
    // For the log: "sdl", "null".
    virtual const char* Name() const = 0;
};
