// The saved game's section readers: each takes its sections of the current
// mode's branch into the player state (after its reset). A missing section
// reads as empty or 0; the optional ones leave their part of the state alone.
#include "state/saves/TProfileManager.h"

#include "core/base/DebugLog.h"
#include "core/xml/TXmlNode.h"
#include "state/CareerViews.h"
#include "state/DataFile.h"
#include "state/TGameCalendar.h"
#include "state/TPlayerState.h"
#include "state/TWinery.h"
#include "state/saves/SafeNames.h"
#include "state/saves/SaveXml.h"
#include "state/settings/TSettings.h"

#include <algorithm>
#include <map>
#include <memory>

namespace {

// The low eight bits, as the byte fields keep them.
uint8_t Byte(int value)
{
    // 256 becomes 0 and -1 becomes 255, so an out-of-range number wraps rather than being refused.
    return uint8_t(value & 0xFF);
}

int ClampMoney(int value)
{
    return std::clamp(value, 0, kMaxMoney);
}

void ReadKeyMap(const TXmlNode* section, std::map<TString, int>& keys)
{
    // Cleared before the section is looked at, so a save without it leaves an empty map rather
    // than the previous game's keys.
    keys.clear();
    ForEachEntry(section, [&](TXmlNode& entry) { keys.emplace(ChildText(&entry, "key"), ChildInt(&entry, "key_count")); });
}

// The attributes of a stock section with a count above 0.
template <class Add>
void ReadCounts(const TXmlNode* section, Add add)
{
    // The attribute's name is the item and its value the count. The section is dereferenced
    // unchecked, so callers test it for null first.
    for (const TXmlAttribute& attribute : section->Attributes()) {
        const int count = attribute.value.ToInt();
        if (count > 0)
            add(attribute.name, count);
    }
}

}  // namespace

void TProfileManager::ReadMoney()
{
    TPlayerState* player = GetPlayerState();
    if (!player)
        return;
    const TXmlNode* branch = ReadBranch();
    player->SetMoney(ChildInt(branch, "money"));
    // The income is clamped here, so -50 loads as 0; the money goes to SetMoney as read.
    player->SetTotalIncome(ClampMoney(ChildInt(branch, "total_income")));
}

void TProfileManager::ReadCalendar()
{
    TGameCalendar* calendar = GetGameCalendar();
    if (!calendar)
        return;
    const TXmlNode* branch = ReadBranch();
    // The element names run crosswise to their contents: game_days holds the week and game_weeks
    // the day within it, 0 to 6. Week 12, day 3 is stored as game_days 12 and game_weeks 3.
    // Reading them by name would swap the two.
    const int week = ChildInt(branch, "game_days");
    const int day = ChildInt(branch, "game_weeks");
    if (week < 0 || day < 0 || day > 6)
        DebugLog("Saved game: week %d, day %d is no date; it is held within the calendar", week, day);
    // Both are clamped while still signed, because -1 cast to unsigned would become week
    // 4294967295. A day of 9 becomes 6.
    calendar->SetDate(uint32_t(std::max(week, 0)), uint32_t(std::clamp(day, 0, 6)));
}

void TProfileManager::ReadWineries()
{
    TPlayerState* player = GetPlayerState();
    if (!player)
        return;
    const TXmlNode* branch = ReadBranch();
    // Read once for all the wineries, when there are any.
    std::unique_ptr<TKeptDataFile> definitions;
    // Each entry becomes a new winery, added to those the player already has, so the state must
    // have been reset first.
    ForEachEntry(Child(branch, "wineries"), [&](TXmlNode& entry) {
        if (!definitions)
            definitions = std::make_unique<TKeptDataFile>("data/wineries.xml", "data");
        auto* winery = new TWinery;
        // The definition is loaded before the saved values are set, so that the save wins wherever
        // both give a value. This function does not delete the winery.
        player->LoadWineryDefinition(ChildText(&entry, "name"), winery, definitions->GetTop());
        TWineLot lot;
        lot.mKind.mClassification = Byte(ChildInt(&entry, "classification"));
        lot.mKind.mBlend = Byte(ChildInt(&entry, "blend"));
        lot.mQuantity = uint32_t(ChildInt(&entry, "quantity"));
        winery->SetLot(lot);
        winery->SetTotalProduction(ChildInt(&entry, "total_production"));
        winery->SetStage(ChildInt(&entry, "winery_stage"));
        winery->SetGrapesStage(ChildInt(&entry, "grapes_stage"));
        winery->SetGrapesProduction(ChildInt(&entry, "grapes_production"));
        // Only exactly 1 pauses the winery; a missing element leaves it running.
        winery->SetPaused(ChildInt(&entry, "paused") == 1);
    });
    // Unlocked wineries are a separate list whose entries hold the name as plain text.
    ForEachEntry(Child(branch, "wineries_unlocked"), [&](TXmlNode& entry) { player->UnlockWinery(entry.GetText()); });
}

