// Stand-in for the sound manager until the sound code arrives: it keeps the
// master volume and the paused state that the platform and the game-state
// object set, and plays nothing.
#pragma once

class TSoundManager {
public:
    TSoundManager() = default;
    virtual ~TSoundManager() = default;

    // Starts the sound output; true when it is ready.
    bool Init() { return mStarted = true; }
    bool IsStarted() const { return mStarted; }
    // The main thread's per-frame service.
    void Update() { ++mUpdates; }
    int UpdateCount() const { return mUpdates; }
    // false pauses every stream, true resumes them.
    void PauseAll(bool active) { mActive = active; }
    bool IsActive() const { return mActive; }
    // The master volume times the group's; a group that does not exist (-1)
    // gives the master volume.
    float GetGroupVolume(int group) const { return mVolume; }
    void SetVolume(float volume) { mVolume = volume; }

private:
    float mVolume = 1.0f;
    bool mActive = true;
    bool mStarted = false;
    int mUpdates = 0;
};
