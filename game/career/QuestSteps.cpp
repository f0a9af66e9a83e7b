/*
 * Loads a quest's step tables once, in the constructor, and calls their functions afresh on each
 * query. CallStep checks the index and makes the call, which leaves its result on the script's
 * stack for the caller to pop. The script must outlive this object, which keeps only a plain
 * pointer to it.
 */
#include "career/QuestSteps.h"

#include "core/scripthost/TLuaObjectWrapper.h"
#include "core/scripthost/TLuaTable.h"
#include "core/scripthost/TScript.h"

TQuestSteps::TQuestSteps(TScript* script, const TString& quest) : mScript(script)
{
    if (!script || quest.IsEmpty())
        return;
    mTable.reset(script->GetGlobalTable(quest));
    if (!mTable)
        return;
    std::unique_ptr<TLuaTable> steps(mTable->GetTable("steps"));
    if (!steps)
        return;
    // Lua counts from 1 and mSteps from 0, so the table at index 1 becomes step 0. Tables after a
    // gap are not read.
    for (int index = 1;; ++index) {
        std::unique_ptr<TLuaTable> step(steps->GetTableAt(index));
        if (!step)
            break;
        mSteps.push_back(std::move(step));
    }
}

TQuestSteps::~TQuestSteps() = default;

bool TQuestSteps::CallStep(int step, const char* function) const
{
    if (step < 0 || step >= GetStepCount())
        return false;
    std::unique_ptr<TLuaFunction> call(mSteps[size_t(step)]->GetFunction(function));
    return call && call->Call();
}

bool TQuestSteps::IsStepDone(int step) const
{
    // The pop runs only after a successful call; otherwise it would take a value that belongs to
    // something else.
    return CallStep(step, "condition") && mScript->PopBool();
}

bool TQuestSteps::IsStepPassed(int step) const
{
    // A condition that fails when called also counts as passed, as does a step out of range, so
    // the hint moves on to the next step.
    if (!CallStep(step, "condition"))
        return true;
    return mScript->PopBool();
}

TString TQuestSteps::StepString(int step, const char* function) const
{
    return CallStep(step, function) ? mScript->PopString() : TString();
}

TString TQuestSteps::GetStepText(int step) const
{
    return StepString(step, "text");
}

TString TQuestSteps::GetStepHint(int step) const
{
    return StepString(step, "hint");
}

bool TQuestSteps::CallReminder() const
{
    if (!mTable)
        return false;
    std::unique_ptr<TLuaFunction> call(mTable->GetFunction("getReminderText"));
    if (!call || !call->Call())
        return false;
    // The text comes back through the reminder setter, not as a result.
    lua_pop(mScript->GetState(), 1);
    return true;
}
