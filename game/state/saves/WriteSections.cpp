// The saved game's section writers: each replaces its sections in the
// current mode's branch with the player state's, in their place (a missing
// one is appended), so that a document keeps its order from save to save.
#include "state/saves/TProfileManager.h"

#include "core/base/DebugLog.h"
#include "core/xml/TXmlNode.h"
#include "state/BlendCatalog.h"
#include "state/CareerViews.h"
#include "state/TGameCalendar.h"
#include "state/TPlayerState.h"
#include "state/TWinery.h"
#include "state/saves/SaveXml.h"
#include "state/settings/TSettings.h"

#include <map>
#include <vector>

namespace {

// Names that become attribute or element names are checked: one that could
// not be read back is left out (logged) rather than spoiling the document.
bool Writable(const TString& name, const char* what)
{
    // The caller passes `what` only for the log line. A false result means skip this one entry and
    // carry on with the rest of the section.
    if (IsWritableName(name))
        return true;
    DebugLog("Saved game: the %s \"%s\" cannot be written as a name; it is left out", what, name.CStr());
    return false;
}

// The name itself becomes the attribute, so a count of 3 is stored as the text "3" under the
// item's own name. A zero count is written too, and an unwritable name costs only its own entry.
void AddCounts(TXmlNode* section, const std::map<TString, int>& counts, const char* what)
{
    for (const auto& [name, count] : counts)
        if (Writable(name, what))
            section->SetAttribute(name, TString::Format("%d", count));
}

// Keys go out as element text, not as names, so they need no Writable check. An empty map still
// leaves an empty section, which replaces the keys of the previous save.
void AddKeyMap(TXmlNode* branch, const char* name, const std::map<TString, int>& keys)
{
    TXmlNode* section = ReplaceSection(branch, name);
    for (const auto& [key, count] : keys) {
        TXmlNode* entry = section->AddChild("key_entry");
        AddText(entry, "key", key);
        AddInt(entry, "key_count", count);
    }
}

}  // namespace

// Without a player state this returns before the branch is touched, so the amounts of the previous
// save stay in the document. The other writers that need the player state do the same.
void TProfileManager::WriteMoney()
{
    TPlayerState* player = GetPlayerState();
    if (!player)
        return;
    TXmlNode* branch = WriteBranch();
    SetSection(branch, "money", player->GetMoney());
    SetSection(branch, "total_income", player->GetTotalIncome());
}

// "game_days" holds the weeks, "game_weeks" the day within the week.
void TProfileManager::WriteCalendar()
{
    // In week 5 on day 2, "game_days" gets 5 and "game_weeks" gets 2. Code that reads these
    // sections has to keep the same crossing.
    TGameCalendar* calendar = GetGameCalendar();
    if (!calendar)
        return;
    TXmlNode* branch = WriteBranch();
    SetSection(branch, "game_days", int(calendar->GetWeek()));
    SetSection(branch, "game_weeks", int(calendar->GetDay()));
}

void TProfileManager::WriteCurrentScene()
{
    TPlayerState* player = GetPlayerState();
    if (!player)
        return;
    // The career controller's scene wins when there is a controller; the player state's own scene
    // is used only without one.
    TCareerController* career = GetCareerController();
    ReplaceSection(WriteBranch(), "current_scene")->SetText(career ? career->GetScene() : player->GetCurrentScene());
}

// A positive even state is one the career cannot be restored into; the odd
// one below it leads there.
void TProfileManager::WriteCurrentScreen()
{
    TCareerController* career = GetCareerController();
    if (!career)
        return;
    // State 6 is saved as 5, while 5 stays 5. The test for a positive state matters because 0 is
    // even as well and would otherwise be saved as -1. Negative states pass unchanged.
    int state = career->GetStateIndex();
    if (state > 0 && state % 2 == 0)
        --state;
    SetSection(WriteBranch(), "current_screen", state);
}

