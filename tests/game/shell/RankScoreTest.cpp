// How a profile scores in the ranking: its income per week of play and the
// bonuses, from summaries as saved games give them, damaged ones included.
#include "shell/ranking/RankScore.h"
#include "state/saves/TProfileManager.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

TEST(RankScoreTest, TheWeeklyIncomeIsSevenTimesTheIncomeOfADayPlayed)
{
    const struct {
        int32_t income, weeks, day, weekly;
    } cases[] = {
        {17000, 2, 3, 6608},   // 7 x (17000 / 18) = 7 x 944
        {0, 0, 0, 0},
        {700, 0, 0, 4900},     // the first day counts as one
        {700, 0, 6, 700},      // a whole first week
        {13, 1, 0, 7},         // 7 x (13 / 8): the day's income is truncated first
        {-800, 0, 1, -2800},   // truncated toward zero
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.income << " in " << c.weeks << " weeks and " << c.day << " days");
        EXPECT_EQ(WeeklyIncome(c.income, c.weeks, c.day), c.weekly);
    }
}

// A damaged saved game may hold any numbers: days played below 1 count as
// one, and the result stays within 32 bits instead of overflowing.
TEST(RankScoreTest, ADamagedSavedGameGivesABoundedScoreInsteadOfACrash)
{
    const struct {
        const char* what;
        int32_t income, weeks, day, weekly;
    } cases[] = {
        {"a day of -1 in week 0 (divisor 0)", 5000, 0, -1, 35000},
        {"negative weeks", 5000, -3, 0, 35000},
        {"the lowest weeks and day", 5000, kMin, kMin, 35000},
        {"weeks whose days overflow 32 bits", 1000000, kMax, 6, 0},
        {"days that add up past 32 bits", kMax, 306783378, 6, 0},
        {"the largest income in a day", kMax, 0, 0, kMax},
        {"the lowest income in a day", kMin, 0, 0, kMin},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(WeeklyIncome(c.income, c.weeks, c.day), c.weekly);
    }
    RankEntry top;
    top.mWeeklyIncome = kMax;
    top.mBlendsBonus = top.mWineriesBonus = top.mLegendaryBonus = 1;
    EXPECT_EQ(RankScore(top), kMax);
}

TEST(RankScoreTest, EachBonusNeedsItsAchievementAndTheLegendaryOneTheCareer)
{
    ProfileSummary summary;
    summary.mTotalIncome = 17000;
    summary.mWeeks = 2;
    summary.mDays = 3;
    summary.mSpecialBlends = 5;
    summary.mWineries = 6;
    summary.mLegendaryComplete = 1;

    const RankEntry career = MakeRankEntry("Anna", summary, true);
    EXPECT_EQ(career.mName, "Anna");
    EXPECT_EQ(career.mWeeklyIncome, 6608);
    EXPECT_EQ(career.mBlendsBonus, 1);
    EXPECT_EQ(career.mWineriesBonus, 1);
    EXPECT_EQ(career.mLegendaryBonus, 1);
    EXPECT_EQ(RankScore(career), 6608 + 12000);

    const RankEntry free = MakeRankEntry("Anna", summary, false);
    EXPECT_EQ(free.mLegendaryBonus, 0);
    EXPECT_EQ(RankScore(free), 6608 + 2000);

    summary.mSpecialBlends = 4;
    summary.mWineries = 5;
    summary.mLegendaryComplete = 0;
    const RankEntry plain = MakeRankEntry("Anna", summary, true);
    EXPECT_EQ(plain.mBlendsBonus + plain.mWineriesBonus + plain.mLegendaryBonus, 0);
    EXPECT_EQ(RankScore(plain), 6608);
}

}  // namespace
