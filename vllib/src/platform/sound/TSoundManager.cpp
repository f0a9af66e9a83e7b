// The sound manager and its service thread.
#include "platform/sound/TSoundManager.h"

#include "platform/app/TPlatform.h"
#include "platform/sound/SoundError.h"
#include "platform/sound/TSound.h"
#include "platform/sound/TSoundStream.h"
#include "platform/sound/mixer/MixerDevice.h"

#include <chrono>
#include <vector>

namespace {

// A pass services the streams only when more than this has gone by since the last upkeep.
constexpr int32_t kUpkeepInterval = 500;
// The longest sleep between passes. A pass that finds too little time gone by returns at once, so
// an upkeep starts up to about one period after the interval has run out.
constexpr auto kServicePeriod = std::chrono::milliseconds(50);

// Weak copies let the callers walk the streams while upkeep or a notification changes the list,
// without keeping a removed stream alive.
std::vector<std::weak_ptr<TSoundStream>> Snapshot(const std::list<TSoundStreamRef>& streams)
{
    return {streams.begin(), streams.end()};
}

// Takes the entry for the stream out of the list; the caller decides when it dies.
TSoundStreamRef Extract(std::list<TSoundStreamRef>& streams, const TSoundStream* stream)
{
    for (auto it = streams.begin(); it != streams.end(); ++it) {
        if (it->get() == stream) {
            // Moved out before the erase, so that erasing the node does not destroy the stream.
            TSoundStreamRef found = std::move(*it);
            streams.erase(it);
            return found;
        }
    }
    return nullptr;
}

}  // namespace

TSoundManager* PlatformSoundManager()
{
    TPlatform* platform = TPlatform::GetInstance();
    return platform ? platform->GetSoundManager() : nullptr;
}

TSoundLock::TSoundLock()
{
    TSoundManager* manager = PlatformSoundManager();
    // The state is remembered so that the destructor unlocks the very mutex taken here. Without a
    // manager the scope simply runs unlocked.
    mHeld = manager ? manager->GetState() : nullptr;
    if (mHeld)
        mHeld->mutex.lock();
}

TSoundLock::~TSoundLock()
{
    if (mHeld)
        mHeld->mutex.unlock();
}

TSoundManager::TSoundManager() : mState(std::make_unique<TSoundManagerState>()) {}

TSoundManager::~TSoundManager()
{
    // The thread is joined first so that no pass runs while the lists are emptied. The streams go
    // before the device their buffers came from, and the state goes last because dying streams
    // still take its lock.
    StopThread();
    mShuttingDown = true;
    ReleaseStreams();
    mState->primary.reset();
    mState->device.reset();
    mState.reset();
}

void TSoundManager::Lock()
{
    mState->mutex.lock();
}

void TSoundManager::Unlock()
{
    mState->mutex.unlock();
}

bool TSoundManager::Init()
{
    if (mInitialised)
        return true;
    // After a failed OpenDevice the thread is already running; a retry must not assign over a
    // joinable std::thread, which would terminate the program.
    if (!mState->thread.joinable())
        mState->thread = std::thread(&TSoundManager::ThreadProc, this);
    {
        std::lock_guard lock(mState->mutex);
        mUpkeepClock.Reset();
        mUpkeepClock.Start();
    }
    if (!OpenDevice())
        return false;
    mInitialised = true;
    return true;
}

bool TSoundManager::OpenDevice()
{
    std::shared_ptr<AudioDevice> device;
    if (DxFailed(AudioDevice::Create(&device), kDxFileSoundManager, __LINE__))
        return false;
    TPlatform* platform = TPlatform::GetInstance();
    const void* window = platform ? platform->GetData()->mMainWindow : nullptr;
    if (DxFailed(device->SetCooperativeLevel(window, kCoopPriority), kDxFileSoundManager, __LINE__))
        return false;
    AudioBufferDesc desc;
    desc.flags = kBufferPrimary;
    std::shared_ptr<AudioBuffer> primary;
    if (DxFailed(device->CreateBuffer(desc, &primary), kDxFileSoundManager, __LINE__))
        return false;
    // The mix keeps its own format when this is refused.
    primary->SetFormat(AudioFormat{44100, 2, 16});
    // Nothing is published until each required step has succeeded, so a failure drops the local
    // device and leaves the state as it was.
    std::lock_guard lock(mState->mutex);
    mState->device = std::move(device);
    mState->primary = std::move(primary);
    return true;
}

// The thread's sleeps end at once when the manager stops it.
void TSoundManager::ThreadProc(TSoundManager* manager)
{
    TSoundManagerState& state = *manager->mState;
    while (!state.stop) {
        {
            std::lock_guard lock(state.mutex);
            // Checked again because StopThread may have set the flag while this thread waited for
            // the mutex.
            if (!state.stop)
                manager->Service();
        }
        std::unique_lock wait(state.wakeMutex);
        state.wake.wait_for(wait, kServicePeriod, [&] { return state.stop.load(); });
    }
}

void TSoundManager::StopThread()
{
    {
        std::lock_guard lock(mState->mutex);
        // The flag is set under the wake mutex so that the change cannot fall between the thread's
        // test of it and its sleep, where the notification would be lost.
        std::lock_guard wake(mState->wakeMutex);
        mState->stop = true;
    }
    mState->wake.notify_all();
    // Both locks are released by now; the thread needs them to finish its pass and see the flag,
    // so joining under them would deadlock.
    if (mState->thread.joinable())
        mState->thread.join();
}

