/*
 * Turns an XML file into two settings structs, rates a play time by one of them and supplies the
 * random numbers. Both Read functions start from a struct holding its defaults and hand ReadKeys a
 * table that pairs each key with a pointer to the member it fills. GrapesFor then works on the
 * filled struct alone. VineyardRange draws from the one generator that VineyardRandom owns, so
 * reseeding that generator changes its later draws too.
 */
#include "minigames/vineyard/VineyardConfig.h"

#include "core/base/TRandom.h"
#include "state/DataFile.h"

#include <utility>

namespace {

// Reads every key of the table into the settings when the element exists.
template <class Config, class Value>
void ReadKeys(const TString& path, Config& config, std::initializer_list<std::pair<const char*, Value Config::*>> keys)
{
    // The file is opened anew on each call. SeedbedConfig::Read therefore opens it twice, since
    // one table can hold members of one type only: first the int fields, then the float ones.
    TDataFile file(path, "config");
    const TXmlNode* element = file.GetTop();
    if (!element)
        return;
    for (const auto& [key, field] : keys) {
        const TString text = element->GetChildText(key);
        if constexpr (std::is_same_v<Value, float>)
            config.*field = text.ToFloat();
        else
            config.*field = text.ToInt();
    }
}

}  // namespace

SeedbedConfig SeedbedConfig::Read(const TString& path)
{
    SeedbedConfig config;
    using C = SeedbedConfig;
    ReadKeys<C, int>(path, config,
                     {{"water_min_range", &C::waterMin},
                      {"water_max_range", &C::waterMax},
                      {"initial_water_min_range", &C::initialWaterMin},
                      {"initial_water_max_range", &C::initialWaterMax},
                      {"fertilizer_min_range", &C::fertilizerMin},
                      {"fertilizer_max_range", &C::fertilizerMax},
                      {"initial_fertilizer", &C::initialFertilizer},
                      {"herb_pest_min_range", &C::herbPestMin},
                      {"herb_pest_max_range", &C::herbPestMax},
                      {"initial_hoe_min_range", &C::initialHoeMin},
                      {"initial_hoe_max_range", &C::initialHoeMax},
                      {"time_to_grow_min_range", &C::timeToGrowMin},
                      {"time_to_grow_max_range", &C::timeToGrowMax},
                      {"initial_time_to_grow_min_range", &C::initialTimeToGrowMin},
                      {"initial_time_to_grow_max_range", &C::initialTimeToGrowMax},
                      {"time_to_finish", &C::timeToFinish}});
    ReadKeys<C, float>(path, config,
                       {{"grow_percentage_1", &C::growPercentage1},
                        {"grow_percentage_2", &C::growPercentage2},
                        {"grow_percentage_3", &C::growPercentage3}});
    return config;
}

VineyardResultConfig VineyardResultConfig::Read(const TString& path)
{
    VineyardResultConfig config;
    using C = VineyardResultConfig;
    ReadKeys<C, int>(path, config,
                     {{"production_1_day", &C::production1Day},
                      {"production_2_day", &C::production2Day},
                      {"production_3_day", &C::production3Day},
                      {"grapes_1_day", &C::grapes1Day},
                      {"grapes_2_day", &C::grapes2Day},
                      {"grapes_3_day", &C::grapes3Day},
                      {"grapes_N_day", &C::grapesNDay}});
    return config;
}

// The limits are tested from first to third, so they must rise for each to count. With the
// defaults 120000 ms still gives 3, 120001 ms gives 2, and a time above 180000 ms falls through to
// grapesNDay.
int VineyardResultConfig::GrapesFor(int elapsedMs) const
{
    if (elapsedMs <= production1Day)
        return grapes1Day;
    if (elapsedMs <= production2Day)
        return grapes2Day;
    if (elapsedMs <= production3Day)
        return grapes3Day;
    return grapesNDay;
}

TRandom& VineyardRandom()
{
    // Constructed on the first call and kept until the program ends. Callers get a reference, so
    // they share its state.
    static TRandom random;
    return random;
}

int VineyardRange(int min, int max)
{
    return VineyardRandom().Range(min, max);
}
