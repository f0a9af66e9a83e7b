// TViniculture: the vineyard, mini-game 1. A worker tends three to five
// seedbed rows; the player picks a tool from the bar and clicks a row that
// shows that need, which queues a task for the worker. The worker serves
// the tasks strictly in order: he fetches the tool from the shed when he
// does not hold it, walks to the row and works there, and a task whose need
// has gone by the time its turn comes is dropped. When every row has ripe
// grapes the play time is rated in grapes a day. The production screen
// hosts the game and ticks it every 32 ms; its first round in a career is
// led by a tutorial script (VinicultureTutorial.cpp).
#pragma once

#include "minigames/TMiniGame.h"
#include "minigames/vineyard/TCharacter.h"
#include "minigames/vineyard/TSeedbed.h"

#include "core/base/Geometry.h"

#include <array>
#include <deque>
#include <map>
#include <memory>

class TButton;
class TLuaObjectWrapper;
class TScript;
class TSound;
class TText;

// A task for the worker: the need to serve on a row, and how far he got.
struct VineyardTask {
    int kind = kNeedNone;
    uint8_t seedTag = TCharacter::kNoSeedTag;
    int row = 0;
    int step = 0;
};

enum TaskStep : int {
    kTaskChooseWay = 0,
    kTaskToShed = 1,
    kTaskInShed = 2,
    kTaskToRow = 3,
    kTaskWorking = 4,
    kTaskDone = 6,
};

class TViniculture : public TMiniGame {
    VL_WINDOW_IDENTITY(TViniculture, TMiniGame)

public:
    static constexpr int kMaxRows = 5;
    static constexpr int kTickMs = 32;
    static constexpr int kShedX = 318;
    static constexpr int kRowY = 470;

    TViniculture();
    // Unbinds every script function and animation callback of the game.
    ~TViniculture() override;

    // TMiniGame.
    void SetScene(const TString& scene) override { mScene = scene; }
    void Setup(const TWineLot& lot, bool tutorial) override;
    void RunTutorial() override;
    void Start() override;
    void Tick() override;
    int GetResult() const override { return mResult; }

    // TWindow.
    void Draw() override;
    void PostDraw() override;
    bool OnMessage(TMessage* message) override;
    bool OnMouseDown(const TPoint& point) override;
    bool OnMouseButton(const TPoint& point, int code) override;
    bool OnKeyDown(uint8_t key, int modifiers) override;

    // The game's steps, also for tests.
    void Setup(int blend);
    void LoadWinerySettings();
    // The wineries' file that the settings come from ("data/wineries.xml").
    void SetWineriesFile(const TString& path) { mWineriesFile = path; }
    // Runs a lesson's script file as the tutorial (RunTutorial's).
    void RunTutorialScript(const TString& file);
    void ShowPause();
    void Resume();
    void QuitToWinery();
    int ComputeResult();
    void Finish();
    void SelectTool(int tool);

    // The tutorial's script functions (VinicultureTutorial.cpp).
    void EnableTutorial(bool on);
    void CreateTutorialWindow(TString file);
    void DestroyTutorialWindow();
    void SetMouseVisible(bool visible);
    void CreateNeed(TString need);
    void DoTask(TString need);
    void CheckTask(TString need);
    void Sleep(int ticks) { mWaitTicks = ticks; }
    void InitSpriteCursor(int x, int y);
    void MoveMouseTo(int x, int y);
    void EnableCursor(bool on);
    void CompleteSeedbed();
    void CreateGrapes();
    void MouseClick(TString tool);
    void SkipTutorial();

    // The last round played to its end in this run: its play time and
    // grapes a day (0 and 0 before any), for the test queries.
    struct Round {
        int elapsed = 0;
        int result = 0;
    };
    static Round GetLastRound();
    // The rows as the test queries show them: for each row its middle on
    // the screen and its needs ("354,470:sW"; lower case pending, upper case
    // given to the worker; "-" for none), separated by blanks.
    TString DescribeRows() const;

