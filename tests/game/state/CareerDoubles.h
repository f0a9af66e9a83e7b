// Stand-ins for the career: the controller (its scene, whether its HUD is
// shown, the refresh flag and the pop-up queue), the HUD's money counter,
// request list, status bar and date, and the production screens' stock
// checks. Each records what it was told, in order, in one log.
#pragma once

#include "InventoryDoubles.h"

#include "state/BlendCatalog.h"
#include "state/CareerViews.h"
#include "state/ProductionChecks.h"
#include "state/TGameCalendar.h"
#include "state/TPlayerState.h"

#include <set>
#include <string>

class CareerDouble : public TCareerController {
public:
    CareerDouble(TEventLog* log, TCareerHudView* hud) : mLog(log), mHud(hud) {}
    void SetRefreshFlag() override { mLog->push_back("refresh"); }
    TCareerHudView* GetHud() override { return mHudShown ? mHud : nullptr; }
    TString GetScene() override { return mScene; }
    void QueuePopUp(const TString& body) override { mLog->push_back(std::string("pop-up ") + body.CStr()); }
    void SetScene(const TString& scene) override { mScene = scene; }
    int GetStateIndex() override { return mStateIndex; }
    void SetStateIndex(int index) override { mStateIndex = index; }
    bool IsMinigameAvailable(int number) override
    {
        return number < 1 || number > 3 || mMinigames[number - 1];
    }
    void SetMinigameAvailable(int number, bool available) override
    {
        if (number >= 1 && number <= 3)
            mMinigames[number - 1] = available;
    }
    bool IsGameOver() override { return mGameOver; }
    void SetGameOverFlag(bool over) override { mGameOver = over; }
    TString GetCurrentTaskName() override { return mTaskName; }

    TString mScene = "italy";
    bool mHudShown = true;
    int mStateIndex = 0;
    bool mMinigames[3] = {true, true, true};
    bool mGameOver = false;
    TString mTaskName;

private:
    TEventLog* mLog;
    TCareerHudView* mHud;
};

class MoneyCounterDouble : public TMoneyView {
public:
    explicit MoneyCounterDouble(TEventLog* log) : mLog(log) {}
    void SetValue(int amount) override { mLog->push_back("counter " + std::to_string(amount)); }

private:
    TEventLog* mLog;
};

class RequestListDouble : public TRequestListView {
public:
    explicit RequestListDouble(TEventLog* log) : mLog(log) {}
    void Refresh() override { mLog->push_back("request list"); }

private:
    TEventLog* mLog;
};

class StatusBarDouble : public TStatusBarView {
public:
    explicit StatusBarDouble(TEventLog* log) : mLog(log) {}
    void Refresh() override { mLog->push_back("status bar"); }

private:
    TEventLog* mLog;
};

// The goals tab reads the date from the calendar, as the real one does.
class GameTimeDouble : public TGameTimeView {
public:
    explicit GameTimeDouble(TEventLog* log) : mLog(log) {}
    void UpdateGameTime() override
    {
        TGameCalendar* calendar = GetGameCalendar();
        mLog->push_back("date " + std::to_string(calendar->GetWeek()) + "/" + std::to_string(calendar->GetDay()));
    }

private:
    TEventLog* mLog;
};

// Answers from the blends named ready; every call is recorded.
class ProductionChecksDouble : public TProductionChecks {
public:
    explicit ProductionChecksDouble(TEventLog* log) : mLog(log) {}
    bool HasBlendGrapes(const TBlend& blend, std::set<TString>& missing) override
    {
        return Answer("grapes", blend, missing);
    }
    bool HasBlendSupplies(const TBlend& blend, std::set<TString>& missing) override
    {
        return Answer("supplies", blend, missing);
    }

    std::set<std::string> mReady;

private:
    bool Answer(const char* what, const TBlend& blend, std::set<TString>& missing)
    {
        mLog->push_back(std::string(what) + " " + blend.mName.CStr());
        bool ready = mReady.count(blend.mName.CStr()) != 0;
        if (!ready)
            missing.insert(blend.mName);
        return ready;
    }

    TEventLog* mLog;
};

// The whole career as the player state sees it, linked and registered.
struct CareerWorld {
    TEventLog log;
    CareerHudDouble hud{&log};
    CareerDouble career{&log, &hud};
    MoneyCounterDouble counter{&log};
    RequestListDouble requests{&log};
    StatusBarDouble bar{&log};
    GameTimeDouble date{&log};
    ProductionChecksDouble checks{&log};

    void Link(TPlayerState& player)
    {
        SetCareerController(&career);
        SetProductionChecks(&checks);
        player.SetCareerGui(&hud);
        player.SetMoneyDisplay(&counter);
        player.SetRequestListDisplay(&requests);
        player.SetStatusBar(&bar);
        if (TGameCalendar* calendar = GetGameCalendar())
            calendar->SetDisplay(&date);
    }

    ~CareerWorld()
    {
        SetCareerController(nullptr);
        SetProductionChecks(nullptr);
    }
};
