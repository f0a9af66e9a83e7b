// TCarreerGUI: the career's heads-up display, a full-screen window in front
// of the current screen: the status bar at the top, the money tiles, the
// tab bar at the bottom with the goals, blends, inventory and wineries
// pages, a blocker over the tab buttons, the wineries' supply warning (an
// icon and a tooltip), the badge of newly learnt blends, and short particle
// effects for money gained, wine added and a new goal. The player state and
// the stock tell it what changed; it binds the script function "gotoMenu",
// which saves the game and goes back to the title screen.
#pragma once

#include "core/sprites/TSprite.h"
#include "core/windows/TWindow.h"
#include "state/CareerViews.h"

#include <map>
#include <memory>

class CTabGroup;
class TBlockerWindow;
class TCarreerStatusBar;
class TClock;
class TImage;
class TMoneyDisplay;
class TSound;
class TWindow;

// A winery's supplies: a grape or a supply runs out within the safety
// margin, or the stock does not cover one bottle.
enum WineryStatus : int {
    kWineryStatusLow = 1,
    kWineryStatusHalted = 2,
};

class TCarreerGUI : public TWindow, public TCareerHudView {
    VL_WINDOW_IDENTITY(TCarreerGUI, TWindow)

public:
    static constexpr const char* kEffectSound = "audio/sfx/gui/particules.ogg";
    static constexpr const char* kMoneyEffect = "fx/changemoney.lua";
    static constexpr const char* kWineEffect = "fx/addwine.lua";
    static constexpr const char* kGoalEffect = "fx/newgoal.lua";

    // Needs the player state, whose HUD it becomes.
    TCarreerGUI();
    ~TCarreerGUI() override;

    // Builds the children when the career adds it.
    bool OnAttach() override;
    // The effects over the children.
    void PostDraw() override;
    // Presses of its children go on to the career.
    bool OnMessage(TMessage*) override { return false; }
    bool OnTimer() override { return true; }

    CTabGroup* GetTabGroup() const { return mTabs; }
    TCarreerStatusBar* GetStatusBar() const { return mStatusBar; }
    TMoneyDisplay* GetMoneyDisplay() const { return mMoneyDisplay; }
    TBlockerWindow* GetTabBlocker() const { return mTabBlocker; }
    TImage* GetSupplyIcon() const { return mSupplyIcon; }
    TWindow* GetSupplyTooltip() const { return mSupplyTooltip; }
    TImage* GetNewBlendsBadge() const { return mNewBlendsBadge; }
    const TSpriteRef& GetEffectRoot() const { return mEffectRoot; }

    // While the blend chooser is open no tab can be switched: a flag, not
    // a count.
    void SetTabsBlocked(bool blocked);
    bool AreTabsBlocked() const;
    void RefreshStatusBar();

    void PlayMoneyEffect() override;
    void PlayAddWineEffect() override;
    void PlayNewGoalEffect() override;
    // The effect sound once; effect scripts call it as "PlaySound".
    void PlaySound();
    // The badge of new blends, shown while the player state lists any.
    void ShowNewLocationMark() override;
    void UpdateNewBlendBadge() { ShowNewLocationMark(); }

    // Each owned winery's supply status, the icon for the worst one, the
    // tooltip listing them, and the wineries tab's marks.
    void RefreshWineriesStatus() override;
    std::map<TString, int> GetWineriesStatus() const { return mWineriesStatus; }

    // The script's "gotoMenu": saves under the profile's name (when there
    // is one) and returns to the title screen.
    void GotoMenu();

private:
    void BuildTabBar();
    void PlayEffect(const char* script, const TPoint& place, bool soundNow);
    // The worst status of every owned winery; the map filled.
    int ExamineWineries();
    void ShowSupplyWarning(int worst);
    // The tooltip over the icon's area with the panel of the text; null
    // when the HUD refuses it.
    TWindow* MakeSupplyTooltip(const TString& text);
    // The tooltip and its panel (which lives among its modal's children).
    void DiscardSupplyTooltip();

    std::map<TString, int> mWineriesStatus;
    TCarreerStatusBar* mStatusBar = nullptr;
    TMoneyDisplay* mMoneyDisplay = nullptr;
    CTabGroup* mTabs = nullptr;
    TImage* mSupplyIcon = nullptr;
    TWindow* mSupplyTooltip = nullptr;
    TImage* mNewBlendsBadge = nullptr;
    TBlockerWindow* mTabBlocker = nullptr;
    std::shared_ptr<TSound> mEffectSound;
    TSpriteRef mEffectRoot;
    // The clock the shared effects task was last put on by this HUD.
    TClock* mEffectClock = nullptr;
};

// Takes a window out of the tree and deletes it (before the next event
// when the window manager runs); the pointer is cleared.
void DiscardChild(TWindow*& child);

// The lines of the supply tooltip: "<winery>: <status text>" in name order,
// joined by "<br>".
TString SupplyStatusText(const std::map<TString, int>& status);