void TProfileManager::WriteWineries()
{
    TPlayerState* player = GetPlayerState();
    if (!player)
        return;
    TXmlNode* branch = WriteBranch();
    // The list is rebuilt from the player's whole map, so a winery that has left the map also
    // leaves the save.
    TXmlNode* wineries = ReplaceSection(branch, "wineries");
    for (const auto& [name, winery] : player->GetWineries()) {
        TXmlNode* entry = wineries->AddChild("winery");
        // The lot is the winery's own stock: its quantity and kind come from here, the production
        // figures and stages from the winery itself.
        const TWineLot& lot = winery->GetLot();
        AddText(entry, "name", name);
        AddInt(entry, "quantity", int(lot.mQuantity));
        AddInt(entry, "classification", lot.mKind.mClassification);
        AddInt(entry, "blend", lot.mKind.mBlend);
        AddInt(entry, "total_production", winery->GetTotalProduction());
        AddInt(entry, "winery_stage", winery->GetStage());
        AddInt(entry, "grapes_stage", winery->GetGrapesStage());
        AddInt(entry, "grapes_production", winery->GetGrapesProduction());
        AddFlag(entry, "paused", winery->IsPaused());
    }
    // Written only when there is one, and otherwise removed: an old list
    // would unlock again what was bought since.
    if (player->GetUnlockedWineries().empty()) {
        // The return makes this the end of the method for a player with nothing unlocked. A
        // section added below would be skipped in that case, so new ones belong above this test.
        RemoveSections(branch, "wineries_unlocked");
        return;
    }
    // Each name is the text of its own "winery" element, so names that would not do as attributes
    // are kept here.
    TXmlNode* unlocked = ReplaceSection(branch, "wineries_unlocked");
    for (const TString& name : player->GetUnlockedWineries())
        AddText(unlocked, "winery", name);
}

void TProfileManager::WriteBlends()
{
    TPlayerState* player = GetPlayerState();
    if (!player)
        return;
    TXmlNode* branch = WriteBranch();
    // Outside career mode these two sections are not touched: whatever the branch already holds
    // under those names stays as it was.
    if (GetCurrentGameMode() == kCareerMode) {
        SetSection(branch, "vinoultimae_complete", player->IsVinoUltimaeComplete() ? 1 : 0);
        SetSection(branch, "vinoultimae_pieces", player->GetVinoUltimaePieces());
    }
    SetSection(branch, "special_blends", player->GetTopQualityCount());
    TXmlNode* blends = ReplaceSection(branch, "wine_blends");
    for (uint8_t id : player->GetKnownBlends()) {
        // An id the catalog does not know is written as it stands, so a known blend is not dropped
        // from the save for lack of a catalog entry.
        const TBlend* blend = GetBlend(id);
        AddInt(blends, "type", blend ? blend->mId : id);
    }
}

// Each country carries its own request list, nested inside its element, so the requests need no
// country name of their own.
void TProfileManager::WriteCountries()
{
    TPlayerState* player = GetPlayerState();
    if (!player)
        return;
    TXmlNode* countries = ReplaceSection(WriteBranch(), "countries");
    for (const auto& [name, record] : player->GetCountries()) {
        TXmlNode* country = countries->AddChild("country");
        AddText(country, "name", name);
        AddInt(country, "state", record.mState);
        // The list element is added even for a country without requests, so each country has the
        // same shape.
        TXmlNode* requests = country->AddChild("quest_status_list");
        for (const QuestStatus& request : record.mRequests) {
            TXmlNode* status = requests->AddChild("quest_status");
            AddText(status, "name", request.mQuest);
            AddInt(status, "request_state", request.mState);
        }
    }
}

void TProfileManager::WriteInventory()
{
    TPlayerState* player = GetPlayerState();
    if (!player)
        return;
    TXmlNode* branch = WriteBranch();
    const TInventoryStore& stock = player->GetInventory();
    // Supplies and seeds are replaced even when the stock is empty, which clears the counts of the
    // previous save. The flags below are removed instead.
    AddCounts(ReplaceSection(branch, "supplies"), stock.GetSupplies(), "supply");
    AddCounts(ReplaceSection(branch, "seeds"), stock.GetSeeds(), "grape");
    // The flags are filtered before the section is made, because the choice between writing and
    // removing depends on what is left. If the only flag has an unwritable name, the list is empty
    // and the section goes.
    std::vector<TString> flags;
    for (const TString& item : stock.GetItems())
        if (Writable(item, "item flag"))
            flags.push_back(item);
    // Otherwise removed: an old list would give back flags taken since. An
    // empty one would read back as no flags, and the next save drop it.
    if (flags.empty()) {
        RemoveSections(branch, "state_flags");
        return;
    }
    // Each flag gets the same value, so only the attribute's name tells one from another.
    TXmlNode* section = ReplaceSection(branch, "state_flags");
    for (const TString& flag : flags)
        section->SetAttribute(flag, "0");
}

void TProfileManager::WriteWines()
{
    TPlayerState* player = GetPlayerState();
    if (!player)
        return;
    // The stock is keyed by blend and classification together, so one blend in two classifications
    // gives two "wine_lot" elements.
    TXmlNode* wines = ReplaceSection(WriteBranch(), "wines");
    for (const auto& [kind, count] : player->GetInventory().GetWines()) {
        TXmlNode* lot = wines->AddChild("wine_lot");
        AddInt(lot, "blend", kind.mBlend);
        AddInt(lot, "classification", kind.mClassification);
        AddInt(lot, "quantity", count);
    }
}

