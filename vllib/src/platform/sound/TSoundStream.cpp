// Streaming buffers.
#include "platform/sound/TSoundStream.h"

#include "platform/app/TPlatform.h"
#include "platform/sound/SoundError.h"
#include "platform/sound/TSound.h"
#include "platform/sound/TSoundInstance.h"
#include "platform/sound/TSoundManager.h"
#include "platform/sound/TStreamSpooler.h"
#include "platform/sound/mixer/MixerDevice.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Plays a source through a device buffer used as two halves, refilling one while the cursors are
// in the other. The constructor registers the stream with the manager, CreateBuffer fills the
// first half, Play starts it, and repeated Upkeep calls feed it until one returns false. A queued
// source takes over where the current one ends, and the sound left behind is kept as the pending
// target for the main thread. Without a buffer, a clock and the source's duration stand in for
// playback. The sound lock guards this state between the threads.
bool Failed(MixerResult result, int line)
{
    return DxFailed(result, kDxFileSoundStream, line);
}

// Rounded to the nearest byte, up to a multiple of 8, within the device's limits.
uint32_t BufferBytes(uint32_t bytesPerSecond, float seconds)
{
    // For example, 44100 bytes per second for 0.25 s gives 11025 bytes, which the rounding below
    // lifts to 11032 before the device's limits apply.
    float exact = float(bytesPerSecond) * seconds + 0.5f;
    // Capped while still a float, because converting an out-of-range float to an integer is
    // undefined. A NaN or negative length becomes 0 and ends up at the minimum size.
    uint64_t bytes = exact > 0.0f ? uint64_t(std::min(exact, float(kMaxBufferBytes))) : 0;
    bytes = (bytes + 7) / 8 * 8;
    return uint32_t(std::clamp<uint64_t>(bytes, kMinBufferBytes, kMaxBufferBytes));
}

}  // namespace

int32_t TSoundStream::Attenuation(float volume)
{
    if (volume == 0.0f)
        return kVolumeMin;
    // The scale is linear: 1.0 gives 0, 0.5 gives -2500, and values just above zero approach
    // -5000. NaN is replaced first because clamp would pass it through to the integer conversion.
    float clamped = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    return int32_t(-(1.0f - clamped) * 5000.0f);
}

TSoundStream::TSoundStream(TPlatform* platform, std::unique_ptr<TStreamSpooler> spooler, bool loop, int group,
                           const std::shared_ptr<TStreamNotify>& target)
    : mPlatform(platform), mSpooler(std::move(spooler)), mTarget(target), mGroup(group), mLoop(loop)
{
    // The manager's list becomes the owner, so a stream must be created with new and not deleted
    // by its creator. shared_from_this works only from here on.
    mPlatform->GetSoundManager()->AddStream(this);
}

TSoundStream::~TSoundStream()
{
    // Callbacks run below see a voice that has ended, and nothing they do
    // can stop or queue on this stream any more.
    mStopped = true;
    if (std::shared_ptr<TSoundInstance> instance = mInstance.lock())
        instance->DetachStream(this);
    mSpooler.reset();
    // Told in playing order: the sound already left, the current one, then a queued one that was
    // never reached. Each is locked just before its call, so a target that died during an earlier
    // notification is skipped.
    for (std::weak_ptr<TStreamNotify> target : {mPendingTarget, mTarget, mQueuedTarget})
        if (std::shared_ptr<TStreamNotify> alive = target.lock())
            alive->OnStreamNotify(this);
    mQueuedSpooler.reset();
    if (mBuffer)
        Failed(mBuffer->Stop(), __LINE__);
    mBuffer.reset();
}

