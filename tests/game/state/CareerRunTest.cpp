// A first career week played over the game's real data files: the start
// money of a new profile, the Italian winery bought and its vineyard work
// hired, chianti chosen, supplies and grapes bought at the Italian
// supplier's prices, three days skipped and the wine sold. The stock and
// money after each step are worked out by hand below.
#include "CareerDoubles.h"
#include "RealDataFixture.h"
#include "StockText.h"

#include "state/DataFile.h"
#include "state/TWinery.h"
#include "state/saves/TProfileManager.h"

#include <string>

namespace {

class CareerRunTest : public RealDataTest {
protected:
    CareerRunTest()
    {
        CreateGameCalendar();
        CreatePlayerState();
        mWorld.Link(Player());
    }
    ~CareerRunTest() override
    {
        DestroyPlayerState();
        DestroyGameCalendar();
        DestroyProfileManager();
    }

    static TPlayerState& Player() { return *GetPlayerState(); }

    // The Italian supplier's unit price of a supply or a grape.
    static int ItalianPrice(const char* offer, const char* item)
    {
        TDataFile file("data/suppliers.xml", "countries");
        return file.GetTop()->FindChild("italy")->FindChild(offer)->GetAttribute(item).ToInt();
    }

    static void BuySupply(const char* name, int count)
    {
        Player().AddMoney(-ItalianPrice("supplies", name) * count);
        Player().AddSupply(name, count);
    }

    static void BuySeed(const char* name, int count)
    {
        Player().AddMoney(-ItalianPrice("seeds", name) * count);
        Player().AddSeed(name, count);
    }

    static std::string Stock() { return Dump(Player().GetInventory()); }

    CareerWorld mWorld;
};

TEST_F(CareerRunTest, AFirstWeekInItaly)
{
    TPlayerState& p = Player();
    TDataFile start("data/default_profile.xml", "profile");
    ASSERT_NE(start.GetTop(), nullptr);
    const TXmlNode* career = start.GetTop()->FindChild("carreer_mode");
    p.SetMoney(career->GetChildText("money").ToInt());
    p.UnlockWinery(career->FindChild("wineries_unlocked")->GetChildText("winery"));
    ASSERT_EQ(p.GetMoney(), 2500);  // the figures below start from it

    // The winery (1500) and a hired vineyard (300, 10 sangiovese a day).
    TDataFile wineries("data/wineries.xml", "data");
    p.AddMoney(-wineries.GetTop()->FindChild("italy")->GetAttribute("wineryprice").ToInt());
    auto* winery = new TWinery;
    p.LoadWineryDefinition("italy", winery);
    EXPECT_TRUE(p.GetUnlockedWineries().empty());
    p.AddMoney(-winery->GetHireValue());
    winery->SetGrapesProduction(winery->GetHireProduction());
    winery->SetGrapesStage(1);
    EXPECT_EQ(p.GetMoney(), 700);

    // Chianti (2 sangiovese and a trebbiano; a bottle, a cork and a label),
    // chosen for the first time: classification 0, 5 bottles a day.
    const uint8_t chianti = GetBlendId("chianti");
    ASSERT_NE(GetBlend(chianti), nullptr);
    p.AddBlend(chianti);
    ProductionSetting setting = p.GetProductionSetting("italy", chianti);
    TWineLot lot = Lot(setting.mQuality, chianti, setting.mQuantity);
    winery->SetLot(lot);
    winery->SetStage(1);

    // 12 bottles at 2, corks and labels at 1: 48; 4 sangiovese at 2 and
    // 6 trebbiano at 1: 14.
    BuySupply("bottles", 12);
    BuySupply("corks", 12);
    BuySupply("labels", 12);
    BuySeed("sangiovese", 4);
    BuySeed("trebbiano", 6);
    EXPECT_EQ(p.GetMoney(), 638);

    // Day 1: 4 + 10 sangiovese, a full day of 5 bottles.
    // Day 2: 4 + 10 sangiovese, but 1 trebbiano: (5 x 1) / 5 = 1 bottle.
    // Day 3: 12 + 10 sangiovese and no trebbiano: nothing is bottled.
    const char* days[] = {
        "supplies{bottles:7 corks:7 labels:7 } seeds{sangiovese:4 trebbiano:1 } wines{1/0:5 }",
        "supplies{bottles:6 corks:6 labels:6 } seeds{sangiovese:12 } wines{1/0:6 }",
        "supplies{bottles:6 corks:6 labels:6 } seeds{sangiovese:22 } wines{1/0:6 }",
    };
    for (int day = 0; day < 3; ++day) {
        GetGameCalendar()->AdvanceDays(1);
        EXPECT_EQ(Stock(), days[day]) << "day " << day + 1;
    }
    EXPECT_EQ(GetGameCalendar()->GetWeek(), 0u);
    EXPECT_EQ(GetGameCalendar()->GetDay(), 3u);
    EXPECT_EQ(winery->GetTotalProduction(), 6);
    EXPECT_EQ(p.GetMoney(), 638);
    EXPECT_FALSE(p.CanAnyWineryProduce());
    EXPECT_FALSE(p.HasEnoughSupplies("chianti"));
    EXPECT_FLOAT_EQ(p.GetSupplyDaysLeft("bottles"), 1.2f);
    EXPECT_FLOAT_EQ(p.GetGrapeDaysLeft("sangiovese"), 2.2f);

    // Six bottles at 14, and 2 more each.
    EXPECT_EQ(p.GetInventoryValue(), 84);
    p.SellAllWines(2);
    EXPECT_EQ(p.GetMoney(), 734);
    EXPECT_EQ(p.GetTotalIncome(), 0);
    EXPECT_EQ(Stock(), "supplies{bottles:6 corks:6 labels:6 } seeds{sangiovese:22 } wines{}");

    // France is 250 away by the world map.
    p.UnlockLocation("italy");
    p.UnlockLocation("france");
    EXPECT_TRUE(p.CanContinue());
    p.SetMoney(250);
    EXPECT_FALSE(p.CanContinue());
}

}  // namespace
