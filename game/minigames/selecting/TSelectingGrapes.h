// TSelectingGrapes: the window of the grape selecting game (script type
// "CasualMode"). It holds the board and what surrounds it: the background,
// the swap and remix buttons with the swap counter, the pause button, the
// clock dial, the figure of garbage still needed for the next star, the
// titles, music and sounds, the pause dialog, the finish screen and the
// tutorial script's host. The result is the number of stars (0 to 5), or -1
// when the player quits.
#pragma once

#include "minigames/TClockDial.h"
#include "minigames/TMiniGame.h"
#include "minigames/selecting/TSelectingBoard.h"

#include <memory>
#include <utility>
#include <vector>

class TButton;
class TClock;
class TScript;
class TSound;
class TText;

class TSelectingGrapes : public TMiniGame {
    VL_WINDOW_IDENTITY(TSelectingGrapes, TMiniGame)

public:
    TSelectingGrapes();
    ~TSelectingGrapes() override;

    void EnableTutorial(bool on) { mTutorial = on; }
    bool IsTutorial() const { return mTutorial; }

    // TMiniGame: the tutorial flag first, then the board and the screen.
    void Setup(const TWineLot& lot, bool tutorial) override;
    void RunTutorial() override;
    // The tutorial of that script file (RunTutorial's is the game's own).
    void RunTutorialScript(const TString& file);
    void Start() override;
    void Tick() override;
    int GetResult() const override;

    bool IsSwapMode() const { return mSwapMode; }
    void SetSwapMode(bool on);
    void DecrementSwaps();
    void RefillSwaps();
    int GetSwapsLeft() const { return mSwapsLeft; }
    void UpdateClock(int elapsed);
    void ShowFinish();
    void ShowPause();
    void Resume();
    void QuitToWinery();

    // The tutorial's window functions.
    void CreateWindow(const char* file);
    void DestroyWindow();

    void Draw() override;
    void PostDraw() override;
    bool OnMessage(TMessage* message) override;
    bool OnMouseDown(const TPoint& point) override;
    bool OnMouseButton(const TPoint& point, int code) override;
    bool OnMouseUp(const TPoint& point) override;
    bool OnMouseMove(const TPoint& point) override;
    bool OnKeyDown(uint8_t key, int modifiers) override;

    // What the board asks of its window.
    TClock* GetGameClock() const;
    TScript* GetTutorialScript() const { return mTutorialScript; }
    void DeleteTutorialScript();
    TButton* GetSkipButton() const { return mSkipTutorialButton; }
    void SetSkipButton(TButton* button) { mSkipTutorialButton = button; }
    const TSpriteRef& GetCursorSprite() const { return mCursorSprite; }
    void SetCursorSprite(const TSpriteRef& sprite) { mCursorSprite = sprite; }

    TSelectingBoard* GetBoard() const { return mBoard.get(); }
    TClockDial* GetClockDial() const { return mClock.get(); }
    TText* GetSwapCountLabel() const { return mSwapCountLabel; }
    TText* GetRemainingLabel() const { return mRemainingLabel; }
    TWindow* GetTutorialWindow() const { return mTutorialWindow; }
    bool IsAbandoned() const { return mAbandoned; }
    // "state=1 stars=2 swaps=3 board=<rows ended by '/'>", one line, for the
    // test queries.
    TString Describe() const;

private:
    void BuildScreen();
    void AddButton(TButton*& member, const char* name, const char* picture, int x, int y, const char* sound);
    TText* AddText(TWindow* parent, const TString& text, int x, int y, int width, int height, int flags,
                   const char* font, int size, const TColor& colour, bool toTexture);
    void WriteRemaining();
    void WriteSwaps();

    int mTotalSwaps = 0;
    TSpriteRef mCursorSprite;
    TScript* mTutorialScript = nullptr;
    TButton* mSkipTutorialButton = nullptr;
    std::unique_ptr<TClockDial> mClock;
    TSpriteRef mBackground;
    std::unique_ptr<TSelectingBoard> mBoard;
    int mLastTime = 0;
    int mSwapsLeft = 0;
    TButton* mSwapButton = nullptr;
    TButton* mRemixButton = nullptr;
    TText* mSwapCountLabel = nullptr;
    bool mSwapMode = false;
    bool mAbandoned = false;
    std::shared_ptr<TSound> mMusic;
    TText* mRemainingLabel = nullptr;
    std::shared_ptr<TSound> mFinishSound;
    TWindow* mTutorialWindow = nullptr;
    bool mTutorial = false;
    bool mTutorialBound = false;
    // What the tutorial's names held before it bound them (registry refs).
    std::vector<std::pair<const char*, int>> mSavedGlobals;
};
