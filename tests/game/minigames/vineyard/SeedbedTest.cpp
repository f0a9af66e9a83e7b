// A vineyard row on its own: the seed it asks for first, how its needs slow
// the ripening, where its need icons stand, and the first weeds when the
// settings file is missing.
#include "VineyardFixture.h"

namespace {

// Settings under which a sown row grows at once and asks for nothing by
// itself, so that a test makes the needs it wants.
SeedbedConfig Quiet()
{
    SeedbedConfig config;
    config.initialWaterMin = config.initialWaterMax = 0;
    config.initialFertilizer = 0;
    config.initialHoeMin = config.initialHoeMax = 0;
    config.initialTimeToGrowMin = config.initialTimeToGrowMax = 32;
    config.timeToGrowMin = config.timeToGrowMax = 32;
    return config;
}

// Updates until the grapes hang; false when they did not within a minute.
bool Ripen(TSeedbed& row)
{
    row.TaskStarted(kNeedSeed);
    row.TaskFinished(kNeedSeed);
    for (int i = 0; i < 2000 && !row.IsRipening(); ++i)
        row.Update(32);
    return row.IsRipening();
}

TEST_F(VineyardTest, AFreshRowAsksForSeedsAtItsFirstUpdateButNotInTheTutorial)
{
    RunCareer([&] {
        for (bool tutorial : {false, true}) {
            SCOPED_TRACE(tutorial);
            TSeedbed row;
            row.SetTutorial(tutorial);
            EXPECT_EQ(Needs(row), "") << "nothing before the first update";
            row.Update(32);
            EXPECT_EQ(Needs(row), tutorial ? "" : "s");
            EXPECT_EQ(row.GetNeedState(kNeedSeed), tutorial ? kNeedAbsent : kNeedPending);
            for (int i = 0; i < 100; ++i)
                row.Update(32);
            EXPECT_EQ(Needs(row), tutorial ? "" : "s") << "an unsown row runs no timer";
            EXPECT_EQ(row.GetStage(), kStageBare);
        }
    });
}

TEST_F(VineyardTest, OneNeedRipensTheGrapesSixMsAnUpdateAndTwoStallThem)
{
    const struct {
        std::vector<int> needs;
        int perUpdate;
    } cases[] = {{{}, 32}, {{kNeedWater}, 6}, {{kNeedWater, kNeedHoe}, 0}, {{kNeedWater, kNeedHoe, kNeedTrim}, 0}};
    RunCareer([&] {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.needs.size());
            TSeedbed row(Quiet());
            row.Update(32);
            ASSERT_TRUE(Ripen(row));
            EXPECT_EQ(row.GetStage(), kStagePlant3);
            for (int kind : c.needs)
                row.CreateNeed(kind);
            const int before = row.GetRipeningTimeLeft();
            ASSERT_GT(before, 29000);
            for (int i = 0; i < 10; ++i)
                row.Update(32);
            EXPECT_EQ(before - row.GetRipeningTimeLeft(), 10 * c.perUpdate);
            EXPECT_FALSE(row.IsComplete());
        }
        // Ripe at last: the needs go and the row stays complete.
        TSeedbed row(Quiet());
        row.Update(32);
        ASSERT_TRUE(Ripen(row));
        row.CreateNeed(kNeedWater);
        for (int i = 0; i < 5000 && !row.IsComplete(); ++i)
            row.Update(32);
        EXPECT_TRUE(row.IsComplete());
        EXPECT_EQ(row.GetRipeningTimeLeft(), 0);
        row.Update(32);
        EXPECT_EQ(Needs(row), "");
    });
}

TEST_F(VineyardTest, TheNeedIconsStandInOneLineUpToTwoAndInTwoLinesBeyond)
{
    using Place = std::pair<float, float>;
    const std::vector<std::vector<Place>> layouts = {
        {{0, 0}},
        {{-18, 0}, {18, 0}},
        {{-18, -18}, {18, -18}, {0, 18}},
        {{-18, -18}, {18, -18}, {-18, 18}, {18, 18}},
    };
    const int kinds[] = {kNeedWater, kNeedFertilizer, kNeedHoe, kNeedTrim};
    RunCareer([&] {
        for (size_t count = 1; count <= layouts.size(); ++count) {
            SCOPED_TRACE(count);
            TSeedbed row;
            row.SetTutorial(true);
            for (size_t i = 0; i < count; ++i)
                row.CreateNeed(kinds[i]);
            ASSERT_EQ(row.GetNeedHolder()->GetChildren().size(), count);
            for (size_t i = 0; i < count; ++i) {
                const TMat3& m = row.GetNeedIcon(kinds[i])->mDrawSpec.mMatrix;
                EXPECT_EQ(Place(m.m[2][0], m.m[2][1]), layouts[count - 1][i]) << i;
            }
        }
    });
}

TEST_F(VineyardTest, AQueuedNeedThatIsCancelledKeepsItsIconAndIsPendingAgain)
{
    RunCareer([&] {
        TSeedbed row;
        row.SetTutorial(true);
        row.QueueNeed(kNeedWater);
        EXPECT_EQ(Needs(row), "W") << "queued while absent: its icon comes too";
        row.UnqueueNeed(kNeedWater);
        EXPECT_EQ(Needs(row), "w");
        EXPECT_TRUE(row.GetNeedIcon(kNeedWater)->GetChildren().empty()) << "the queued mark goes";
        row.TaskStarted(kNeedWater);
        EXPECT_EQ(Needs(row), "");
        row.TaskFinished(kNeedWater);
        EXPECT_GE(row.GetWaterTimer(), 25000);
        EXPECT_LE(row.GetWaterTimer(), 40000);
    });
}

// Without the settings file the first weeds after sowing come within the
// range of later weeds (the file gives both ends of their own range).
TEST_F(VineyardTest, WithoutASettingsFileTheFirstWeedsComeAsLateAsLaterOnes)
{
    RunCareer([&] {
        const SeedbedConfig config = SeedbedConfig::Read("minigame1/none.xml");
        EXPECT_EQ(config.initialHoeMin, 45000);
        EXPECT_EQ(config.initialHoeMax, 60000);
        for (uint32_t seed = 1; seed <= 5; ++seed) {
            VineyardRandom().Seed(seed);
            TSeedbed row(config);
            row.TaskFinished(kNeedSeed);
            EXPECT_GE(row.GetWeedTimer(), 45000);
            EXPECT_LE(row.GetWeedTimer(), 60000);
        }
        // The game's own file gives them.
        const SeedbedConfig built = SeedbedConfig::Read();
        EXPECT_GT(built.initialHoeMin, 0);
        EXPECT_GE(built.initialHoeMax, built.initialHoeMin);
    });
}

}  // namespace
