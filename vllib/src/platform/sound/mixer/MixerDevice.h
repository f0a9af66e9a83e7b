// The mixer device: everything the engine's sound code uses, in one include.
//
// Objects, from the machine down:
// - AudioHardware: the machine (the output, injected faults, buffer loss).
//   Current() is the process's; tests install their own with SetCurrent()
//   and a stepped NullAudioOutput.
// - AudioDevice: Create (may fail), SetCooperativeLevel (changes nothing),
//   CreateBuffer (the primary buffer, or secondary buffers of any size and
//   16-bit format, mono or stereo, at any rate from 100 to 200,000 Hz).
// - AudioBuffer: GetCurrentPosition (play and write cursors, the write
//   cursor one mixer period ahead), Lock / Unlock of a region, Play (looping
//   or once: a once buffer stops at its end with both cursors at 0), Stop,
//   SetVolume / SetPan in hundredths of a decibel (kVolumeMin is silence),
//   GetStatus (playing, looping, lost) and Restore, position notifications.
// - Mixer: mixes the playing buffers, resampled linearly to 44,100 Hz, into
//   16-bit stereo; a buffer at 44,100 Hz and full volume passes unchanged.
// - AudioOutput: SdlAudioOutput in platform/sound/mixer/sdl (the sound
//   card), NullAudioOutput (no sound card: the real clock, or a clock that
//   tests step by exact frame counts).
//
// Results are MixerResult codes (MixerResult.h). Any call listed in
// MixerCall can be made to fail with any code through
// AudioHardware::Faults(); LoseBuffers() loses every buffer until restored.
#pragma once

#include "platform/sound/mixer/AudioBuffer.h"
#include "platform/sound/mixer/AudioDevice.h"
#include "platform/sound/mixer/AudioFormat.h"
#include "platform/sound/mixer/AudioHardware.h"
#include "platform/sound/mixer/AudioOutput.h"
#include "platform/sound/mixer/Mixer.h"
#include "platform/sound/mixer/MixerFaults.h"
#include "platform/sound/mixer/MixerResult.h"
#include "platform/sound/mixer/NullAudioOutput.h"
