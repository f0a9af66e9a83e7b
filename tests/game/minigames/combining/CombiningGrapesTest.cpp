// The combining game's window in the engine, hosted by a window that notes
// the messages that rise from it: the blend's pattern for 3 to 5 grapes and
// its stars, the buttons and keys it takes or passes on, the pause asked by
// a host, quitting, the summary and the globals it leaves behind.
#include "CombiningFixture.h"

#include <algorithm>

#include "core/base/TMessage.h"
#include "core/windows/TButton.h"
#include "core/windows/TImage.h"
#include "core/windows/TText.h"
#include "minigames/combining/TCombiningGrapes.h"
#include "platform/host/TGameState.h"
#include "platform/renderer/TTexture.h"
#include "state/BlendCatalog.h"
#include "state/GameMessages.h"

namespace {

// Runs the whole combining window inside a host window and checks what it takes, what it passes up
// and what it leaves behind. RunGame adds the blends and the host on top of RunBoard, Open puts a
// game into that host, and the tests then press buttons, send keys or call script globals. Results
// come back by three ways: return values, the log of messages that reached the host, and gPauses,
// a script counter raised whenever the pause dialog is opened.
class CombiningGrapesTest : public CombiningTest {
protected:
    // The recipes use only the kinds a, b and c that the base fixture's constructor has written,
    // and have three, four and five grapes to cover each board width.
    CombiningGrapesTest()
    {
        mTemp.Write("wd/assets/data/blend.xml",
                    "<data><trio><recipe><a/><a/><b/></recipe></trio>"
                    "<quartet><recipe><a/><a/><b/><c/></recipe></quartet>"
                    "<quintet><recipe><a/><a/><b/><c/><c/></recipe></quintet></data>");
        WritePicture("minigame3/blend_pattern_blank.png", 380, 260, kYellow);
        WritePicture("minigame3/full_star.png", 24, 24, kRed);
        WritePicture("minigame3/blank_star.png", 24, 24, kBlue);
        // A pause dialog that notes it was opened.
        mTemp.Write("wd/assets/scripts/pause.lua", "gPauses = (gPauses or 0) + 1\nMakeDialog{}\n");
    }

    // Blends are loaded after the grape kinds that their recipes name, and freed before them. The
    // host double from RunBoard is not used, because the game window here deals with its board
    // itself.
    void RunGame(const std::function<void(TestWindow*)>& body)
    {
        RunBoard([&](CombiningHostDouble&) {
            LoadBlends();
            auto* host = new TestWindow("production", TRect(0, 0, kWidth, kHeight));
            host->mConsumeMessages = true;
            TWindowManager::GetInstance()->GetTopModal()->AddChild(host, true);
            body(host);
            FreeBlends();
        });
    }

    // The game joins the host before Setup runs. Its lot starts at 40 bottles so that a result of
    // 0 shows that the game counts only its own. A test that wants the game gone early removes it
    // from the host first and then deletes it.
    static TCombiningGrapes* Open(TestWindow* host, uint8_t blend, uint8_t classification)
    {
        auto* game = new TCombiningGrapes();
        EXPECT_TRUE(host->AddChild(game, true));
        TWineLot lot;
        lot.mKind.mBlend = blend;
        lot.mKind.mClassification = classification;
        lot.mQuantity = 40;
        game->Setup(lot, false);
        return game;
    }