void TProfileManager::ReadBlends()
{
    TPlayerState* player = GetPlayerState();
    if (!player)
        return;
    const TXmlNode* branch = ReadBranch();
    // Each entry's text is a blend number, and it is added to the blends already known.
    ForEachEntry(Child(branch, "wine_blends"), [&](TXmlNode& entry) { player->LoadKnownBlend(Byte(entry.GetText().ToInt())); });
    // The two values below are read in career mode only; in another mode the player keeps what it
    // has.
    if (GetCurrentGameMode() != kCareerMode)
        return;
    player->SetVinoUltimaeComplete(ChildInt(branch, "vinoultimae_complete") != 0 ? 1 : 0);
    player->SetVinoUltimaePieces(ChildInt(branch, "vinoultimae_pieces"));
}

// A country listed twice keeps its first entry.
void TProfileManager::ReadCountries()
{
    TPlayerState* player = GetPlayerState();
    if (!player)
        return;
    auto& countries = player->GetCountries();
    // The record is filled with its requests, in file order, before it is moved into the map under
    // the country's name.
    ForEachEntry(Child(ReadBranch(), "countries"), [&](TXmlNode& entry) {
        CountryRecord record;
        record.mState = ChildInt(&entry, "state");
        ForEachEntry(Child(&entry, "quest_status_list"), [&](TXmlNode& status) {
            record.mRequests.push_back({ChildText(&status, "name"), ChildInt(&status, "request_state")});
        });
        countries.emplace(ChildText(&entry, "name"), std::move(record));
    });
}

void TProfileManager::ReadInventory()
{
    TPlayerState* player = GetPlayerState();
    if (!player)
        return;
    const TXmlNode* branch = ReadBranch();
    TInventoryStore& stock = player->GetInventory();
    // Each of the three stocks is cleared only when its section exists. An empty section therefore
    // empties that stock, while a missing one leaves it as it was.
    if (const TXmlNode* supplies = Child(branch, "supplies")) {
        stock.ClearSupplies();
        ReadCounts(supplies, [&](const TString& name, int count) { stock.AddSupply(name, count); });
    }
    if (const TXmlNode* seeds = Child(branch, "seeds")) {
        stock.ClearSeeds();
        ReadCounts(seeds, [&](const TString& name, int count) { stock.AddSeed(name, count); });
    }
    if (const TXmlNode* flags = Child(branch, "state_flags")) {
        stock.ClearItems();
        // Only the attribute's name matters here: a flag written with the value 0 still adds its
        // item.
        for (const TXmlAttribute& attribute : flags->Attributes())
            stock.AddItem(attribute.name);
    }
}

void TProfileManager::ReadWines()
{
    TPlayerState* player = GetPlayerState();
    if (!player)
        return;
    // Removing a kind changes the stock being walked: walk a copy.
    const std::map<WineKind, int> held = player->GetInventory().GetWines();
    // Everything held is removed even when the save has no wines section, so a load never mixes
    // two games' bottles.
    for (const auto& [kind, count] : held)
        player->RemoveWine(TWineLot{kind, uint32_t(count)});
    ForEachEntry(Child(ReadBranch(), "wines"), [&](TXmlNode& entry) {
        const int quantity = ChildInt(&entry, "quantity");
        // Tested before the cast below, where -1 would turn into 4294967295 bottles.
        if (quantity <= 0)
            return;
        TWineLot lot;
        lot.mKind.mClassification = Byte(ChildInt(&entry, "classification"));
        lot.mKind.mBlend = Byte(ChildInt(&entry, "blend"));
        lot.mQuantity = uint32_t(quantity);
        // The bottles go straight into the inventory, not through the player's AddWine that
        // TWinery::Produce calls, so nothing else that call does happens on a load.
        player->GetInventory().AddWine(lot);
    });
}

// A blend listed twice keeps its last quality.
void TProfileManager::ReadQualityRecords()
{
    TPlayerState* player = GetPlayerState();
    if (!player)
        return;
    auto& records = player->GetQualityRecords();
    records.clear();
    ForEachEntry(Child(ReadBranch(), "quality_records"), [&](TXmlNode& entry) {
        records[Byte(ChildInt(&entry, "blend_type"))] = Byte(ChildInt(&entry, "quality"));
    });
    // The records were written directly into the map, so the player's count is brought up to date
    // once they are all in.
    player->RecountTopQuality();
}

