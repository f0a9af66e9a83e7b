// TCombiningGrapes: the window of the combining game (mini-game 3), in which
// the player presses grapes for one minute to bottle as much of a winery's
// blend as possible. Around the press board it shows the blend's pattern
// with the wine's stars, the production meter with the bottle count, the
// one-minute clock, the pause button and the production bonus; it plays the
// music and the motor, opens the pause dialog and the summary, and runs the
// tutorial's script. Its result is the bottles made, -1 after quitting.
#pragma once

#include "minigames/TMiniGame.h"
#include "minigames/combining/TCombiningBoard.h"
#include "state/TWinery.h"

#include <memory>

class TAnimatedSprite;
class TButton;
class TClockDial;
class TImage;
class TScript;
class TSound;
class TText;
class TTextSprite;

class TCombiningGrapes : public TMiniGame, public TCombiningHost {
    VL_WINDOW_IDENTITY(TCombiningGrapes, TMiniGame)

public:
    TCombiningGrapes();
    ~TCombiningGrapes() override;

    // TMiniGame
    void Setup(const TWineLot& lot, bool tutorial) override;
    void RunTutorial() override;
    void Start() override { MiniGameStart(); }
    void Tick() override;
    int GetResult() const override { return int(mWineLot.mQuantity); }

    void Draw() override;
    bool OnMessage(TMessage* message) override;
    bool OnMouseDown(const TPoint& point) override;
    bool OnMouseUp(const TPoint&) override { return true; }
    bool OnMouseMove(const TPoint&) override { return true; }
    bool OnKeyDown(uint8_t key, int modifiers) override;

    // Music (outside the tutorial) and the motor; the career's music pauses.
    void MiniGameStart();
    void ShowPause();
    // The pause dialog's "Resume" and "QuitToWinery".
    void Resume();
    void QuitToWinery();
    // The tutorial's window: made by a script, emptied again.
    void CreateWindow(TString file);
    void DestroyWindow();

    // TCombiningHost
    TWineLot& GetWineLot() override { return mWineLot; }
    void UpdateBottleLabel() override;
    void UpdateClock(float elapsed) override;
    void ShowSummary() override;
    void ShowBonus(int bottles) override;
    void PlayMusic() override;
    TScript* GetTutorialScript() override { return mTutorialScript; }
    void EndTutorialScript() override;
    void DestroyTutorialWindow() override { DestroyWindow(); }
    TWindow* GetWindow() override { return this; }

    TCombiningBoard* GetBoard() const { return mBoard.get(); }
    TClockDial* GetClock() const { return mClock.get(); }
    TText* GetBottleLabel() const { return mBottleLabel; }
    TImage* GetPatternPanel() const { return mPatternPanel; }
    // The summary's shade, once shown.
    TWindow* GetSummary() const { return mSummary; }

private:
    TImage* BuildPatternPanel();
    // Five stars, blank from the right for what the classification lacks.
    TWindow* BuildStars(int firstX, int y);
    TText* AddText(TWindow* parent, const TString& text, int x, int y, int width, int height, int flags, int size,
                   const TColor& colour);
    bool Attach(TWindow* parent, TWindow* child, int x, int y);
    void BuildBonus();
    void BuildPauseButton();

    std::shared_ptr<TAnimatedSprite> mBonusAnim;
    std::shared_ptr<TTextSprite> mBonusLabel;
    std::shared_ptr<TTextSprite> mBonusValue;
    TScript* mTutorialScript = nullptr;
    std::shared_ptr<TSound> mMusic;
    int mRecipeCount = 0;
    std::unique_ptr<TClockDial> mClock;
    TText* mBottleLabel = nullptr;
    TText* mScoreLabel = nullptr;
    TText* mBlendNameLabel = nullptr;
    std::unique_ptr<TCombiningBoard> mBoard;
    TImage* mPatternPanel = nullptr;
    TImage* mProductionMeter = nullptr;
    TSpriteRef mBackground;
    TSpriteRef mClockBack;
    TWineLot mWineLot;
    TButton* mPauseButton = nullptr;
    TString mSoundFolder;
    std::shared_ptr<TSound> mMotorLoop;
    std::shared_ptr<TSound> mFinishSound;
    TWindow* mTutorialWindow = nullptr;
    TWindow* mSummary = nullptr;
    // The fraction the dial shows, -1 before the first.
    float mClockShown = -1.0f;
    TString mBlendName;
};
