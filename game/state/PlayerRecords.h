// The small records the player state keeps: best prices seen, the countries
// with their requests, and the best production reached per winery and blend.
#pragma once

#include "core/base/TString.h"

#include <list>

// The best price seen for a kind of wine or a supply, and where.
struct PriceRecord {
    TString mCountry;
    int mPrice = -1;
};

enum RequestState : int {
    kRequestAvailable = 0,
    kRequestAccepted = 1,
    kRequestFulfilled = 2,
};

struct QuestStatus {
    TString mQuest;
    int mState = kRequestAvailable;
};

// A country the player may travel to (state 1), with its requests; the first
// request is the country's current one.
struct CountryRecord {
    int mState = 1;
    std::list<QuestStatus> mRequests;
};

// The best quality and quantity a winery has reached with a blend; a winery
// that has never made the blend starts at quality 0 and 5 bottles a day.
struct ProductionSetting {
    int mQuality = 0;
    int mQuantity = 5;
};