bool TSoundStream::CreateBuffer(unsigned rate, unsigned channels, unsigned bits, float seconds)
{
    TSoundManager* manager = mPlatform->GetSoundManager();
    if (!manager || !manager->IsInitialised() || !manager->GetDevice())
        return false;
    TSoundLock lock;
    AudioBufferDesc desc;
    desc.flags = kBufferCtrlVolume | kBufferGlobalFocus | kBufferAccuratePosition;
    desc.format = AudioFormat{rate, channels, bits};
    // Computed in 64 bits so that a large rate does not wrap before it is capped.
    const uint64_t bytesPerSecond = uint64_t(rate) * (bits / 8) * channels;
    desc.bytes = BufferBytes(uint32_t(std::min<uint64_t>(bytesPerSecond, UINT32_MAX)), seconds);
    std::shared_ptr<AudioBuffer> buffer;
    if (Failed(manager->GetDevice()->CreateBuffer(desc, &buffer), __LINE__))
        return false;
    mBuffer = std::move(buffer);
    mBufferSize = desc.bytes;
    // Taken from the final size, so it includes the rounding and the limits and can differ from
    // the seconds asked for.
    mBufferSeconds = bytesPerSecond ? float(double(mBufferSize) / double(bytesPerSecond)) : 0.0f;
    // Counts down by half a buffer per refill once the source has ended, which lets the data
    // already written play out.
    mRemaining = int32_t(mBufferSize);
    mEnded = false;
    // Only the first half is filled here; the second follows when an Upkeep finds the write cursor
    // in the first.
    Upkeep(true);
    return true;
}

void TSoundStream::Play(bool once)
{
    TSoundLock lock;
    // Sticky: Play(false) does not clear it. Only SwitchToQueued turns a play-once stream back
    // into a streaming one.
    if (once)
        mOnce = true;
    if (mBuffer) {
        TSoundManager* manager = mPlatform->GetSoundManager();
        SetVolume(manager->GetGroupVolume(mGroup));
        if (!manager->IsActive()) {
            // Started when the program is activated again.
            mPaused = true;
            mSuspended = true;
        } else {
            // A streamed buffer has to loop, since its halves are refilled in turn as the cursors
            // go round.
            Failed(mBuffer->Play(!mOnce), __LINE__);
        }
    }
    mClock.Reset();
    mClock.Start();
}

bool TSoundStream::Upkeep(bool forced)
{
    TSoundLock lock;
    if (!mBuffer) {
        if (!mSpooler)
            return true;
        // With a duration of 1.5 s, a clock at 1400 ms keeps the stream alive and one at 1600 ms
        // ends the source. A queued source then takes precedence over looping.
        if (mSpooler->GetDuration() >= float(mClock.GetTime()) / 1000.0f)
            return true;
        if (mQueuedSpooler)
            SwitchToQueued();
        else if (!mLoop)
            return false;
        // Moved on, or looping: the source starts again on a fresh clock.
        mClock.Reset();
        mClock.Start();
        return true;
    }
    uint32_t play = 0;
    uint32_t write = 0;
    // Without cursors there is nothing to go by: the stream ends as after a failed lock.
    if (Failed(mBuffer->GetCurrentPosition(&play, &write), __LINE__))
        return false;
    const uint32_t half = mBufferSize / 2;
    // With 8000 bytes and a write cursor at 1000, the second half is filled. With play at 3900 and
    // write at 4100 the cursors straddle the middle and nothing is touched; once play passes 4000,
    // the first half is filled. A forced call picks the first half regardless.
    int index = 1;
    if (!forced) {
        if (write < half)
            index = 2;
        else if (play <= half)
            return true;
    }
    // This half has been filled since the cursors last left it; filling it again would skip ahead
    // in the source. A play-once buffer counts as over when play is no longer behind write.
    if (index == mLastHalf)
        return mOnce ? play < write : true;
    mLastHalf = index;
    // After the end, an 8000-byte buffer goes from 8000 to 4000 on the next refill and to 0 on the
    // one after, where the stream ends unless a source is queued.
    if (mEnded) {
        mRemaining -= int32_t(half);
        if (mRemaining <= 0 && !mQueuedSpooler) {
            Failed(mBuffer->Stop(), __LINE__);
            mSpooler.reset();
            return false;
        }
    }
    return FillRegion(index == 1 ? 0 : half, half);
}

