// A new player's career, started from the title screen on the content the
// build made, opens with the tutorial in Italy: its arrow over the winery,
// its note beside it, its task in the goals tab and its welcome dialog; a
// picture of the scene is kept for people to look at.
#include "TitleScreenFixture.h"

#include "career/TCarreer.h"

namespace {

class TutorialStartTest : public TitleScreenTest {};

TEST_F(TutorialStartTest, ANewCareerOpensWithTheTutorialInItaly)
{
    Run("", [&](TPlatform* platform) {
        ASSERT_NO_FATAL_FAILURE(StartNewCareer(platform));
        ASSERT_TRUE(PumpUntil(platform, [] {
            TCarreer* game = TCarreer::GetInstance();
            return game && game->GetTutorialPointer() && game->GetTutorialWindow();
        })) << LogText();
        TCarreer* game = TCarreer::GetInstance();
        EXPECT_STREQ(game->GetCurrentTaskName().CStr(), "chapter1");
        EXPECT_STREQ(game->GetTaskText().CStr(), "task_buy_winery");

        // The welcome comes up over the scene; after it the note fades in.
        ASSERT_TRUE(PumpUntil(platform, [] { return FindOnTop<TButton>("ok") != nullptr; })) << LogText();
        KeepScreenshot(platform, "career-tutorial-welcome.png");
        FindOnTop<TButton>("ok")->Press();
        ASSERT_TRUE(PumpUntil(platform, [] { return FindOnTop<TButton>("ok") == nullptr; }));
        auto* note = WindowCast<TFaderWindow>(game->GetTutorialWindow()->FindChild("tutorial_note", -1));
        ASSERT_NE(note, nullptr);
        EXPECT_TRUE(PumpUntil(platform, [note] { return note->GetAlpha() >= 1.0f; }));
        KeepScreenshot(platform, "career-tutorial.png");
        EndGameShell();
    });
    ExpectNoErrorOrMissingLabel();
}

}  // namespace
