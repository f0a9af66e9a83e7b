// Hiring the work of a mini-game instead of playing it: the prices, the
// figures the hire-or-play dialogs show, and the hires, whose result the
// screen applies at its next tick as it applies a game's.
#include "production/TWineryWindow.h"

#include "core/base/DebugLog.h"
#include "core/scripthost/TScript.h"
#include "core/windows/TWindowScript.h"
#include "production/HiringProcess.h"
#include "state/BlendCatalog.h"
#include "state/GameMessages.h"
#include "state/TPlayerState.h"
#include "state/TWinery.h"

#include "lua.h"

#include <cstdint>

namespace {

int Money()
{
    TPlayerState* player = GetPlayerState();
    return player ? player->GetMoney() : 0;
}

void Pay(int price)
{
    if (TPlayerState* player = GetPlayerState())
        player->SetMoney(player->GetMoney() - price);
}

void SetNumber(const char* name, double value)
{
    if (lua_State* L = MainScriptState()) {
        lua_pushnumber(L, value);
        lua_setglobal(L, name);
    }
}

// The lot's blend, or blend 1 for a lot without one.
const TBlend* PricedBlend(const TWinery* winery)
{
    const TBlend* blend = winery ? GetBlend(winery->GetLot().mKind.mBlend) : nullptr;
    return blend ? blend : GetBlend(1);
}

}  // namespace

int TWineryWindow::GetHiringPriceViniculture()
{
    return mWinery ? mWinery->GetHireValue() : 0;
}

void TWineryWindow::HireViniculture()
{
    if (mWinery) {
        const int price = mWinery->GetHireValue();
        if (price < Money()) {
            Pay(price);
            mVinicultureResult = mWinery->GetHireProduction();
            mState = kApplyVineyard;
        }
    }
    Send(kGameStockChanged);
}

int TWineryWindow::GetHiringPriceSelecting(int level)
{
    const TBlend* blend = PricedBlend(mWinery);
    return blend ? SelectingPrice(blend->mAveragePrice, ReadHiringProcess(kHiringFile), level) : 0;
}

void TWineryWindow::HireSelecting(int level)
{
    // Only a class the stars can show, above the lot's.
    if (level < 1 || level > 5) {
        DebugLog("HireSelecting: level %d is no class of 1 to 5; nothing is hired", level);
    } else if (mWinery) {
        const int price = GetHiringPriceSelecting(level);
        if (level > mWinery->GetLot().mKind.mClassification && price <= Money()) {
            Pay(price);
            mSelectingResult = int8_t(level);
            mState = kApplySelecting;
        }
    }
    Send(kGameStockChanged);
}

void TWineryWindow::SetCombiningValues()
{
    const THiringProcess process = ReadHiringProcess(kHiringFile);
    const TBlend* blend = mWinery ? GetBlend(mWinery->GetLot().mKind.mBlend) : nullptr;
    const int averagePrice = blend ? blend->mAveragePrice : 0;
    const int bottles = mWinery ? int(mWinery->GetLot().mQuantity) : 0;
    const TCombiningStart start = CombiningStart(bottles, averagePrice, process);
    SetNumber("StartProduction", start.mProduction);
    SetNumber("StartValue", start.mValue);
    SetNumber("combiningAvPrice", averagePrice);
    SetNumber("combiningMult", process.mCombiningMultiplier);
    SetNumber("combiningNInc", start.mIncrement);
    SetNumber("availableMoney", Money());
    SetNumber("curProd", bottles);
}

void TWineryWindow::SetSelectingValues()
{
    SetNumber("availableMoney", Money());
    SetNumber("curQuality", mWinery ? mWinery->GetLot().mKind.mClassification : 0);
}

void TWineryWindow::SetPlantingHireValues()
{
    SetNumber("curProd", mWinery ? uint32_t(mWinery->GetGrapesProduction()) : 0);
    SetNumber("hireProd", mWinery ? mWinery->GetHireProduction() : 0);
    SetNumber("availableMoney", Money());
}

void TWineryWindow::HireCombining(int price, int bottles)
{
    // Scripts may call it with anything: a negative price would pay the
    // player, no bottles would stop the winery.
    if (price < 0 || bottles <= 0) {
        DebugLog("HireCombining: price %d for %d bottles a day is no hire; nothing is hired", price, bottles);
        return;
    }
    if (!mWinery || price > Money())
        return;
    Pay(price);
    mCombiningResult = bottles;
    mState = kApplyCombining;
}