// Fills the region from the current source, going on into a queued one at
// the current one's end. False when the region cannot be locked.
bool TSoundStream::FillRegion(uint32_t offset, uint32_t bytes)
{
    void* first = nullptr;
    void* second = nullptr;
    uint32_t firstBytes = 0;
    uint32_t secondBytes = 0;
    if (Failed(mBuffer->Lock(offset, bytes, &first, &firstBytes, &second, &secondBytes), __LINE__))
        return false;
    auto* region = static_cast<uint8_t*>(first);
    const bool wasEnded = mEnded;
    uint32_t written = 0;
    if (mSpooler) {
        mEnded = !mSpooler->Fill(firstBytes, region, &written, mLoop);
    } else {
        std::memset(region, 0, firstBytes);
        mEnded = true;
    }
    bool switched = false;
    // If the current source fills 1500 of 4000 bytes, the queued one continues at byte 1500 with
    // the remaining 2500, so there is no gap. From here mEnded speaks for the new source.
    if (mEnded && mQueuedSpooler) {
        SwitchToQueued();
        switched = true;
        if (written < firstBytes)
            mSpooler->Rewind();
        uint32_t more = 0;
        mEnded = !mSpooler->Fill(firstBytes - written, region + written, &more, mLoop);
        written += more;
    }
    // True only when the end of the data lies in this region. A later fill after the end clears
    // it, so ContinueIntoQueued does not use an outdated position.
    mDataEndKnown = mEnded && (!wasEnded || switched);
    mDataEnd = offset + written;
    Failed(mBuffer->Unlock(first, firstBytes, second, secondBytes), __LINE__);
    return true;
}

void TSoundStream::SwitchToQueued()
{
    // Callers make sure a source is queued. The move empties the queue, so each queued source is
    // switched to once.
    mSpooler = std::move(mQueuedSpooler);
    mEnded = false;
    // Saved before mTarget is overwritten. The switch may happen on the service thread, so the old
    // target is only noted here and told by the manager's Update.
    mPendingTarget = mTarget;
    if (std::shared_ptr<TSoundInstance> instance = mInstance.lock())
        instance->MoveOn(this);
    mTarget = mQueuedTarget;
    mQueuedTarget.reset();
    // A buffer that played once would stop at its end, cutting the
    // following sound off: from here on it streams.
    if (mOnce && mBuffer) {
        mOnce = false;
        if (!mPaused)
            Failed(mBuffer->Play(true), __LINE__);
    }
}

bool TSoundStream::Queue(const std::shared_ptr<TStreamNotify>& next, std::unique_ptr<TStreamSpooler> spooler)
{
    TSoundLock lock;
    // Refused once the stream is stopped or its last data has played out; the source passed in is
    // then destroyed with the call. Otherwise it replaces one queued earlier.
    if (mStopped || (mBuffer && mEnded && mRemaining <= 0))
        return false;
    mQueuedTarget = next;
    mQueuedSpooler = std::move(spooler);
    ContinueIntoQueued();
    return true;
}

// A source queued after the current one's end was written, but before that
// end has played, goes in right behind it rather than after the silence.
void TSoundStream::ContinueIntoQueued()
{
    if (!mBuffer || !mEnded || !mDataEndKnown || mPaused || mLastHalf == 0)
        return;
    const uint32_t half = mBufferSize / 2;
    // With an 8000-byte buffer, the second half filled last and data ending at 5500, the region
    // ends at 8000 and 2500 bytes are open to the queued source.
    const uint32_t regionEnd = mLastHalf == 1 ? half : 2 * half;
    uint32_t status = 0;
    uint32_t play = 0;
    uint32_t write = 0;
    if (mDataEnd >= regionEnd || MixerFailed(mBuffer->GetStatus(&status)) || !(status & kStatusPlaying) ||
        MixerFailed(mBuffer->GetCurrentPosition(&play, &write)))
        return;
    // The write cursor is already in the silence behind the data, too late to join without a gap;
    // the next regular refill makes the switch instead.
    if (write > mDataEnd && write < regionEnd)
        return;
    FillRegion(mDataEnd, regionEnd - mDataEnd);
}