void TProfileManager::WriteQualityRecords()
{
    TPlayerState* player = GetPlayerState();
    if (!player)
        return;
    // One record per blend, as the map holds a single quality for each blend.
    TXmlNode* records = ReplaceSection(WriteBranch(), "quality_records");
    for (const auto& [blend, quality] : player->GetQualityRecords()) {
        TXmlNode* record = records->AddChild("record");
        AddInt(record, "blend_type", blend);
        AddInt(record, "quality", quality);
    }
}

void TProfileManager::WriteSupplyPrices()
{
    TPlayerState* player = GetPlayerState();
    if (!player)
        return;
    // One record per supply, holding one price and the country it belongs to. Both names are
    // element text and are written without a name check.
    TXmlNode* records = ReplaceSection(WriteBranch(), "supplies_prices");
    for (const auto& [supply, price] : player->GetSupplyPriceRecords()) {
        TXmlNode* record = records->AddChild("record");
        AddText(record, "country_name", price.mCountry);
        AddInt(record, "price", price.mPrice);
        AddText(record, "supply_name", supply);
    }
}

void TProfileManager::WritePriceRecords()
{
    TPlayerState* player = GetPlayerState();
    if (!player)
        return;
    // Unlike the supply prices, these are keyed by the wine's kind, so the record needs both blend
    // and classification to identify it.
    TXmlNode* records = ReplaceSection(WriteBranch(), "price_records");
    for (const auto& [kind, price] : player->GetPriceRecords()) {
        TXmlNode* record = records->AddChild("record");
        AddText(record, "country_name", price.mCountry);
        AddInt(record, "price", price.mPrice);
        AddInt(record, "blend_type", kind.mBlend);
        AddInt(record, "classification", kind.mClassification);
    }
}

void TProfileManager::WriteLocationKeys()
{
    // Location keys and quest keys share one layout through AddKeyMap; only the section name and
    // the source map differ.
    if (TPlayerState* player = GetPlayerState())
        AddKeyMap(WriteBranch(), "location_key_map", player->GetLocationKeyMap());
}

void TProfileManager::WriteQuestKeys()
{
    if (TPlayerState* player = GetPlayerState())
        AddKeyMap(WriteBranch(), "quest_key_map", player->GetQuestKeyMap());
}

void TProfileManager::WriteMinigames()
{
    TCareerController* career = GetCareerController();
    if (!career)
        return;
    TXmlNode* branch = WriteBranch();
    // The games are numbered from 1, both in the section names and in the question to the
    // controller. They become three sibling sections, "minigame1" to "minigame3", not one list.
    for (int number = 1; number <= 3; ++number) {
        const TString name = TString::Format("minigame%d", number);
        SetSection(branch, name.CStr(), career->IsMinigameAvailable(number) ? 1 : 0);
    }
}

void TProfileManager::WriteProductionSettings()
{
    TPlayerState* player = GetPlayerState();
    if (!player)
        return;
    TXmlNode* section = ReplaceSection(WriteBranch(), "wineries_production_settings");
    for (const auto& [winery, blends] : player->GetProductionSettings()) {
        // The winery's name becomes an element name below, so an unwritable one loses all the
        // settings of that winery, while the other wineries are still written.
        if (!Writable(winery, "winery"))
            continue;
        TXmlNode* entry = section->AddChild(winery.CStr());
        for (const auto& [blend, setting] : blends) {
            // Blend 4 set to quality 2 and quantity 30 becomes a "blend" element with type 4, qlt
            // 2 and qnt 30.
            TXmlNode* element = entry->AddChild("blend");
            element->SetAttribute("type", TString::Format("%d", blend));
            element->SetAttribute("qlt", TString::Format("%d", setting.mQuality));
            element->SetAttribute("qnt", TString::Format("%d", setting.mQuantity));
        }
    }
}

void TProfileManager::WriteGameOverFlag()
{
    // Without a career controller the flag keeps its last saved value; it is not reset to 0.
    if (TCareerController* career = GetCareerController())
        SetSection(WriteBranch(), "game_over_flag", career->IsGameOver() ? 1 : 0);
}

// The tutorial section lives in the career branch, whatever the mode.
void TProfileManager::WriteTutorialCompleted()
{
    // This writes "1" without asking any state, so it may be called only once the tutorial is
    // done. It goes through CareerBranch because WriteBranch follows the current mode.
    AddText(ReplaceSection(CareerBranch(true), "tutorial"), "completed", "1");
}
