// Sound buffers of the mixer device.
#include "platform/sound/mixer/AudioBuffer.h"

#include "platform/sound/mixer/AudioHardware.h"
#include "platform/sound/mixer/Mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Hundredths of a decibel as a gain; the minimum is silence.
int32_t GainOf(int32_t hundredths)
{
    // The formula alone would give a tiny factor here, so the minimum is cut to a true zero.
    if (hundredths <= kVolumeMin)
        return 0;
    // Twenty decibels are a factor of ten in amplitude, hence 2000 hundredths: -2000 gives a tenth
    // of kUnityGain, and about -602 gives half.
    return int32_t(std::lround(kUnityGain * std::pow(10.0, hundredths / 2000.0)));
}

}  // namespace

AudioBuffer::AudioBuffer(std::shared_ptr<Mixer> mixer, std::shared_ptr<AudioHardware> hardware,
                         const AudioBufferDesc& desc)
    : mMixer(std::move(mixer)), mHardware(std::move(hardware)), mDesc(desc)
{
    // A primary buffer has no samples and is not registered with the mixer; the destructor makes
    // the same distinction.
    if (IsPrimary())
        return;
    mSamples.assign(desc.bytes / 2, 0);
    mSource.samples = mSamples.data();
    mSource.frames = desc.bytes / FrameBytes();
    mSource.channels = desc.format.channels;
    mSource.step = MixStep(desc.format.rate);
    // Registered last, once mSource is complete, because the mixing thread shares these fields
    // from here on. The pointer in mSource stays valid because mSamples is not resized afterwards.
    mMixer->Register(this);
}

AudioBuffer::~AudioBuffer()
{
    if (!IsPrimary())
        mMixer->Unregister(this);
}

MixerResult AudioBuffer::Fault(MixerCall call) const
{
    // A nonzero result ends the calling method early with that result. Most callers ask before
    // they touch any state; Unlock asks after it has released the region.
    return mHardware->Faults().Take(call);
}

MixerResult AudioBuffer::SetFormat(const AudioFormat& format)
{
    if (MixerResult fault = Fault(MixerCall::kSetFormat))
        return fault;
    if (!IsPrimary())
        return kErrMixerInvalidCall;
    if (format.channels < 1 || format.channels > 2 || (format.bits != 8 && format.bits != 16) ||
        format.rate < kMinBufferRate || format.rate > kMaxBufferRate)
        return kErrMixerBadFormat;
    mPrimaryFormat = format;
    return kMixerOk;
}

uint32_t AudioBuffer::PlayFrame() const
{
    // The position is fixed point with the whole frame in the upper 32 bits and the fraction
    // below. A position at or past the end reads as frame 0.
    uint32_t frame = uint32_t(mSource.position >> 32);
    return frame < mSource.frames ? frame : 0;
}

// One mixer period at this buffer's rate, and the frame that interpolation reads beyond it.
uint32_t AudioBuffer::LeadFrames() const
{
    // The division rounds up. A period of 441 frames at a rate of 22050 needs 220.5 source frames,
    // so 221, and the extra one makes 222.
    uint64_t frames = (uint64_t(mMixer->mPeriodFrames) * mDesc.format.rate + kMixRate - 1) / kMixRate + 1;
    // A buffer shorter than that is capped at its own length, which puts the write cursor back on
    // the play cursor after the modulo.
    return uint32_t(std::min<uint64_t>(frames, mSource.frames));
}

MixerResult AudioBuffer::GetCurrentPosition(uint32_t* play, uint32_t* write)
{
    if (MixerResult fault = Fault(MixerCall::kGetPosition))
        return fault;
    if (IsPrimary())
        return kErrMixerInvalidCall;
    std::lock_guard lock(mMixer->mMutex);
    uint32_t playFrame = PlayFrame();
    uint32_t writeFrame = mPlaying ? (playFrame + LeadFrames()) % mSource.frames : playFrame;
    if (play)
        *play = playFrame * FrameBytes();
    if (write)
        *write = writeFrame * FrameBytes();
    return kMixerOk;
}

