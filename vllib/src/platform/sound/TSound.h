// TSound: a named sound asset whose voices (TSoundInstance) play through
// streaming buffers; TSoundData keeps its source, volume group and live
// voices and is what a stream tells when its sound has ended.
#pragma once

#include "core/assets/TAsset.h"
#include "core/base/TString.h"

#include <memory>
#include <set>

class TSound;
class TSoundCallBack;
class TSoundDataSource;
class TSoundInstance;
class TSoundStream;

// What a stream notifies, on the main thread, when the sound it plays has
// ended or it has moved on to a queued sound.
class TStreamNotify {
public:
    virtual ~TStreamNotify() = default;
    virtual void OnStreamNotify(TSoundStream* stream) = 0;
};

class TSoundData : public TStreamNotify {
public:
    void OnStreamNotify(TSoundStream* stream) override;

    // The live voices; the set holds each strongly.
    std::set<std::shared_ptr<TSoundInstance>> mInstances;
    std::shared_ptr<TSoundDataSource> mSource;
    int mGroup = 0;
    // The requested name before any "?".
    TString mName;
    // Null once the sound has begun to die.
    TSound* mOwner = nullptr;
};

class TSound : public TAsset {
    VL_CLASS_IDENTITY(TSound, TAsset)

public:
    TSound();
    ~TSound() override;

    // The shared sound of the name (".ogg" may be left out; "?group=N"
    // chooses the volume group over `group`): `preload` keeps short sounds
    // decoded and longer ones compressed in memory, otherwise the sound
    // streams from its file. Empty, with a log line, when no sound file is found.
    static std::shared_ptr<TSound> Get(const TString& name, bool preload, int group);
    // A new sound registered under the key; only Get makes them.
    static std::shared_ptr<TSound> Create(const TString& key);
    // The live sound registered under the key, or empty.
    static std::shared_ptr<TSound> Find(const TString& key);

    // A new voice; empty with a log line without a source or a sound manager.
    std::shared_ptr<TSoundInstance> Play(bool loop);
    // Stops the voice (its callback runs once); false for an empty pointer.
    bool StopInstance(const std::shared_ptr<TSoundInstance>& instance);
    // True when a voice was stopped.
    bool Stop();
    // True when the sound had a voice.
    bool SetPaused(bool pause);
    // Attaches a callback to the voice, and queues `next` to follow on it
    // without a gap; null and empty detach.
    void SetInstanceCallBack(const std::shared_ptr<TSoundInstance>& instance, TSoundCallBack* callback,
                             const std::shared_ptr<TSound>& next);
    TString GetName() const;
    const std::shared_ptr<TSoundData>& GetData() const { return mData; }

private:
    std::shared_ptr<TSoundData> mData;
};

// The registry key of a sound: "%s;%d;%d" of the base name, the preload
// flag as 0 or 1 and the group.
TString MakeSoundKey(const TString& base, bool preload, int group);
