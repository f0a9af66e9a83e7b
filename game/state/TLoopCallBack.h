// TLoopCallBack: the callback of the game's jingle voices. A jingle is
// played with the music queued behind it; when the jingle ends the voice has
// moved on to the music, and the callback queues the music behind itself
// again, so that it repeats without a gap. Its pending flag tells the owner
// (the career, the music player) that a jingle it started still plays.
#pragma once

#include "platform/sound/TSoundInstance.h"

class TLoopCallBack : public TSoundCallBack {
public:
    // Set by the owner when it starts a jingle with this callback attached.
    void SetPending() { mPending = true; }
    bool IsPending() const { return mPending; }
    void ClearPending() { mPending = false; }

    // Attaches itself to the voice again with the voice's own sound queued
    // behind it (nothing when that sound is gone or the voice has stopped),
    // and clears the pending flag.
    void OnSoundFinished(const std::shared_ptr<TSoundInstance>& instance, const std::shared_ptr<TSound>& next) override;

private:
    bool mPending = false;
};
