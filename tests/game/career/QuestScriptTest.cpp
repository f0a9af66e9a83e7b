// The career's quest script in the running engine: the functions it is
// given, the goal test of each step over a quest file the test writes, the
// text record, and a career without quests (no file, free mode, ended).
#include "CareerFixture.h"

#include "career/CareerScriptFunctions.h"
#include "core/scripthost/TScript.h"
#include "state/settings/TSettings.h"

#include <vector>

namespace {

// The functions as the quests know them, in the order they are bound.
const std::vector<std::string> kQuestFunctions = {
    "QueueFunction", "QueuePopUp", "UpdateVinoUltimaePieces", "GetMoney", "GetScene", "GetState",
    "GetVinoUltimaePieces", "GetWineryProductionStage", "OwnsThisBlend", "HasThisLot", "HasEnoughSupplies",
    "HasItem", "HasThisSupply", "HasThisSeed", "GiveMoney", "GiveSupply", "GiveSeed", "GiveWine",
    "GiveVinoUltimaePiece", "GiveBlend", "GiveItem", "RemoveItem", "RemoveWine", "RemoveSupply", "RemoveSeed",
    "RemoveMoney", "UnlockLocation", "UnlockQuest", "UnlockAcceptedQuest", "UnlockWinery", "SetAvailableTxt",
    "SetPendingTxt", "SetFulfilledTxt", "SetReminderTxt", "SetComplete", "SetCondition", "GetSeedQnt",
    "GetSupplyQnt", "GetWineQnt", "AlreadyPlayedMinigame", "GetProducedQuality", "GetProducedBlendType",
    "GetWineryProductionQuantity", "IsWineryProducingGrapes", "SellAllWines", "GetInventoryValue",
};

// Four countries, each with one accepted request whose update answers
// nil, false, 0 and 2; "complete" notes the quest that completed.
const char kGoalQuests[] = R"(
completed = ""
local function Quest(name, answer)
  return { update = function() return answer end,
           complete = function() completed = completed .. name .. ";" end }
end
q_nil = Quest("q_nil", nil)
q_false = Quest("q_false", false)
q_zero = Quest("q_zero", 0)
q_two = Quest("q_two", 2)
)";

// The tests share one pattern: write the quest file, start a career inside RunCareer, change the
// player's state from C++ or Lua, then read the result back through Eval or Requests. The file has
// to be in place before StartCareer, because the career runs it while starting.
class QuestScriptTest : public CareerTest {
protected:
    void WriteQuests(const std::string& text) { mTemp.Write("wd/assets/scripts/quests.lua", text); }

    // Spells out a country's requests in list order as name, colon, state and a trailing space.
    // State 0 is a request unlocked but not accepted, 1 an accepted one. An unknown country gives
    // "(none)", while a known one whose list has run empty gives "".
    static std::string Requests(const char* country)
    {
        std::string list;
        auto& countries = GetPlayerState()->GetCountries();
        // A lookup with find adds no entry, so asking about a country cannot create it and change
        // what a later check sees.
        auto found = countries.find(country);
        if (found == countries.end())
            return "(none)";
        for (const QuestStatus& request : found->second.mRequests)
            list += std::string(request.mQuest.CStr()) + ":" + std::to_string(request.mState) + " ";
        return list;
    }
};

TEST_F(QuestScriptTest, TheQuestScriptGetsItsFunctionsInOrderAndTheyReachTheGame)
{
    WriteQuests("loaded = GetScene()");
    RunCareer([&] {
        MakeProfile("Ann");
        TCarreer* career = StartCareer();
        // A failed ASSERT returns from the lambda only, which is enough to keep the null script
        // from being used below.
        ASSERT_NE(career->GetQuestScript(), nullptr);
        const std::vector<const char*>& bound = QuestScriptFunctions();
        // The C strings are copied into std::string so that the vectors compare by text and not by
        // pointer. Vector equality also checks the order and the length.
        EXPECT_EQ(std::vector<std::string>(bound.begin(), bound.end()), kQuestFunctions);
        for (const std::string& name : kQuestFunctions)
            EXPECT_EQ(Eval("type(" + name + ")"), "function") << name;
        // The file ran after the functions were there, in the career's scene.
        EXPECT_EQ(Eval("loaded"), "italy");

        // Each kind of target: the controller, its text record, the player
        // state and the profile store.
        career->SetStateIndex(8);
        // The script sees the state's name, not the index 8 that was set from C++.
        EXPECT_EQ(Eval("GetState()"), "viewing_cellar");
        // Each setter gets a different text, so two setters writing to the same or to swapped
        // fields would change the joined string checked below.
        Build("SetAvailableTxt('a') SetPendingTxt('p') SetFulfilledTxt('f') SetReminderTxt('r') "
              "SetCondition('deliver') SetComplete(true)");
        const TQuestText& text = career->GetQuestText();
        EXPECT_EQ(std::string(text.GetAvailable().CStr()) + text.GetPending().CStr() + text.GetFulfilled().CStr() +
                      text.GetReminder().CStr() + text.GetCondition().CStr(),
                  "apfrdeliver");
        EXPECT_TRUE(text.IsComplete());
        Build("GiveWine('chianti', 2, 7) GiveMoney(100)");
        // The wine was given with class 2 and is asked for with 1, yet all seven count: the class
        // asked for need not equal the lot's.
        EXPECT_EQ(Eval("GetWineQnt('chianti', 1)"), "7");
        // The 100 just given comes on top of the 2500 the player already had.
        EXPECT_EQ(Eval("GetMoney()"), "2600");
        GetProfileManager()->SetPlayedMinigame(3);
        EXPECT_EQ(Eval("AlreadyPlayedMinigame(3)"), "true");
        Build("QueuePopUp('scripts/vinopiece.lua')");
        EXPECT_EQ(std::string(career->GetPopUps().back().CStr()), "scripts/vinopiece.lua");
    });
}

