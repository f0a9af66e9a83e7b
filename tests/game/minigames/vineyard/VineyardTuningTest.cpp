// The vineyard's settings as a player meets them, played on the stepped
// clock by two bots that act as a player does (a tool, then a click on the
// row): an attentive one, who gives every need to the worker as soon as it
// shows, tends Italy's three rows in one and a half to two and a half
// minutes and earns the best rating; one who answers each need ten seconds
// late earns less.
#include "VineyardFixture.h"

#include <cstdio>
#include <map>

namespace {

// The elapsed play time of a round whose needs are answered that many
// milliseconds after they show; the result through the rating.
struct RoundPlayed {
    int elapsed = 0;
    int result = 0;
};

class VineyardTuningTest : public VineyardTest {
protected:
    RoundPlayed PlayRound(uint32_t seed, int lateMs)
    {
        VineyardRandom().Seed(seed);
        TViniculture* game = Open();
        game->Start();
        const char* buttons[] = {"", "water", "grapeseeds", "fertilizer", "hoe", "trim"};
        std::map<std::pair<int, int>, int> seen;  // (row, need) -> the tick it showed
        int tick = 0;
        while (!game->IsFinished() && tick < 20000) {
            for (int row = 0; row < game->GetRowCount(); ++row)
                for (int kind : game->GetRow(row)->GetNeedList()) {
                    if (game->GetRow(row)->GetNeedState(kind) != kNeedPending)
                        continue;
                    auto [at, fresh] = seen.emplace(std::make_pair(row, kind), tick);
                    if (tick - at->second >= lateMs / TViniculture::kTickMs) {
                        Pick(game, buttons[kind]);
                        ClickRow(game, row);
                        seen.erase(at);
                    }
                }
            Step(game);
            ++tick;
        }
        Step(game, 2);
        RoundPlayed played{game->GetElapsed(), game->GetResult()};
        // The end dialog would hold the layer's clock for the next round.
        if (TWindowManager::GetInstance()->GetTopModal()->FindChild("finish_ok", -1))
            Answer("finish_ok");
        Destroy(game);
        return played;
    }
};

TEST_F(VineyardTuningTest, AnAttentiveRoundTakesTwoMinutesOrSoAndTheBestRatingNeedsAttention)
{
    RunCareer([&] {
        const int best = VineyardResultConfig::Read().grapes1Day;
        int attentiveBest = 0;
        int lateBest = 0;
        for (uint32_t seed = 1; seed <= 5; ++seed) {
            SCOPED_TRACE(seed);
            const RoundPlayed attentive = PlayRound(seed, 0);
            const RoundPlayed late = PlayRound(seed, 10000);
            std::printf("seed %u: attentive %d ms -> %d, late %d ms -> %d\n", seed, attentive.elapsed,
                        attentive.result, late.elapsed, late.result);
            EXPECT_GE(attentive.elapsed, 90000);
            EXPECT_LE(attentive.elapsed, 150000);
            EXPECT_GT(late.elapsed, attentive.elapsed);
            attentiveBest += attentive.result == best;
            lateBest += late.result == best;
        }
        EXPECT_GE(attentiveBest, 4) << "most attentive rounds earn the best rating";
        EXPECT_EQ(lateBest, 0) << "none that answers ten seconds late does";
    });
}

}  // namespace
