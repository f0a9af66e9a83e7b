// TCarreerGUI: the career's heads-up display, a full-screen window in front
// of the current screen. Until the HUD's own parts (status bar, money, the
// tab bar with its four pages, the wineries' supply status) are built it is
// an empty layer: it has no tab bar and plays no effects.
#pragma once

#include "core/windows/TWindow.h"
#include "state/CareerViews.h"

class CTabGroup;

class TCarreerGUI : public TWindow, public TCareerHudView {
    VL_WINDOW_IDENTITY(TCarreerGUI, TWindow)

public:
    TCarreerGUI();

    // The tab bar; null while the HUD has none.
    CTabGroup* GetTabGroup() const { return mTabs; }

    void PlayAddWineEffect() override {}
    void PlayMoneyEffect() override {}
    void PlayNewGoalEffect() override {}
    void ShowNewLocationMark() override {}
    void RefreshWineriesStatus() override {}

private:
    CTabGroup* mTabs = nullptr;
};
