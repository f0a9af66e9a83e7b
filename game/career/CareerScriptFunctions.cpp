// One binder per script function; the two scripts' lists pick from them.
#include "career/CareerScriptFunctions.h"

#include "career/QueueFunction.h"
#include "career/TCarreer.h"
#include "core/base/DebugLog.h"
#include "core/scripthost/LuaBinding.h"
#include "core/scripthost/TScript.h"
#include "core/windows/TWindowManager.h"
#include "core/windows/TWindowScript.h"
#include "state/TPlayerState.h"
#include "state/saves/TProfileManager.h"

#include <cstring>

namespace {

using P = TPlayerState;
using C = TCarreer;
using M = TProfileManager;

// Tells which pointer of TCareerScriptTargets a binder uses, so that HasTarget can test that
// pointer before the binder runs. kPlain marks a function that needs none of them.
enum class Target { kPlain, kCareer, kPlayer, kProfiles };

// One row of the table: the name a script calls, the target it depends on and the code that binds
// it. mBind is a plain function pointer, so the lambdas in the table must stay without captures.
struct TBinder {
    const char* mName;
    Target mTarget;
    void (*mBind)(lua_State* L, const char* name, const TCareerScriptTargets& t);
};

// The name and the member pointer come from the same token, so the script's name for a function is
// the member's own name: VL_PLAYER(GetMoney) gives "GetMoney" and &P::GetMoney. This works only
// for a member without overloads, because &P::fn would otherwise be ambiguous; those get a row
// written out with a cast.
#define VL_PLAYER(fn) {#fn, Target::kPlayer, [](lua_State* L, const char* n, const TCareerScriptTargets& t) { \
                           LuaBindMember(L, n, t.mPlayer, &P::fn); }}
#define VL_CAREER(fn) {#fn, Target::kCareer, [](lua_State* L, const char* n, const TCareerScriptTargets& t) { \
                           LuaBindMember(L, n, t.mCareer, &C::fn); }}
#define VL_PROFILES(fn) {#fn, Target::kProfiles, [](lua_State* L, const char* n, const TCareerScriptTargets& t) { \
                             LuaBindMember(L, n, t.mProfiles, &M::fn); }}

