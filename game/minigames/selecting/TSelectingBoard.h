// The selecting game's sorting table: 10 rows by 11 columns with the corners
// cut off, filled with grapes of the winery's blend and with garbage. The
// player drags a path over three or more neighbouring garbage items of one
// kind; the items flow one a step into the cell drawn last and are removed
// there, the line behind the path slides in after them and a new grape
// enters at its far end. Every fixed number of removed items earns a star
// (five at most), long paths add time, swaps and an animated remix help,
// and after three idle seconds a possible group flashes as a hint. The
// board keeps the game time and ends the game when it is up or the fifth
// star is earned. It calls back into its window for everything around it.
//
// The board is stepped by its window's tick with the time that passed on
// the window's modal clock, so it stands still under a dialog.
#pragma once

#include "core/base/Geometry.h"
#include "core/base/TRandom.h"
#include "core/sprites/TSprite.h"
#include "minigames/FxContainer.h"
#include "minigames/FxSprite.h"

#include <array>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <vector>

struct TBlend;
class TSelectingGrapes;
class TSound;

// Runs the drawing inside a 2D block of the renderer, opening (and closing)
// one only when none is open.
void DrawIn2d(const std::function<void()>& draw);
// The sprite's tree under an identity spec, in a 2D block.
void RenderSprite2d(const TSpriteRef& sprite);

struct CellPos {
    int row = 0;
    int column = 0;
    bool operator==(const CellPos&) const = default;
};

// One cell of the table: empty (masked positions), a grape or garbage.
class TSelectingCell {
public:
    enum Kind : int { kEmpty = 0, kGrape = 1, kGarbage = 2 };

    explicit TSelectingCell(int kind);
    ~TSelectingCell();
    TSelectingCell(const TSelectingCell&) = delete;
    TSelectingCell& operator=(const TSelectingCell&) = delete;

    int GetKind() const { return mKind; }
    void SetGrape(uint8_t grape) { mGrape = grape; }
    uint8_t GetGrape() const { return mGrape; }
    void SetGarbage(uint8_t garbage) { mGarbage = garbage; }
    uint8_t GetGarbage() const { return mGarbage; }
    bool IsHighlighted() const { return mHighlighted; }
    // On: the highlight lies behind the item's picture; nothing when unchanged.
    void SetHighlight(bool on);
    const TSpriteRef& GetSprite() const { return mSprite; }
    // The item's picture with its top-left corner at (x, y) in the grid. A
    // kind the game data lacks gets no picture and one line in the log.
    void CreateSprite(int x, int y);

private:
    int mKind;
    uint8_t mGrape = 0;
    uint8_t mGarbage = 0;
    TSpriteRef mSprite;
    TSpriteRef mHighlight;
    bool mHighlighted = false;
};

// "minigame2/config.xml": the file's values, or the built-in ones when the
// file or its "config" element is missing (then keys missing inside read 0).
struct TSelectingConfig {
    std::array<int, 5> garbageToRemove{5, 10, 15, 20, 25};
    int totalGameTime = 120000;
    int comboStart = 6;
    int bonusStart = 5;
    int addBonus = 1;
    int rightParticles = 10;
    int botLeftParticles = 10;
    int topLeftParticles = 10;
    int totalSwapItems = 2;
};
TSelectingConfig LoadSelectingConfig();

class TSelectingBoard {
public:
    static constexpr int kRows = 10;
    static constexpr int kColumns = 11;
    static constexpr int kPlayable = 98;
    static constexpr int kCellStep = 59;
    static constexpr int kGridX = 100;
    static constexpr int kGridY = 84;
    static constexpr int kHintDelay = 3000;
    static constexpr int kHintSteps = 10;
    static constexpr int kShuffles = 3;
    static constexpr int kMaxStars = 5;

    enum State : int {
        kScan = 0,
        kIdle = 1,
        kHint = 2,
        kRemoving = 3,
        kDragging = 4,
        kSwapSelected = 5,
        kRemixNext = 6,
        kSwingOut = 7,
        kSwingBack = 8,
        kRemixDone = 9,
        kShuffle = 10,
        kFinished = 11,
        kTutorialScript = 12,
        kTutorialCursor = 13,
    };

    // Where the generators' seeds come from: the calendar time in seconds
    // unless a test sets its own (an empty function restores it).
    using SeedSource = std::function<uint32_t()>;
    static void SetSeedSource(SeedSource source);

    TSelectingBoard(uint8_t blend, TSelectingGrapes* game);
    ~TSelectingBoard();
    TSelectingBoard(const TSelectingBoard&) = delete;
    TSelectingBoard& operator=(const TSelectingBoard&) = delete;

    // One step of dt ms.
    void Update(int dt);
    void Draw();

    void OnMouseDown(const TPoint& point);
    void OnMouseMove(const TPoint& point);
    void OnMouseUp();
    // Whether the board takes a remix, swap or cancel request now: only
    // while it waits for the player (scan, idle, hint, a swap selected),
    // so that a drag, a removal, a remix or the end are never broken into.
    bool TakesRequests() const;
    void CancelSwap();
    void StartRemix();

