// An ordered list of owned tasks, run pass after pass. Tasks may add, remove
// and delete tasks of the list that is running them: removals and deletions
// asked for during a pass take effect when the pass ends.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class TTask;

class TTaskList {
public:
    TTaskList() = default;
    ~TTaskList();
    TTaskList(const TTaskList&) = delete;
    TTaskList& operator=(const TTaskList&) = delete;

    // Appends and takes ownership; a task added during a pass runs in it.
    void Add(TTask* task);
    // Unlinks without deleting (after the pass when one is running); false
    // when the task is not in the list.
    bool Remove(TTask* task);
    // One pass: every ready task runs in the order added; a task that
    // reports it is finished is deleted.
    void Run(int kind);
    // Deletes every task (after the pass when one is running; no task runs
    // in the rest of that pass).
    void DeleteAll();

    // The shortest time until one of the tasks is ready in an idle pass, at
    // most limit ms (limit when the list is empty).
    int32_t MsUntilReady(int32_t limit) const;

    bool IsRunning() const { return mDepth > 0; }
    int Count() const;
    bool Contains(const TTask* task) const;

private:
    void RunTask(int kind, std::size_t index);
    void Unlink(const TTask* task);
    void FinishPass();

    // Slots of tasks finished during a pass are null until the pass ends.
    std::vector<TTask*> mTasks;
    std::vector<TTask*> mPendingRemove;
    std::vector<TTask*> mPendingDelete;
    int mDepth = 0;  // nested passes (a task may run its own list)
};
