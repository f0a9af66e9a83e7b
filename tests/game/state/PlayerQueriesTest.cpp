// Questions about the whole player state: the wine's value and its sale,
// whether the player can travel on, how long the stock lasts, and whether
// anything can be produced.
#include "PlayerStateFixture.h"

#include <climits>
#include <cmath>
#include <string>

namespace {

// "red" is worth 10 a bottle at classification 0, twice that at 5.
TEST_F(PlayerStateTest, TheWineIsWorthItsPriceRaisedByClassification)
{
    // Lot takes classification, blend and bottle count: 3 bottles at 20 and 2 at 10 make 80.
    Player().AddWine(Lot(5, kRed, 3));
    Player().AddWine(Lot(0, kRed, 2));
    EXPECT_EQ(Player().GetInventoryValue(), 80);
    Player().AddWine(Lot(2, kRed, 5));  // 10 x 1.4 x 5
    EXPECT_EQ(Player().GetInventoryValue(), 150);
    // A saved game may hold a blend the catalogue lacks: it is worth nothing.
    Player().AddWine(Lot(0, 200, 7));
    EXPECT_EQ(Player().GetInventoryValue(), 150);
}

// One lot is enough to pass the int range many times over, so the value has to be worked out in a
// wider type and cut down at the end.
TEST_F(PlayerStateTest, AValueBeyondTheIntegersStopsAtTheLargest)
{
    Player().AddWine(Lot(5, kWhite, INT_MAX));  // 40 x 2^31
    EXPECT_EQ(Player().GetInventoryValue(), INT_MAX);
}

TEST_F(PlayerStateTest, SellingAllWinesPaysTheValueAndTheExtraForKnownBlends)
{
    TPlayerState& p = Player();
    p.AddBlend(kRed);
    p.AddWine(Lot(5, kRed, 3));
    p.AddWine(Lot(0, kRed, 2));
    p.SetMoney(1000);
    p.SetTotalIncome(40);
    // Drops the events of the setup, so the log compared below holds those of the sale alone, in
    // order.
    mWorld.log.clear();
    p.SellAllWines(5);
    EXPECT_EQ(p.GetMoney(), 1105);  // 80 + 5 x 5
    // Money from a sale of the whole stock is not counted as income.
    EXPECT_EQ(p.GetTotalIncome(), 40);
    EXPECT_EQ(Stock(), "supplies{} seeds{} wines{}");
    EXPECT_EQ(mWorld.log, (TEventLog{"counter 1105", "refresh", "money effect", "refresh"}));

    // A blend the player does not know is paid at its value only.
    p.AddWine(Lot(0, kWhite, 4));
    // 4 bottles at 20 add 80 to 1105. With the extra of 5 a bottle it would have been 1205.
    p.SellAllWines(5);
    EXPECT_EQ(p.GetMoney(), 1185);
}

// The two lots differ in classification, and together their bottles already exceed an int. The
// extra alone, INT_MAX for each of 2 x INT_MAX bottles, comes to just under 2^63, so the sum must
// be limited without wrapping round to a negative amount.
TEST_F(PlayerStateTest, ASaleTooLargeForTheIntegersStopsAtTheTopMoney)
{
    TPlayerState& p = Player();
    p.AddBlend(kRed);
    p.AddWine(Lot(0, kRed, INT_MAX));
    p.AddWine(Lot(1, kRed, INT_MAX));
    p.SetMoney(5);
    p.SellAllWines(INT_MAX);
    EXPECT_EQ(p.GetMoney(), kMaxMoney);
    EXPECT_EQ(p.GetTotalIncome(), 0);
}

// One row of the table below: the state is written over whatever unlocking gave the country, with
// 0 for locked, and the wine's value counts together with the money.
struct ContinueCase {
    const char* what;
    std::vector<std::pair<const char*, int>> countries;  // name, state
    int money;
    int redBottles;  // worth 10 each
    bool answer;
};

// From Italy the ticket to France costs 150; the story's "_lost_valley" 10.
const ContinueCase kContinueCases[] = {
    {"100 money, France at 150, no wine", {{"italy", 1}, {"france", 1}}, 100, 0, false},
    {"100 money and wine worth 60 make up the 150", {{"italy", 1}, {"france", 1}}, 100, 6, true},
    {"Money above the ticket is enough at once", {{"italy", 1}, {"france", 1}}, 151, 0, true},
    {"Money equal to the ticket is not", {{"italy", 1}, {"france", 1}}, 150, 0, false},
    {"Only the current country: anything above 0", {{"italy", 1}}, 0, 1, true},
    {"Only the current country and nothing at all", {{"italy", 1}}, 0, 0, false},
    {"A country named with a leading _ is never a destination", {{"italy", 1}, {"_lost_valley", 1}}, 1000, 0, false},
    {"A locked country is never a destination", {{"italy", 1}, {"france", 0}}, 1000, 0, false},
    {"A route written under the destination counts", {{"italy", 1}, {"germany", 1}}, 401, 0, true},
};

TEST_F(PlayerStateTest, CanContinueWhileATicketCanBePaid)
{
    for (const ContinueCase& c : kContinueCases) {
        SCOPED_TRACE(c.what);
        // Countries, money and wine of the row before would otherwise count towards this one.
        Player().ResetPlayerState();
        for (auto [name, state] : c.countries) {
            Player().UnlockLocation(name);
            // Set after the unlock, so that a row with state 0 leaves a country that is listed but
            // locked.
            Player().GetCountries()[name].mState = state;
        }
        Player().SetMoney(c.money);
        Player().AddWine(Lot(0, kRed, c.redBottles));
        EXPECT_EQ(Player().CanContinue(), c.answer);
    }
}

// The fare depends on the scene the career is in, not just on the countries unlocked. The same 300
// that is too little from Italy is enough from France.
TEST_F(PlayerStateTest, CanContinueFromTheCareersScene)
{
    Player().UnlockLocation("italy");
    Player().UnlockLocation("germany");
    Player().SetMoney(300);
    EXPECT_FALSE(Player().CanContinue());  // Italy to Germany: 400
    // From France the way to Italy is the route written under Italy, 150,
    // and Germany has no ticket written at all (0).
    mWorld.career.mScene = "france";
    EXPECT_TRUE(Player().CanContinue());
    // With no fare to Germany, any worth above 0 would do, so it is locked to leave Italy at 150
    // as the one destination. 15 bottles then make exactly 150, which is not enough, and the 16th
    // tips it.
    Player().GetCountries()["germany"].mState = 0;
    Player().SetMoney(0);
    Player().AddWine(Lot(0, kRed, 15));
    EXPECT_FALSE(Player().CanContinue());
    Player().AddWine(Lot(0, kRed, 1));
    EXPECT_TRUE(Player().CanContinue());
}

// Two producing wineries of "white" (one bottle and one trebbiano each).
class DaysLeftTest : public PlayerStateTest {
protected:
    // The daily needs are 5 and 10, 15 together. The tests then change one winery at a time to see
    // whose share drops out.
    DaysLeftTest()
    {
        mItaly = BuyWinery("italy", kWhite, 5);
        mFrance = BuyWinery("france", kWhite, 10);
    }
    TWinery* mItaly;
    TWinery* mFrance;
};

TEST_F(DaysLeftTest, SupplyDaysAreTheStockOverTheDailyNeed)
{
    Player().GiveSupply("bottles", 30);
    EXPECT_FLOAT_EQ(Player().GetSupplyDaysLeft("bottles"), 2.0f);  // 30 / (5 + 10)
    // A paused winery still counts in the need for supplies, unlike in the need for grapes; only
    // stage 0 takes it out, leaving 30 / 5 = 6.
    mFrance->SetPaused(true);
    EXPECT_FLOAT_EQ(Player().GetSupplyDaysLeft("bottles"), 2.0f);
    mFrance->SetStage(0);
    EXPECT_FLOAT_EQ(Player().GetSupplyDaysLeft("bottles"), 6.0f);
    // No blend in production uses corks, so stock and need are both 0. The answer is then 0, not
    // the undefined 0 / 0, while any stock without a need lasts for ever.
    EXPECT_FLOAT_EQ(Player().GetSupplyDaysLeft("corks"), 0.0f);
    Player().GiveSupply("corks", 4);
    EXPECT_TRUE(std::isinf(Player().GetSupplyDaysLeft("corks")));
}

TEST_F(DaysLeftTest, GrapeDaysLeaveOutPausedWineries)
{
    Player().GiveSeed("trebbiano", 30);
    EXPECT_FLOAT_EQ(Player().GetGrapeDaysLeft("trebbiano"), 2.0f);
    mFrance->SetPaused(true);
    EXPECT_FLOAT_EQ(Player().GetGrapeDaysLeft("trebbiano"), 6.0f);
    // "red" lists merlot twice.
    mItaly->SetLot(Lot(0, kRed, 5));
    Player().GiveSeed("merlot", 25);
    EXPECT_FLOAT_EQ(Player().GetGrapeDaysLeft("merlot"), 2.5f);
    EXPECT_TRUE(std::isinf(Player().GetGrapeDaysLeft("trebbiano")));
}

// Blend 200 is not in the catalogue. Were Italy's 5 a day counted all the same, both answers would
// be 3 instead of 6.
TEST_F(DaysLeftTest, AWineryWithoutABlendNeedsNothing)
{
    mItaly->SetLot(Lot(0, 200, 5));
    mFrance->SetLot(Lot(0, kMystery, 5));
    Player().GiveSupply("bottles", 30);
    Player().GiveSeed("merlot", 30);
    EXPECT_FLOAT_EQ(Player().GetSupplyDaysLeft("bottles"), 6.0f);  // the mystery blend's bottles
    EXPECT_FLOAT_EQ(Player().GetGrapeDaysLeft("merlot"), 6.0f);
    EXPECT_FALSE(Player().CanAnyWineryProduce());
}

// One bottle's worth is enough although the wineries make 5 and 10 a day. Pausing both changes
// nothing, but stage 0 rules them out.
TEST_F(DaysLeftTest, AnyWineryCanProduceWithOneBottlesWorth)
{
    EXPECT_FALSE(Player().CanAnyWineryProduce());
    Player().GiveSupply("bottles", 1);
    EXPECT_FALSE(Player().CanAnyWineryProduce());
    Player().GiveSeed("trebbiano", 1);
    EXPECT_TRUE(Player().CanAnyWineryProduce());
    mItaly->SetPaused(true);
    mFrance->SetPaused(true);
    EXPECT_TRUE(Player().CanAnyWineryProduce());
    mItaly->SetStage(0);
    mFrance->SetStage(0);
    EXPECT_FALSE(Player().CanAnyWineryProduce());
}

// The production screens' checks decide, for each known blend in turn.
TEST_F(PlayerStateTest, TheScenesWineryCanProduceAnyKnownBlend)
{
    TPlayerState& p = Player();
    p.AddBlend(kRed);
    p.AddBlend(kWhite);
    EXPECT_FALSE(p.CanProduceHere());  // no winery in Italy
    BuyWinery("italy", 0, 0);
    mWorld.log.clear();
    EXPECT_FALSE(p.CanProduceHere());
    // Grapes are asked about first, and a blend that fails there is not asked about supplies.
    EXPECT_EQ(mWorld.log, (TEventLog{"grapes red", "grapes white"}));
    mWorld.checks.mReady = {"white"};
    mWorld.log.clear();
    EXPECT_TRUE(p.CanProduceHere());
    EXPECT_EQ(mWorld.log, (TEventLog{"grapes red", "grapes white", "supplies white"}));
    mWorld.career.mScene = "france";
    EXPECT_FALSE(p.CanProduceHere());
    // Back in Italy, where the answer was yes, so the no that follows comes from the missing
    // checks alone.
    mWorld.career.mScene = "italy";
    SetProductionChecks(nullptr);
    EXPECT_FALSE(p.CanProduceHere());
}

// The stock for one blend and whether it makes a bottle.
struct SuppliesCase {
    const char* blend;
    std::vector<std::pair<const char*, int>> supplies, seeds;
    bool enough;
};

// The first row holds exactly what a bottle of "red" takes: 2 bottles, 1 cork, 2 merlot and 1
// sangiovese. The next three each fall short in one thing.
const SuppliesCase kSuppliesCases[] = {
    {"red", {{"bottles", 2}, {"corks", 1}}, {{"merlot", 2}, {"sangiovese", 1}}, true},
    {"red", {{"bottles", 1}, {"corks", 1}}, {{"merlot", 2}, {"sangiovese", 1}}, false},
    {"red", {{"bottles", 2}, {"corks", 1}}, {{"merlot", 1}, {"sangiovese", 1}}, false},
    {"red", {{"bottles", 2}, {"corks", 1}}, {{"merlot", 2}}, false},
    {"mystery", {{"bottles", 9}}, {{"merlot", 9}, {"nebbiolo", 9}}, false},
    {"rose", {{"bottles", 9}}, {{"merlot", 9}}, false},
};

TEST_F(PlayerStateTest, HasEnoughSuppliesForOneBottleOfTheBlend)
{
    for (const SuppliesCase& c : kSuppliesCases) {
        Player().ResetPlayerState();
        for (auto [name, count] : c.supplies)
            Player().GiveSupply(name, count);
        for (auto [name, count] : c.seeds)
            Player().GiveSeed(name, count);
        EXPECT_EQ(Player().HasEnoughSupplies(c.blend), c.enough) << c.blend << " with " << Stock();
    }
}

}  // namespace
