// The player state's progress: known blends and the records, the legendary
// wine, and the countries with their requests.
#include "state/TPlayerState.h"

#include "core/base/DebugLog.h"
#include "state/BlendCatalog.h"
#include "state/CareerViews.h"

#include <limits>

namespace {

constexpr int kTopQuality = 5;
// The quality award goes with the 19th blend brought to the top quality.
constexpr int kQualityAwardBlends = 19;
constexpr int kLegendaryPieces = 15;
const char kLegendaryBlend[] = "vino_ultimae";
const char kPiecePopUp[] = "scripts/vinopiece.lua";

}  // namespace

// Puts the blend among the known and the new ones alike. There is no test for one already known,
// so giving it again lists it as new again.
void TPlayerState::AddBlend(uint8_t id)
{
    mKnownBlends.insert(id);
    mNewBlends.push_back(id);
    mNewBlendsPending = 1;
    if (TCareerHudView* hud = GetCareerHud())
        hud->ShowNewLocationMark();
    FlagCareerRefresh();
}

void TPlayerState::GiveBlend(const TString& name)
{
    uint8_t id = GetBlendId(name);
    if (GetBlend(id))
        AddBlend(id);
    else
        DebugLog("GiveBlend: no blend %s", name.CStr());
}

bool TPlayerState::OwnsThisBlend(const TString& name) const
{
    uint8_t id = GetBlendId(name);
    return GetBlend(id) && mKnownBlends.count(id) != 0;
}

void TPlayerState::ClearNewBlends()
{
    mNewBlends.clear();
    mNewBlendsPending = 0;
}

// A blend counts towards the award once, when its record rises to the top.
void TPlayerState::SetQualityRecord(uint8_t blend, int8_t quality)
{
    // Only a blend that already has a record can rise; an absent one is not created here. With a
    // record of 4, quality 5 is stored and counted, and a second 5 stops here as no improvement.
    auto found = mQualityRecords.find(blend);
    if (found == mQualityRecords.end() || quality <= int(found->second))
        return;
    found->second = uint8_t(quality);
    if (quality != kTopQuality)
        return;
    ++mTopQualityCount;
    if (mStatusBar)
        mStatusBar->Refresh();
    // The count rises by one per call, so equality catches the step from 18 to 19 and stays quiet
    // at 20.
    if (mTopQualityCount == kQualityAwardBlends)
        mQualityAwardPending = 1;
}

// Rebuilds the count from the records themselves, without raising the award or refreshing the
// status bar.
void TPlayerState::RecountTopQuality()
{
    int count = 0;
    for (const auto& [blend, quality] : mQualityRecords)
        count += quality >= kTopQuality ? 1 : 0;
    mTopQualityCount = uint8_t(count);
}

namespace {

// On a miss the caller's record is still overwritten, with no country and a price of -1, so no old
// value lingers in it.
template <class Key>
bool ReadRecord(const std::map<Key, PriceRecord>& records, const Key& key, PriceRecord& record)
{
    auto found = records.find(key);
    record = found == records.end() ? PriceRecord() : found->second;
    return found != records.end();
}

}  // namespace

bool TPlayerState::GetPriceRecord(const WineKind& kind, PriceRecord& record) const
{
    return ReadRecord(mPriceRecords, kind, record);
}

bool TPlayerState::GetSupplyPriceRecord(const TString& supply, PriceRecord& record) const
{
    return ReadRecord(mSupplyPrices, supply, record);
}

// Stores without comparing: a lower price replaces a higher one, so the caller decides what counts
// as a record.
void TPlayerState::SetPriceRecord(const WineKind& kind, const TString& country, int price)
{
    mPriceRecords[kind] = PriceRecord{country, price};
}

void TPlayerState::SetSupplyPriceRecord(const TString& supply, const TString& country, int price)
{
    mSupplyPrices[supply] = PriceRecord{country, price};
}

