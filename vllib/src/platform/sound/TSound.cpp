// Sound assets and the end of their voices.
#include "platform/sound/TSound.h"

#include "core/base/DebugLog.h"
#include "platform/app/TPlatform.h"
#include "platform/sound/TSoundDataSource.h"
#include "platform/sound/TSoundInstance.h"
#include "platform/sound/TSoundManager.h"
#include "platform/sound/TSoundStream.h"
#include "platform/sound/TStreamSpooler.h"

#include <cstdlib>
#include <vector>

namespace {

// Every TSound::Play asks for this much buffer at 16 bits.
constexpr float kBufferSeconds = 2.0f;

// A copy of the set, since StopInstance erases from mInstances while callers loop; the copied
// pointers also keep the voices alive until the loop ends.
std::vector<std::shared_ptr<TSoundInstance>> Voices(const TSoundData& data)
{
    return {data.mInstances.begin(), data.mInstances.end()};
}

}  // namespace

// Preloading and group are part of the key, so one file asked for in two groups gives two assets:
// "hit.ogg" preloaded in group 3 is "hit.ogg;1;3".
TString MakeSoundKey(const TString& base, bool preload, int group)
{
    return TString::Format("%s;%d;%d", base.CStr(), preload ? 1 : 0, group);
}

TSound::TSound() : mData(std::make_shared<TSoundData>())
{
    // A plain back pointer: streams share this data and can hold it after the sound is gone, so
    // the destructor has to clear it.
    mData->mOwner = this;
}

TSound::~TSound()
{
    TSoundLock lock;
    // Detached first: a sound that dies stops its voices without telling anyone.
    for (const std::shared_ptr<TSoundInstance>& instance : Voices(*mData))
        instance->SetCallBackPointer(nullptr);
    // From here on OnStreamNotify finds no owner to hold. Stop still needs mData, so the reset
    // comes last.
    mData->mOwner = nullptr;
    Stop();
    mData.reset();
}

std::shared_ptr<TSound> TSound::Get(const TString& name, bool preload, int group)
{
    if (name.IsEmpty())
        return nullptr;
    // For "hit.ogg?group=3" the base is "hit.ogg" and the group 3, which overrides the argument;
    // other options are dropped from the key and the file name.
    const int question = name.FindChar('?');
    const TString base = question >= 0 ? name.Mid(0, question) : name;
    if (question >= 0) {
        int at = name.Find("group=", 0, question);
        // 6 is the length of "group="; atoi stops at the first character that is not a digit and
        // gives 0 when there is no number.
        if (at >= 0)
            group = std::atoi(name.CStr() + at + 6);
    }
    const TString key = MakeSoundKey(base, preload, group);
    if (std::shared_ptr<TSound> found = Find(key))
        return found;
    std::shared_ptr<TSound> sound = Create(key);
    sound->mData->mName = base;
    sound->mData->mGroup = group;
    // A sound that is not preloaded asks for a source that streams from the file.
    std::shared_ptr<TSoundDataSource> source = CreateSoundDataSource(base, !preload);
    if (!source) {
        DebugLog("TSound::Get: No valid sound file found: %s", base.CStr());
        return nullptr;
    }
    sound->mData->mSource = std::move(source);
    return sound;
}

std::shared_ptr<TSound> TSound::Create(const TString& key)
{
    auto sound = std::make_shared<TSound>();
    // Without an asset manager the sound is still made, but Find cannot return it later.
    if (TAssetManager* manager = GetAssetManager())
        manager->Add(key, sound);
    return sound;
}

std::shared_ptr<TSound> TSound::Find(const TString& key)
{
    TAssetManager* manager = GetAssetManager();
    return manager ? AssetCast<TSound>(manager->Find(key).get()) : nullptr;
}

std::shared_ptr<TSoundInstance> TSound::Play(bool loop)
{
    if (!mData || !mData->mSource) {
        DebugLog("Play of uninitialized sound");
        return nullptr;
    }
    TPlatform* platform = TPlatform::GetInstance();
    if (!platform || !platform->GetSoundManager()) {
        DebugLog("No Sound Manager");
        return nullptr;
    }
    const std::shared_ptr<TSoundDataSource>& source = mData->mSource;
    // The manager owns the stream from its construction on.
    auto* stream = new TSoundStream(platform, std::make_unique<TStreamSpooler>(source), loop, mData->mGroup, mData);
    auto instance = std::make_shared<TSoundInstance>(stream);
    instance->SetSound(AssetCast<TSound>(this));
    // Entered before playback starts, so that Stop and SetPaused reach the voice; OnStreamNotify
    // or StopInstance takes it out again.
    mData->mInstances.insert(instance);
    stream->CreateBuffer(source->GetSampleRate(), source->GetChannels(), 16, kBufferSeconds);
    // A sound that fits in the buffer plays it once; anything else streams.
    const bool fits = !loop && stream->GetBufferSeconds() > source->GetDuration();
    stream->Play(fits);
    // OnStreamNotify reaches the voice through this link; without it, it returns before running a
    // callback or erasing the voice from mInstances.
    stream->SetInstance(instance);
    return instance;
}