    // Hands the message straight to the window, so the return value tells whether the window took
    // it. This hides the base fixture's Press, which puts a line through the press.
    static bool Press(TCombiningGrapes* game, const char* button)
    {
        TMessage message(kButtonPress, button);
        return game->OnMessage(&message);
    }
};

// The first and the last grape's left edges add up to 310 for every count, which keeps the row
// centred: 65, 155, 245 for three grapes and 47, 101, 155, 209, 263 for five.
TEST_F(CombiningGrapesTest, ThePatternSpacesTheRecipesGrapesByTheirCountAndShowsStarsAboveClassZero)
{
    RunGame([&](TestWindow* host) {
        const struct {
            uint8_t blend;
            int offset;
            int spacing;
        } cases[] = {{1, 65, 90}, {2, 53, 68}, {3, 47, 54}};
        for (const auto& c : cases) {
            SCOPED_TRACE(int(c.blend));
            for (uint8_t classification : {0, 3}) {
                TCombiningGrapes* game = Open(host, c.blend, classification);
                std::vector<int> grapes;
                TWindow* stars = nullptr;
                for (TWindow* child : game->GetPatternPanel()->GetChildren()) {
                    // The grapes are known by their top edge of 177; of the remaining children,
                    // the one that is not a text holds the stars.
                    if (child->GetRect().top == 177)
                        grapes.push_back(child->GetRect().left);
                    else if (!child->IsKindOf(TText::ClassId()))
                        stars = child;
                }
                ASSERT_EQ(grapes.size(), GetBlend(c.blend)->mRecipe.size());
                std::sort(grapes.begin(), grapes.end());
                for (size_t i = 0; i < grapes.size(); ++i)
                    EXPECT_EQ(grapes[i], c.offset + int(i) * c.spacing);
                if (classification == 0) {
                    EXPECT_EQ(stars, nullptr);
                } else {
                    ASSERT_NE(stars, nullptr);
                    const auto full = TTexture::Get("minigame3/full_star.png", 0);
                    std::vector<TWindow*> row = stars->GetChildren();
                    // Sorted by left edge, so that the string reads as on screen whatever the
                    // order of the children. Class 3 gives three full stars and two blank ones, 28
                    // apart from 48 to 160.
                    std::sort(row.begin(), row.end(),
                              [](TWindow* a, TWindow* b) { return a->GetRect().left < b->GetRect().left; });
                    std::string shown;
                    for (TWindow* star : row)
                        shown += WindowCast<TImage>(star)->GetTexture() == full ? 'b' : 'a';
                    EXPECT_EQ(shown, "bbbaa") << "full from the left, blank to the right";
                    EXPECT_EQ(row.front()->GetRect().left, 48);
                    EXPECT_EQ(row.back()->GetRect().left, 160);
                }
                EXPECT_EQ(game->GetResult(), 0) << "the game's own bottles";
                host->RemoveChild(game);
                delete game;
            }
        }
    });
}

// A true return means taken, a false one leaves the message or key to others. The close button,
// Escape and a capital P each open the pause dialog, which brings gPauses to 3.
TEST_F(CombiningGrapesTest, TheWindowTakesItsButtonsAndKeysAndPassesTheTutorialsSkipOn)
{
    RunGame([&](TestWindow* host) {
        TCombiningGrapes* game = Open(host, 1, 0);
        EXPECT_FALSE(Press(game, "skip_tutorial"));
        EXPECT_FALSE(Press(game, "other"));
        EXPECT_TRUE(Press(game, "close"));
        EXPECT_EQ(Eval("gPauses"), "1");
        EXPECT_TRUE(game->OnKeyDown(27, 0));
        EXPECT_TRUE(game->OnKeyDown('P', 0));
        EXPECT_FALSE(game->OnKeyDown('p', 0));
        EXPECT_EQ(Eval("gPauses"), "3");

        // A host that asks for a pause gets the dialog instead of a step.
        const float elapsed = game->GetBoard()->GetElapsed();
        // While the state is "1" a tick opens the dialog and leaves the board's time alone; once
        // it is "0" a tick steps the board by 32 again.
        TGameState::GetInstance()->SetState("pause", "1");
        game->Tick();
        EXPECT_EQ(Eval("gPauses"), "4");
        EXPECT_EQ(game->GetBoard()->GetElapsed(), elapsed);
        TGameState::GetInstance()->SetState("pause", "0");
        game->Tick();
        EXPECT_EQ(game->GetBoard()->GetElapsed(), elapsed + 32);

        EXPECT_TRUE(Press(game, "finish_combining"));
        EXPECT_EQ(Lines(":Message 1011").size(), 1u);
    });
}

TEST_F(CombiningGrapesTest, QuittingGivesMinusOneEvenAfterBottlesAndTheGlobalsGoWithTheWindow)
{
    RunGame([&](TestWindow* host) {
        TCombiningGrapes* game = Open(host, 2, 0);
        // Bottles are put in so that the -1 after quitting cannot be mistaken for a game without
        // any.
        game->GetWineLot().mQuantity = 7;
        game->ShowPause();
        game->RunTutorial();  // not a tutorial game: nothing runs
        EXPECT_EQ(game->GetTutorialScript(), nullptr);
        for (const char* global : {"QuitToWinery", "Resume", "SkipGrapeLine"})
            EXPECT_EQ(Eval(std::string("type(") + global + ")"), "function") << global;
        Build("QuitToWinery()");
        EXPECT_EQ(game->GetResult(), -1);
        EXPECT_EQ(Lines(":Message 1011").size(), 1u);
        // Deleting the window also destroys its board, so the board's SkipGrapeLine must vanish
        // along with the window's own two globals.
        host->RemoveChild(game);
        delete game;
        for (const char* global : {"QuitToWinery", "Resume", "SkipGrapeLine"})
            EXPECT_EQ(Eval(std::string("type(") + global + ")"), "nil") << global;
    });
}

// The summary's button carries the same name as the one that finishes the game, so its press takes
// the same way to the host. The result is the 12 bottles of the game's lot, not the 40 passed to
// Setup.
TEST_F(CombiningGrapesTest, TheSummaryCountsTheBottlesAndItsOkEndsTheGame)
{
    RunGame([&](TestWindow* host) {
        TCombiningGrapes* game = Open(host, 3, 2);
        game->GetWineLot().mQuantity = 12;
        game->ShowSummary();
        ASSERT_NE(game->GetSummary(), nullptr);
        auto* ok = WindowCast<TButton>(game->FindChild("finish_combining", -1));
        ASSERT_NE(ok, nullptr);
        ok->Press();
        Idle();
        EXPECT_EQ(Lines(":Message 1011").size(), 1u);
        EXPECT_EQ(game->GetResult(), 12);
    });
}

}  // namespace
