// Stand-ins for the windows that show the stock: the inventory tab (a window
// that consumes message 1021, as the real tab does) inside a parent that
// records whatever reaches it, and the career HUD. Each records what it was
// told, in order.
#pragma once

#include "core/base/TMessage.h"
#include "core/windows/TWindow.h"
#include "state/InventoryViews.h"

#include <string>
#include <vector>

using TEventLog = std::vector<std::string>;

class RecordingWindow : public TWindow {
public:
    RecordingWindow(const char* name, TEventLog* log, bool consumes) : mLog(log), mConsumes(consumes)
    {
        SetName(name);
    }
    bool OnMessage(TMessage* message) override
    {
        mLog->push_back(std::string(GetName().CStr()) + " got " + std::to_string(message->mType));
        return mConsumes;
    }

protected:
    TEventLog* mLog;
    bool mConsumes;
};

class InventoryTabDouble : public RecordingWindow, public TInventoryView {
public:
    explicit InventoryTabDouble(TEventLog* log) : RecordingWindow("tab", log, true) {}
    void ShowSupplies() override { mLog->push_back("supplies page"); }
    void ShowWines() override { mLog->push_back("wines page"); }
    TWindow* GetViewWindow() override { return this; }
};

class CareerHudDouble : public TCareerHudView {
public:
    explicit CareerHudDouble(TEventLog* log) : mLog(log) {}
    void PlayAddWineEffect() override { mLog->push_back("wine effect"); }
    void PlayMoneyEffect() override { mLog->push_back("money effect"); }
    void PlayNewGoalEffect() override { mLog->push_back("new goal effect"); }
    void ShowNewLocationMark() override { mLog->push_back("new mark"); }
    void RefreshWineriesStatus() override { mLog->push_back("wineries status"); }

private:
    TEventLog* mLog;
};

// The tab inside a parent that sees what the tab lets through.
struct InventoryWindows {
    TEventLog log;
    RecordingWindow parent{"parent", &log, false};
    InventoryTabDouble* tab = new InventoryTabDouble(&log);
    CareerHudDouble hud{&log};

    InventoryWindows() { parent.AddChild(tab, false); }
};
