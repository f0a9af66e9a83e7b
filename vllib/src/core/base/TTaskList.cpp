// Task list passes with deferred removal and deletion.
#include "core/base/TTaskList.h"

#include "core/base/DebugLog.h"
#include "core/base/PlatformTime.h"
#include "core/base/TTask.h"

#include <algorithm>

namespace {

bool Holds(const std::vector<TTask*>& tasks, const TTask* task)
{
    return std::find(tasks.begin(), tasks.end(), task) != tasks.end();
}

void AddOnce(std::vector<TTask*>& tasks, TTask* task)
{
    if (!Holds(tasks, task))
        tasks.push_back(task);
}

void Drop(std::vector<TTask*>& tasks, const TTask* task)
{
    std::erase(tasks, task);
}

}  // namespace

TTaskList::~TTaskList()
{
    DeleteAll();
}

void TTaskList::Add(TTask* task)
{
    if (!task) {
        DebugLog("TTaskList::Add: null task ignored");
        return;
    }
    if (Holds(mTasks, task)) {
        // Added back after a removal asked for in this pass: it simply stays.
        if (Holds(mPendingRemove, task)) {
            Drop(mPendingRemove, task);
            Drop(mPendingDelete, task);
        } else {
            DebugLog("TTaskList::Add: task already in the list");
        }
        return;
    }
    mTasks.push_back(task);
}

bool TTaskList::Remove(TTask* task)
{
    if (!task || !Holds(mTasks, task))
        return false;
    if (IsRunning())
        AddOnce(mPendingRemove, task);
    else
        Unlink(task);
    return true;
}

int TTaskList::Count() const
{
    return int(std::count_if(mTasks.begin(), mTasks.end(), [](TTask* t) { return t != nullptr; }));
}

bool TTaskList::Contains(const TTask* task) const
{
    return task && Holds(mTasks, task);
}

int32_t TTaskList::MsUntilReady(int32_t limit) const
{
    int32_t wait = limit;
    for (TTask* task : mTasks)
        if (task && !Holds(mPendingRemove, task))
            wait = std::min(wait, task->MsUntilReady());
    return std::max(0, wait);
}

void TTaskList::Unlink(const TTask* task)
{
    auto found = std::find(mTasks.begin(), mTasks.end(), task);
    if (found != mTasks.end())
        mTasks.erase(found);
}

void TTaskList::Run(int kind)
{
    const TPlatformTimeHold samePassSameTime;
    ++mDepth;
    // By index, re-reading the size: tasks appended during the pass are reached.
    for (std::size_t i = 0; i < mTasks.size(); ++i)
        RunTask(kind, i);
    if (--mDepth == 0)
        FinishPass();
}

void TTaskList::RunTask(int kind, std::size_t index)
{
    TTask* task = mTasks[index];
    if (!task || Holds(mPendingRemove, task))
        return;
    if (!task->IsReady(kind) || task->Run())
        return;
    // Finished: the slot is emptied now and compacted when the pass ends. The
    // task leaves both pending lists, so a new task that reuses its address
    // is not mistaken for it.
    mTasks[index] = nullptr;
    Drop(mPendingRemove, task);
    Drop(mPendingDelete, task);
    delete task;
}

void TTaskList::FinishPass()
{
    Drop(mTasks, nullptr);
    // Taken out first: a destructor run below may use this list again.
    std::vector<TTask*> removed;
    std::vector<TTask*> deleted;
    removed.swap(mPendingRemove);
    deleted.swap(mPendingDelete);
    for (TTask* task : removed)
        Unlink(task);
    for (TTask* task : deleted)
        delete task;
}

void TTaskList::DeleteAll()
{
    if (IsRunning()) {
        // A task already removed in this pass belongs to whoever removed it
        // (it may live in another list by now): it is unlinked, not deleted.
        for (TTask* task : mTasks) {
            if (task && !Holds(mPendingRemove, task)) {
                mPendingRemove.push_back(task);
                AddOnce(mPendingDelete, task);
            }
        }
        return;
    }
    std::vector<TTask*> tasks;
    std::vector<TTask*> removed;
    std::vector<TTask*> deleted;
    tasks.swap(mTasks);
    removed.swap(mPendingRemove);
    deleted.swap(mPendingDelete);
    for (TTask* task : tasks) {
        if (!Holds(removed, task) && !Holds(deleted, task))
            delete task;
    }
    for (TTask* task : deleted)
        delete task;
}
