/*
 * Checks how a TTaskList runs, removes and deletes its tasks, above all when a task changes the
 * list while a pass is going over it. ProbeTask records its runs and its deletion in the fixture's
 * log, and the tests compare that log with the exact order expected. TakeLog empties the log, so
 * each comparison covers only what happened since the last one. The list deletes the tasks it
 * still holds; a removed task belongs to whoever removed it.
 */
#include "core/base/TTask.h"
#include "core/base/TTaskList.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

// Logs its runs and its deletion; its action decides whether it goes on.
class ProbeTask : public TTask {
public:
    // The log is kept by reference and written to by the destructor, so it must outlive the task.
    ProbeTask(Log& log, std::string name, std::function<bool()> action = {})
        : mLog(log), mName(std::move(name)), mAction(std::move(action))
    {
    }
    ~ProbeTask() override { mLog.push_back("delete " + mName); }
    // The default of -1 equals none of the kinds used here, so a task is ready unless a test
    // excludes a kind.
    bool IsReady(int kind) override { return kind != readyExceptKind; }
    bool Run() override
    {
        mLog.push_back("run " + mName);
        // Returning false means finished, upon which the list deletes the task; without an action
        // the task goes on.
        return mAction ? mAction() : true;
    }
    int readyExceptKind = -1;

private:
    Log& mLog;
    std::string mName;
    std::function<bool()> mAction;
};

class TTaskListTest : public ::testing::Test {
protected:
    ProbeTask* Make(const std::string& name, std::function<bool()> action = {})
    {
        return new ProbeTask(log, name, std::move(action));
    }
    ProbeTask* Add(const std::string& name, std::function<bool()> action = {})
    {
        ProbeTask* task = Make(name, std::move(action));
        list.Add(task);
        return task;
    }
    Log TakeLog() { return std::exchange(log, {}); }

    Log log;  // declared first: outlives the list's deletions
    TTaskList list;
};

}  // namespace

TEST_F(TTaskListTest, RunsReadyTasksInOrderAndDeletesFinishedOnes)
{
    Add("a");
    Add("b", [] { return false; });
    // Not being ready for kind 0 only skips the task in that pass; it stays in the list and runs
    // for kind 1.
    Add("c")->readyExceptKind = 0;
    list.Run(0);
    EXPECT_EQ(TakeLog(), (Log{"run a", "run b", "delete b"}));
    list.Run(1);
    EXPECT_EQ(TakeLog(), (Log{"run a", "run c"}));
    EXPECT_EQ(list.Count(), 2);
}

TEST_F(TTaskListTest, RemoveUnlinksWithoutDeleting)
{
    ProbeTask* a = Add("a");
    ProbeTask stranger(log, "stranger");
    EXPECT_FALSE(list.Remove(&stranger));
    EXPECT_FALSE(list.Remove(nullptr));
    EXPECT_TRUE(list.Remove(a));
    EXPECT_FALSE(list.Contains(a));
    list.Run(0);
    EXPECT_TRUE(TakeLog().empty());
    delete a;
}

TEST_F(TTaskListTest, TaskRemovedDuringAPassIsSkippedThenUnlinked)
{
    ProbeTask* b = nullptr;
    ProbeTask* a = nullptr;
    // The lambda captures a and b by reference because b gets its value only after this task is
    // added; both are set by the time Run calls it.
    a = Add("a", [&] {
        EXPECT_TRUE(list.Remove(a));
        EXPECT_TRUE(list.Remove(b));
        EXPECT_TRUE(list.Contains(b));  // unlinked only after the pass
        return true;
    });
    b = Add("b");
    Add("c");
    list.Run(0);
    EXPECT_EQ(TakeLog(), (Log{"run a", "run c"}));
    EXPECT_FALSE(list.Contains(a));
    EXPECT_FALSE(list.Contains(b));
    EXPECT_EQ(list.Count(), 1);
    delete a;
    delete b;
    EXPECT_EQ(TakeLog(), (Log{"delete a", "delete b"}));
}

