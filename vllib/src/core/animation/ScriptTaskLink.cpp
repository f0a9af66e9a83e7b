// Links between sprite-owned scripts and the platform's task list.
#include "core/animation/ScriptTaskLink.h"

#include "core/base/TAnimTask.h"
#include "platform/app/TPlatform.h"

// Runs a sprite's script task from the platform's list through a slot that the link and the sprite
// share. LinkToPlatformTasks fills the slot and adds the link; CutTaskLink clears mTask, after
// which the link reports ready and its Run returns false.
bool TScriptTaskLink::IsReady(int kind)
{
    return !mSlot->mTask || mSlot->mTask->IsReady(kind);
}

int32_t TScriptTaskLink::MsUntilReady()
{
    return mSlot->mTask ? mSlot->mTask->MsUntilReady() : 0;
}

bool TScriptTaskLink::Run()
{
    TAnimTask* task = mSlot->mTask;
    if (!task)
        return false;
    // The slot outlives this link's deletion by the task's own code.
    std::shared_ptr<TScriptTaskSlot> slot = mSlot;
    // While this is above zero the sprite must not delete the script, whose code may be on the
    // stack.
    ++slot->mRunning;
    bool keep = task->Run();
    --slot->mRunning;
    // The task may have cut its own link while running, so the slot is read again.
    return keep && slot->mTask;
}

std::shared_ptr<TScriptTaskSlot> LinkToPlatformTasks(TAnimTask* task)
{
    auto slot = std::make_shared<TScriptTaskSlot>();
    if (TPlatform* platform = TPlatform::GetInstance()) {
        slot->mTask = task;
        platform->AddTask(new TScriptTaskLink(slot));
    }
    return slot;
}

bool CutTaskLink(const std::shared_ptr<TScriptTaskSlot>& slot)
{
    if (!slot || !slot->mTask)
        return false;
    slot->mTask = nullptr;
    return true;
}
