// One profile's line in the ranking and how it scores: the average income
// per week of the saved game plus a bonus for each of three achievements.
// Saved games are read as they are, so every figure is worked out in 64
// bits and clamped: a damaged game ranks oddly but never crashes the screen.
#pragma once

#include "core/base/TString.h"

#include <cstdint>

struct ProfileSummary;

// What a row of the ranking shows.
struct RankEntry {
    TString mName;
    // Place in the sorted list, from 0; set just before the row is shown.
    int32_t mPosition = 0;
    int32_t mWeeklyIncome = 0;
    // Five or more blends at top quality.
    uint8_t mBlendsBonus = 0;
    // Six or more wineries.
    uint8_t mWineriesBonus = 0;
    // The legendary wine complete (the career only).
    uint8_t mLegendaryBonus = 0;
};

struct RankRecord {
    int32_t mScore = 0;
    RankEntry mEntry;
};

constexpr int32_t kBlendsBonus = 1000;
constexpr int32_t kWineriesBonus = 1000;
constexpr int32_t kLegendaryBonus = 10000;
constexpr int32_t kBonusBlends = 5;
constexpr int32_t kBonusWineries = 6;

// 7 x (income / days played), the day counted from 1: weeks whole weeks and
// day days into the current one. Days played below 1 count as 1.
int32_t WeeklyIncome(int32_t totalIncome, int32_t weeks, int32_t day);
// The weekly income plus the bonuses that are set.
int32_t RankScore(const RankEntry& entry);
// A profile's entry from its summary of one game mode.
RankEntry MakeRankEntry(const TString& name, const ProfileSummary& summary, bool career);
