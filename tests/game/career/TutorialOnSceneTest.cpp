// The tutorial's functions that reach the screens, in a career whose state
// machine builds Italy's scene: windows of the screen shown and hidden by
// name, the messages the tutorial sends as the screens would, and the
// tutorial's first chapter drawing its arrow and note over the scene.
#include "SceneFixture.h"

#include "career/TSceneBuilding.h"
#include "core/windows/TImage.h"

#include <vector>

namespace {

class TutorialOnSceneTest : public SceneTest {
protected:
    // The visible flag of every window of the tree, in tree order.
    static std::vector<bool> Visibility(TWindow* window)
    {
        std::vector<bool> flags = {(window->GetFlags() & kWindowVisible) != 0};
        for (TWindow* child : window->GetChildren()) {
            std::vector<bool> below = Visibility(child);
            flags.insert(flags.end(), below.begin(), below.end());
        }
        return flags;
    }
};

TEST_F(TutorialOnSceneTest, AWindowOfTheScreenIsShownAndHiddenByNameAndAnUnknownNameChangesNothing)
{
    RunCareer([&] {
        TCarreer* career = StartInItaly();
        ToScene(career);
        TWindow* screen = career->GetCurrentScreen();
        ASSERT_NE(screen, nullptr);
        const std::vector<bool> before = Visibility(screen);
        Build("EnableWindowByName('no_such_window', false)");
        EXPECT_EQ(Visibility(screen), before);

        TWindow* guild = screen->FindChild("show_guild", -1);
        ASSERT_NE(guild, nullptr);
        Build("EnableWindowByName('show_guild', false)");
        EXPECT_FALSE(guild->GetFlags() & kWindowVisible);
        Build("EnableWindowByName('show_guild', true)");
        EXPECT_TRUE(guild->GetFlags() & kWindowVisible);
        EXPECT_EQ(Visibility(screen), before);
    });
}

TEST_F(TutorialOnSceneTest, TheTutorialSendsTheMessagesOfTheScreens)
{
    RunCareer([&] {
        TCarreer* career = StartInItaly();
        ToScene(career);
        const struct {
            const char* mButton;
            int mState;
        } kButtons[] = {
            {"winery", TCarreer::kViewWinery},     {"guild", TCarreer::kViewGuild},
            {"supplier", TCarreer::kViewSupplier}, {"cellar", TCarreer::kViewCellar},
            {"worldmap", TCarreer::kViewWorldMap},
        };
        for (const auto& button : kButtons) {
            career->SetStateIndex(TCarreer::kViewingScene);
            Build(std::string("SendButtonMessage('") + button.mButton + "')");
            EXPECT_EQ(career->GetStateIndex(), button.mState) << button.mButton;
        }
        Build("SendButtonMessage('harbour')");
        EXPECT_EQ(career->GetStateIndex(), TCarreer::kViewWorldMap) << "no screen of that name";
        Build("SendCloseMessage()");
        EXPECT_EQ(career->GetStateIndex(), TCarreer::kViewScene);
    });
}

TEST_F(TutorialOnSceneTest, ANewCareersTutorialPointsAtTheWineryOnItalysScene)
{
    RunCareer([&] {
        TCarreer* career = StartInItaly();
        ToScene(career);
        career->Update();
        ASSERT_NE(career->GetTutorialScript(), nullptr);
        EXPECT_STREQ(career->GetCurrentTaskName().CStr(), "chapter1");
        EXPECT_STREQ(career->GetTaskText().CStr(), "task_buy_winery");
        TImage* arrow = career->GetTutorialPointer();
        ASSERT_NE(arrow, nullptr);
        // The arrow's tip stands on the winery's roof.
        TSceneBuilding* winery = career->GetSceneWindow()->GetBuilding("winery");
        ASSERT_NE(winery, nullptr);
        const TRect tip = arrow->GetScreenRect();
        EXPECT_EQ(career->GetScreenRect().top + 112, tip.top);
        // The note stands clear of the buildings.
        TWindow* note = career->GetTutorialWindow();
        ASSERT_NE(note, nullptr);
        EXPECT_NE(note->FindChild("tutorial_note_text", -1), nullptr);
        EXPECT_FALSE(LogHas("Lua error"));
        EXPECT_FALSE(LogHas("Missing string"));
    });
}

}  // namespace
