// Whole rounds of the combining game on the production screen of a career,
// over the game's built content: the screen starts the game, a player
// (PressBot) clicks the grapes it swaps, the minute runs out, the summary's
// OK ends the game and the screen raises the winery's bottles a day. The
// screen is kept mid-game and at the summary for 3, 4 and 5 grapes.
#include "game/production/WineryFixture.h"

#include "game/GameScreenshot.h"
#include "PressBot.h"
#include "minigames/combining/TCombiningGrapes.h"
#include "state/BlendCatalog.h"
#include "state/saves/TProfileManager.h"

namespace {

class CombiningRoundTest : public WineryTest {
protected:
    CombiningRoundTest()
    {
        namespace fs = std::filesystem;
        for (const char* entry : {"minigame3", "backgrounds"}) {
            const fs::path link = fs::path(mTemp / "wd/assets") / entry;
            if (!fs::exists(link))
                fs::create_directory_symlink(fs::path(VL_ASSET_DIR) / entry, link);
        }
        SetMiniGameFactory(kCombiningGame, [] { return new TCombiningGrapes(); });
    }

    static std::vector<std::vector<int>> Rows(TCombiningBoard* board)
    {
        std::vector<std::vector<int>> rows(TCombiningBoard::kRows);
        for (int r = 0; r < TCombiningBoard::kRows; ++r)
            if (const TGrapeLine* line = board->GetRow(r))
                for (int k = 0; k < line->GetCount(); ++k)
                    rows[size_t(r)].push_back(line->Get(k) ? line->Get(k)->GetKind() : -1);
        return rows;
    }

    // The career's own notes that a test's career brings up over the game.
    static void DismissNotes()
    {
        for (int i = 0; i < 4 && TWindowManager::GetInstance()->ModalCount() > 1; ++i) {
            auto* ok = WindowCast<TButton>(TWindowManager::GetInstance()->GetTopModal()->FindChild("ok", -1));
            if (!ok)
                break;
            ok->Press();
            Idle();
        }
    }

    static void ClickCell(TCombiningGrapes* game, const PressCell& cell)
    {
        const TRect rect = game->GetBoard()->GetCellRect(cell.row, cell.column);
        game->OnMouseDown(TPoint{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2});
    }

    // The lesson runs to its end: a note and the hand are kept mid-way.
    void WatchLesson(TWineryWindow* screen, TCombiningGrapes* game, const char* name)
    {
        TCombiningBoard* board = game->GetBoard();
        bool kept = false;
        int ticks = 0;
        while (board->IsTutorial() && ticks < 3000) {
            screen->OnTimer();
            ++ticks;
            if (!kept && board->GetHand() && board->GetHand()->IsVisible() && board->GetSelected()) {
                KeepGameScreenshot((std::string("combining_") + name + "_lesson.png").c_str(), 1024);
                kept = true;
                EXPECT_NE(game->FindChild("tutorial_minigame3", -1), nullptr) << "the lesson's note";
            }
        }
        EXPECT_TRUE(kept);
        EXPECT_FALSE(board->IsTutorial()) << "the lesson ended after " << ticks << " ticks";
        EXPECT_GE(game->GetWineLot().mQuantity, 3u) << "its three lines were pressed";
        screen->OnTimer();
        EXPECT_EQ(board->GetState(), kCombiningSettle);
        EXPECT_EQ(game->GetWineLot().mQuantity, 0u) << "the game's own bottles start at 0";
        EXPECT_EQ(board->GetElapsed(), 0.0f);
        EXPECT_FALSE(game->GetTutorialScript());
    }

