// TSoundManager: the one owner of the audio device. It keeps every live
// streaming buffer, the master and group volumes, the pause that follows the
// program's focus, the one lock of all sound code ("TSoundManagerMutex") and
// the service thread that keeps the streaming buffers filled.
#pragma once

#include "core/base/TClock.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

class AudioBuffer;
class AudioDevice;
class TSoundStream;

using TSoundStreamRef = std::shared_ptr<TSoundStream>;

// The manager's private record.
struct TSoundManagerState {
    std::shared_ptr<AudioDevice> device;
    std::shared_ptr<AudioBuffer> primary;
    // The owning references of every live stream, oldest first.
    std::list<TSoundStreamRef> streams;
    float masterVolume = 1.0f;
    std::map<int, float> groupVolumes;
    std::thread thread;
    std::mutex wakeMutex;
    std::condition_variable wake;
    std::atomic<bool> stop{false};
    // Streams that ended on the service thread, released on the main thread.
    std::list<TSoundStreamRef> finished;
    // "TSoundManagerMutex": recursive for its holder.
    std::recursive_mutex mutex;
};

class TSoundManager {
public:
    TSoundManager();
    virtual ~TSoundManager();
    TSoundManager(const TSoundManager&) = delete;
    TSoundManager& operator=(const TSoundManager&) = delete;

    // Starts the service thread and opens the audio device; true when the
    // device is ready. Once it has succeeded, later calls only return true.
    bool Init();
    // Main thread, every idle pass: releases the streams that ended and
    // tells the sounds whose voices moved on to a queued sound.
    void Update();
    // One pass of the service thread, with the lock held.
    void Service();

    // The master volume times the group's, or the master volume alone for a
    // group without an entry.
    float GetGroupVolume(int group);
    void SetVolume(float master);
    void SetGroupVolume(int group, float volume);
    // false when the program is deactivated (every stream pauses), true when
    // it is activated again (only those resume).
    void PauseAll(bool active);

    // The streams' registration, under the lock.
    void AddStream(TSoundStream* stream);
    // Drops the stream's owning reference (the stream may die here).
    void RemoveStream(TSoundStream* stream);
    // The caller holds the lock: the stream goes from the active list to the
    // finished list, to be released by the next Update.
    void MoveToFinished(TSoundStream* stream);
    void ApplyAllVolumes();
    void ApplyStreamVolume(TSoundStream* stream);

    void Lock();
    void Unlock();
    TSoundManagerState* GetState() { return mState.get(); }
    AudioDevice* GetDevice() { return mState ? mState->device.get() : nullptr; }

    bool IsInitialised() const { return mInitialised; }
    bool IsShuttingDown() const { return mShuttingDown; }
    bool IsActive() const { return mActive; }
    int UpdateCount() const { return mUpdates; }
    // Service passes that serviced the streams (once more than 500 ms had gone by).
    int UpkeepCount() const { return mUpkeeps; }
    size_t ActiveStreamCount();
    size_t FinishedStreamCount();

private:
    static void ThreadProc(TSoundManager* manager);
    bool OpenDevice();
    void StopThread();
    void ReleaseStreams();

    std::unique_ptr<TSoundManagerState> mState;
    TClock mUpkeepClock;
    bool mInitialised = false;
    bool mShuttingDown = false;
    bool mActive = true;
    int mUpdates = 0;
    std::atomic<int> mUpkeeps{0};
};

// Holds the sound lock for its scope, when the platform, its sound manager
// and the manager's state exist; releases exactly what it took.
class TSoundLock {
public:
    TSoundLock();
    ~TSoundLock();
    TSoundLock(const TSoundLock&) = delete;
    TSoundLock& operator=(const TSoundLock&) = delete;

private:
    TSoundManagerState* mHeld = nullptr;
};

// The platform's sound manager; null without a platform or a manager.
TSoundManager* PlatformSoundManager();
