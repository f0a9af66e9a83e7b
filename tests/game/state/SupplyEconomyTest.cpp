// The game's economy as the data files make it: in every country where a
// blend may be made, one bottle's grapes and supplies, bought where each is
// cheapest, cost less than the bottle of classification 0 fetches there.
// Each blend is a row of the table the test prints when it fails.
#include "RealDataFixture.h"

#include "state/BlendCatalog.h"
#include "state/DataFile.h"
#include "state/GrapeCatalog.h"
#include "state/WinePrices.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

namespace {

const char* const kCountries[] = {"italy", "france", "germany", "portugal", "south_africa"};

class SupplyEconomyTest : public RealDataTest {
protected:
    // The lowest price of every item any supplier sells.
    static std::map<std::string, int> CheapestOffers()
    {
        std::map<std::string, int> cheapest;
        TDataFile file("data/suppliers.xml", "countries");
        EXPECT_NE(file.GetTop(), nullptr);
        ForEachDataElement(file.GetTop(), [&](TXmlNode& country) {
            for (const char* kind : {"supplies", "seeds"})
                if (TXmlNode* offer = country.FindChild(kind))
                    for (const TXmlAttribute& item : offer->Attributes()) {
                        auto [entry, added] = cheapest.emplace(item.name.CStr(), item.value.ToInt());
                        if (!added && item.value.ToInt() < entry->second)
                            entry->second = item.value.ToInt();
                    }
        });
        return cheapest;
    }

    // What a bottle of the blend at classification 0 fetches in the
    // country's cellar, by the game's one price rule.
    static int BottlePrice(const TXmlNode* prices, const TBlend& blend, const char* country)
    {
        const float multiplier = FindWineMultiplier(prices, country, blend.mName);
        return WholeDollars(WinePriceProduct(blend.mAveragePrice, 0, &multiplier));
    }
};

TEST_F(SupplyEconomyTest, ABottlesIngredientsCostLessThanItFetchesWhereverTheBlendIsMade)
{
    const std::map<std::string, int> cheapest = CheapestOffers();
    TDataFile prices(kWinePricesFile, "wineprices");
    ASSERT_NE(prices.GetTop(), nullptr);
    std::ostringstream table;
    int losses = 0;
    for (int id = 1; id <= GetBlendCount(); ++id) {
        const TBlend& blend = *GetBlend(uint8_t(id));
        // The legendary wine is given, never bottled from bought grapes.
        if (blend.mName == "vino_ultimae")
            continue;
        int cost = 0;
        for (uint8_t grape : blend.mRecipe) {
            auto offer = cheapest.find(GetGrapeKind(grape)->mName.CStr());
            ASSERT_NE(offer, cheapest.end()) << GetGrapeKind(grape)->mName.CStr();
            cost += offer->second;
        }
        for (const auto& [supply, amount] : blend.mMaintenance) {
            auto offer = cheapest.find(supply.CStr());
            ASSERT_NE(offer, cheapest.end()) << supply.CStr();
            cost += offer->second * amount;
        }
        table << blend.mName.CStr() << ": costs " << cost;
        for (const char* country : kCountries) {
            if (!blend.mRegions.empty() && !blend.mRegions.count(country))
                continue;
            const int price = BottlePrice(prices.GetTop(), blend, country);
            table << ", " << country << " " << price;
            if (price <= cost)
                ++losses;
            EXPECT_GT(price, cost) << blend.mName.CStr() << " in " << country;
        }
        table << "\n";
    }
    EXPECT_EQ(losses, 0) << table.str();
}

}  // namespace