    // What tests and the test queries read.
    int GetRowCount() const { return mRowCount; }
    TSeedbed* GetRow(int index) const;
    TCharacter* GetWorker() const { return mWorker.get(); }
    int GetElapsed() const { return mElapsed; }
    int GetSelectedTool() const { return mSelectedTool; }
    bool IsFinished() const { return mFinished; }
    bool IsTutorial() const { return mTutorial; }
    const VineyardTask* GetCurrentTask() const { return mCurrentTask.get(); }
    const std::deque<std::unique_ptr<VineyardTask>>& GetQueue() const { return mQueue; }
    const TString& GetGrape() const { return mGrape; }
    TScript* GetTutorialScript() const { return mTutorialScript; }
    int GetWaitTicks() const { return mWaitTicks; }
    TVec2 GetCursorPosition() const { return mCursorPosition; }
    bool IsGliding() const { return mGliding; }
    const TSpriteRef& GetHandCursor() const { return mHandCursor; }
    TButton* GetSkipButton() const { return mSkipButton; }
    // The percentage text of a row's ripening frame, null before it shows.
    TText* GetRipeningText(int row) const;
    // The rows' x positions for a count of rows.
    static int RowX(int index, int rowCount);
    // Where a click reaches a row: the middle of its bed.
    TPoint RowClickPoint(int index) const;

private:
    void BuildLayout();
    void BuildRows();
    void UpdateRipeningFrames();
    void BuildRipeningFrame(int row);
    void UpdateTasks();
    // Steps the current task by its step; true when it is done.
    void StepTask(VineyardTask& task);
    void EndCurrentTask();
    void CancelQueue();
    void DropTool();
    void SetCursor(const char* picture);
    void TutorialStep();
    void TutorialCleanUp();
    // Whether the worker has a task (current or waiting) for the row's need.
    bool HasTask(int row, int kind) const;
    void BindTutorialFunctions();
    void UnbindScriptFunctions();
    void PlayLooping(const std::shared_ptr<TSound>& sound);
    void SetSoundsPaused(bool paused);
    TClock* ModalClock() const;

    TButton* mSkipButton = nullptr;
    bool mFinished = false;
    struct RowStatus {
        bool ripening = false;
        bool frameShown = false;
    };
    std::map<int, RowStatus> mRowStatus;
    std::unique_ptr<TCharacter> mWorker;
    TSpriteRef mBackground;
    TSpriteRef mSpriteRoot;
    TSpriteRef mFrontOverlay;
    std::array<std::unique_ptr<TSeedbed>, kMaxRows> mRows;
    std::deque<std::unique_ptr<VineyardTask>> mQueue;
    std::unique_ptr<VineyardTask> mCurrentTask;
    int mSelectedTool = kNeedNone;
    uint8_t mPlayerSeedTag = TCharacter::kNoSeedTag;
    std::map<int, TText*> mRipeningTexts;
    int mElapsed = 0;
    std::shared_ptr<TSound> mMusic;
    std::shared_ptr<TSound> mRowDoneSound;
    std::shared_ptr<TSound> mFinishSound;
    std::shared_ptr<TSound> mAmbience;
    TScript* mTutorialScript = nullptr;
    TWindow* mTutorialWindow = nullptr;
    bool mTutorial = false;
    int mWaitTicks = 0;
    TSpriteRef mHandCursor;
    TVec2 mCursorPosition{0, 0};
    TVec2 mCursorTarget{0, 0};
    bool mGliding = false;
    std::shared_ptr<TSound> mQueueSound;
    // The main script's own "DestroyWindow", which the tutorial's takes the
    // place of while the game lives.
    std::unique_ptr<TLuaObjectWrapper> mScriptDestroyWindow;
    int mRowCount = 3;
    TString mGrape = "nebbiolo";
    TString mScene = "italy";
    TString mWineriesFile = "data/wineries.xml";
    int mResult = 0;
};