    // One round of the blend: the bottles the game made.
    int PlayRound(TWineryWindow* screen, uint8_t blend, const char* name, bool lesson = false)
    {
        Build("PlayCombining()");
        screen->OnTimer();
        auto* game = WindowCast<TCombiningGrapes>(screen->GetRunningGame());
        EXPECT_NE(game, nullptr);
        if (!game)
            return -1;
        if (lesson) {
            WatchLesson(screen, game, name);
        } else {
            // The get-ready dialog's OK starts the game.
            auto* ok = WindowCast<TButton>(TWindowManager::GetInstance()->GetTopModal()->FindChild("ok", -1));
            EXPECT_NE(ok, nullptr) << "the get-ready dialog";
            if (ok)
                ok->Press();
            Idle();
        }
        std::vector<int> order(GetBlend(blend)->mRecipe.begin(), GetBlend(blend)->mRecipe.end());
        bool kept = false;
        int ticks = 0;
        while (screen->GetRunningGame() == game && !game->GetSummary() && ticks < 4000) {
            TCombiningBoard* board = game->GetBoard();
            if (!board->GetSelected() && board->GetState() != kCombiningPress)
                if (auto swap = NextPressSwap(Rows(board), order)) {
                    ClickCell(game, swap->first);
                    ClickCell(game, swap->second);
                }
            screen->OnTimer();
            ++ticks;
            if (!kept && board->GetElapsed() > 30000) {
                DismissNotes();
                KeepGameScreenshot((std::string("combining_") + name + "_midgame.png").c_str(), 1024);
                kept = true;
            }
        }
        EXPECT_TRUE(kept);
        EXPECT_NE(game->GetSummary(), nullptr) << "the minute ran out after " << ticks << " ticks";
        const int bottles = game->GetResult();
        DismissNotes();
        KeepGameScreenshot((std::string("combining_") + name + "_summary.png").c_str(), 1024);
        auto* finish = WindowCast<TButton>(game->FindChild("finish_combining", -1));
        EXPECT_NE(finish, nullptr);
        if (finish)
            finish->Press();
        Idle();
        screen->OnTimer();  // the game is taken off
        screen->OnTimer();  // and its bottles applied
        return bottles;
    }
};

TEST_F(CombiningRoundTest, RoundsOfThreeFourAndFiveGrapesRaiseTheWinerysBottlesADay)
{
    RunCareer([&] {
    TWineryWindow* screen = OpenWinery(Lot(1, 2, 5), 1);
    // Played before: the get-ready dialog, not the lesson; and no notes of
    // the career's own lesson over the game.
    GetProfileManager()->SetPlayedMinigame(kCombiningGame);
    GetPlayerState()->SetTutorialCompleted();
    UseGameScreen();
    const struct {
        uint8_t blend;
        const char* name;
    } blends[] = {{1, "chianti"}, {4, "super_tuscan"}, {10, "grand_cru_bordeaux"}};
    for (const auto& b : blends) {
        SCOPED_TRACE(b.name);
        TWineLot& lot = screen->GetWinery()->GetLot();
        lot = Lot(b.blend, 2, 5);
        const int bottles = PlayRound(screen, b.blend, b.name);
        EXPECT_GT(bottles, 5) << "the player beats the winery's 5 a day";
        EXPECT_EQ(int(lot.mQuantity), bottles);
        EXPECT_EQ(screen->GetRunningGame(), nullptr);
    }
    });
}

TEST_F(CombiningRoundTest, ACareersFirstGameTeachesThePressWithTheBlendsGrapesThenPlaysTheMinute)
{
    RunCareer([&] {
        TPlatform::GetInstance()->SetSleeper([](uint32_t) {});
        TWineryWindow* screen = OpenWinery(Lot(4, 1, 5), 1);
        UseGameScreen();
        ASSERT_FALSE(GetProfileManager()->AlreadyPlayedMinigame(kCombiningGame));
        const int bottles = PlayRound(screen, 4, "lesson_super_tuscan", true);
        EXPECT_GT(bottles, 5);
        EXPECT_TRUE(GetProfileManager()->AlreadyPlayedMinigame(kCombiningGame));
        TPlatform::GetInstance()->SetSleeper({});
    });
}

}  // namespace
