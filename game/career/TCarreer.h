// TCarreer: the controller of a running career or free game (script type
// "Carreer"). An invisible window that, while it lives, owns the game's
// catalogues and calendar, the held background pictures, the help book's
// pages, the current screen and the HUD; it loads the active profile's
// saved game on construction, binds the scripts' SaveBeforeQuit,
// CompleteVinoUltimae and AlreadyPlayedMinigame, ticks every 32 ms, and
// reports the session to the host handlers when it goes. One controller is
// current at a time: a new one deletes the previous one first.
//
// The game's state reaches it through the career view it implements.
#pragma once

#include "core/windows/TWindow.h"
#include "state/CareerViews.h"
#include "career/TQuestText.h"
#include "state/TLoopCallBack.h"

#include <cstdint>
#include <deque>
#include <memory>

class TCarreerGUI;
class TImage;
class TScript;
class TSound;

class TCarreer : public TWindow, public TCareerController {
    VL_WINDOW_IDENTITY(TCarreer, TWindow)

public:
    // The state number of a new controller: the country scene.
    static constexpr int kViewScene = 3;
    // The period of the controller's timer.
    static constexpr int kTickMs = 32;

    TCarreer();
    ~TCarreer() override;

    static TCarreer* GetInstance();
    // Read from the window table by Init ("WinerySafeCycles", 4 when absent);
    // it keeps its value after the controller is gone.
    static int GetWinerySafeCycles();

    // Reads "WinerySafeCycles" only: the controller keeps the empty
    // rectangle at (0, 0), the frame its screens are placed in.
    void Init(TWindowStyle& style) override;
    // Takes the focus of its layer, goes to the opening (state 0) when the
    // player has no country yet, and starts its 32 ms timer.
    void PostInit(TWindowStyle& style) override;
    // One step of the game; the timer stays armed.
    bool OnTimer() override { return Update(); }
    bool Update();

    // The HUD refresh flag, set by every change of the player state.
    void SetRefreshFlag() override { mRefresh = 1; }
    void ClearRefreshFlag() { mRefresh = 0; }
    bool NeedsRefresh() const { return mRefresh != 0; }

    // The HUD: null while hidden.
    TCarreerGUI* GetGUI() const { return mGui; }
    TCareerHudView* GetHud() override;
    // Creates the HUD when there is none, then brings it to the front.
    void ShowGUI();
    // Takes the HUD out and deletes it later; nothing without one.
    void HideGUI();

    // Where the player is.
    TString GetScene() override { return mScene; }
    void SetScene(const TString& scene) override { mScene = scene; }
    void GoToScene(const TString& country);
    int GetStateIndex() override { return mState; }
    void SetStateIndex(int index) override { mState = index; }
    TWindow* GetCurrentScreen() const { return mCurrentScreen; }
    // After days passed: the screen shows the stock again (the HUD through
    // its refresh flag).
    void RefreshCurrentScreen();

    // Script functions and what the saved game keeps.
    void SetGameOverFlag(bool over) override { mGameOver = over ? 1 : 0; }
    bool IsGameOver() override { return mGameOver != 0; }
    // The HUD's tab by name ("goals", "blends", "inventory", "wineries");
    // nothing and "" without a HUD or its tab bar.
    void SetTab(const TString& name);
    TString GetTab();
    // Mini-games 1 to 3; other numbers are always available and cannot be
    // changed.
    void SetMinigameAvailable(int number, bool available) override;
    bool IsMinigameAvailable(int number) override;
    // The "name" of the tutorial script's table "currentTask"; empty
    // without the script or the table.
    TString GetCurrentTaskName() override;

    // Dialogs waiting to be shown, oldest first.
    void QueuePopUp(const TString& body) override { mPopUps.push_back(body); }
    const std::deque<TString>& GetPopUps() const { return mPopUps; }

    // The legendary-wine pieces the legendary-wine window has shown.
    int GetShownVinoPieces() const { return mShownVinoPieces; }
    void SetShownVinoPieces(int pieces) { mShownVinoPieces = pieces; }
    // Null in free mode and until the quests run.
    TScript* GetQuestScript() const { return mQuestScript; }
    TLoopCallBack& GetJingleCallBack() { return mJingleCallBack; }

    // Quests (TCarreerQuests.cpp). Career mode only: the quest script runs
    // "scripts/quests.lua" with its functions bound.
    void CreateQuestScript();
    TQuestText& GetQuestText() { return mQuestText; }
    // Calls the function of the quest's table with no arguments and leaves
    // its one result on the quest script's stack; false (nothing left) when
    // there is no quest script, table or function.
    bool CallQuestFunction(const TString& quest, const char* function);
    // The scripts' part of a step, after the state's own work: the tutorial
    // is created (whatever `run` says) or resumed, and each country's
    // accepted first request is closed when its "update" holds.
    void RunScripts(bool run);

    // The tutorial (TCarreerTutorial.cpp): its script, its task line, its
    // arrow and its animation window.
    void CreateTutorialScript();
    TScript* GetTutorialScript() const { return mTutorialScript; }
    const TString& GetTaskText() const { return mTaskText; }
    void SetTaskText(const TString& label);
    void DisableTaskText();
    // The arrow "gui/tutorial/arrow_<direction>" at (x, y); one at a time.
    void SetTurorialPointer(const TString& direction, int x, int y);
    void DestroyTutorialPointer();
    TImage* GetTutorialPointer() const { return mTutorialPointer; }
    // Runs the animation script in the one tutorial window, adding to it.
    void DrawTutorialWindow(const TString& file);
    void DestroyTutorialWindow();
    TWindow* GetTutorialWindow() const { return mTutorialWindow; }
    // Shows or hides a window of the current screen, found by name.
    void EnableWindowByName(const TString& name, bool show);
    void OpenLogoEditor();
    // Messages to the controller itself, as the screens send them.
    void SendCloseMessage();
    void SendButtonMessage(const TString& name);
    // The name of the state (empty for an unknown number).
    TString GetState();

private:
    // The previous controller, out of the tree and deleted, before this one
    // loads anything: its destructor frees the catalogues and the calendar.
    static void DeletePrevious();
    void LoadGameData();
    void BindScriptFunctions();
    void UnbindScriptFunctions();
    void ReportSessionEnd();
    static void FreeGameData();

    uint8_t mGameOver = 0;
    int32_t mState = kViewScene;
    TString mScene;
    uint8_t mSceneJinglePlayed = 0;
    TWindow* mCurrentScreen = nullptr;
    TCarreerGUI* mGui = nullptr;
    std::deque<TString> mPopUps;
    std::shared_ptr<TSound> mCloseSound;
    std::shared_ptr<TSound> mClickSound;
    TScript* mQuestScript = nullptr;
    TQuestText mQuestText;
    TString mTaskText;
    TScript* mTutorialScript = nullptr;
    TImage* mTutorialPointer = nullptr;
    TWindow* mTutorialWindow = nullptr;
    TLoopCallBack mJingleCallBack;
    int32_t mShownVinoPieces = 0;
    uint8_t mRefresh = 0;
    uint8_t mMinigames[3] = {0, 0, 0};
};
