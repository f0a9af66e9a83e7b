// The unit of work that task lists run, pass after pass.
#pragma once

class TTask {
public:
    TTask() = default;
    virtual ~TTask() = default;
    TTask(const TTask&) = delete;
    TTask& operator=(const TTask&) = delete;

    // Whether the task wants to run in a pass of this kind (0 idle, 1 frame).
    virtual bool IsReady(int kind) { return true; }
    // False means the task is finished; the list running it deletes it.
    virtual bool Run() = 0;
};
