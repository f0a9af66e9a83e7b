// Voices and sound-finished callbacks.
#include "platform/sound/TSoundInstance.h"

#include "platform/sound/TSound.h"
#include "platform/sound/TSoundManager.h"
#include "platform/sound/TSoundStream.h"

#include <vector>

// Ties a voice to its stream, its current and queued sounds and a callback without owning any of
// them. Stop and SetCallBack go through the current sound, while the stream reports a change of
// sound through MoveOn and its own end through DetachStream. The fields are reached under the
// sound lock, and a callback tracks its voices weakly so that it can detach on destruction.
TSoundInstance::TSoundInstance(TSoundStream* stream) : mStream(stream) {}

void TSoundInstance::Stop()
{
    if (std::shared_ptr<TSound> sound = GetSound())
        sound->StopInstance(shared_from_this());
}

void TSoundInstance::SetPaused(bool pause)
{
    TSoundLock lock;
    if (mStream)
        mStream->SetPaused(pause);
}

void TSoundInstance::SetCallBack(TSoundCallBack* callback, const std::shared_ptr<TSound>& next)
{
    if (std::shared_ptr<TSound> sound = GetSound())
        sound->SetInstanceCallBack(shared_from_this(), callback, next);
}

std::shared_ptr<TSound> TSoundInstance::GetSound()
{
    TSoundLock lock;
    // The strong reference is made under the lock and keeps the sound alive after the lock is
    // released.
    return mSound.lock();
}

bool TSoundInstance::IsPlaying()
{
    TSoundLock lock;
    return mStream != nullptr;
}

TSoundStream* TSoundInstance::GetStream()
{
    TSoundLock lock;
    return mStream;
}

void TSoundInstance::SetSound(const std::shared_ptr<TSound>& sound)
{
    TSoundLock lock;
    mSound = sound;
}

std::shared_ptr<TSound> TSoundInstance::TakeNext()
{
    TSoundLock lock;
    // Hands the queued sound out once: a second call, or one after that sound has died, gives
    // empty.
    std::shared_ptr<TSound> next = mNext.lock();
    mNext.reset();
    return next;
}

void TSoundInstance::SetNext(const std::shared_ptr<TSound>& next)
{
    TSoundLock lock;
    mNext = next;
}

TSoundCallBack* TSoundInstance::GetCallBack()
{
    TSoundLock lock;
    return mCallBack;
}

void TSoundInstance::SetCallBackPointer(TSoundCallBack* callback)
{
    TSoundLock lock;
    mCallBack = callback;
}

void TSoundInstance::DetachCallBack(TSoundCallBack* callback)
{
    TSoundLock lock;
    if (mCallBack == callback)
        mCallBack = nullptr;
}

void TSoundInstance::MoveOn(TSoundStream* stream)
{
    TSoundLock lock;
    // With nothing queued, or a queued sound that has died, GetSound gives empty from here on and
    // Stop does nothing.
    mSound = mNext;
    mNext.reset();
    mStream = stream;
}

void TSoundInstance::DetachStream(TSoundStream* stream)
{
    TSoundLock lock;
    if (mStream == stream)
        mStream = nullptr;
}

TSoundCallBack::TSoundCallBack()
    : mAttached(std::make_unique<std::set<std::weak_ptr<TSoundInstance>, std::owner_less<std::weak_ptr<TSoundInstance>>>>())
{
}

// A voice whose sound has gone would keep a dangling callback: it is
// detached directly as well.
TSoundCallBack::~TSoundCallBack()
{
    // A copy is walked because RemoveInstance erases from the set, which would invalidate the
    // loop's iterator.
    std::vector<std::weak_ptr<TSoundInstance>> attached(mAttached->begin(), mAttached->end());
    for (const std::weak_ptr<TSoundInstance>& entry : attached) {
        if (std::shared_ptr<TSoundInstance> instance = entry.lock()) {
            instance->SetCallBack(nullptr, nullptr);
            instance->DetachCallBack(this);
        }
    }
}

void TSoundCallBack::AddInstance(const std::shared_ptr<TSoundInstance>& instance)
{
    // Entries compare by ownership, so adding a voice twice keeps one entry.
    mAttached->insert(instance);
}

void TSoundCallBack::RemoveInstance(const std::shared_ptr<TSoundInstance>& instance)
{
    mAttached->erase(instance);
}
