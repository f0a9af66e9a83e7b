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
class TFlashMovie;
class TImage;
class TLuaFunction;
class TMessage;
class TSceneWindow;
class TScript;
class TSound;
class TSoundInstance;

class TCarreer : public TWindow, public TCareerController {
    VL_WINDOW_IDENTITY(TCarreer, TWindow)

public:
    // The states of the game: each place has a state that builds its screen
    // and one that runs while it is up.
    enum State : int {
        kViewingOpening = 0,
        kViewClosing = 1,
        kViewingClosing = 2,
        kViewScene = 3,
        kViewingScene = 4,
        kViewWinery = 5,
        kViewingWinery = 6,
        kViewCellar = 7,
        kViewingCellar = 8,
        kViewGuild = 9,
        kViewingGuild = 10,
        kViewSupplier = 11,
        kViewingSupplier = 12,
        kViewWorldMap = 13,
        kViewingWorldMap = 14,
    };
    // The event jingles' kinds; kinds above the last play the last.
    enum Jingle : int {
        kJingleEndMinigame = 0,
        kJingleAward = 1,
        kJingleQuestResolved = 2,
        kJingleNewVinoPiece = 3,
    };
    // The period of the controller's timer.
    static constexpr int kTickMs = 32;

    TCarreer();
    ~TCarreer() override;

    static TCarreer* GetInstance();
    // Read from the window table by Init ("WinerySafeCycles", 4 when absent);
    // it keeps its value after the controller is gone.
    static int GetWinerySafeCycles();

    // Reads "WinerySafeCycles" only: the controller keeps the screen's
    // rectangle, the frame its screens are placed in.
    void Init(TWindowStyle& style) override;
    // Takes the focus of its layer, goes to the opening (state 0) when the
    // player has no country yet, and starts its 32 ms timer.
    void PostInit(TWindowStyle& style) override;
    // One step of the game; the timer stays armed.
    bool OnTimer() override { return Update(); }
    bool Update();
    // The game messages of the screens: they only set the next state.
    bool OnMessage(TMessage* message) override;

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
    // A name that is no country's ("../x") becomes "italy".
    void SetScene(const TString& scene) override;
    void GoToScene(const TString& country);
    int GetStateIndex() override { return mState; }
    void SetStateIndex(int index) override { EnterState(index); }
    // The state's name ("view_scene", ...); "" for a number out of range.
    TString GetState();
    static TString StateName(int state);
    TWindow* GetCurrentScreen() const { return mCurrentScreen; }
    // The country scene while it is the current screen.
    TSceneWindow* GetSceneWindow() const { return mSceneWindow; }
    // After a skipped day: the cellar's stock or the guild's requests again.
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

    // Dialogs waiting to be shown, oldest first: each entry is the inside
    // of DisplayDialog{'...'}, a script file with more fields perhaps.
    void QueuePopUp(const TString& body) override { mPopUps.push_back(body); }
    const std::deque<TString>& GetPopUps() const { return mPopUps; }
    // The free game's welcome, once per saved game.
    void QueueWelcomePopups();

    // A jingle over the career music, which pauses until it ends; nothing
    // while another plays.
    void PlayEventJingle(int kind);
    void PlayNewVinoPieceJingle() { PlayEventJingle(kJingleNewVinoPiece); }
    bool IsJinglePlaying() const { return mJinglePlaying != 0; }
    const std::shared_ptr<TSound>& GetJingleSound() const { return mJingleSound; }

    // The cut-scene that plays in states 0 to 2; null otherwise.
    TFlashMovie* GetCutScene() const { return mCutScene.get(); }
    // A close request stops a playing cut-scene; its state then goes on as
    // after its end.
    void StopCutScene();

    // The stuck player's hints, while the game-over flag is set.
    void ShowStuckHints();
    void ShowTravelHint();
    void GiveHelpSupplies();
    bool IsTravelHintPending() const { return mTravelHintPending != 0; }
    bool HasArrived() const { return mArrived != 0; }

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
    // Whether the quest's table has the function (false without a quest
    // script or table).
    bool HasQuestFunction(const TString& quest, const char* function);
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
    // The arrow and the animation window are hidden while the player holds
    // "playing_minigame" and shown again afterwards.
    void HoldTutorialGuide();
    // Shows or hides a window of the current screen, found by name.
    void EnableWindowByName(const TString& name, bool show);
    void OpenLogoEditor();
    // Messages to the controller itself, as the screens send them.
    void SendCloseMessage();
    void SendButtonMessage(const TString& name);

private:
    // The function of the quest's table in the quest script, or null.
    std::unique_ptr<TLuaFunction> FindQuestFunction(const TString& quest, const char* function);
    // Sets the state; a cut-scene ends with its states.
    void EnterState(int state);
    // The work of each state in one step; whether the scripts may run after it.
    bool RunState();
    bool StepOpening();
    bool StepClosingStart();
    bool StepClosing();
    bool StepBuildScene();
    bool StepScene();
    // The screen becomes the current one in its viewing state; one that the
    // tree refuses is deleted and the scene comes back.
    void AdoptScreen(TWindow* screen, int viewing);
    // States 5, 7, 9 and 11: the screen replaces the current one.
    void BuildScreen(TWindow* screen, int viewing, const char* helpPage, bool refresh);
    void BuildWorldMap();
    bool StepWorldMap();
    void AddQuestIcon();
    // Takes the current screen out and deletes it.
    void DeleteCurrentScreen();
    // Runs Lua text in the main script with this controller as the window.
    void RunDialog(const TString& text, TWindow* window = nullptr);
    void EndJingleWhenOver();
    void StartCutScene(const char* movie);
    void RefreshWineriesList();

    // The previous controller, out of the tree and deleted, before this one
    // loads anything: its destructor frees the catalogues and the calendar.
    static void DeletePrevious();
    void LoadGameData();
    void BindScriptFunctions();
    void UnbindScriptFunctions();
    void ReportSessionEnd();
    static void FreeGameData();

    TSceneWindow* mSceneWindow = nullptr;
    std::unique_ptr<TFlashMovie> mCutScene;
    uint8_t mGameOver = 0;
    int32_t mState = kViewScene;
    TString mScene;
    uint8_t mArrived = 0;
    uint8_t mSceneJinglePlayed = 0;
    uint8_t mTravelHintPending = 0;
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
    uint8_t mJinglePlaying = 0;
    std::shared_ptr<TSound> mJingleSound;
    std::shared_ptr<TSoundInstance> mJingleVoice;
    int32_t mShownVinoPieces = 0;
    uint8_t mRefresh = 0;
    uint8_t mMinigames[3] = {0, 0, 0};
};
