// The career's tutorial script in the running engine: the functions it is
// given, its life over a tutorial file the test writes, the task line, the
// arrow and the animation window it draws.
#include "CareerFixture.h"

#include "career/CareerScriptFunctions.h"
#include "core/scripthost/TScript.h"
#include "core/windows/TImage.h"

#include <vector>

namespace {

// The order counts as well as the names: the first test compares this list element by element with
// the functions the career binds, so adding, removing or moving one there means the same change
// here.
const std::vector<std::string> kTutorialFunctions = {
    "QueueFunction", "GetMoney", "UnlockWinery", "GetScene", "GetState", "GetVinoUltimaePieces",
    "OwnsThisBlend", "HasThisLot", "HasEnoughSupplies", "GiveMoney", "GiveSupply", "GiveSeed", "GiveItem",
    "RemoveItem", "OpenLogoEditor", "SetTaskText", "DisableTaskText", "SetGameOverFlag",
    "SetTutorialCompleted", "SaveTutorialChapter", "LoadTutorialChapter", "SendCloseMessage",
    "SendButtonMessage", "ClearSeedsAndSupplies", "GetItemsQty", "SetTab", "GetTab", "SetMinigameAvailable",
    "SetTurorialPointer", "DestroyTutorialPointer", "UnlockLocation", "UnlockQuest", "UnlockAcceptedQuest",
    "GetProducedQuality", "GetProducedBlendType", "GetWineryProductionQuantity", "DrawTutorialWindow",
    "DestroyTutorialWindow", "OwnsWinery", "IsWineryProducingGrapes", "EnableWindowByName",
};

// A tutorial that counts its turns and stops at the first chapter.
const char kCountingTutorial[] = R"(
turns = 0
chapter = LoadTutorialChapter()
return function()
  while true do
    turns = turns + 1
    coroutine.yield()
  end
end
)";

// Each test writes its tutorial file before RunCareer, so the file is in place when the career's
// first script step creates the script. The Lua globals turns and chapter then show from outside
// how far the script has run.
class TutorialScriptTest : public CareerTest {
protected:
    void WriteTutorial(const std::string& text) { mTemp.Write("wd/assets/scripts/tutorialtasks.lua", text); }

    // A career whose tutorial runs, its script created by a first step.
    TCarreer* StartTutorial()
    {
        // Even a step with false creates the script and runs it to its first yield, so a test that
        // starts here begins with turns at 1.
        MakeProfile("Ann");
        TCarreer* career = StartCareer();
        career->RunScripts(false);
        return career;
    }

    // Counts direct children only. Counting, where a lookup would stop at the first match, is what
    // reveals a second window left under the same name.
    static int ChildrenNamed(TWindow* parent, const char* name)
    {
        int count = 0;
        for (TWindow* child : parent->GetChildren())
            count += child->GetName() == name ? 1 : 0;
        return count;
    }
};

TEST_F(TutorialScriptTest, TheTutorialGetsItsFunctionsWithThePointerSpeltAsScriptsKnowIt)
{
    WriteTutorial(kCountingTutorial);
    RunCareer([&] {
        StartTutorial();
        // The bound names are C strings; copying them into std::string makes the comparison go by
        // text and not by address.
        const std::vector<const char*>& bound = TutorialScriptFunctions();
        EXPECT_EQ(std::vector<std::string>(bound.begin(), bound.end()), kTutorialFunctions);
        for (const std::string& name : kTutorialFunctions)
            EXPECT_EQ(Eval("type(" + name + ")"), "function") << name;
        // The usual spelling must stay unbound, since scripts call the function as
        // SetTurorialPointer.
        EXPECT_EQ(Eval("type(SetTutorialPointer)"), "nil");
        // A new profile starts at the first chapter.
        EXPECT_EQ(Eval("chapter"), "chapter1");
    });
}

TEST_F(TutorialScriptTest, TheTutorialIsCreatedInTheFirstStepAndResumedInEachStepThatRunsScripts)
{
    WriteTutorial(kCountingTutorial);
    RunCareer([&] {
        MakeProfile("Ann");
        TCarreer* career = StartCareer();
        EXPECT_EQ(career->GetTutorialScript(), nullptr);
        // A task text is set and the refresh flag cleared first, so that the empty line and the
        // raised flag seen below can only come from the script's creation.
        career->SetTaskText("task_buy_winery");
        career->ClearRefreshFlag();
        // Created whatever the step says, with an empty task line.
        career->RunScripts(false);
        ASSERT_NE(career->GetTutorialScript(), nullptr);
        // Loading the file sets turns to 0, and the first resume raises it to 1 before yielding.
        EXPECT_EQ(Eval("turns"), "1");
        EXPECT_TRUE(career->GetTaskText().IsEmpty());
        EXPECT_TRUE(career->NeedsRefresh());

        // Once the script exists, a step with false no longer resumes it; the two steps with true
        // then take turns from 1 to 3.
        career->RunScripts(false);
        EXPECT_EQ(Eval("turns"), "1");
        career->RunScripts(true);
        career->RunScripts(true);
        EXPECT_EQ(Eval("turns"), "3");

        // The Lua loop never ends by itself, so turns staying at 3 after another step with true
        // shows that completion stops the resuming.
        Build("SetTutorialCompleted()");
        EXPECT_TRUE(GetPlayerState()->IsTutorialCompleted());
        career->RunScripts(true);
        EXPECT_EQ(Eval("turns"), "3");
    });
}