    int8_t GetStars() const { return mStars; }
    int GetTotalGameTime() const { return mTotalGameTime; }
    int GetState() const { return mState; }
    void SetState(int state) { mState = state; }
    int GetRemaining() const { return mRemaining; }
    int GetElapsed() const { return mElapsed; }
    int GetRemoved() const { return mRemoved; }
    // The cell at a position; null off the table.
    TSelectingCell* CellAt(int row, int column) const;
    static bool IsMasked(int row, int column);
    // The cell under a point of the window; false off the table or on a
    // masked position.
    bool PointToCell(const TPoint& point, CellPos& cell) const;
    const std::list<CellPos>& GetChain() const { return mChain; }
    const std::list<std::vector<CellPos>>& GetGroups() const { return mGroups; }
    bool IsHintShown() const { return mHintShown; }
    int GetShuffleRounds() const { return mShuffleRounds; }
    const TSpriteRef& GetProgressSprite() const { return mProgressSprite; }
    const TSpriteRef& GetTableSprite() const { return mTableSprite; }
    const TSpriteRef& GetGridSprite() const { return mGridSprite; }
    const TSpriteRef& GetStarSprite(int index) const { return mStarSprites[size_t(index)]; }
    const TFxSpriteRef& GetNewStarFx() const { return mNewStarFx; }
    const TVec2& GetCursorPos() const { return mCursorPos; }
    int GetSleepTicks() const { return mSleepTicks; }
    // The board as text, rows ended by the separator: "." masked,
    // "g<grape>" or "x<garbage>" per cell, separated by blanks (for the tests
    // and the test queries).
    std::string Describe(char rowEnd = '\n') const;

    // Script functions.
    int GetBonusX() const;
    int GetBonusY() const;

    // The tutorial's operations.
    void InitTable();
    void InitSpriteCursor(int x, int y);
    void EnableCursor(bool visible);
    void MoveMouseTo(int row, int column);
    void MoveMouseToPosition(int x, int y);
    void SelectItem(int row, int column);
    void SelectFirstItem(int row, int column);
    void FinishSelection();
    void Sleep(int steps) { mSleepTicks = steps; }
    void SwapButton();
    void SwapFirstItem(int row, int column);
    void SwapLastItem(int row, int column);
    void RemixButton();
    void EndTutorial();

    // Binds and unbinds the tutorial's board functions in the state.
    void BindTutorial(lua_State* L);

private:
    void Fill();
    void LoadConfig();
    void MakeEffects();
    TSelectingCell* NewItem(int kind, TRandom& random, int row, int column);
    uint8_t DrawGrape(TRandom& random) const;
    bool HasRecipe() const;
    void Scan();
    void Flood(int row, int column, uint8_t garbage, std::vector<CellPos>& group);
    void ShowHint();
    void HideHint();
    void BeginChain(const TPoint& point);
    void ExtendChain(const TPoint& point);
    void ReleaseChain();
    void ClearChain();
    void RemoveOne();
    void EndOfPath();
    void ShowStar(int index);
    void SelectForSwap(const TPoint& point);
    void SwapWith(const TPoint& point);
    void Remix();
    void Shuffle();
    void CreateCell(const CellPos& at, int kind);
    void PlaceProgress();
    void MoveCell(const CellPos& from, const CellPos& to);
    void PlaceSprite(TSelectingCell* cell, const CellPos& at);
    void Finish();
    void StepTutorialScript();
    void StepCursor();
    void PlayOnce(const std::shared_ptr<TSound>& sound);
    static TPoint CellPoint(int row, int column);

    int mRemaining = 0;
    std::array<std::array<std::unique_ptr<TSelectingCell>, kColumns>, kRows> mTable;
    bool mTableMade = false;
    const TBlend* mBlend = nullptr;
    TSelectingGrapes* mGame = nullptr;
    TSpriteRef mTableSprite;
    TSpriteRef mGridSprite;
    TSpriteRef mRootSprite;
    uint8_t mChainGarbage = 0;
    uint8_t mChainGrape = 0;
    std::list<CellPos> mChain;
    int mToRemove = 0;
    int mState = kScan;
    int mSwapRow = -1;
    int mSwapCol = -1;
    std::vector<CellPos> mShuffleSources;
    std::vector<CellPos> mPlayable;
    TRandom mShuffleRandom;
    int mShuffleRounds = 0;
    std::array<std::array<uint8_t, kColumns>, kRows> mVisited{};
    std::list<std::vector<CellPos>> mGroups;
    std::list<std::vector<CellPos>>::iterator mHintGroup;
    int mHintTicks = 0;
    int mLastActionTime = 0;
    bool mHintShown = false;
    int mElapsed = 0;
    float mGrapeShare = 0.0f;
    int mGrapeCount = 0;
    int mLastRemovedKind = 0;
    int mChainKind = TSelectingCell::kGarbage;
    TRandom mRandom;
    int8_t mStars = 0;
    TSpriteRef mProgressSprite;
    TSpriteRef mQualityFrame;
    std::array<TSpriteRef, kMaxStars> mStarSprites;
    float mProgressBaseX = 772.0f;
    std::array<int, kMaxStars> mGarbageToRemove{};
    int mRemoved = 0;
    int mTotalGameTime = 0;
    int mRightParticles = 0;
    int mBotLeftParticles = 0;
    int mTopLeftParticles = 0;
    TFxConteinerRef mRightContainer, mTopLeftContainer, mBotLeftContainer, mRemixContainer;
    TFxSpriteRef mRemoveBranchFx, mRemoveBrownFx, mNewStarFx;
    int mComboStart = 0;
    int mBonusStart = 0;
    int mAddBonus = 0;
    int mLastChainLength = 0;
    std::unique_ptr<TPoint> mBonusPosition;
    std::shared_ptr<TSound> mSwapDoneSound, mNewStarSound, mClickSound, mItemRemovedSound, mParticlesSound;
    TVec2 mCursorPos{0.0f, 0.0f};
    TVec2 mCursorTarget{0.0f, 0.0f};
    int mSleepTicks = 0;
    std::shared_ptr<TSound> mTutorialSound;
};