TEST_F(QuestScriptTest, OnlyTheLowEightBitsOfAClassificationCount)
{
    WriteQuests("");
    RunCareer([&] {
        MakeProfile("Ann");
        StartCareer();
        Build("GiveWine('chianti', 1, 1)");
        // 257 is 0x101, whose low byte is 1, the class given. 258 is 0x102, whose low byte is 2,
        // so the lot of class 1 does not answer to it.
        EXPECT_EQ(Eval("HasThisLot('chianti', 257, 1)"), "true");
        EXPECT_EQ(Eval("HasThisLot('chianti', 258, 1)"), "false");
        // Removing has to cut the class down the same way as asking does, or the single bottle
        // would still be counted below.
        Build("RemoveWine('chianti', 257, 1)");
        EXPECT_EQ(Eval("GetWineQnt('chianti', 0)"), "0");
    });
}

TEST_F(QuestScriptTest, AnUpdateIsMetOnlyWhenItAnswersTrueOrANumberOtherThanZero)
{
    // In Lua 0 counts as true, so a plain Lua truth test would take q_zero as met. The goal test
    // must treat the number 0 like nil and false.
    WriteQuests(kGoalQuests);
    RunCareer([&] {
        MakeProfile("Ann");
        TCarreer* career = StartCareer();
        TPlayerState* player = GetPlayerState();
        player->UnlockAcceptedQuest("a_nil", "q_nil");
        player->UnlockAcceptedQuest("b_false", "q_false");
        player->UnlockAcceptedQuest("c_zero", "q_zero");
        player->UnlockAcceptedQuest("d_two", "q_two");
        // This second request can never be met, so once q_two is closed it is what remains in the
        // country's list.
        player->UnlockAcceptedQuest("d_two", "q_nil");
        // Only accepted first requests are tested.
        player->UnlockQuest("e_available", "q_two");
        player->SetTutorialCompletedFlag(1);
        career->RunScripts(true);

        // The names are appended, so this shows that q_two completed and that it did so once; a
        // second call would give "q_two;q_two;".
        EXPECT_EQ(Eval("completed"), "q_two;");
        EXPECT_EQ(Requests("a_nil"), "q_nil:1 ");
        EXPECT_EQ(Requests("b_false"), "q_false:1 ");
        EXPECT_EQ(Requests("c_zero"), "q_zero:1 ");
        EXPECT_EQ(Requests("d_two"), "q_nil:1 ") << "the request met was closed, the next one waits";
        EXPECT_EQ(Requests("e_available"), "q_two:0 ");

        // A step in which scripts do not run tests nothing.
        player->UnlockAcceptedQuest("f_two", "q_two");
        career->RunScripts(false);
        EXPECT_EQ(Requests("f_two"), "q_two:1 ");
        career->RunScripts(true);
        // The same request that the step without scripts left alone is now met. The country stays
        // known with an empty list, hence "" and not "(none)".
        EXPECT_EQ(Requests("f_two"), "");
    });
}

