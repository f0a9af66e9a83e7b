// What the game's state tells the career: the career controller (its HUD
// refresh flag, the scene it shows, its pop-up queue) and the HUD's windows
// (the HUD itself, the money counter, the request list, the status bar and
// the goals tab's date). The career's classes implement these views; the
// windows link themselves to the player state or the calendar while they
// exist, and the controller registers itself while a career runs.
#pragma once

#include "core/base/TString.h"

// The career HUD.
class TCareerHudView {
public:
    virtual ~TCareerHudView() = default;
    virtual void PlayAddWineEffect() = 0;
    virtual void PlayMoneyEffect() = 0;
    virtual void PlayNewGoalEffect() = 0;
    // Shows the "new" indicator of the blends tab.
    virtual void ShowNewLocationMark() = 0;
    // Rebuilds the wineries' supply-status icons from the days of stock left.
    virtual void RefreshWineriesStatus() = 0;
};

// The HUD's money counter.
class TMoneyView {
public:
    virtual ~TMoneyView() = default;
    virtual void SetValue(int amount) = 0;
};

// The goals tab's list of requests, rebuilt from the player's countries.
class TRequestListView {
public:
    virtual ~TRequestListView() = default;
    virtual void Refresh() = 0;
};

// The HUD's top bar.
class TStatusBarView {
public:
    virtual ~TStatusBarView() = default;
    virtual void Refresh() = 0;
};

// The goals tab's date: it reads the calendar's week and day.
class TGameTimeView {
public:
    virtual ~TGameTimeView() = default;
    virtual void UpdateGameTime() = 0;
};

// The career controller.
class TCareerController {
public:
    virtual ~TCareerController() = default;
    // The HUD rebuilds on the controller's next update.
    virtual void SetRefreshFlag() = 0;
    // Null while the HUD is hidden.
    virtual TCareerHudView* GetHud() = 0;
    // The country scene the controller shows.
    virtual TString GetScene() = 0;
    // A dialog shown on a later update while a scene is viewed.
    virtual void QueuePopUp(const TString& body) = 0;

    // What a saved game keeps of the controller: the scene, the state
    // number (0 to 14), which of mini-games 1 to 3 it offers (other numbers
    // are always offered) and whether the game is over.
    virtual void SetScene(const TString& scene) = 0;
    virtual int GetStateIndex() = 0;
    virtual void SetStateIndex(int index) = 0;
    virtual bool IsMinigameAvailable(int number) = 0;
    virtual void SetMinigameAvailable(int number, bool available) = 0;
    virtual bool IsGameOver() = 0;
    virtual void SetGameOverFlag(bool over) = 0;
    // The tutorial task the tutorial scripts run ("" when none runs).
    virtual TString GetCurrentTaskName() = 0;
};

// The live career controller, null outside a career.
TCareerController* GetCareerController();
void SetCareerController(TCareerController* career);

// Marks the career HUD for a refresh when a career runs.
void FlagCareerRefresh();
// The career's HUD, null outside a career or while the HUD is hidden.
TCareerHudView* GetCareerHud();