void TProfileManager::ReadSupplyPrices()
{
    TPlayerState* player = GetPlayerState();
    const TXmlNode* section = Child(ReadBranch(), "supplies_prices");
    // A save without this section keeps the current records, unlike ReadPriceRecords, which clears
    // them in either case.
    if (!player || !section)
        return;
    player->ClearSupplyPriceRecords();
    ForEachEntry(section, [&](TXmlNode& entry) {
        player->SetSupplyPriceRecord(ChildText(&entry, "supply_name"), ChildText(&entry, "country_name"),
                                     ChildInt(&entry, "price"));
    });
}

// The scene forms the path of its jingle: only a place of the world map.
void TProfileManager::ReadCurrentScene()
{
    TPlayerState* player = GetPlayerState();
    if (!player)
        return;
    // The checked name, not the raw text, goes to both the player and the career, so the two
    // agree. Without a career the player still gets it.
    const TString scene = KnownScene(ChildText(ReadBranch(), "current_scene"));
    player->SetCurrentScene(scene);
    if (TCareerController* career = GetCareerController())
        career->SetScene(scene);
}

void TProfileManager::ReadCurrentScreen()
{
    if (TCareerController* career = GetCareerController())
        career->SetStateIndex(ChildInt(ReadBranch(), "current_screen"));
}

bool TProfileManager::ReadTutorialCompleted()
{
    // This asks for the career branch by name instead of ReadBranch, so the answer does not follow
    // the current mode. A missing section reads as 0, not completed.
    return ChildInt(Child(CareerBranch(false), "tutorial"), "completed") == 1;
}

void TProfileManager::ReadPriceRecords()
{
    TPlayerState* player = GetPlayerState();
    if (!player)
        return;
    // Without the clear, kinds absent from this save would keep the previous game's prices, and
    // PriceWine would measure new prices against them.
    player->ClearPriceRecords();
    ForEachEntry(Child(ReadBranch(), "price_records"), [&](TXmlNode& entry) {
        WineKind kind;
        kind.mClassification = Byte(ChildInt(&entry, "classification"));
        // The blend is stored as blend_type here but as blend in the wines section, so the two
        // readers cannot share their keys.
        kind.mBlend = Byte(ChildInt(&entry, "blend_type"));
        player->SetPriceRecord(kind, ChildText(&entry, "country_name"), ChildInt(&entry, "price"));
    });
}

// A key listed twice keeps its first count.
void TProfileManager::ReadLocationKeys()
{
    if (TPlayerState* player = GetPlayerState())
        ReadKeyMap(Child(ReadBranch(), "location_key_map"), player->GetLocationKeyMap());
}

void TProfileManager::ReadQuestKeys()
{
    if (TPlayerState* player = GetPlayerState())
        ReadKeyMap(Child(ReadBranch(), "quest_key_map"), player->GetQuestKeyMap());
}

void TProfileManager::ReadMinigames()
{
    TCareerController* career = GetCareerController();
    if (!career)
        return;
    const TXmlNode* branch = ReadBranch();
    // These say whether a minigame is available in this saved game; whether it has been played is
    // a separate flag in the profile's preferences. A missing element makes it unavailable.
    for (int number = 1; number <= 3; ++number)
        career->SetMinigameAvailable(number, ChildInt(branch, TString::Format("minigame%d", number).CStr()) != 0);
}

void TProfileManager::ReadProductionSettings()
{
    TPlayerState* player = GetPlayerState();
    if (!player)
        return;
    // Two levels deep: the outer element's own name is the winery, and each child gives one blend
    // in its attributes. A child with type 7, qlt 2 and qnt 40 sets blend 7 of that winery to 2
    // and 40.
    ForEachEntry(Child(ReadBranch(), "wineries_production_settings"), [&](TXmlNode& winery) {
        ForEachEntry(&winery, [&](TXmlNode& blend) {
            player->SetProductionSetting(winery.GetName(), Byte(blend.GetAttribute("type").ToInt()),
                                         blend.GetAttribute("qlt").ToInt(), blend.GetAttribute("qnt").ToInt());
        });
    });
}

void TProfileManager::ReadGameOverFlag()
{
    // The flag is set on each read, so a save without the element clears one left from an earlier
    // game.
    if (TCareerController* career = GetCareerController())
        career->SetGameOverFlag(ChildInt(ReadBranch(), "game_over_flag") == 1);
}
