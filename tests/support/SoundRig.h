// Sound tests run inside the real platform: the platform's sound manager is
// made again on a mixer whose null output is stepped by the test, with the
// platform time on a fake clock, and the fixture sounds are in the assets
// folder under "audio/". Advance() moves everything on as the service thread
// and the main loop would: the mix, then the clock, then a service pass, then
// the per-frame update.
#pragma once

#include "FakeClock.h"
#include "platform/app/EngineFixture.h"
#include "platform/sound/TSoundInstance.h"
#include "platform/sound/mixer/MixerDevice.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class TPlatform;
class TSound;
class TSoundManager;
class TSoundStream;

// Frames of the mix in a number of milliseconds.
constexpr uint64_t FramesIn(uint32_t ms)
{
    return uint64_t(ms) * 441 / 10;
}

// The fixture file's full path ("effect_stereo" gives .../effect_stereo.ogg).
std::string SoundFixture(const std::string& name);
// The file decoded with libvorbisfile: interleaved 16-bit samples.
std::vector<int16_t> DecodeOgg(const std::string& path, int* channels = nullptr, long* rate = nullptr);
// Sample lists as the tests compare them with the mix.
std::vector<int16_t> Concat(std::vector<int16_t> a, const std::vector<int16_t>& b);
// The first `count` samples, padded with silence when there are fewer.
std::vector<int16_t> Head(const std::vector<int16_t>& samples, size_t count);
bool AllSilent(const std::vector<int16_t>& samples, size_t from, size_t to);

class SoundRig {
public:
    using TPrepare = std::function<void(AudioHardware&)>;

    // `prepare` sees the hardware before the manager opens its device.
    explicit SoundRig(TPlatform* platform, const TPrepare& prepare = nullptr);
    ~SoundRig();

    TSoundManager* Manager();
    AudioHardware& Hardware() { return *mHardware; }
    NullAudioOutput& Output() { return *mOutput; }
    FakeClock& Clock() { return mClock; }

    // Moves time on in passes of at most 50 ms; without `update` the main
    // thread's per-frame update does not run.
    void Advance(uint32_t ms, bool update = true);
    // Advances until `done` holds, at most `limit` ms; the time it took.
    uint32_t AdvanceUntil(const std::function<bool()>& done, uint32_t limit, bool update = true);
    // One service pass under the sound lock, as the service thread runs it.
    void ServicePass();
    // Everything mixed since the rig started (or the last call), interleaved stereo.
    std::vector<int16_t> TakeMix() { return mOutput->TakeCaptured(); }

    // The stream that plays a voice, and its buffer's state.
    static TSoundStream* StreamOf(const std::shared_ptr<TSoundInstance>& voice);
    static int32_t VolumeOf(const std::shared_ptr<TSoundInstance>& voice);
    static bool IsBufferPlaying(const std::shared_ptr<TSoundInstance>& voice);

private:
    TPlatform* mPlatform;
    FakeClock mClock;
    std::shared_ptr<AudioHardware> mHardware;
    std::shared_ptr<NullAudioOutput> mOutput;
};

// Records every end reported to it; `then` runs inside the callback.
class RecordingCallBack : public TSoundCallBack {
public:
    struct Call {
        std::shared_ptr<TSoundInstance> instance;
        std::shared_ptr<TSound> next;
    };

    void OnSoundFinished(const std::shared_ptr<TSoundInstance>& instance, const std::shared_ptr<TSound>& next) override;

    std::vector<Call> mCalls;
    std::function<void(const std::shared_ptr<TSoundInstance>&, const std::shared_ptr<TSound>&)> mThen;
};

// The engine's start-up with the fixture sounds in its assets.
class SoundTest : public EngineTest {
protected:
    SoundTest();
    // The body runs inside the platform with a rig made for it.
    void RunSound(const std::function<void(SoundRig&)>& body, const SoundRig::TPrepare& prepare = nullptr,
                  const std::string& arguments = "");
};
