// TSoundStream: the streaming buffer behind one voice. A buffer of about two
// seconds is refilled one half at a time from a spooler by the service
// thread; at the source's end the stream counts down what is still in the
// buffer, or moves on without a gap to a queued source. Without a buffer
// (no audio device) it plays silently on its own clock for the source's
// duration.
#pragma once

#include "core/base/TClock.h"

#include <cstdint>
#include <memory>

class AudioBuffer;
class TPlatform;
class TSoundInstance;
class TStreamNotify;
class TStreamSpooler;

class TSoundStream : public std::enable_shared_from_this<TSoundStream> {
public:
    // Registers the stream with the platform's sound manager, which owns it
    // from then on; a manager must exist.
    TSoundStream(TPlatform* platform, std::unique_ptr<TStreamSpooler> spooler, bool loop, int group,
                 const std::shared_ptr<TStreamNotify>& target);
    virtual ~TSoundStream();
    TSoundStream(const TSoundStream&) = delete;
    TSoundStream& operator=(const TSoundStream&) = delete;

    // A buffer of `seconds` at the format, its first half filled; false
    // (the stream stays without a buffer) without a device or when the
    // device refuses.
    bool CreateBuffer(unsigned rate, unsigned channels, unsigned bits, float seconds);
    // Starts playing: once (the buffer does not loop) or streaming.
    void Play(bool once);
    // Refills the half that has played; false once the stream has ended.
    bool Upkeep(bool forced);
    void SetVolume(float volume);
    void SetPaused(bool pause);
    // The manager's pause while the program is inactive.
    void SetSuspended(bool suspend);
    // Stops and gives the stream up: to the finished list (handOver), or at
    // once, which destroys it before Stop returns.
    void Stop(bool handOver);
    // A source to follow this one on the same voice; false when the stream
    // is about to stop (the spooler is then deleted).
    bool Queue(const std::shared_ptr<TStreamNotify>& next, std::unique_ptr<TStreamSpooler> spooler);

    void SetInstance(const std::shared_ptr<TSoundInstance>& instance);
    std::shared_ptr<TSoundInstance> GetInstance();
    std::shared_ptr<TStreamNotify> GetNotifyTarget();
    void SetPendingNotify(const std::shared_ptr<TStreamNotify>& target);
    std::shared_ptr<TStreamNotify> GetPendingNotify();

    int GetGroup() const { return mGroup; }
    bool HasBuffer() const { return mBuffer != nullptr; }
    AudioBuffer* GetBuffer() const { return mBuffer.get(); }
    uint32_t GetBufferSize() const { return mBufferSize; }
    float GetBufferSeconds() const { return mBufferSeconds; }
    bool IsPaused() const { return mPaused; }
    bool IsOnce() const { return mOnce; }

    // The buffer's attenuation for an effective volume, in hundredths of a
    // decibel: -10000 for exactly 0, else linear in decibels from -5000 to 0.
    static int32_t Attenuation(float volume);

private:
    void SwitchToQueued();
    void ContinueIntoQueued();
    bool FillRegion(uint32_t offset, uint32_t bytes);

    TPlatform* mPlatform;
    std::unique_ptr<TStreamSpooler> mSpooler;
    std::unique_ptr<TStreamSpooler> mQueuedSpooler;
    std::weak_ptr<TStreamNotify> mTarget;
    std::weak_ptr<TStreamNotify> mQueuedTarget;
    std::weak_ptr<TStreamNotify> mPendingTarget;
    std::shared_ptr<AudioBuffer> mBuffer;
    std::weak_ptr<TSoundInstance> mInstance;
    bool mEnded = true;
    bool mOnce = false;
    uint32_t mBufferSize = 0;
    float mBufferSeconds = 0.0f;
    int32_t mRemaining = 0;
    int mGroup;
    bool mLoop;
    bool mPaused = false;
    bool mSuspended = false;
    bool mStopped = false;
    TClock mClock;
    int mLastHalf = 0;
    // Where the source's data ended in the half filled last; a sound queued
    // before that point plays continues from there.
    bool mDataEndKnown = false;
    uint32_t mDataEnd = 0;
};
