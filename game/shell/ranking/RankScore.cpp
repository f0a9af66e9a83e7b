/*
 * Turns a profile's totals into a ranking entry and its score: MakeRankEntry derives the weekly
 * income and three bonus flags, RankScore adds the bonuses to the income, and 64-bit sums are
 * clamped to 32 bits.
 */
#include "shell/ranking/RankScore.h"

#include "state/saves/TProfileManager.h"

#include <algorithm>
#include <limits>

namespace {

int32_t Clamped(int64_t value)
{
    constexpr int64_t low = std::numeric_limits<int32_t>::min();
    constexpr int64_t high = std::numeric_limits<int32_t>::max();
    return int32_t(std::clamp(value, low, high));
}

}  // namespace

int32_t WeeklyIncome(int32_t totalIncome, int32_t weeks, int32_t day)
{
    // Week 2, day 3 counts as 18 days; the floor of 1 prevents division by zero.
    const int64_t days = std::max<int64_t>(7 * int64_t(weeks) + int64_t(day) + 1, 1);
    // Dividing first drops the fraction: 1000 over 18 days gives 55 a day, so 385.
    return Clamped(7 * (int64_t(totalIncome) / days));
}

int32_t RankScore(const RankEntry& entry)
{
    int64_t score = entry.mWeeklyIncome;
    score += entry.mBlendsBonus ? kBlendsBonus : 0;
    score += entry.mWineriesBonus ? kWineriesBonus : 0;
    score += entry.mLegendaryBonus ? kLegendaryBonus : 0;
    return Clamped(score);
}

RankEntry MakeRankEntry(const TString& name, const ProfileSummary& summary, bool career)
{
    RankEntry entry;
    entry.mName = name;
    entry.mWeeklyIncome = WeeklyIncome(summary.mTotalIncome, summary.mWeeks, summary.mDays);
    entry.mBlendsBonus = summary.mSpecialBlends >= kBonusBlends ? 1 : 0;
    entry.mWineriesBonus = summary.mWineries >= kBonusWineries ? 1 : 0;
    // The legendary bonus counts only in a career.
    entry.mLegendaryBonus = career && summary.mLegendaryComplete ? 1 : 0;
    return entry;
}
