// TGameCalendar: game time, in weeks and days. Time passes only when the
// player skips a day or travels; every day that passes lets each registered
// winery harvest and bottle. One calendar exists while a career controller
// lives.
#pragma once

#include <cstdint>
#include <set>

class TGameTimeView;
class TWinery;

class TGameCalendar {
public:
    TGameCalendar() = default;
    TGameCalendar(const TGameCalendar&) = delete;
    TGameCalendar& operator=(const TGameCalendar&) = delete;

    uint32_t GetWeek() const { return mWeek; }
    uint32_t GetDay() const { return mDay; }
    // Sets the date without telling the display (loading).
    void SetDate(uint32_t week, uint32_t day)
    {
        mWeek = week;
        mDay = day;
    }
    // The goals tab that shows the date, or null.
    void SetDisplay(TGameTimeView* display) { mDisplay = display; }
    TGameTimeView* GetDisplay() const { return mDisplay; }

    // Adds the days; each registered winery passes all of them in turn.
    void AdvanceDays(int days);
    // Week and day 0; the wineries are forgotten, not deleted.
    void Reset();

    void RegisterWinery(TWinery* winery);
    void UnregisterWinery(TWinery* winery);
    const std::set<TWinery*>& GetWineries() const { return mWineries; }

private:
    TGameTimeView* mDisplay = nullptr;
    uint32_t mWeek = 0;
    uint32_t mDay = 0;
    // In the order of their addresses.
    std::set<TWinery*> mWineries;
    // Where the day loop stands; a winery that leaves during the loop moves
    // it on.
    std::set<TWinery*>::iterator mCursor = mWineries.end();
};

// The calendar instance: created and destroyed by the career controller.
void CreateGameCalendar();
TGameCalendar* GetGameCalendar();
void DestroyGameCalendar();