TEST_F(TutorialScriptTest, ACompletedTutorialCreatesNoScriptAndNoTaskLine)
{
    WriteTutorial(kCountingTutorial);
    RunCareer([&] {
        // The flag is changed in the save's text, so the career meets a completed tutorial from
        // its very first step.
        MakeProfile("Ann", [](std::string& save) {
            ReplaceOnce(save, "<completed>0</completed>", "<completed>1</completed>");
        });
        TCarreer* career = StartCareer();
        career->RunScripts(true);
        EXPECT_EQ(career->GetTutorialScript(), nullptr);
        EXPECT_TRUE(career->GetTaskText().IsEmpty());
        // Still nil and not 0: the file's top-level code, which sets turns, has not run either.
        EXPECT_EQ(Eval("tostring(turns)"), "nil");
    });
}

TEST_F(TutorialScriptTest, TheTaskLineHoldsTheLabelAndEachChangeAsksTheHudToRefresh)
{
    WriteTutorial(kCountingTutorial);
    RunCareer([&] {
        TCarreer* career = StartTutorial();
        // Cleared before each of the two calls, so that each refresh seen belongs to the call just
        // made.
        career->ClearRefreshFlag();
        Build("SetTaskText('task_buy_winery')");
        EXPECT_EQ(std::string(career->GetTaskText().CStr()), "task_buy_winery");
        EXPECT_TRUE(career->NeedsRefresh());
        career->ClearRefreshFlag();
        Build("DisableTaskText()");
        EXPECT_TRUE(career->GetTaskText().IsEmpty());
        EXPECT_TRUE(career->NeedsRefresh());
    });
}

TEST_F(TutorialScriptTest, TheTaskNameComesFromCurrentTaskAndIsWhatTheChapterSaves)
{
    WriteTutorial(kCountingTutorial);
    RunCareer([&] {
        TCarreer* career = StartTutorial();
        // The counting tutorial sets no currentTask, so the name is empty, and saving it replaces
        // the chapter1 of a new profile with an empty chapter.
        EXPECT_TRUE(career->GetCurrentTaskName().IsEmpty());
        Build("SaveTutorialChapter()");
        EXPECT_EQ(Eval("LoadTutorialChapter()"), "");
        // A currentTask of the wrong type counts as no task and gives an empty name.
        Build("currentTask = 'not a table'");
        EXPECT_TRUE(career->GetCurrentTaskName().IsEmpty());
        Build("currentTask = { name = 'chapter3' } SaveTutorialChapter()");
        EXPECT_EQ(std::string(career->GetCurrentTaskName().CStr()), "chapter3");
        EXPECT_EQ(Eval("LoadTutorialChapter()"), "chapter3");
    });
}

TEST_F(TutorialScriptTest, TheArrowIsOneNamedPictureAtTheLastPlaceGiven)
{
    WriteTutorial(kCountingTutorial);
    // The sizes differ on purpose: 44 by 20 below can only be the left arrow, not the up arrow's
    // 30 by 40.
    WritePicture("gui/tutorial/arrow_up.png", 30, 40, kRed);
    WritePicture("gui/tutorial/arrow_left.png", 44, 20, kGreen);
    RunCareer([&] {
        TCarreer* career = StartTutorial();
        Build("SetTurorialPointer('up', 100, 200) SetTurorialPointer('left', 300, 120)");
        EXPECT_EQ(ChildrenNamed(career, "tutorial_pointer"), 1);
        TImage* arrow = career->GetTutorialPointer();
        ASSERT_NE(arrow, nullptr);
        EXPECT_EQ(arrow->GetName(), "tutorial_pointer");
        EXPECT_EQ(arrow->GetRect().left, 300);
        EXPECT_EQ(arrow->GetRect().top, 120);
        EXPECT_EQ(arrow->GetWidth(), 44) << "the left arrow's picture";
        EXPECT_EQ(arrow->GetHeight(), 20);

        // The second call finds no arrow left and must do nothing.
        Build("DestroyTutorialPointer() DestroyTutorialPointer()");
        EXPECT_EQ(career->GetTutorialPointer(), nullptr);
        EXPECT_EQ(ChildrenNamed(career, "tutorial_pointer"), 0);
    });
}

TEST_F(TutorialScriptTest, TheAnimationWindowIsOneWindowHoldingWhatEachFileDrew)
{
    WriteTutorial(kCountingTutorial);
    WritePicture("gui/tutorial/bg_tooltip.png", 120, 60, kYellow);
    mTemp.Write("wd/assets/scripts/tutorial/first.lua",
                "MakeDialog{ Bitmap{ name = 'first_panel', x = 10, y = 20, image = 'gui/tutorial/bg_tooltip' } }");
    mTemp.Write("wd/assets/scripts/tutorial/second.lua",
                "MakeDialog{ Bitmap{ name = 'second_panel', x = 200, y = 40, image = 'gui/tutorial/bg_tooltip' } }");
    RunCareer([&] {
        TCarreer* career = StartTutorial();
        // The second file is drawn while the first one's window is still open, so it must add to
        // that window and neither replace it nor open another.
        Build("DrawTutorialWindow('scripts/tutorial/first.lua') DrawTutorialWindow('scripts/tutorial/second.lua')");
        EXPECT_EQ(ChildrenNamed(career, "tutorial_animation_window"), 1);
        TWindow* window = career->GetTutorialWindow();
        ASSERT_NE(window, nullptr);
        EXPECT_NE(window->FindChild("first_panel", 1), nullptr);
        EXPECT_NE(window->FindChild("second_panel", 1), nullptr);
        // The second panel starts at x = 200 and its picture is 120 wide, so it ends at 320; the
        // first one ends at 10 + 120 = 130.
        EXPECT_GE(window->GetWidth(), 320) << "grown to hold both";

        Build("DestroyTutorialWindow() DestroyTutorialWindow()");
        EXPECT_EQ(career->GetTutorialWindow(), nullptr);
        EXPECT_EQ(ChildrenNamed(career, "tutorial_animation_window"), 0);
    });
}

}  // namespace
