/*
 * Prices take two steps. LoadWinePriceTable reads one country's multipliers, then PriceWine finds
 * a kind's blend in that table, multiplies as floats and cuts to dollars. The caller must pass
 * PriceWine the country its table was loaded for, because the name goes into the player's record
 * unchecked.
 */
#include "state/WinePrices.h"

#include "state/BlendCatalog.h"
#include "state/DataFile.h"
#include "state/TPlayerState.h"

#include <cstdlib>
#include <limits>

float FindWineMultiplier(const TXmlNode* prices, const TString& country, const TString& blend)
{
    const TXmlNode* market = prices ? prices->FindChild(country) : nullptr;
    const TXmlNode* wine = market ? market->FindChild(blend) : nullptr;
    if (!wine)
        return 1.0f;
    return float(std::atof(wine->GetAttribute("multiplier").CStr()));
}

WinePriceTable LoadWinePriceTable(const TString& country)
{
    WinePriceTable table;
    TDataFile prices(kWinePricesFile, "wineprices");
    const int count = GetBlendCount();
    // Identifiers start at 1 and are keyed as a byte; without the limit of 255, 256 would wrap to
    // 0.
    for (int id = 1; id <= count && id <= 255; ++id) {
        if (const TBlend* blend = GetBlend(uint8_t(id)))
            table[uint8_t(id)] = FindWineMultiplier(prices.GetTop(), country, blend->mName);
    }
    return table;
}

float WinePriceProduct(int averagePrice, int classification, const float* multiplier)
{
    // Dividing by 5.0 keeps the fraction; integer division would price classifications 0 to 4
    // alike.
    float factor = float(classification / 5.0 + 1.0);
    if (multiplier)
        factor = factor * *multiplier;
    return float(averagePrice) * factor;
}

int WholeDollars(float product)
{
    // The negated test also catches NaN, which gives 0. Casting an out-of-range float to int is
    // undefined.
    if (!(product < 2147483648.0f))
        return product > 0.0f ? std::numeric_limits<int>::max() : 0;
    if (product <= -2147483648.0f)
        return std::numeric_limits<int>::min();
    return int(product);
}

int PriceWine(const WinePriceTable& table, const WineKind& kind, const TString& country, TPlayerState* player)
{
    const TBlend* blend = GetBlend(kind.mBlend);
    if (!blend)
        return 0;
    auto entry = table.find(kind.mBlend);
    const float product =
        WinePriceProduct(blend->mAveragePrice, kind.mClassification, entry != table.end() ? &entry->second : nullptr);
    const int price = WholeDollars(product);
    if (player) {
        PriceRecord record;
        if (!player->GetPriceRecord(kind, record) || float(record.mPrice) < product)
            player->SetPriceRecord(kind, country, price);
    }
    return price;
}
