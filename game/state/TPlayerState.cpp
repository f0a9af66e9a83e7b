// The player state's life, its HUD links and its money.
#include "state/TPlayerState.h"

#include "platform/app/TPlatform.h"
#include "state/CareerViews.h"
#include "state/CustomLogo.h"
#include "state/TGameCalendar.h"
#include "state/TWinery.h"
#include "state/saves/TProfileManager.h"

#include <algorithm>

namespace {

std::unique_ptr<TPlayerState> gPlayerState;

// Takes 64 bits so that callers can pass an unclamped sum: 999999999 plus a large int would
// overflow 32 bits before it could be held.
int ClampMoney(int64_t money)
{
    return int(std::clamp<int64_t>(money, 0, kMaxMoney));
}

}  // namespace

void CreatePlayerState()
{
    if (!gPlayerState)
        gPlayerState = std::make_unique<TPlayerState>();
}

// Null before creation and after destruction, so callers that may run outside that span must
// check.
TPlayerState* GetPlayerState()
{
    return gPlayerState.get();
}

void DestroyPlayerState()
{
    gPlayerState.reset();
}

TPlayerState::TPlayerState()
    : mInventory(std::make_unique<TInventoryStore>()), mMusicPlayer(std::make_unique<TMusicPlayer>())
{
    // The player the last game was saved or loaded for plays on.
    TProfileManager* profiles = GetProfileManager();
    if (profiles->GetNumProfiles() > 0)
        mProfileName = profiles->GetLastUserName();
    CreateLogoTexture(*this);
    // The platform keeps the listener for the rest of the run.
    if (TPlatform* platform = TPlatform::GetInstance())
        platform->AddRefreshListener(new CustomLogoRefreshListener);
}

TPlayerState::~TPlayerState()
{
    // Run here while every member still exists, so the wineries go before the stock and the music
    // player are destroyed.
    ResetPlayerState();
}

void TPlayerState::ResetPlayerState()
{
    mInventory->Clear();
    mLogoTexture.reset();
    // Each winery leaves the calendar as it goes.
    mWineries.clear();
    mUnlockedWineries.clear();
    mKnownBlends.clear();
    mQualityRecords.clear();
    mCountries.clear();
    mLegendaryComplete = 0;
    mLegendaryPieces = 0;
    mTopQualityCount = 0;
    mLocationKeys.clear();
    mQuestKeys.clear();
    mMoney = 0;
    mTotalIncome = 0;
    // Comes after the wineries are cleared, so that they leave the calendar before it is reset.
    if (TGameCalendar* calendar = GetGameCalendar())
        calendar->Reset();
    mPriceRecords.clear();
    mSupplyPrices.clear();
    mNewBlends.clear();
    mProductionSettings.clear();
}

void TPlayerState::SetCareerGui(TCareerHudView* hud)
{
    mCareerHud = hud;
    // Null is passed on too; otherwise the stock would keep calling a HUD that has gone.
    mInventory->SetCareerGui(hud);
}

void TPlayerState::ShowMoney()
{
    if (mMoneyDisplay)
        mMoneyDisplay->SetValue(mMoney);
}

void TPlayerState::SetMoney(int money)
{
    mMoney = ClampMoney(money);
    ShowMoney();
    FlagCareerRefresh();
}

// The shared path for added and given money. A negative amount lowers the money but leaves the
// income alone and plays no effect.
void TPlayerState::ChangeMoney(int64_t amount, bool income, bool effect)
{
    mMoney = ClampMoney(mMoney + amount);
    ShowMoney();
    FlagCareerRefresh();
    if (amount > 0) {
        // Income grows by the full amount even when the money hits its ceiling: 999999900 plus 500
        // is held at 999999999, yet income rises by 500, up to the same ceiling.
        if (income)
            mTotalIncome = int(std::min<int64_t>(int64_t(mTotalIncome) + amount, kMaxMoney));
        if (effect && mCareerHud)
            mCareerHud->PlayMoneyEffect();
    }
    FlagCareerRefresh();
}

void TPlayerState::AddMoney(int amount)
{
    ChangeMoney(amount, true, true);
}

void TPlayerState::GiveMoney(int amount)
{
    GiveMoneyWide(amount);
}

// Given money plays its effect only while the career shows its HUD.
void TPlayerState::GiveMoneyWide(int64_t amount)
{
    ChangeMoney(amount, false, GetCareerHud() != nullptr);
}

void TPlayerState::RemoveMoney(int amount)
{
    // Widened before subtracting so that no int amount can overflow. Taking 500 from 300 leaves 0,
    // and the caller is not told of the shortfall.
    mMoney = ClampMoney(int64_t(mMoney) - amount);
    FlagCareerRefresh();
}

TString TPlayerState::CurrentScene() const
{
    // The running career's scene comes first, because the stored one changes only when it is set
    // and may lag behind.
    TCareerController* career = GetCareerController();
    return career ? career->GetScene() : mCurrentScene;
}
