// TCombiningBoard: the press of the combining game. A grid of 11 rows and
// one column per grape of the blend's recipe (3 to 5): lines of grapes, each
// holding the recipe's grapes shuffled among the waiting lines, enter at the
// top and come down one row per cycle; the bottom row is the press. A line
// that holds exactly the recipe's grapes, in any order, is pressed into a
// bottle; anything else (an empty row too) is let through. The player swaps
// any two grapes of rows 1 to 9. Lines pressed in the same order as the one
// before build a combo: every combo-th line of a run adds bonus bottles and
// shortens the wait between lines. After a minute of play the lines still
// on the board come down and are pressed out, then the summary shows.
//
// The board also draws the press around the grid (piston, gauge, combo
// lamps, steam and wine effects) and offers the tutorial script its hand
// cursor and scripted states (CombiningScene.cpp).
#pragma once

#include "core/base/Geometry.h"
#include "core/base/TRandom.h"
#include "core/base/TString.h"
#include "core/sprites/TDrawSpec.h"
#include "core/sprites/TSprite.h"
#include "minigames/FxContainer.h"
#include "state/TGrapePiece.h"

#include <array>
#include <memory>
#include <vector>

class TAnimatedSprite;
class TButton;
class TPressureGauge;
class TScript;
class TSound;
class TTextSprite;
class TTexture;
class TWindow;
struct TWineLot;

// What the board needs of the game window around it.
class TCombiningHost {
public:
    virtual ~TCombiningHost() = default;
    // The game's lot: the board adds the bottles it makes to its quantity.
    virtual TWineLot& GetWineLot() = 0;
    virtual void UpdateBottleLabel() = 0;
    virtual void UpdateClock(float elapsed) = 0;
    virtual void ShowSummary() = 0;
    // A combo level is complete: the bonus of that many bottles shows.
    virtual void ShowBonus(int bottles) = 0;
    // The game's music, once, when play starts after the tutorial.
    virtual void PlayMusic() = 0;
    // The tutorial's coroutine, null when none runs; ending deletes it.
    virtual TScript* GetTutorialScript() = 0;
    virtual void EndTutorialScript() = 0;
    // Empties the tutorial's window.
    virtual void DestroyTutorialWindow() = 0;
    // The window the board's buttons and scripts are made on; its modal
    // window's clock times the animations and effects.
    virtual TWindow* GetWindow() = 0;
};

// The game's tuning, "minigame3/config.xml".
struct TCombiningConfig {
    int minwaittime = 1500;
    int medwaittime = 2500;
    int maxwaittime = 3500;
    int dropspeed = 40;
    int initialgrapelines = 8;
    int combo = 5;
    int productivitybonus = 1;
    int wineJetParticles = 60;
    int steamStrongParticles = 40;
    int steamWeakParticles = 15;
};

// The defaults when the file or its "config" element is missing; a key
// missing inside "config" reads 0. A combo below 1 is taken as 1 (it
// divides) and a negative initialgrapelines as 0.
TCombiningConfig LoadCombiningConfig(const TString& file = "minigame3/config.xml");

enum CombiningState : int {
    kCombiningCheck = 0,
    kCombiningNextCycle = 1,
    kCombiningWait = 2,
    kCombiningDrop = 3,
    kCombiningSettle = 4,
    kCombiningPress = 5,
    kCombiningReject = 6,
    kCombiningOver = 7,
    kCombiningScript = 8,
    kCombiningHandMove = 9,
    kCombiningFlush = 10,
};

// One line of grapes, a grape per column; destroying it destroys its
// grapes and takes their sprites off the board.
class TGrapeLine {
public:
    explicit TGrapeLine(int count) : mPieces(size_t(count)) {}
    ~TGrapeLine();
    TGrapeLine(const TGrapeLine&) = delete;
    TGrapeLine& operator=(const TGrapeLine&) = delete;

    int GetCount() const { return int(mPieces.size()); }
    TGrapePiece* Get(int column) const { return mPieces[size_t(column)].get(); }
    std::unique_ptr<TGrapePiece>& Slot(int column) { return mPieces[size_t(column)]; }

private:
    std::vector<std::unique_ptr<TGrapePiece>> mPieces;
};

using TGrapeLineRef = std::unique_ptr<TGrapeLine>;