// The rows' order has no effect, since the callers' name lists decide what is bound and when.
// Names must be unique, because the lookup stops at the first match. A new script function needs a
// row here and an entry in the list of each script that is to bind it.
const TBinder kBinders[] = {
    {"QueueFunction", Target::kPlain,
     [](lua_State* L, const char*, const TCareerScriptTargets&) { BindQueueFunction(L); }},
    {"QueuePopUp", Target::kCareer,
     [](lua_State* L, const char* n, const TCareerScriptTargets& t) {
         // The cast fixes the signature, here the one with a single string, so the member pointer
         // has one definite type even when the name is overloaded.
         LuaBindMember(L, n, t.mCareer, static_cast<void (C::*)(const TString&)>(&C::QueuePopUp));
     }},
    {"RemoveWine", Target::kPlayer,
     [](lua_State* L, const char* n, const TCareerScriptTargets& t) {
         // Selects the form taking a string, a uint8_t and an int. If that signature changes, the
         // build stops here instead of the script getting a different function.
         LuaBindMember(L, n, t.mPlayer, static_cast<void (P::*)(const TString&, uint8_t, int)>(&P::RemoveWine));
     }},
    {"SetTutorialCompleted", Target::kPlayer,
     [](lua_State* L, const char* n, const TCareerScriptTargets& t) {
         // Selects the form without arguments, whatever other forms the class has.
         LuaBindMember(L, n, t.mPlayer, static_cast<void (P::*)()>(&P::SetTutorialCompleted));
     }},
    // The quest texts live in the controller's record.
    {"SetAvailableTxt", Target::kCareer,
     [](lua_State* L, const char* n, const TCareerScriptTargets& t) {
         // The object bound here is the TQuestText inside the controller, not the controller, so
         // the global must not be called once the controller is gone. TCarreer removes this name
         // and the five setters below through its kCareerGlobals list; a further setter bound this
         // way belongs in that list too. kCareer guarantees that mCareer is not null when
         // GetQuestText is called.
         LuaBindMember(L, n, &t.mCareer->GetQuestText(), &TQuestText::SetAvailableTxt);
     }},
    {"SetPendingTxt", Target::kCareer,
     [](lua_State* L, const char* n, const TCareerScriptTargets& t) {
         LuaBindMember(L, n, &t.mCareer->GetQuestText(), &TQuestText::SetPendingTxt);
     }},
    {"SetFulfilledTxt", Target::kCareer,
     [](lua_State* L, const char* n, const TCareerScriptTargets& t) {
         LuaBindMember(L, n, &t.mCareer->GetQuestText(), &TQuestText::SetFulfilledTxt);
     }},
    {"SetReminderTxt", Target::kCareer,
     [](lua_State* L, const char* n, const TCareerScriptTargets& t) {
         LuaBindMember(L, n, &t.mCareer->GetQuestText(), &TQuestText::SetReminderTxt);
     }},
    {"SetComplete", Target::kCareer,
     [](lua_State* L, const char* n, const TCareerScriptTargets& t) {
         LuaBindMember(L, n, &t.mCareer->GetQuestText(), &TQuestText::SetComplete);
     }},
    {"SetCondition", Target::kCareer,
     [](lua_State* L, const char* n, const TCareerScriptTargets& t) {
         LuaBindMember(L, n, &t.mCareer->GetQuestText(), &TQuestText::SetCondition);
     }},
    VL_PLAYER(UpdateVinoUltimaePieces),
    VL_PLAYER(GetMoney),
    VL_CAREER(GetScene),
    VL_CAREER(GetState),
    VL_PLAYER(GetVinoUltimaePieces),
    VL_PLAYER(GetWineryProductionStage),
    VL_PLAYER(OwnsThisBlend),
    VL_PLAYER(HasThisLot),
    VL_PLAYER(HasEnoughSupplies),
    VL_PLAYER(HasItem),
    VL_PLAYER(HasThisSupply),
    VL_PLAYER(HasThisSeed),
    VL_PLAYER(GiveMoney),
    VL_PLAYER(GiveSupply),
    VL_PLAYER(GiveSeed),
    VL_PLAYER(GiveWine),
    VL_PLAYER(GiveVinoUltimaePiece),
    VL_PLAYER(GiveBlend),
    VL_PLAYER(GiveItem),
    VL_PLAYER(RemoveItem),
    VL_PLAYER(RemoveSupply),
    VL_PLAYER(RemoveSeed),
    VL_PLAYER(RemoveMoney),
    VL_PLAYER(UnlockLocation),
    VL_PLAYER(UnlockQuest),
    VL_PLAYER(UnlockAcceptedQuest),
    VL_PLAYER(UnlockWinery),
    VL_PLAYER(GetSeedQnt),
    VL_PLAYER(GetSupplyQnt),
    VL_PLAYER(GetWineQnt),
    VL_PROFILES(AlreadyPlayedMinigame),
    VL_PLAYER(GetProducedQuality),
    VL_PLAYER(GetProducedBlendType),
    VL_PLAYER(GetWineryProductionQuantity),
    VL_PLAYER(IsWineryProducingGrapes),
    VL_PLAYER(SellAllWines),
    VL_PLAYER(GetInventoryValue),
    VL_CAREER(OpenLogoEditor),
    VL_CAREER(SetTaskText),
    VL_CAREER(DisableTaskText),
    VL_CAREER(SetGameOverFlag),
    VL_PROFILES(SaveTutorialChapter),
    VL_PROFILES(LoadTutorialChapter),
    VL_CAREER(SendCloseMessage),
    VL_CAREER(SendButtonMessage),
    VL_PLAYER(ClearSeedsAndSupplies),
    VL_PLAYER(GetItemsQty),
    VL_CAREER(SetTab),
    VL_CAREER(GetTab),
    VL_CAREER(SetMinigameAvailable),
    VL_CAREER(SetTurorialPointer),
    VL_CAREER(DestroyTutorialPointer),
    VL_CAREER(DrawTutorialWindow),
    VL_CAREER(DestroyTutorialWindow),
    VL_PLAYER(OwnsWinery),
    VL_CAREER(EnableWindowByName),
};

#undef VL_PLAYER
#undef VL_CAREER
#undef VL_PROFILES

// The match is exact and case-sensitive. The result points into the constant table, so it stays
// valid and the caller must not free it.
const TBinder* FindBinder(const char* name)
{
    // Compares the characters, not the pointers: a name in a list and the same name in the table
    // are separate literals that need not share an address.
    for (const TBinder& binder : kBinders)
        if (std::strcmp(binder.mName, name) == 0)
            return &binder;
    return nullptr;
}

// Has to be asked before mBind, as the quest text rows dereference mCareer without a test of their
// own.
bool HasTarget(const TBinder& binder, const TCareerScriptTargets& t)
{
    // There is no default label, so a compiler that checks enum switches can point out a new
    // Target without a case.
    switch (binder.mTarget) {
    case Target::kPlain:
        return true;
    case Target::kCareer:
        return t.mCareer != nullptr;
    case Target::kPlayer:
        return t.mPlayer != nullptr;
    case Target::kProfiles:
        return t.mProfiles != nullptr;
    }
    // Reached only by a value outside the enum, which then counts as a target that is not there.
    return false;
}

}  // namespace