// Uses find rather than the index operator, so asking about a winery or blend never adds an entry
// for it.
ProductionSetting TPlayerState::GetProductionSetting(const TString& winery, uint8_t blend) const
{
    auto byWinery = mProductionSettings.find(winery);
    if (byWinery == mProductionSettings.end())
        return ProductionSetting();
    auto setting = byWinery->second.find(blend);
    return setting == byWinery->second.end() ? ProductionSetting() : setting->second;
}

// The first setting is stored as given, even below the default quantity. Later ones raise quality
// and quantity separately: 2 and 10 followed by 3 and 8 leaves 3 and 10.
void TPlayerState::SetProductionSetting(const TString& winery, uint8_t blend, int quality, int quantity)
{
    auto& settings = mProductionSettings[winery];
    auto [setting, created] = settings.try_emplace(blend, ProductionSetting{quality, quantity});
    if (created)
        return;
    setting->second.mQuality = std::max(setting->second.mQuality, quality);
    setting->second.mQuantity = std::max(setting->second.mQuantity, quantity);
}

void TPlayerState::GiveVinoUltimaePiece()
{
    if (mLegendaryPieces < std::numeric_limits<int>::max())
        ++mLegendaryPieces;
    FlagCareerRefresh();
}

void TPlayerState::UpdateVinoUltimaePieces()
{
    // Equality, not "at least": a sixteenth piece does not give the blend again. The pop-up below
    // is queued at any count.
    if (mLegendaryPieces == kLegendaryPieces)
        GiveBlend(kLegendaryBlend);
    if (TCareerController* career = GetCareerController())
        career->QueuePopUp(kPiecePopUp);
}

void TPlayerState::CompleteVinoUltimae()
{
    if (mLegendaryComplete)
        return;
    mLegendaryComplete = 1;
    mLegendaryEventPending = 1;
}

void TPlayerState::UnlockLocation(const TString& country)
{
    // A country already there keeps its state and its requests.
    mCountries.try_emplace(country);
}

// The index operator adds a missing country in state 1, so a request also opens its country to
// travel. New requests go to the back, and the current one stays in front.
void TPlayerState::AppendRequest(const TString& country, const TString& quest, int state)
{
    mCountries[country].mRequests.push_back(QuestStatus{quest, state});
}

void TPlayerState::UnlockQuest(const TString& country, const TString& quest)
{
    AppendRequest(country, quest, kRequestAvailable);
}

void TPlayerState::UnlockAcceptedQuest(const TString& country, const TString& quest)
{
    if (TCareerHudView* hud = GetCareerHud())
        hud->PlayNewGoalEffect();
    AppendRequest(country, quest, kRequestAccepted);
    RefreshRequests();
}

// The pointer goes into the country's own list and holds until that request is removed.
QuestStatus* TPlayerState::FirstRequest(const TString& country)
{
    auto found = mCountries.find(country);
    if (found == mCountries.end() || found->second.mRequests.empty())
        return nullptr;
    return &found->second.mRequests.front();
}

void TPlayerState::AcceptRequest(const TString& country)
{
    if (TCareerHudView* hud = GetCareerHud())
        hud->PlayNewGoalEffect();
    if (QuestStatus* request = FirstRequest(country))
        request->mState = kRequestAccepted;
    RefreshRequests();
}

void TPlayerState::FulfilRequest(const TString& country)
{
    QuestStatus* request = FirstRequest(country);
    if (!request)
        return;
    request->mState = kRequestFulfilled;
    RefreshRequests();
}

void TPlayerState::CloseFirstRequest(const TString& country)
{
    // Guards the steps below: pop_front needs a list that is not empty, and the index operator
    // would add an unknown country.
    if (!FirstRequest(country))
        return;
    FulfilRequest(country);
    mCountries[country].mRequests.pop_front();
    FlagCareerRefresh();
}

void TPlayerState::RefreshRequests()
{
    if (mRequestList)
        mRequestList->Refresh();
}