TEST_F(TTaskListTest, DeleteAllDuringAPassStopsThePassAndDeletesAfterIt)
{
    Add("a", [&] {
        // This runs inside the Run of a, so deleting at once would destroy the action while it is
        // executing.
        list.DeleteAll();
        EXPECT_EQ(log, (Log{"run a"}));  // nothing deleted yet
        return true;
    });
    Add("b");
    Add("c");
    list.Run(0);
    EXPECT_EQ(TakeLog(), (Log{"run a", "delete a", "delete b", "delete c"}));
    EXPECT_EQ(list.Count(), 0);
}

TEST_F(TTaskListTest, DeleteAllByAFinishingTaskDeletesItOnce)
{
    Add("a", [&] {
        list.DeleteAll();
        // The task is now due for deletion twice, through DeleteAll and by finishing; the log must
        // show one deletion.
        return false;
    });
    Add("b");
    list.Run(0);
    EXPECT_EQ(TakeLog(), (Log{"run a", "delete a", "delete b"}));
}

TEST_F(TTaskListTest, TaskAddedDuringAPassRunsInTheSamePass)
{
    Add("a", [&] {
        if (list.Count() == 1)
            Add("late", [] { return false; });
        return true;
    });
    list.Run(0);
    EXPECT_EQ(TakeLog(), (Log{"run a", "run late", "delete late"}));
}

TEST_F(TTaskListTest, TaskThatRemovesItselfAndFinishesIsDeletedOnce)
{
    ProbeTask* a = nullptr;
    a = Add("a", [&] {
        // Removal alone would hand the task to the remover, but returning false afterwards leaves
        // its deletion to the list, so the test must not delete it.
        list.Remove(a);
        return false;
    });
    Add("b");
    list.Run(0);
    EXPECT_EQ(TakeLog(), (Log{"run a", "delete a", "run b"}));
    EXPECT_EQ(list.Count(), 1);
}

// A task removed in a pass belongs to whoever removed it, even when the list
// is cleared later in that pass (it may already live in another list).
TEST_F(TTaskListTest, DeleteAllLeavesATaskRemovedEarlierInThePass)
{
    TTaskList other;
    ProbeTask* moved = nullptr;
    Add("a", [&] {
        list.Remove(moved);
        // The task is still linked in the first list until the pass ends, so for a while both
        // lists hold it. The destructor of other deletes it at the end of the test.
        other.Add(moved);
        list.DeleteAll();
        return true;
    });
    moved = Add("moved");
    list.Run(0);
    EXPECT_EQ(TakeLog(), (Log{"run a", "delete a"}));
    EXPECT_TRUE(other.Contains(moved));
    other.Run(0);
    EXPECT_EQ(TakeLog(), (Log{"run moved"}));
}

TEST_F(TTaskListTest, AddingBackARemovedTaskInThePassKeepsIt)
{
    ProbeTask* b = nullptr;
    Add("a", [&] {
        list.Remove(b);
        // Adding cancels the pending removal instead of linking the task twice: b runs in this
        // pass and the count stays 2.
        list.Add(b);
        return true;
    });
    b = Add("b");
    list.Add(b);  // already there: ignored
    list.Run(0);
    EXPECT_EQ(TakeLog(), (Log{"run a", "run b"}));
    EXPECT_EQ(list.Count(), 2);
}

TEST_F(TTaskListTest, NestedPassDefersCleanUpToTheOuterPass)
{
    bool nested = false;
    Add("a", [&] {
        if (!nested) {
            // Must be set before the inner Run, which runs this task again and would otherwise
            // recurse without end.
            nested = true;
            list.Run(0);
        }
        return true;
    });
    Add("b", [] { return false; });
    Add("c");
    list.Run(0);
    // The inner pass runs a, b and c and deletes b at once. The outer pass then goes on behind a,
    // must step over b and runs c a second time.
    EXPECT_EQ(TakeLog(), (Log{"run a", "run a", "run b", "delete b", "run c", "run c"}));
    EXPECT_EQ(list.Count(), 2);
}

TEST_F(TTaskListTest, DestructorDeletesRemainingTasks)
{
    {
        TTaskList local;
        local.Add(Make("x"));
        local.Add(Make("y"));
        local.Add(nullptr);  // logged and ignored
    }
    EXPECT_EQ(TakeLog(), (Log{"delete x", "delete y"}));
}