class TCombiningBoard {
public:
    static constexpr int kRows = 11;
    static constexpr int kPressRow = 10;
    static constexpr int kQueueSize = 5;
    static constexpr int kCell = 60;
    static constexpr float kPlayTime = 60000.0f;
    // No new lines are made after this much play.
    static constexpr float kRefillTime = 53000.0f;
    static constexpr int kSkipCost = 1300;
    static constexpr int kLamps = 5;

    // count grapes of the recipe's kinds; the tutorial runs when asked.
    TCombiningBoard(int count, const uint8_t* recipe, TCombiningHost* host, bool tutorial,
                    const TString& blendName = TString());
    ~TCombiningBoard();
    TCombiningBoard(const TCombiningBoard&) = delete;
    TCombiningBoard& operator=(const TCombiningBoard&) = delete;

    // The root sprite's place in the host window.
    void SetPosition(float x, float y);
    void Draw();
    // Draws the grid into its texture (again after a display reset).
    void DrawGrid();
    // One step of ms of game time.
    void Step(int ms);
    // A mouse press at a screen point.
    void OnClick(const TPoint& point);
    // The skip button's action: the next line drops at once, for 1.3 s of
    // the game's time.
    void SkipGrapeLine();
    bool IsTutorial() const { return mTutorial != 0; }
    // The "skip_tutorial" button: the tutorial's lines are flushed out and
    // the game starts.
    void SkipTutorial();

    // The tutorial script's functions.
    void CreateGrapeLine(TString first, TString second, TString third, int row);
    void SetCombiningState(int state) { mState = state; }
    int GetCombiningState() const { return mState; }
    void Sleep(int steps) { mSleep = steps; }
    void InitSpriteCursor();
    void SetCursorPosition(int column, int row);
    void MouseMove(int column, int row);
    // The hand's place and glide in board-local pixels (the cell functions
    // above go through them).
    void SetHandPosition(const TVec2& position);
    void GlideHandTo(const TVec2& target);
    const TVec2& GetHandPosition() const { return mHandPosition; }
    void SelectGrape(int column, int row);
    void SwapGrapes(int column, int row);
    void EnableTutorial(bool enable) { mTutorial = enable ? 1 : 0; }
    void EnableCursor(bool enable);
    // Binds the functions above in the tutorial's script state.
    void BindTutorialFunctions(lua_State* L);

    // Speed animation's functions: the speed-up loop starts, or pauses.
    void PlaySound();
    void StopSound();

    // The rules' parts, also for the tests.
    bool IsRecipeLine(const TGrapeLine* line) const;
    void FillQueue();
    void EnqueueLine(TGrapeLineRef line);
    void DropLine();
    void ShiftRowsDown();
    void RemoveRow(int row);
    void SwapPieces(int rowA, int columnA, int rowB, int columnB);
    void SelectPiece(int row, int column);
    void Deselect();
    void Reset();
    // A new line of the recipe's kinds at (0, 0).
    TGrapeLineRef MakeRecipeLine() const;
    // The board-local place of a cell.
    TVec2 CellPosition(int row, int column) const;