void TSoundManager::Service()
{
    if (mUpkeepClock.GetTime() <= kUpkeepInterval)
        return;
    ++mUpkeeps;
    bool restart = true;
    while (restart) {
        restart = false;
        mUpkeepClock.Reset();
        mUpkeepClock.Start();
        std::vector<std::weak_ptr<TSoundStream>> streams = Snapshot(mState->streams);
        // Newest streams go first. When one ends, the pass starts over with a fresh snapshot and
        // clock; each restart leaves one active stream fewer, so the loop comes to an end.
        for (auto it = streams.rbegin(); it != streams.rend(); ++it) {
            TSoundStreamRef stream = it->lock();
            if (stream && !stream->Upkeep(false)) {
                MoveToFinished(stream.get());
                restart = true;
                break;
            }
        }
    }
}

void TSoundManager::Update()
{
    std::lock_guard lock(mState->mutex);
    ++mUpdates;
    // Moved aside first: the dying streams' callbacks may stop other voices,
    // which erases from the finished list.
    std::list<TSoundStreamRef> finished;
    finished.swap(mState->finished);
    finished.clear();
    // Taken after the finished streams have died, so voices stopped by their callbacks are not
    // visited. The strong references below keep stream and target alive through a notification
    // that removes them.
    for (const std::weak_ptr<TSoundStream>& entry : Snapshot(mState->streams)) {
        TSoundStreamRef stream = entry.lock();
        if (!stream)
            continue;
        // Reading the pending target does not clear it: it comes back on each Update until
        // SetPendingNotify or another switch replaces it, or the target dies.
        if (std::shared_ptr<TStreamNotify> target = stream->GetPendingNotify())
            target->OnStreamNotify(stream.get());
    }
}

float TSoundManager::GetGroupVolume(int group)
{
    std::lock_guard lock(mState->mutex);
    auto entry = mState->groupVolumes.find(group);
    // With a master of 0.5 and a group entry of 0.4 the result is 0.2; a group without an entry
    // gets 0.5.
    return entry == mState->groupVolumes.end() ? mState->masterVolume : mState->masterVolume * entry->second;
}

void TSoundManager::SetVolume(float master)
{
    {
        std::lock_guard lock(mState->mutex);
        mState->masterVolume = master;
    }
    ApplyAllVolumes();
}

void TSoundManager::SetGroupVolume(int group, float volume)
{
    {
        std::lock_guard lock(mState->mutex);
        mState->groupVolumes[group] = volume;
    }
    ApplyAllVolumes();
}

void TSoundManager::PauseAll(bool active)
{
    std::lock_guard lock(mState->mutex);
    // Set before the streams are visited: resuming goes through Play, which asks IsActive and
    // would leave the buffer stopped if this were still false.
    mActive = active;
    for (const std::weak_ptr<TSoundStream>& entry : Snapshot(mState->streams))
        if (TSoundStreamRef stream = entry.lock())
            stream->SetSuspended(!active);
    if (active)
        ApplyAllVolumes();
}

void TSoundManager::AddStream(TSoundStream* stream)
{
    std::lock_guard lock(mState->mutex);
    // Ownership of the raw pointer passes to the list here, so a stream may be added only once; a
    // second shared_ptr made from the same pointer would delete it twice.
    mState->streams.push_back(TSoundStreamRef(stream));
}

void TSoundManager::RemoveStream(TSoundStream* stream)
{
    std::lock_guard lock(mState->mutex);
    // Both references are released at the end of the scope, before the guard, so a stream that
    // dies here does so under the lock and already out of the lists.
    TSoundStreamRef active = Extract(mState->streams, stream);
    TSoundStreamRef finished = Extract(mState->finished, stream);
}

void TSoundManager::MoveToFinished(TSoundStream* stream)
{
    // A stream that is not in the active list, such as one already finished, is left where it is.
    if (TSoundStreamRef found = Extract(mState->streams, stream))
        mState->finished.push_back(std::move(found));
}

void TSoundManager::ApplyAllVolumes()
{
    std::lock_guard lock(mState->mutex);
    for (const std::weak_ptr<TSoundStream>& entry : Snapshot(mState->streams))
        if (TSoundStreamRef stream = entry.lock())
            ApplyStreamVolume(stream.get());
}

// Set slightly off first, then exactly: every reapplication changes the buffer's volume.
void TSoundManager::ApplyStreamVolume(TSoundStream* stream)
{
    // A volume of 0.3 is set as 0.35 and then 0.3, and 1.0 as 0.95 and then 1.0. The detour leans
    // towards the middle, so it stays within 0 to 1 for volumes in that range.
    float volume = GetGroupVolume(stream->GetGroup());
    stream->SetVolume(volume < 0.5f ? volume + 0.05f : volume - 0.05f);
    stream->SetVolume(volume);
}

size_t TSoundManager::ActiveStreamCount()
{
    std::lock_guard lock(mState->mutex);
    return mState->streams.size();
}

size_t TSoundManager::FinishedStreamCount()
{
    std::lock_guard lock(mState->mutex);
    return mState->finished.size();
}

// The finished streams go first, then the active ones; their ends reach the
// sounds, but no callback runs while shutting down.
void TSoundManager::ReleaseStreams()
{
    std::lock_guard lock(mState->mutex);
    while (!mState->finished.empty() || !mState->streams.empty()) {
        // The streams die from a local list, so a notification that removes another stream edits
        // the member lists and not the one being cleared. The outer loop runs until both are
        // empty.
        std::list<TSoundStreamRef> dying;
        dying.swap(mState->finished.empty() ? mState->streams : mState->finished);
        dying.clear();
    }
}
