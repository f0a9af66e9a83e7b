// What a cellar pays for a bottle, on blends and a price file of the test's
// own: the quality classes, the multiplier, the defaults of a missing file,
// country or attribute, the player's best-price records, and the stock's
// value by the same prices.
#include "PlayerStateFixture.h"

#include "state/WinePrices.h"

#include <climits>
#include <limits>
#include <string>

namespace {

// Average prices 10, 5, 30 and 7.
const char kPriceBlends[] = R"(<data>
  <ten><avgprice>10</avgprice></ten>
  <five><avgprice>5</avgprice></five>
  <thirty><avgprice>30</avgprice></thirty>
  <seven><avgprice>7</avgprice></seven>
</data>
)";
constexpr uint8_t kTen = 1, kFive = 2, kThirty = 3, kSeven = 4;

// Italy names every blend; France's "ten" has no multiplier, Portugal's a
// text that is no number; Germany is not in the file.
const char kPrices[] = R"(<wineprices>
  <italy><ten multiplier="1.0"/><five multiplier="1"/><thirty multiplier="1.5"/><seven multiplier="1.5"/></italy>
  <france><ten/></france>
  <portugal><ten multiplier="plenty"/></portugal>
</wineprices>)";

class WinePricesTest : public PlayerStateTest {
protected:
    WinePricesTest()
    {
        PutData("blend.xml", kPriceBlends);
        LoadBlends();
    }
    void PutPrices() { PutData("wineprices.xml", kPrices); }

    static int Price(const char* country, uint8_t blend, int classification)
    {
        const WineKind kind{uint8_t(classification), blend};
        return PriceWine(LoadWinePriceTable(country), kind, country, &Player());
    }
};

struct PriceCase {
    const char* country;
    uint8_t blend;
    int classification;
    int price;
};

TEST_F(WinePricesTest, APriceIsTheAveragePriceRaisedByClassAndCountry)
{
    PutPrices();
    const PriceCase cases[] = {
        // A fifth more per class.
        {"italy", kTen, 0, 10}, {"italy", kTen, 1, 12}, {"italy", kTen, 2, 14},
        {"italy", kTen, 3, 16}, {"italy", kTen, 4, 18}, {"italy", kTen, 5, 20},
        // Single precision: 5 x 1.4 is exactly 7.
        {"italy", kFive, 2, 7}, {"italy", kFive, 1, 6},
        {"italy", kThirty, 5, 90},
        // A country the file lacks pays the plain price.
        {"germany", kThirty, 5, 60},
        // A blend element without a usable multiplier pays nothing.
        {"france", kTen, 3, 0}, {"portugal", kTen, 0, 0},
        // ...but a blend the country's element lacks pays the plain price.
        {"france", kThirty, 0, 30},
    };
    for (const PriceCase& c : cases) {
        SCOPED_TRACE(std::string(c.country) + " blend " + std::to_string(c.blend) + " class " +
                     std::to_string(c.classification));
        EXPECT_EQ(Price(c.country, c.blend, c.classification), c.price);
    }
}

TEST_F(WinePricesTest, WithoutThePriceFileEveryBlendPaysItsPlainPrice)
{
    const WinePriceTable table = LoadWinePriceTable("italy");
    ASSERT_EQ(table.size(), 4u);
    for (const auto& [blend, multiplier] : table)
        EXPECT_EQ(multiplier, 1.0f) << int(blend);
    EXPECT_EQ(Price("italy", kThirty, 5), 60);

    // A file without its "wineprices" element is read the same way.
    PutData("wineprices.xml", "<prices><italy><thirty multiplier=\"3\"/></italy></prices>");
    EXPECT_EQ(Price("italy", kThirty, 0), 30);
}

TEST_F(WinePricesTest, AKindTheTableLacksIsPricedWithoutMultiplierAndAnUnknownBlendAtNothing)
{
    const WinePriceTable empty;
    EXPECT_EQ(PriceWine(empty, WineKind{5, kThirty}, "italy", nullptr), 60);
    EXPECT_EQ(PriceWine(empty, WineKind{5, 200}, "italy", &Player()), 0);
    PriceRecord record;
    EXPECT_FALSE(Player().GetPriceRecord(WineKind{5, 200}, record));
}

struct RecordCase {
    const char* name;
    int before;  // the record's price; -1 for none
    uint8_t blend;
    int classification;
    const char* country;  // of the record afterwards
    int after;
};

TEST_F(WinePricesTest, APriceKeepsTheBestPriceRecordOfItsKind)
{
    PutPrices();
    const RecordCase cases[] = {
        {"none: created with the country", -1, kTen, 2, "italy", 14},
        {"a higher record is kept", 20, kTen, 2, "germany", 20},
        {"an equal whole price is kept", 10, kTen, 0, "germany", 10},
        {"a lower record is replaced", 12, kTen, 2, "italy", 14},
        // 7 x 1.5 = 10.5: the record's 10 lies below it.
        {"a fraction above moves the country", 10, kSeven, 0, "italy", 10},
    };
    for (const RecordCase& c : cases) {
        SCOPED_TRACE(c.name);
        Player().ClearPriceRecords();
        const WineKind kind{uint8_t(c.classification), c.blend};
        if (c.before >= 0)
            Player().SetPriceRecord(kind, "germany", c.before);
        Price("italy", c.blend, c.classification);
        PriceRecord record;
        ASSERT_TRUE(Player().GetPriceRecord(kind, record));
        EXPECT_EQ(std::string(record.mCountry.CStr()), c.country);
        EXPECT_EQ(record.mPrice, c.after);
    }
}

TEST_F(WinePricesTest, TheStockIsWorthWhatTheCurrentScenesCellarPays)
{
    PutPrices();
    // The career stands in Italy.
    Player().AddWine(Lot(0, kSeven, 4));   // 10.5 pays 10
    Player().AddWine(Lot(5, kThirty, 2));  // 90
    EXPECT_EQ(Player().GetInventoryValue(), 4 * 10 + 2 * 90);
    // Valuing keeps no records: only a cellar does.
    EXPECT_TRUE(Player().GetPriceRecords().empty());
    mWorld.career.SetScene("france");
    EXPECT_EQ(Player().GetInventoryValue(), 4 * 7 + 2 * 60);
    // No price the 32-bit range cannot hold.
    Player().AddWine(Lot(5, kThirty, INT_MAX));
    EXPECT_EQ(Player().GetInventoryValue(), INT_MAX);
}

TEST(WholeDollarsTest, PricesAreTruncatedTowardZeroWithinTheIntegers)
{
    EXPECT_EQ(WholeDollars(10.99f), 10);
    EXPECT_EQ(WholeDollars(-2.5f), -2);
    EXPECT_EQ(WholeDollars(3e9f), INT_MAX);
    EXPECT_EQ(WholeDollars(-3e9f), INT_MIN);
    EXPECT_EQ(WholeDollars(std::numeric_limits<float>::quiet_NaN()), 0);
}

}  // namespace
