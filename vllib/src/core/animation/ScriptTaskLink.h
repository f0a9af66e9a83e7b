// The tie between an animated sprite's scripts and the platform's per-frame
// task list. The sprite owns its scripts; the list owns small link tasks
// that run them. Cutting a link leaves the script to the sprite at once
// (the link finishes at its next pass), and a list that deletes its links
// (at shutdown) never deletes a script the sprite still holds.
#pragma once

#include "core/base/TTask.h"

#include <memory>

class TAnimTask;

struct TScriptTaskSlot {
    TAnimTask* mTask = nullptr;
    // Runs of the task in progress: its code may be on the stack.
    int mRunning = 0;
};

class TScriptTaskLink : public TTask {
public:
    explicit TScriptTaskLink(std::shared_ptr<TScriptTaskSlot> slot) : mSlot(std::move(slot)) {}

    // A cut link is ready at once, so that its pass deletes it.
    bool IsReady(int kind) override;
    int32_t MsUntilReady() override;
    bool Run() override;

private:
    std::shared_ptr<TScriptTaskSlot> mSlot;
};

// Adds a link of the task to the platform's per-frame task list; the slot
// is empty when there is no platform.
std::shared_ptr<TScriptTaskSlot> LinkToPlatformTasks(TAnimTask* task);
// Cuts the link; true when it was in place.
bool CutTaskLink(const std::shared_ptr<TScriptTaskSlot>& slot);
