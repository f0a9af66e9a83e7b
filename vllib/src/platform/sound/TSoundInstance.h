// TSoundInstance: one playing voice of a sound, and TSoundCallBack, the
// base of the game's callbacks that learn when a voice's sound has ended.
#pragma once

#include <memory>
#include <set>

class TSound;
class TSoundCallBack;
class TSoundStream;

class TSoundInstance : public std::enable_shared_from_this<TSoundInstance> {
public:
    explicit TSoundInstance(TSoundStream* stream);
    virtual ~TSoundInstance() = default;
    TSoundInstance(const TSoundInstance&) = delete;
    TSoundInstance& operator=(const TSoundInstance&) = delete;

    // Stops the voice through its current sound; nothing when that is gone.
    void Stop();
    void SetPaused(bool pause);
    // Through the current sound (nothing when it is gone): attaches the
    // callback and queues `next`; null and empty detach.
    void SetCallBack(TSoundCallBack* callback, const std::shared_ptr<TSound>& next);
    std::shared_ptr<TSound> GetSound();
    // True while a stream plays the voice.
    bool IsPlaying();

    // The sound layer's access, under the sound lock.
    TSoundStream* GetStream();
    void SetSound(const std::shared_ptr<TSound>& sound);
    std::shared_ptr<TSound> TakeNext();
    void SetNext(const std::shared_ptr<TSound>& next);
    TSoundCallBack* GetCallBack();
    void SetCallBackPointer(TSoundCallBack* callback);
    // Forgets the callback when it is this one.
    void DetachCallBack(TSoundCallBack* callback);
    // The stream has moved on to the queued sound: that is now the voice's sound.
    void MoveOn(TSoundStream* stream);
    // The stream is going: the voice has ended.
    void DetachStream(TSoundStream* stream);

private:
    TSoundStream* mStream;
    std::weak_ptr<TSound> mSound;
    std::weak_ptr<TSound> mNext;
    TSoundCallBack* mCallBack = nullptr;
};

class TSoundCallBack {
public:
    TSoundCallBack();
    // Detaches itself from every voice it is still attached to.
    virtual ~TSoundCallBack();
    TSoundCallBack(const TSoundCallBack&) = delete;
    TSoundCallBack& operator=(const TSoundCallBack&) = delete;

    // On the main thread when the voice's sound has ended; `next` is the
    // sound that was queued and not yet reached, else empty.
    virtual void OnSoundFinished(const std::shared_ptr<TSoundInstance>& instance,
                                 const std::shared_ptr<TSound>& next) = 0;

    void AddInstance(const std::shared_ptr<TSoundInstance>& instance);
    void RemoveInstance(const std::shared_ptr<TSoundInstance>& instance);
    size_t AttachedCount() const { return mAttached->size(); }

private:
    std::unique_ptr<std::set<std::weak_ptr<TSoundInstance>, std::owner_less<std::weak_ptr<TSoundInstance>>>> mAttached;
};
