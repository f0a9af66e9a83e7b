#include "state/TLoopCallBack.h"

#include "platform/sound/TSound.h"

void TLoopCallBack::OnSoundFinished(const std::shared_ptr<TSoundInstance>& instance, const std::shared_ptr<TSound>&)
{
    // The voice's sound is the one it has moved on to; queuing it once more
    // keeps it going after this pass ends.
    if (std::shared_ptr<TSound> sound = instance->GetSound())
        instance->SetCallBack(this, sound);
    mPending = false;
}