    // What the board holds, for the host's test values and the tests.
    int GetCount() const { return mCount; }
    int GetState() const { return mState; }
    float GetWait() const { return mWait; }
    float GetCountdown() const { return mCountdown; }
    float GetElapsed() const { return mElapsed; }
    int GetLinesDropped() const { return mLinesDropped; }
    int GetQueueCount() const { return mQueueCount; }
    int GetComboCount() const { return mComboCount; }
    bool IsMoving() const { return mMoving != 0; }
    TGrapeLine* GetRow(int row) const { return mRows[size_t(row)].get(); }
    TGrapeLineRef& RowSlot(int row) { return mRows[size_t(row)]; }
    TGrapeLine* GetQueued(int slot) const { return mQueue[size_t(slot)].get(); }
    TGrapePiece* GetSelected() const { return mSelected; }
    bool IsLampOn(int lamp) const { return mLampOn[size_t(lamp)]; }
    const TString& GetMultiplierText() const { return mMultiplier; }
    const TCombiningConfig& GetConfig() const { return mConfig; }
    TPressureGauge* GetGauge() const { return mGauge.get(); }
    const TSpriteRef& GetRoot() const { return mRoot; }
    const TSpriteRef& GetBoardSprite() const { return mBoard; }
    const TSpriteRef& GetPistonSquasher() const { return mPistonSquasher; }
    const TSpriteRef& GetHand() const { return mHand; }
    const std::shared_ptr<TTexture>& GetGridTexture() const { return mGridTexture; }
    TButton* GetSkipButton() const { return mSkipButton; }
    TButton* GetSkipTutorialButton() const { return mSkipTutorialButton; }
    // The on-screen rectangle of a cell, as clicks find it.
    TRect GetCellRect(int row, int column);

private:
    void BuildScene(const TString& blendName);
    void StepState(int ms);
    void CheckPress();
    void SinkBottomRow();
    void SnapshotBottomRow();
    bool BottomRowMatchesSnapshot() const;
    void MakeWine();
    void PreparePiston();
    void StepPress();
    void StepPieces();
    void StepScript();
    void StepHand();
    void StepFlush();
    void MoveToCell(TGrapePiece* grape);
    void PlaceOnBoard(TGrapeLine* line, int row, float fromY);
    void Lamp(int lamp, bool on);
    void LampsOff(std::initializer_list<int> lamps);
    void SetMultiplier(const char* text);
    void UpdateScreenRect();
    void Fire(const TFxConteinerRef& container, int particles);
    void PlaySfx(const std::shared_ptr<TSound>& sound);
    void SetCursor(const char* picture);
    void HandPicture(const char* picture);

    TCombiningConfig mConfig;
    int mLinesDropped = 0;
    int mQueueCount = 0;
    uint8_t mMoving = 0;
    TPoint mOrigin{0, 0};
    float mCountdown = 0;
    float mElapsed = 0;
    int mState = kCombiningSettle;
    float mWait = 0;
    std::array<TGrapeLineRef, kQueueSize> mQueue;
    std::array<TGrapeLineRef, kRows> mRows;
    int mCount;
    std::vector<uint8_t> mRecipe;
    TGrapePiece* mSelected = nullptr;
    TCombiningHost* mHost;
    std::unique_ptr<TPressureGauge> mGauge;
    std::vector<uint8_t> mSnapshot;
    uint8_t mGoodPress = 0;
    int mComboCount = 0;

    // The scene.
    TSpriteRef mRoot;
    TSpriteRef mBoard;
    std::shared_ptr<TTexture> mBoardTexture;
    TSpriteRef mGrid;
    std::shared_ptr<TTexture> mGridTexture;
    std::shared_ptr<TTexture> mSquare;
    TDrawSpec mSquareSpec;
    TSpriteRef mHighlight;
    std::array<std::shared_ptr<TAnimatedSprite>, kLamps> mLamps;
    std::array<bool, kLamps> mLampOn{};
    std::shared_ptr<TTextSprite> mSpeedCaption;
    std::shared_ptr<TTextSprite> mMultiplierSprite;
    TString mMultiplier = "1";
    std::shared_ptr<TAnimatedSprite> mSpeedAnim;
    TSpriteRef mPistonSquasher;
    TSpriteRef mPistonHead;
    // The wine jet's and the steam's parents.
    TSpriteRef mRightBack;
    TSpriteRef mChimney;
    int mPistonSpeed = 0;
    int mStrokeEnd = 0;
    int mReturnThreshold = 0;
    TFxConteinerRef mSteamStrong;
    TFxConteinerRef mSteamWeak;
    TFxConteinerRef mWineJet;
    TRect mScreenRect;
    TButton* mSkipButton = nullptr;
    TButton* mSkipTutorialButton = nullptr;

    std::shared_ptr<TSound> mSquashGo;
    std::shared_ptr<TSound> mSteamOut;
    std::shared_ptr<TSound> mSteamIn;
    std::shared_ptr<TSound> mSmash;
    std::shared_ptr<TSound> mWineJetSound;
    std::shared_ptr<TSound> mSelectSound;
    std::shared_ptr<TSound> mSwapSound;
    std::shared_ptr<TSound> mComboSound;
    std::shared_ptr<TSound> mSpeedUp;

    // The tutorial.
    uint8_t mTutorial = 0;
    TSpriteRef mHand;
    TVec2 mHandPosition;
    TVec2 mHandTarget;
    int mSleep = 0;
};

// The board generator: reseeded by every new board from its host's clock;
// only the queue's shuffle draws from it.
TRandom& CombiningBoardGenerator();
