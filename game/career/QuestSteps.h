// Reading a quest's table in the quest script: the request list and the
// goals tab call each step's functions ("condition", "text", "hint") and
// the quest's "getReminderText" without arguments and take their results.
// A quest without a table, a step without a function or a function that
// fails gives false or an empty text.
#pragma once

#include "core/base/TString.h"

#include <memory>
#include <vector>

class TLuaTable;
class TScript;

class TQuestSteps {
public:
    // The quest's global table in the script; nothing without either.
    TQuestSteps(TScript* script, const TString& quest);
    ~TQuestSteps();

    bool HasTable() const { return mTable != nullptr; }
    // Step tables at 1, 2, 3... up to the first missing one.
    int GetStepCount() const { return int(mSteps.size()); }
    // The step's "condition"; false without one.
    bool IsStepDone(int step) const;
    // A step without "condition" counts as done (the hint's reading).
    bool IsStepPassed(int step) const;
    TString GetStepText(int step) const;
    TString GetStepHint(int step) const;
    // Calls "getReminderText"; false when the table has none.
    bool CallReminder() const;

private:
    bool CallStep(int step, const char* function) const;
    TString StepString(int step, const char* function) const;

    TScript* mScript = nullptr;
    std::unique_ptr<TLuaTable> mTable;
    std::vector<std::unique_ptr<TLuaTable>> mSteps;
};
