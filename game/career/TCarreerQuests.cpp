// The career's quest script: its creation with the quests' functions, the
// calls into the quest tables, and the goal test of each step.
#include "career/TCarreer.h"

#include "career/CareerScriptFunctions.h"
#include "core/base/DebugLog.h"
#include "core/scripthost/TLuaTable.h"
#include "core/scripthost/TScript.h"
#include "state/TPlayerState.h"
#include "state/saves/TProfileManager.h"
#include "state/settings/TSettings.h"

#include <memory>

namespace {

constexpr const char kQuestsFile[] = "scripts/quests.lua";

}  // namespace

// A second call starts afresh: the old script is deleted first, and the new one is bound to the
// player state that is current at this moment.
void TCarreer::CreateQuestScript()
{
    delete mQuestScript;
    mQuestScript =
        StartCareerScript(QuestScriptFunctions(), {this, GetPlayerState(), GetProfileManager()}, kQuestsFile);
}

// Null when there is no quest script, no global table of the quest's name or no such function in
// it. The caller owns the function; the table's handle is dropped here on return.
std::unique_ptr<TLuaFunction> TCarreer::FindQuestFunction(const TString& quest, const char* function)
{
    if (!mQuestScript)
        return nullptr;
    std::unique_ptr<TLuaTable> table(mQuestScript->GetGlobalTable(quest));
    return std::unique_ptr<TLuaFunction>(table ? table->GetFunction(function) : nullptr);
}

bool TCarreer::HasQuestFunction(const TString& quest, const char* function)
{
    return FindQuestFunction(quest, function) != nullptr;
}

// True says that the call ran, not what the quest answered. The answer is then still on the
// script's stack, and the caller has to take it off.
bool TCarreer::CallQuestFunction(const TString& quest, const char* function)
{
    std::unique_ptr<TLuaFunction> call = FindQuestFunction(quest, function);
    return call && call->Call();
}

void TCarreer::RunScripts(bool run)
{
    if (GetCurrentGameMode() != kCareerMode)
        return;
    TPlayerState* player = GetPlayerState();
    if (!player)
        return;
    if (!player->IsTutorialCompleted()) {
        // The step that creates the tutorial does not resume it; that starts with a later step,
        // and only when the screens let scripts run.
        if (!mTutorialScript)
            CreateTutorialScript();
        else if (run)
            mTutorialScript->Resume(0);
    }
    if (!run)
        return;
    // Countries in name order; a quest's "complete" may unlock others,
    // which the map keeps without disturbing the walk.
    for (auto& [country, record] : player->GetCountries()) {
        if (record.mRequests.empty() || record.mRequests.front().mState != kRequestAccepted)
            continue;
        // A copy, because "complete" and CloseFirstRequest may change the list the name comes
        // from.
        const TString quest = record.mRequests.front().mQuest;
        if (!CallQuestFunction(quest, "update"))
            continue;
        if (!mQuestScript->PopBool())
            continue;
        // The answer is popped and ignored: a met goal closes the request even when the quest has
        // no "complete".
        if (CallQuestFunction(quest, "complete"))
            mQuestScript->PopBool();
        player->CloseFirstRequest(country);
    }
}