MixerResult AudioBuffer::Lock(uint32_t offset, uint32_t bytes, void** first, uint32_t* firstBytes, void** second,
                              uint32_t* secondBytes)
{
    if (MixerResult fault = Fault(MixerCall::kLock))
        return fault;
    if (IsPrimary())
        return kErrMixerInvalidCall;
    if (!first || !firstBytes || offset >= Bytes() || bytes == 0 || bytes > Bytes())
        return kErrMixerInvalidParam;
    std::lock_guard lock(mMixer->mMutex);
    if (mLost)
        return kErrMixerBufferLost;
    if (mLocked)
        return kErrMixerInvalidCall;
    // Staging is as large as the buffer, so a byte has the same offset in both. Later locks resize
    // to the same size, which leaves the storage where it is.
    mStaging.resize(Bytes());
    // In a buffer of 1000 bytes, 300 bytes from offset 800 give a head of 200 and a tail of 100 at
    // the start.
    const uint32_t head = std::min(bytes, Bytes() - offset);
    const uint32_t tail = bytes - head;
    if (tail > 0 && (!second || !secondBytes))
        return kErrMixerInvalidParam;
    const uint8_t* memory = reinterpret_cast<const uint8_t*>(mSamples.data());
    // The region starts with the current samples, so bytes the caller leaves alone are written
    // back unchanged.
    std::memcpy(mStaging.data() + offset, memory + offset, head);
    std::memcpy(mStaging.data(), memory, tail);
    mLocked = true;
    mLockOffset = offset;
    mLockBytes = bytes;
    *first = mStaging.data() + offset;
    *firstBytes = head;
    if (second)
        *second = tail > 0 ? mStaging.data() : nullptr;
    if (secondBytes)
        *secondBytes = tail;
    return kMixerOk;
}

MixerResult AudioBuffer::Unlock(void* first, uint32_t firstBytes, void* second, uint32_t secondBytes)
{
    std::lock_guard lock(mMixer->mMutex);
    if (!mLocked)
        return kErrMixerInvalidCall;
    // Released before the checks below: an Unlock that fails drops the written data, but the
    // buffer can be locked again.
    mLocked = false;
    if (MixerResult fault = Fault(MixerCall::kUnlock))
        return fault;
    const uint32_t head = std::min(mLockBytes, Bytes() - mLockOffset);
    const uint32_t tail = mLockBytes - head;
    // The pointers must be the ones Lock gave out. The sizes may be smaller, and then just that
    // many bytes of each part are copied; without a second pointer its size must be 0.
    if (first != mStaging.data() + mLockOffset || firstBytes > head || (second && second != mStaging.data()) ||
        secondBytes > (second ? tail : 0))
        return kErrMixerInvalidParam;
    // A buffer lost while locked keeps nothing of what was written.
    if (mLost)
        return kMixerOk;
    uint8_t* memory = reinterpret_cast<uint8_t*>(mSamples.data());
    std::memcpy(memory + mLockOffset, mStaging.data() + mLockOffset, firstBytes);
    std::memcpy(memory, mStaging.data(), secondBytes);
    return kMixerOk;
}

MixerResult AudioBuffer::Play(bool looping)
{
    if (MixerResult fault = Fault(MixerCall::kPlay))
        return fault;
    if (IsPrimary())
        return kMixerOk;
    std::lock_guard lock(mMixer->mMutex);
    if (mLost)
        return kErrMixerBufferLost;
    // The position is left alone, so a buffer halted by Stop resumes where it stood.
    mSource.looping = looping;
    mPlaying = true;
    return kMixerOk;
}

MixerResult AudioBuffer::Stop()
{
    if (MixerResult fault = Fault(MixerCall::kStop))
        return fault;
    // Callbacks are gathered under the lock and run after it is released, since one may call back
    // into this buffer, whose methods take the same lock.
    std::vector<TNotify> fired;
    {
        std::lock_guard lock(mMixer->mMutex);
        // Stopping a buffer that is already stopped notifies nobody.
        if (mPlaying)
            CollectStop(fired);
        mPlaying = false;
    }
    for (TNotify& notify : fired)
        notify();
    return kMixerOk;
}

MixerResult AudioBuffer::GetStatus(uint32_t* status)
{
    if (MixerResult fault = Fault(MixerCall::kGetStatus))
        return fault;
    if (!status)
        return kErrMixerInvalidParam;
    std::lock_guard lock(mMixer->mMutex);
    *status = (mPlaying ? kStatusPlaying : 0) | (mPlaying && mSource.looping ? kStatusLooping : 0) |
              (mLost ? kStatusLost : 0);
    return kMixerOk;
}

