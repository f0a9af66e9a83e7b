#include "state/TWinery.h"

#include "state/BlendCatalog.h"
#include "state/BlendStock.h"
#include "state/CareerViews.h"
#include "state/Saturate.h"
#include "state/TGameCalendar.h"
#include "state/TPlayerState.h"

TWinery::TWinery()
{
    if (TGameCalendar* calendar = GetGameCalendar())
        calendar->RegisterWinery(this);
}

TWinery::~TWinery()
{
    if (TGameCalendar* calendar = GetGameCalendar())
        calendar->UnregisterWinery(this);
}

void TWinery::SetStage(int stage)
{
    mStage = stage;
    if (TCareerHudView* hud = GetCareerHud())
        hud->RefreshWineriesStatus();
}

void TWinery::SetOwner(TPlayerState* owner)
{
    if (owner)
        mOwner = owner;
}

const TBlend* TWinery::GetBlend() const
{
    return ::GetBlend(mLot.mKind.mBlend);
}

bool TWinery::HasSupplies() const
{
    const TBlend* blend = GetBlend();
    return blend && mOwner && StockHoldsSupplies(*blend, mOwner->GetInventory());
}

bool TWinery::HasGrapes() const
{
    const TBlend* blend = GetBlend();
    return blend && mOwner && StockHoldsGrapes(*blend, mOwner->GetInventory());
}

void TWinery::Harvest()
{
    if (mGrapesProduction != 0 && mOwner)
        mOwner->AddSeed(mGrapeVariety, mGrapesProduction);
}

// Each ingredient short of a full day cuts the day to the share its stock
// allows: (bottles per day x stock) / (per bottle x bottles per day). The
// products can pass 2^31 with a large stock or day, so they are 64-bit.
int64_t TWinery::LimitByStock(const TBlend& blend, int64_t wanted) const
{
    const TInventoryStore& stock = mOwner->GetInventory();
    int64_t made = wanted;
    auto limit = [&](int64_t perBottle, int64_t have) {
        int64_t need = perBottle * wanted;
        if (need > have)
            made = std::min(made, wanted * have / need);
    };
    for (const auto& [supply, amount] : blend.mMaintenance)
        limit(amount, stock.GetSupplyQuantity(supply));
    for (const auto& [grape, count] : CountRecipeGrapes(blend).mCounts)
        limit(count, stock.GetSeedQuantity(grape));
    return made;
}

void TWinery::Produce()
{
    if (mStage != 1 || !HasSupplies() || !HasGrapes())
        return;
    const TBlend& blend = *GetBlend();
    // A stock entry holds at most 2^31 - 1, and so does a lot of wine.
    const int64_t made = std::min<int64_t>(LimitByStock(blend, mLot.mQuantity), std::numeric_limits<int>::max());
    for (const auto& [supply, amount] : blend.mMaintenance)
        mOwner->RemoveSupply(supply, ClampToInt(amount * made));
    TWineLot bottled;
    bottled.mKind = mLot.mKind;
    bottled.mQuantity = uint32_t(made);
    mOwner->AddWine(bottled);
    mTotalProduction = ClampToInt(mTotalProduction + made);
    for (const auto& [grape, count] : CountRecipeGrapes(blend).mCounts)
        mOwner->RemoveSeed(grape, ClampToInt(count * made));
}

void TWinery::OnDaysPassed(int days)
{
    if (mPaused)
        return;
    for (int day = 0; day < days; ++day) {
        Harvest();
        Produce();
    }
}