// Each name must match a row of kBinders exactly, or BindCareerScriptFunctions logs it and leaves
// it out. The order matters only for names that are bound twice, where the later binding stands.
const std::vector<const char*>& QuestScriptFunctions()
{
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    // The vector stores pointers to literals and owns no text.
    static const std::vector<const char*> names = {
        "QueueFunction", "QueuePopUp", "UpdateVinoUltimaePieces", "GetMoney", "GetScene", "GetState",
        "GetVinoUltimaePieces", "GetWineryProductionStage", "OwnsThisBlend", "HasThisLot", "HasEnoughSupplies",
        "HasItem", "HasThisSupply", "HasThisSeed", "GiveMoney", "GiveSupply", "GiveSeed", "GiveWine",
        "GiveVinoUltimaePiece", "GiveBlend", "GiveItem", "RemoveItem", "RemoveWine", "RemoveSupply", "RemoveSeed",
        "RemoveMoney", "UnlockLocation", "UnlockQuest", "UnlockAcceptedQuest", "UnlockWinery", "SetAvailableTxt",
        "SetPendingTxt", "SetFulfilledTxt", "SetReminderTxt", "SetComplete", "SetCondition", "GetSeedQnt",
        "GetSupplyQnt", "GetWineQnt", "AlreadyPlayedMinigame", "GetProducedQuality", "GetProducedBlendType",
        "GetWineryProductionQuantity", "IsWineryProducingGrapes", "SellAllWines", "GetInventoryValue",
    };
    return names;
}

// Names such as GetMoney are in both lists. As the two scripts share the main script's globals,
// binding this list sets those names again, and a function that only the quest list names, such as
// HasItem, can still be reached from the tutorial script once the quest list has been bound.
const std::vector<const char*>& TutorialScriptFunctions()
{
    static const std::vector<const char*> names = {
        "QueueFunction", "GetMoney", "UnlockWinery", "GetScene", "GetState", "GetVinoUltimaePieces",
        "OwnsThisBlend", "HasThisLot", "HasEnoughSupplies", "GiveMoney", "GiveSupply", "GiveSeed", "GiveItem",
        "RemoveItem", "OpenLogoEditor", "SetTaskText", "DisableTaskText", "SetGameOverFlag",
        "SetTutorialCompleted", "SaveTutorialChapter", "LoadTutorialChapter", "SendCloseMessage",
        "SendButtonMessage", "ClearSeedsAndSupplies", "GetItemsQty", "SetTab", "GetTab", "SetMinigameAvailable",
        "SetTurorialPointer", "DestroyTutorialPointer", "UnlockLocation", "UnlockQuest", "UnlockAcceptedQuest",
        "GetProducedQuality", "GetProducedBlendType", "GetWineryProductionQuantity", "DrawTutorialWindow",
        "DestroyTutorialWindow", "OwnsWinery", "IsWineryProducingGrapes", "EnableWindowByName",
    };
    return names;
}

// Takes each name through FindBinder, then HasTarget, then the row's mBind. A name that fails one
// of the first two steps is skipped and the rest are still bound, so a script can start with part
// of its functions.
void BindCareerScriptFunctions(lua_State* L, const std::vector<const char*>& names,
                               const TCareerScriptTargets& targets)
{
    if (!L)
        return;
    // Collected over the whole loop so that one missing object costs one log line: without a
    // player state, GetMoney, HasItem, GiveMoney and many more are skipped but reported together.
    bool missingTarget = false;
    for (const char* name : names) {
        const TBinder* binder = FindBinder(name);
        if (!binder) {
            // An unknown name is a mismatch between a list and the table, so each one is logged by
            // name.
            DebugLog("BindCareerScriptFunctions: no function %s", name);
            continue;
        }
        if (HasTarget(*binder, targets))
            binder->mBind(L, name, targets);
        else
            missingTarget = true;
    }
    if (missingTarget)
        DebugLog("BindCareerScriptFunctions: no player state or profile store, their functions are left out");
}

// The order of the steps matters: the globals are set before RunScript, because the file's
// top-level code may already call them.
TScript* StartCareerScript(const std::vector<const char*>& names, const TCareerScriptTargets& targets,
                           const char* file)
{
    TWindowManager* manager = TWindowManager::GetInstance();
    TWindowScript* main = manager ? manager->GetScript() : nullptr;
    // Tested before anything is created, so a null result leaves the caller nothing to delete.
    if (!main) {
        DebugLog("StartCareerScript: no main window script to run %s in", file);
        return nullptr;
    }
    // From here on the function returns this object on every path, and the caller has to delete it
    // even when the file fails.
    TScript* script = main->CreateThreadScript();
    // The coroutine's state is the main script's: "_SCRIPT" stays the
    // window script, which owns the wrappers handed out there.
    lua_State* L = script->GetState();
    // The value is the window script's address, not the new coroutine's. Lua does not manage the
    // lifetime of a light userdata, and lua_setglobal pops it, which leaves the stack as it was.
    lua_pushlightuserdata(L, main);
    lua_setglobal(L, "_SCRIPT");
    BindCareerScriptFunctions(L, names, targets);
    // A failure does not change the result, so a non-null return does not tell the caller that the
    // file ran.
    if (!script->RunScript(file))
        DebugLog("StartCareerScript: %s did not run", file);
    return script;
}