void TSoundStream::SetVolume(float volume)
{
    TSoundLock lock;
    const int32_t attenuation = Attenuation(volume);
    // The volume is not stored, but Play asks the manager for it again, so nothing is lost before
    // a buffer exists.
    if (!mBuffer)
        return;
    uint32_t status = 0;
    if (!Failed(mBuffer->GetStatus(&status), __LINE__) && (status & kStatusLost))
        Failed(mBuffer->Restore(), __LINE__);
    Failed(mBuffer->SetVolume(attenuation), __LINE__);
}

void TSoundStream::SetPaused(bool pause)
{
    TSoundLock lock;
    // Set before Play is called, because Play sets it back to true while the program is inactive.
    mPaused = pause;
    if (!mBuffer) {
        // Without a buffer the clock is the playing position, so pausing it also puts off the end
        // that Upkeep derives from it.
        pause ? (void)mClock.Pause() : mClock.Start();
        return;
    }
    if (pause) {
        Failed(mBuffer->Stop(), __LINE__);
        // An explicit pause cancels a suspension, so activating the program does not resume a
        // voice that was paused on purpose.
        mSuspended = false;
        mClock.Pause();
    } else {
        Play(mOnce);
        mClock.Start();
    }
}

void TSoundStream::SetSuspended(bool suspend)
{
    TSoundLock lock;
    // A stream that was already paused is not marked, so the later resume passes it by.
    if (suspend && !mPaused) {
        SetPaused(true);
        // Marked after SetPaused, which clears the flag when there is a buffer.
        mSuspended = true;
    } else if (!suspend && mSuspended) {
        SetPaused(false);
        mSuspended = false;
    }
}

void TSoundStream::Stop(bool handOver)
{
    TSoundLock lock;
    // Also turns away calls made from the destructor's notifications, where the flag is already
    // set and shared_from_this would throw.
    if (mStopped)
        return;
    mStopped = true;
    if (mBuffer)
        Failed(mBuffer->Stop(), __LINE__);
    // Dropping the queued target here means the destructor will not notify a sound that never
    // began.
    mQueuedSpooler.reset();
    mQueuedTarget.reset();
    TSoundManager* manager = mPlatform->GetSoundManager();
    // Keeps the stream alive while the manager takes it out of its lists. On hand-over the
    // finished list holds it until the next Update.
    std::shared_ptr<TSoundStream> self = shared_from_this();
    if (handOver)
        manager->MoveToFinished(this);
    else
        manager->RemoveStream(this);
    // With RemoveStream this was the last reference: nothing of the stream is touched afterwards.
    self.reset();
}

void TSoundStream::SetInstance(const std::shared_ptr<TSoundInstance>& instance)
{
    TSoundLock lock;
    // Held weakly: the voice has a plain pointer back, which the destructor clears through
    // DetachStream.
    mInstance = instance;
}

std::shared_ptr<TSoundInstance> TSoundStream::GetInstance()
{
    TSoundLock lock;
    return mInstance.lock();
}

std::shared_ptr<TStreamNotify> TSoundStream::GetNotifyTarget()
{
    TSoundLock lock;
    return mTarget.lock();
}

void TSoundStream::SetPendingNotify(const std::shared_ptr<TStreamNotify>& target)
{
    TSoundLock lock;
    // An empty target clears the pending notification.
    mPendingTarget = target;
}

std::shared_ptr<TStreamNotify> TSoundStream::GetPendingNotify()
{
    TSoundLock lock;
    return mPendingTarget.lock();
}
