// Rounds of the game's own tuning played to their end by a simple bot that
// draws the longest path it sees (about a second apart, as a quick player
// does), shakes the table when nothing is left and never swaps: five stars
// stay a stretch, the bot earning two to four.
#include "SelectingFixture.h"

#include "tools/SelectingBot.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace {

class SelectingRoundsTest : public SelectingTest {
protected:
    SelectingRoundsTest()
    {
        std::filesystem::copy_file(std::filesystem::path(VL_ASSET_DIR) / "minigame2/config.xml",
                                   mTemp / "wd/assets/minigame2/config.xml");
    }

    // One round to its end; the stars.
    int PlayRound()
    {
        NewGame();
        int remixes = 0;
        while (Board()->GetState() != TSelectingBoard::kFinished) {
            Step();
            if (Board()->GetState() != TSelectingBoard::kIdle)
                continue;
            const TSelectingView view = ReadSelectingView(mGame->Describe().CStr());
            const TCellPath path = LongestSelectingPath(view);
            if (!path.empty()) {
                Drag(path);
                Step(30);
            } else if (remixes < 4) {
                PressButton("remix");
                ++remixes;
            } else {
                Step(30);
            }
        }
        const int stars = Board()->GetStars();
        const std::string left = Board()->Describe();
        std::printf("selecting bot round: %d stars, %d pieces of litter left on the table\n", stars,
                    int(std::count(left.begin(), left.end(), 'x')));
        mGame->GetParent()->RemoveChild(mGame);
        TWindowManager::GetInstance()->DeleteLater(mGame);
        TWindowManager::GetInstance()->FlushDeletes();
        return stars;
    }
};

TEST_F(SelectingRoundsTest, TheGamesTuningKeepsFiveStarsAStretchForASimplePlayer)
{
    RunCareer([&] {
        for (uint32_t seed : {11u, 12u, 13u}) {
            TSelectingBoard::SetSeedSource([seed] { return seed; });
            const int stars = PlayRound();
            EXPECT_GE(stars, 2) << seed;
            EXPECT_LE(stars, 4) << seed;
        }
    });
}

}  // namespace
