// A sound buffer of the mixer device. Secondary buffers hold PCM of their
// own rate (mono or stereo, 16-bit) that the mixer plays once or in a loop;
// the program writes them through Lock and Unlock while they play, guided by
// the play and write cursors. The primary buffer only carries the format of
// the mix.
#pragma once

#include "platform/sound/mixer/AudioFormat.h"
#include "platform/sound/mixer/MixKernel.h"
#include "platform/sound/mixer/MixerResult.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class AudioHardware;
enum class MixerCall;
class Mixer;

class AudioBuffer {
public:
    // Made by AudioDevice::CreateBuffer with a description it has checked.
    AudioBuffer(std::shared_ptr<Mixer> mixer, std::shared_ptr<AudioHardware> hardware, const AudioBufferDesc& desc);
    ~AudioBuffer();
    AudioBuffer(const AudioBuffer&) = delete;
    AudioBuffer& operator=(const AudioBuffer&) = delete;

    bool IsPrimary() const { return (mDesc.flags & kBufferPrimary) != 0; }
    uint32_t Bytes() const { return mDesc.bytes; }
    const AudioFormat& Format() const { return mDesc.format; }

    // Primary buffer only: the format asked of the mix (it stays 44,100 Hz
    // 16-bit stereo whatever is asked).
    MixerResult SetFormat(const AudioFormat& format);

    // Byte offsets. The play cursor is the next frame to be mixed; the write
    // cursor stands one mixer period ahead of it, and on it while stopped.
    MixerResult GetCurrentPosition(uint32_t* play, uint32_t* write);
    // A region of `bytes` from `offset`, in two parts when it wraps past the
    // end (the second then starts at 0; otherwise it is null with size 0).
    // One region can be locked at a time; what is written reaches the
    // buffer at Unlock.
    MixerResult Lock(uint32_t offset, uint32_t bytes, void** first, uint32_t* firstBytes, void** second,
                     uint32_t* secondBytes);
    MixerResult Unlock(void* first, uint32_t firstBytes, void* second, uint32_t secondBytes);
    // Starts from the play cursor, or only changes the looping flag when
    // playing. A buffer that does not loop stops at its end, both cursors
    // then at 0.
    MixerResult Play(bool looping);
    // Stops where the play cursor stands.
    MixerResult Stop();
    // kStatusPlaying, kStatusLooping and kStatusLost bits.
    MixerResult GetStatus(uint32_t* status);
    // Takes a lost buffer back; its memory is silence until written again.
    MixerResult Restore();
    // Attenuation in hundredths of a decibel, kVolumeMin (silence) to 0.
    MixerResult SetVolume(int32_t volume);
    MixerResult GetVolume(int32_t* volume);
    // kPanLeft to kPanRight: hundredths of a decibel taken off the other side.
    MixerResult SetPan(int32_t pan);
    // Only while stopped, and only for a buffer made with kBufferCtrlPositionNotify.
    MixerResult SetNotificationPositions(std::vector<AudioNotifyPosition> positions);

private:
    friend class Mixer;
    using TNotify = std::function<void()>;

    MixerResult Fault(MixerCall call) const;
    uint32_t FrameBytes() const { return mDesc.format.BlockAlign(); }
    // Mixer-side helpers, called with the mixer's lock held.
    uint32_t PlayFrame() const;
    uint32_t LeadFrames() const;
    void UpdateGains();
    void NotePassed(uint32_t from, uint32_t passed, std::vector<TNotify>& fired) const;
    void StopAtEnd(std::vector<TNotify>& fired);
    void CollectStop(std::vector<TNotify>& fired) const;

    std::shared_ptr<Mixer> mMixer;
    std::shared_ptr<AudioHardware> mHardware;
    AudioBufferDesc mDesc;
    AudioFormat mPrimaryFormat;

    // Shared with the mixing thread under the mixer's lock.
    std::vector<int16_t> mSamples;
    MixSource mSource;
    bool mPlaying = false;
    bool mLost = false;
    bool mLocked = false;
    int32_t mVolume = 0;
    int32_t mPan = 0;
    std::vector<AudioNotifyPosition> mNotify;

    // The region handed out by Lock: the locking thread's own.
    std::vector<uint8_t> mStaging;
    uint32_t mLockOffset = 0;
    uint32_t mLockBytes = 0;
};