bool TSound::StopInstance(const std::shared_ptr<TSoundInstance>& instance)
{
    if (!instance)
        return false;
    // A copy: the caller's pointer may be the set's own entry.
    std::shared_ptr<TSoundInstance> voice = instance;
    TSoundLock lock;
    mData->mInstances.erase(voice);
    TSoundStream* stream = voice->GetStream();
    // A voice that has moved on to another sound's data keeps playing.
    if (stream && stream->GetNotifyTarget() == mData)
        stream->Stop(false);
    // True for any voice given, even one whose stream is gone or was left playing.
    return true;
}

bool TSound::Stop()
{
    std::vector<std::shared_ptr<TSoundInstance>> voices = Voices(*mData);
    for (const std::shared_ptr<TSoundInstance>& voice : voices)
        StopInstance(voice);
    // Tells whether there were voices when the call began, not whether a stream was really
    // stopped.
    return !voices.empty();
}

bool TSound::SetPaused(bool pause)
{
    TSoundLock lock;
    std::vector<std::shared_ptr<TSoundInstance>> voices = Voices(*mData);
    for (const std::shared_ptr<TSoundInstance>& voice : voices)
        if (TSoundStream* stream = voice->GetStream())
            stream->SetPaused(pause);
    return !voices.empty();
}

// Works in three ways. With a next sound, it queues that sound on the voice's stream and sets the
// callback, which may be null. With neither, it clears the callback and the next link. With a
// callback alone, it registers the voice, ties it to this sound and drops the next link.
void TSound::SetInstanceCallBack(const std::shared_ptr<TSoundInstance>& instance, TSoundCallBack* callback,
                                 const std::shared_ptr<TSound>& next)
{
    if (!instance)
        return;
    TSoundLock lock;
    if (next) {
        TSoundStream* stream = instance->GetStream();
        if (!stream || !next->mData || !next->mData->mSource)
            return;
        // The next link is in place before the queue: the stream may move on to it at once.
        std::shared_ptr<TSound> previous = instance->TakeNext();
        instance->SetNext(next);
        // Each queued sound gets a spooler of its own over the shared source. If the stream
        // refuses it, the earlier link is put back and the callback stays as it was.
        if (!stream->Queue(next->mData, std::make_unique<TStreamSpooler>(next->mData->mSource))) {
            instance->SetNext(previous);
            return;
        }
        if (callback)
            callback->AddInstance(instance);
        instance->SetCallBackPointer(callback);
        return;
    }
    if (!callback) {
        instance->SetCallBackPointer(nullptr);
        instance->SetNext(nullptr);
        return;
    }
    // A voice without a stream is left unchanged and is not registered with the callback.
    if (instance->GetStream()) {
        callback->AddInstance(instance);
        instance->SetSound(AssetCast<TSound>(this));
        instance->SetCallBackPointer(callback);
        instance->SetNext(nullptr);
    }
}

TString TSound::GetName() const
{
    return mData ? mData->mName : TString();
}

// Ends one sound of a voice: takes the next link, unregisters and runs the callback, then drops
// the voice if nothing follows.
void TSoundData::OnStreamNotify(TSoundStream* stream)
{
    stream->SetPendingNotify(nullptr);
    // The callback may drop the last reference to the sound.
    std::shared_ptr<TSound> owner = mOwner ? AssetCast<TSound>(mOwner) : nullptr;
    TSoundManager* manager = PlatformSoundManager();
    // During shutdown the voice is still unregistered from its callback, but OnSoundFinished is
    // not called.
    const bool call = !(manager && manager->IsShuttingDown());
    std::shared_ptr<TSoundInstance> instance = stream->GetInstance();
    if (!instance)
        return;
    std::shared_ptr<TSound> next = instance->TakeNext();
    if (TSoundCallBack* callback = instance->GetCallBack()) {
        // Removed before the call, so that a registration made again inside OnSoundFinished is not
        // undone.
        callback->RemoveInstance(instance);
        if (call)
            callback->OnSoundFinished(instance, next);
    }
    // A voice with a next sound goes on playing and stays in the set. The local pointer keeps an
    // erased voice alive until this method returns.
    if (!next)
        mInstances.erase(instance);
}
