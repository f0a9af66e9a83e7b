// The game calendar and each winery's day: the date as days pass, the
// harvest, and how much a day bottles from the stock, also with stocks and
// days large enough to pass 2^31 in the arithmetic.
#include "PlayerStateFixture.h"

#include <climits>
#include <string>

namespace {

// One row of the date test: the date set, the days passed and the date expected after. Day 3 of
// week 0 plus 9 gives 12; one week comes off, so it is day 5 of week 1. Day 8 of week 1 plus 1
// gives 9, so day 2 of week 2.
struct DateCase {
    uint32_t week, day;
    int days;
    uint32_t weekAfter, dayAfter;
};

// One week at most per call: day 6 plus 9 leaves day 8 for a later call.
const DateCase kDates[] = {
    {0, 5, 1, 0, 6}, {0, 6, 1, 1, 0}, {0, 3, 9, 1, 5}, {0, 6, 9, 1, 8}, {1, 8, 1, 2, 2}, {4, 2, 0, 4, 2},
};

TEST_F(PlayerStateTest, DaysPassWithOneWeekTakenOffPerCallAndTheGoalsTabIsTold)
{
    for (const DateCase& c : kDates) {
        SCOPED_TRACE("day " + std::to_string(c.day) + " plus " + std::to_string(c.days));
        Calendar().SetDate(c.week, c.day);
        // Cleared after SetDate, so the log compared below holds just what AdvanceDays caused.
        mWorld.log.clear();
        Calendar().AdvanceDays(c.days);
        EXPECT_EQ(Calendar().GetWeek(), c.weekAfter);
        EXPECT_EQ(Calendar().GetDay(), c.dayAfter);
        // The whole log is compared: one entry per call, whether 0, 1 or 9 days pass. The display
        // double reads the calendar at the moment it is told, so the new date must be stored
        // before the call goes out.
        EXPECT_EQ(mWorld.log, TEventLog{"date " + std::to_string(c.weekAfter) + "/" + std::to_string(c.dayAfter)});
    }
}

TEST_F(PlayerStateTest, TimeDoesNotGoBack)
{
    // The winery has stock for two days of 5 bottles, so a day run by mistake would show in the
    // stock as well as in the date.
    BuyWinery("italy", kWhite, 5);
    Player().GiveSupply("bottles", 10);
    Player().GiveSeed("trebbiano", 10);
    Calendar().SetDate(2, 3);
    mWorld.log.clear();
    Calendar().AdvanceDays(-4);
    EXPECT_EQ(Calendar().GetWeek(), 2u);
    EXPECT_EQ(Calendar().GetDay(), 3u);
    // A refused call doesn't tell the display either, unlike a call with 0 days.
    EXPECT_EQ(mWorld.log, TEventLog{});
    EXPECT_EQ(Stock(), "supplies{bottles:10 } seeds{trebbiano:10 } wines{}");
    EXPECT_TRUE(LogHas("-4 days cannot pass"));
}

// One day's bottling from a given stock. Each ingredient allows (perDay x stock) / (perDay x need
// per bottle), rounded down, and the scarcest one decides, with perDay as the upper limit. With
// 100 merlot at 2 a bottle and 10 a day that is 1000 / 20 = 50, so the day still makes 10.
struct ProduceCase {
    const char* what;
    uint8_t blend;
    // Unsigned, since the last row asks for 4000000000 a day, more than an int holds.
    uint32_t perDay;
    // 1 is a producing winery, 0 one that isn't.
    int stage;
    std::vector<std::pair<const char*, int>> supplies, seeds;
    const char* stock;
    // Bottles the winery has counted as made, checked apart from the lot in the stock.
    int total;
};

// Ten bottles of red take at most 20 of one item, so this amount is not what limits a row with 10
// a day.
constexpr int kPlenty = 100;

// "red" takes 2 bottles, a cork, 2 merlot and a sangiovese per bottle.
const ProduceCase kProduceCases[] = {
    {"Plenty of everything bottles exactly the day's quantity", kRed, 10, 1,
     {{"bottles", kPlenty}, {"corks", kPlenty}}, {{"merlot", kPlenty}, {"sangiovese", kPlenty}},
     "supplies{bottles:80 corks:90 } seeds{merlot:80 sangiovese:90 } wines{1/0:10 }", 10},
    {"10 a day with 7 of a supply needed 2 per bottle: 70 / 20 = 3, 1 left", kRed, 10, 1,
     {{"bottles", 7}, {"corks", kPlenty}}, {{"merlot", kPlenty}, {"sangiovese", kPlenty}},
     "supplies{bottles:1 corks:97 } seeds{merlot:94 sangiovese:97 } wines{1/0:3 }", 3},
    {"A grape listed twice with 5 in stock: 50 / 20 = 2, 4 taken", kRed, 10, 1,
     {{"bottles", kPlenty}, {"corks", kPlenty}}, {{"merlot", 5}, {"sangiovese", kPlenty}},
     "supplies{bottles:96 corks:98 } seeds{merlot:1 sangiovese:98 } wines{1/0:2 }", 2},
    {"Short of one bottle's worth, nothing is made", kRed, 10, 1,
     {{"bottles", 1}, {"corks", kPlenty}}, {{"merlot", kPlenty}, {"sangiovese", kPlenty}},
     "supplies{bottles:1 corks:100 } seeds{merlot:100 sangiovese:100 } wines{}", 0},
    {"A winery that is not producing makes nothing", kRed, 10, 0,
     {{"bottles", kPlenty}, {"corks", kPlenty}}, {{"merlot", kPlenty}, {"sangiovese", kPlenty}},
     "supplies{bottles:100 corks:100 } seeds{merlot:100 sangiovese:100 } wines{}", 0},
    {"0 bottles a day takes nothing and makes no lot", kRed, 0, 1,
     {{"bottles", kPlenty}, {"corks", kPlenty}}, {{"merlot", kPlenty}, {"sangiovese", kPlenty}},
     "supplies{bottles:100 corks:100 } seeds{merlot:100 sangiovese:100 } wines{}", 0},
    {"A recipe naming a grape the grape file lacks never produces", kMystery, 10, 1,
     {{"bottles", kPlenty}}, {{"merlot", kPlenty}, {"nebbiolo", kPlenty}},
     "supplies{bottles:100 } seeds{merlot:100 nebbiolo:100 } wines{}", 0},
    {"A lot of a blend the catalogue lacks never produces", 200, 10, 1,
     {{"bottles", kPlenty}}, {{"merlot", kPlenty}},
     "supplies{bottles:100 } seeds{merlot:100 } wines{}", 0},
    // (10^9 x 7 x 10^8) / 10^9 wraps in 32 bits; in 64 it is 7 x 10^8.
    {"A stock near 2^31 bottles what the short grape allows", kRed, 1000000000, 1,
     {{"bottles", INT_MAX}, {"corks", INT_MAX}}, {{"merlot", INT_MAX}, {"sangiovese", 700000000}},
     "supplies{bottles:747483647 corks:1447483647 } seeds{merlot:747483647 } wines{1/0:700000000 }", 700000000},
    {"A day of more bottles than a count holds makes what the stock allows", kWhite, 4000000000u, 1,
     {{"bottles", INT_MAX}}, {{"trebbiano", INT_MAX}},
     "supplies{} seeds{} wines{2/0:2147483647 }", INT_MAX},
};

TEST_F(PlayerStateTest, ADayBottlesWhatTheStockAllows)
{
    for (const ProduceCase& c : kProduceCases) {
        SCOPED_TRACE(c.what);
        // Rows share one player state; without the reset, the stock and wine of one row would
        // count in the next.
        Player().ResetPlayerState();
        TWinery* winery = BuyWinery("italy", c.blend, c.perDay);
        winery->SetStage(c.stage);
        for (auto [name, count] : c.supplies)
            Player().GiveSupply(name, count);
        for (auto [name, count] : c.seeds)
            Player().GiveSeed(name, count);
        winery->Produce();
        EXPECT_EQ(Stock(), c.stock);
        EXPECT_EQ(winery->GetTotalProduction(), c.total);
    }
}

// Every step goes through the player state, so the HUD hears of each.
TEST_F(PlayerStateTest, ADayOfBottlingTellsTheHudOfEachStep)
{
    TWinery* winery = BuyWinery("italy", kWhite, 1);
    Player().GiveSupply("bottles", 3);
    Player().GiveSeed("trebbiano", 3);
    // The entries of the setup are dropped, so the list below starts with the bottling itself.
    mWorld.log.clear();
    winery->Produce();
    // Three pairs, each a call to the HUD followed by the controller's refresh flag. The order
    // counts: the logs are compared entry by entry.
    EXPECT_EQ(mWorld.log, (TEventLog{"wineries status", "refresh", "wine effect", "refresh", "wineries status",
                                     "refresh"}));
}

TEST_F(PlayerStateTest, TheVineyardHarvestsEveryDayPlantedOrNot)
{
    TWinery* winery = BuyWinery("italy", 0, 0);
    winery->SetGrapesProduction(4);
    // Confirms that nothing is planted; the 3 x 4 = 12 grapes below come in all the same.
    EXPECT_EQ(winery->GetGrapesStage(), 0);
    Calendar().AdvanceDays(3);
    EXPECT_EQ(Stock(), "supplies{} seeds{sangiovese:12 } wines{}");
}

TEST_F(PlayerStateTest, APausedWineryNeitherHarvestsNorBottles)
{
    TWinery* winery = BuyWinery("italy", kWhite, 2);
    winery->SetGrapesProduction(4);
    winery->SetPaused(true);
    Player().GiveSupply("bottles", 10);
    Player().GiveSeed("trebbiano", 10);
    Calendar().AdvanceDays(9);
    Calendar().AdvanceDays(30);
    EXPECT_EQ(Stock(), "supplies{bottles:10 } seeds{trebbiano:10 } wines{}");
    winery->SetPaused(false);
    // The 39 paused days are not made up for: this one day brings 4 sangiovese and 2 bottles of
    // white, no more.
    Calendar().AdvanceDays(1);
    EXPECT_EQ(Stock(), "supplies{bottles:8 } seeds{sangiovese:4 trebbiano:8 } wines{2/0:2 }");
}

// The harvest comes before the day's bottling: a vineyard of the blend's
// own grape keeps a winery going on a stock that would last one day.
TEST_F(PlayerStateTest, EachDayHarvestsThenBottles)
{
    TWinery* winery = BuyWinery("france", kWhite, 3);
    // White is made from trebbiano, so each day's 3 harvested grapes are just what its 3 bottles
    // need. Bottling first would find no grapes on day 1 and end with 6 bottles made and 3
    // trebbiano left.
    winery->SetGrapeVariety("trebbiano");
    winery->SetGrapesProduction(3);
    Player().GiveSupply("bottles", 10);
    Calendar().AdvanceDays(3);
    EXPECT_EQ(Stock(), "supplies{bottles:1 } seeds{} wines{2/0:9 }");
    EXPECT_EQ(winery->GetTotalProduction(), 9);
}

// The first winery in the calendar's order takes what it needs for all the
// days before the second is served.
TEST_F(PlayerStateTest, TwoWineriesSharingASupplyAreServedInTurn)
{
    TWinery* italy = BuyWinery("italy", kWhite, 5);
    TWinery* france = BuyWinery("france", kWhite, 5);
    Player().GiveSupply("bottles", 12);
    Player().GiveSeed("trebbiano", kPlenty);
    Calendar().AdvanceDays(2);
    // The calendar keeps its wineries in a set of pointers, ordered by address, so which one is
    // served first can differ from run to run. The test asks the set instead of assuming the order
    // of buying.
    TWinery* first = *Calendar().GetWineries().begin();
    TWinery* second = first == italy ? france : italy;
    // 2 days x 5 take 10 of the 12 bottles and leave 2 for the second winery. Serving both day by
    // day would give 7 and 5.
    EXPECT_EQ(first->GetTotalProduction(), 10);
    EXPECT_EQ(second->GetTotalProduction(), 2);
    EXPECT_EQ(Stock(), "supplies{} seeds{trebbiano:88 } wines{2/0:12 }");
}

TEST_F(PlayerStateTest, AWineryMadeWithoutACalendarNeverPassesDays)
{
    // The order matters: a winery joins the calendar that exists when it is made, and one created
    // later doesn't pick it up.
    DestroyGameCalendar();
    auto* loose = new TWinery;
    Player().LoadWineryDefinition("italy", loose);
    CreateGameCalendar();
    TWinery* registered = BuyWinery("france", kWhite, 1);
    EXPECT_EQ(Calendar().GetWineries(), std::set<TWinery*>{registered});
    // If the days reached this winery, its 2 x 5 grapes would show in the stock; the registered
    // one has nothing to bottle.
    loose->SetGrapesProduction(5);
    Calendar().AdvanceDays(2);
    EXPECT_EQ(Stock(), "supplies{} seeds{} wines{}");
}

// A winery that leaves the calendar while another one's days run (here the
// HUD does it when it hears of the first bottling) is skipped: the
// calendar's cursor moves past it.
class LeavingHud : public CareerHudDouble {
public:
    LeavingHud(TEventLog* log, TWinery* leaving) : CareerHudDouble(log), mLeaving(leaving) {}
    // Replaces the recording version, so this call leaves no entry in the log.
    void RefreshWineriesStatus() override
    {
        if (mLeaving)
            GetGameCalendar()->UnregisterWinery(mLeaving);
        // Cleared so that later refreshes don't unregister the winery again.
        mLeaving = nullptr;
    }

private:
    TWinery* mLeaving;
};

TEST_F(PlayerStateTest, AWineryLeavingTheCalendarDuringTheDaysIsSkipped)
{
    TWinery* italy = BuyWinery("italy", kWhite, 1);
    TWinery* france = BuyWinery("france", kWhite, 1);
    // The one to leave must be the one served second, or its days would be over before the HUD
    // hears of a bottling.
    TWinery* first = *Calendar().GetWineries().begin();
    TWinery* second = first == italy ? france : italy;
    Player().GiveSupply("bottles", 10);
    Player().GiveSeed("trebbiano", 10);
    LeavingHud hud(&mWorld.log, second);
    // Swapped in after the supplies and seeds are given, so the first refresh it hears comes from
    // the days being run.
    Player().SetCareerGui(&hud);
    Calendar().AdvanceDays(2);
    // The local HUD ends with this test, so the player state gets the fixture's own back first.
    Player().SetCareerGui(&mWorld.hud);
    EXPECT_EQ(first->GetTotalProduction(), 2);
    // The first winery runs both its days before the second one's turn, and the second leaves at
    // the first bottling, so it makes nothing.
    EXPECT_EQ(second->GetTotalProduction(), 0);
    EXPECT_EQ(Calendar().GetWineries(), std::set<TWinery*>{first});
}

}  // namespace