MixerResult AudioBuffer::Restore()
{
    if (MixerResult fault = Fault(MixerCall::kRestore))
        return fault;
    std::lock_guard lock(mMixer->mMutex);
    // Samples are cleared just for a lost buffer; calling this on an intact one keeps its
    // contents.
    if (mLost)
        std::fill(mSamples.begin(), mSamples.end(), int16_t(0));
    mLost = false;
    return kMixerOk;
}

MixerResult AudioBuffer::SetVolume(int32_t volume)
{
    if (MixerResult fault = Fault(MixerCall::kSetVolume))
        return fault;
    if (!(mDesc.flags & kBufferCtrlVolume))
        return kErrMixerInvalidCall;
    if (volume < kVolumeMin || volume > kVolumeMax)
        return kErrMixerInvalidParam;
    std::lock_guard lock(mMixer->mMutex);
    mVolume = volume;
    UpdateGains();
    return kMixerOk;
}

MixerResult AudioBuffer::GetVolume(int32_t* volume)
{
    if (!volume)
        return kErrMixerInvalidParam;
    std::lock_guard lock(mMixer->mMutex);
    *volume = mVolume;
    return kMixerOk;
}

MixerResult AudioBuffer::SetPan(int32_t pan)
{
    if (MixerResult fault = Fault(MixerCall::kSetPan))
        return fault;
    if (!(mDesc.flags & kBufferCtrlPan))
        return kErrMixerInvalidCall;
    if (pan < kPanLeft || pan > kPanRight)
        return kErrMixerInvalidParam;
    std::lock_guard lock(mMixer->mMutex);
    mPan = pan;
    UpdateGains();
    return kMixerOk;
}

void AudioBuffer::UpdateGains()
{
    // Pan lowers one side and raises neither. Volume -500 with pan 1000 gives -1500 on the left
    // and -500 on the right. A sum below kVolumeMin is silent through GainOf.
    mSource.gainLeft = GainOf(mVolume + std::min(0, -mPan));
    mSource.gainRight = GainOf(mVolume + std::min(0, mPan));
}

MixerResult AudioBuffer::SetNotificationPositions(std::vector<AudioNotifyPosition> positions)
{
    if (MixerResult fault = Fault(MixerCall::kSetNotifications))
        return fault;
    if (!(mDesc.flags & kBufferCtrlPositionNotify))
        return kErrMixerInvalidCall;
    // The whole list is checked before anything is stored, so one bad entry leaves the previous
    // list in force.
    for (const AudioNotifyPosition& position : positions)
        if ((position.offset != kNotifyOnStop && position.offset >= Bytes()) || !position.callback)
            return kErrMixerInvalidParam;
    std::lock_guard lock(mMixer->mMutex);
    if (mPlaying)
        return kErrMixerInvalidCall;
    mNotify = std::move(positions);
    return kMixerOk;
}

// The entries whose frame lies among the `passed` frames mixed from `from`.
void AudioBuffer::NotePassed(uint32_t from, uint32_t passed, std::vector<TNotify>& fired) const
{
    for (size_t i = 0; i < mNotify.size(); ++i) {
        if (mNotify[i].offset == kNotifyOnStop)
            continue;
        // An offset inside a frame counts as that frame's start.
        uint32_t frame = mNotify[i].offset / FrameBytes();
        // Distance ahead of `from`, across the wrap: with 1000 frames, from 900 to frame 50 is
        // 150, so the entry fires once more than 150 frames have passed. An entry fires at most
        // once per call, even if `passed` exceeds the buffer's length.
        uint32_t ahead = (frame + mSource.frames - from) % mSource.frames;
        // The callback is copied, so it can still run after the lock is released and mNotify has
        // been replaced.
        if (ahead < passed)
            fired.push_back([callback = mNotify[i].callback, i] { callback(i); });
    }
}

void AudioBuffer::StopAtEnd(std::vector<TNotify>& fired)
{
    // Unlike Stop, this rewinds, so the next Play starts from the beginning. The caller holds the
    // lock and has to run `fired` after releasing it.
    mPlaying = false;
    mSource.position = 0;
    CollectStop(fired);
}

void AudioBuffer::CollectStop(std::vector<TNotify>& fired) const
{
    for (size_t i = 0; i < mNotify.size(); ++i)
        if (mNotify[i].offset == kNotifyOnStop)
            fired.push_back([callback = mNotify[i].callback, i] { callback(i); });
}
