#include "state/TGameCalendar.h"

#include "core/base/DebugLog.h"
#include "state/CareerViews.h"
#include "state/TWinery.h"

#include <memory>

namespace {
std::unique_ptr<TGameCalendar> gCalendar;
constexpr uint32_t kDaysPerWeek = 7;
}  // namespace

void CreateGameCalendar()
{
    if (!gCalendar)
        gCalendar = std::make_unique<TGameCalendar>();
}

TGameCalendar* GetGameCalendar()
{
    return gCalendar.get();
}

void DestroyGameCalendar()
{
    gCalendar.reset();
}

void TGameCalendar::AdvanceDays(int days)
{
    if (days < 0) {
        DebugLog("Calendar: %d days cannot pass, time does not go back", days);
        return;
    }
    mDay += uint32_t(days);
    // The first winery passes every day before the next one starts, so a
    // supply they share goes to the first in full.
    for (mCursor = mWineries.begin(); mCursor != mWineries.end();) {
        TWinery* winery = *mCursor++;
        winery->OnDaysPassed(days);
    }
    // One week at most per call: a later call takes off the rest.
    if (mDay >= kDaysPerWeek) {
        ++mWeek;
        mDay -= kDaysPerWeek;
    }
    if (mDisplay)
        mDisplay->UpdateGameTime();
}

void TGameCalendar::Reset()
{
    mWeek = 0;
    mDay = 0;
    mWineries.clear();
    mCursor = mWineries.end();
}

void TGameCalendar::RegisterWinery(TWinery* winery)
{
    if (winery)
        mWineries.insert(winery);
}

void TGameCalendar::UnregisterWinery(TWinery* winery)
{
    auto found = mWineries.find(winery);
    if (found == mWineries.end())
        return;
    if (found == mCursor)
        ++mCursor;
    mWineries.erase(found);
}