TEST_F(QuestScriptTest, TheFirstRequestOfANewGameIsTestedAsSoonAsItsTableExists)
{
    // The complete function unlocks a request in the very country being tested, so that country's
    // list changes while the goal test is still at work on it.
    WriteQuests("italy_waiting_tutorial = { update = function() return HasItem('tutorial_done') end,"
                "  complete = function() UnlockQuest('italy', 'italy_next') end }");
    RunCareer([&] {
        TCarreer* career = StartCareer();
        TPlayerState* player = GetPlayerState();
        player->UnlockAcceptedQuest("italy", "italy_waiting_tutorial");
        player->SetTutorialCompletedFlag(1);
        career->RunScripts(true);
        // The item is not there yet, so update answers false and the request stays accepted.
        EXPECT_EQ(Requests("italy"), "italy_waiting_tutorial:1 ");
        player->GiveItem("tutorial_done");
        career->RunScripts(true);
        // The met request is gone and its successor stands in state 0, since UnlockQuest makes it
        // available without accepting it.
        EXPECT_EQ(Requests("italy"), "italy_next:0 ");
    });
}

TEST_F(QuestScriptTest, ATextFunctionThatSetsNothingLeavesThePreviousQuestsText)
{
    WriteQuests("first = { getAvailableText = function() SetAvailableTxt('first text') end }\n"
                "second = { getAvailableText = function() end }");
    RunCareer([&] {
        MakeProfile("Ann");
        TCarreer* career = StartCareer();
        EXPECT_TRUE(career->CallQuestFunction("first", "getAvailableText"));
        // The result tells that the function was found and run, not that it set a text. The text
        // record is shared by all quests and is not cleared between calls, so the first quest's
        // text is still there.
        EXPECT_TRUE(career->CallQuestFunction("second", "getAvailableText"));
        EXPECT_EQ(std::string(career->GetQuestText().GetAvailable().CStr()), "first text");
        // A missing table or function is skipped.
        EXPECT_FALSE(career->CallQuestFunction("third", "getAvailableText"));
        // Here the table exists but lacks the function; the call before it fails for want of the
        // table itself.
        EXPECT_FALSE(career->CallQuestFunction("second", "getPendingText"));
    });
}

TEST_F(QuestScriptTest, WithoutTheQuestFileEveryCallIsSkipped)
{
    RunCareer([&] {
        MakeProfile("Ann");
        TCarreer* career = StartCareer();
        EXPECT_TRUE(LogHas("scripts/quests.lua did not run"));
        // The functions are bound whether or not the file can be run.
        EXPECT_EQ(Eval("type(GetScene)"), "function");
        GetPlayerState()->UnlockAcceptedQuest("france", "france_first");
        GetPlayerState()->SetTutorialCompletedFlag(1);
        career->RunScripts(true);
        // With no table to ask, the request is neither met nor dropped.
        EXPECT_EQ(Requests("france"), "france_first:1 ");
        EXPECT_FALSE(career->CallQuestFunction("france_first", "getPendingText"));
    });
}

TEST_F(QuestScriptTest, AFreeGameHasNeitherQuestsNorTutorial)
{
    WriteQuests("loaded = true");
    mTemp.Write("wd/assets/scripts/tutorialtasks.lua", "tutorial_loaded = true");
    RunCareer([&] {
        MakeProfile("Ann");
        // The mode must be set before StartCareer, which decides there whether to make a quest
        // script.
        GetSettings()->SetCurrentGameMode(kFreeMode);
        TCarreer* career = StartCareer();
        EXPECT_EQ(career->GetQuestScript(), nullptr);
        // With the flag cleared, a missing tutorial script is due to the free mode and not to a
        // tutorial already completed.
        GetPlayerState()->SetTutorialCompletedFlag(0);
        career->RunScripts(true);
        EXPECT_EQ(career->GetTutorialScript(), nullptr);
        // Both files would set a global if they ran; tostring turns an unset one into the text
        // "nil" for the comparison.
        EXPECT_EQ(Eval("tostring(loaded)"), "nil");
        EXPECT_EQ(Eval("tostring(tutorial_loaded)"), "nil");
    });
}

TEST_F(QuestScriptTest, AfterTheCareerTheControllersFunctionsAreGoneAndThePlainOnesStay)
{
    WriteQuests("");
    RunCareer([&] {
        MakeProfile("Ann");
        EndCareer(StartCareer());
        // A removed function must read as nil, so that Lua cannot call into a career that has
        // ended.
        for (const char* gone : {"QueuePopUp", "SetAvailableTxt", "SetComplete", "GetScene", "GetMoney"})
            EXPECT_EQ(Eval(std::string("type(") + gone + ")"), "nil") << gone;
        EXPECT_EQ(Eval("type(CompleteVinoUltimae)"), "function");
        // QueueFunction is among the functions bound for the quests, yet it outlives the career.
        EXPECT_EQ(Eval("type(QueueFunction)"), "function");
        // Queuing still reaches the main script's queue.
        Build("gCommandQueue = {} QueueFunction(print)");
        // Lua compares functions by identity, so this proves that print itself was queued, as the
        // first entry of the fresh table.
        EXPECT_EQ(Eval("gCommandQueue[1] == print"), "true");
    });
}

}  // namespace
