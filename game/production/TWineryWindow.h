// TWineryWindow: the production screen of the winery the player owns in the
// current country. The career adds it, hands it the winery record and calls
// OnTimer once per 32 ms tick; the screen has no timer of its own.
//
// The screen shows the winery's production on one child, the info panel,
// rebuilt from scratch after every change (WineryDisplay.cpp); the player
// changes the blend there and raises grape production, quality and bottles
// per day by hiring the work (WineryHiring.cpp) or by playing a mini-game,
// which the screen hosts as its child through a small state machine: a play
// request starts the game at the next tick, the game's end message ends it,
// and its result is applied one tick later, exactly as a hired result is.
//
// Its script functions are bound in the main window script while it lives;
// the scripts of the winery (the buttons, the hire-or-play dialogs) call them.
#pragma once

#include "core/windows/TWindow.h"

#include <cstdint>
#include <memory>

struct TColor;
class TAnimatedSprite;
class TButton;
class TImage;
class TMiniGame;
class TSprite;
class TText;
class TWinery;

class TWineryWindow : public TWindow {
    VL_WINDOW_IDENTITY(TWineryWindow, TWindow)

public:
    // The screen's states; a play request or a hire leaves the idle state,
    // and the states of one game follow in order.
    enum State : int {
        kIdle = 0,
        kStartVineyard = 1,
        kVineyardRunning = 2,
        kVineyardOver = 3,
        kApplyVineyard = 4,
        kStartSelecting = 5,
        kSelectingRunning = 6,
        kSelectingOver = 7,
        kApplySelecting = 8,
        kStartCombining = 9,
        kCombiningRunning = 10,
        kCombiningOver = 11,
        kApplyCombining = 12,
    };

    static constexpr const char* kBackgroundPicture = "gui/winery/bg";
    static constexpr const char* kNoBlendPicture = "gui/winery/noblend";
    static constexpr const char* kBillboardPicture = "gui/winery/billboard";
    static constexpr const char* kHighlightAnimation = "gui/winery/selecting_highlight.xml";
    static constexpr const char* kHighlightPicture = "gui/winery/selecting_highlight";
    static constexpr const char* kLogoSound = "audio/sfx/winery/selecting.ogg";
    static constexpr const char* kButtonsScript = "scripts/gui/winerybuttons.lua";
    static constexpr const char* kGrapeDisplayScript = "scripts/gui/winery_grape_display.lua";
    static constexpr const char* kBlendChooserScript = "scripts/gui/blendselector.lua";
    static constexpr const char* kHiringFile = "data/hiringprocess.xml";
    // The item the player holds from a game's start to its end.
    static constexpr const char* kPlayingItem = "playing_minigame";

    TWineryWindow();
    // Unbinds the screen's script functions and "StartChangeBlend".
    ~TWineryWindow() override;

    // The winery shown and changed (the player state owns it; null shows
    // the screen without a winery: nothing to play or hire); rebuilds the
    // display, which leaves the screen idle.
    void SetWinery(TWinery* winery);
    TWinery* GetWinery() const { return mWinery; }
    // No game runs and no result waits.
    bool IsIdle() const { return mState == kIdle; }
    int GetState() const { return mState; }

    // The background and the highlight, while the info panel is shown.
    void Draw() override;
    // The screen's buttons and the games' end messages.
    bool OnMessage(TMessage* message) override;
    // One career tick: a pending redisplay, then the state's step.
    bool OnTimer() override;
    // Left clicks and moves that reach the screen go no further.
    bool OnMouseDown(const TPoint&) override { return true; }
    bool OnMouseUp(const TPoint&) override { return true; }
    bool OnMouseMove(const TPoint&) override { return true; }

    // Script functions: the play requests and the production's end.
    void PlayViniculture();
    void PlaySelecting();
    void PlayCombining();
    void FinishBlend();
    // Script functions of hiring (WineryHiring.cpp).
    int GetHiringPriceViniculture();
    void HireViniculture();
    int GetHiringPriceSelecting(int level);
    void HireSelecting(int level);
    void SetCombiningValues();
    void SetSelectingValues();
    void SetPlantingHireValues();
    void HireCombining(int price, int bottles);
    // The button's action again at the next tick.
    void RedisplayWindow(TString button);
    // Whether game n runs its tutorial: a career whose profile has not
    // played it yet.
    bool GetTutorialMode(int game);
    // Script functions of the display (WineryDisplay.cpp).
    void CloseBlendSelector();
    int GetBlendInProduction();
    void SelectBlend(uint8_t blend);
    void RefreshWineryWindow();

    // A new blend for the winery (also from the blend's information page).
    void ChangeBlend(uint8_t blend);
    // The info panel goes, and the background with it.
    void CloseInfoPanel();
    // The results, played or hired.
    void ApplyVinicultureResult(int grapes);
    void ApplySelectingResult(int8_t stars);
    void ApplyCombiningResult(int bottles);

    // What the screen holds now.
    TImage* GetInfoPanel() const { return mInfoPanel; }
    bool IsInfoPanelShown() const { return mInfoPanelShown != 0; }
    TWindow* GetBlendChooser() const { return mBlendChooser; }
    TMiniGame* GetRunningGame() const;
    const std::shared_ptr<TAnimatedSprite>& GetHighlight() const { return mHighlight; }
    int GetVinicultureResult() const { return mVinicultureResult; }
    int GetSelectingResult() const { return mSelectingResult; }
    int GetCombiningResult() const { return mCombiningResult; }

    // Whether the tutorial of game n is offered now: a career whose profile
    // has not played it and whose tutorial is not completed.
    static bool TutorialCondition(int game);

    // How a text of the info panel looks: its box, alignment, font, size,
    // colour and extra line spacing.
    struct TPanelText {
        int width;
        int height;
        int flags;
        const char* font;
        int size;
        const TColor* colour;
        int lineSpacing = 0;
    };

private:
    void BindScriptFunctions();
    // Runs Lua text with the screen as the current window.
    void RunDialog(const TString& text);
    void RunScriptFile(const char* file);
    // The button's tutorial test, then its action.
    void PressGameButton(const TString& name);
    void EndTutorialAnimation(int game);
    void ShowNoBlendDialog();
    // The states' steps.
    void StartGame(int game);
    void EndGame(int game);
    void ApplyResult(int game);
    TMiniGame*& GameMember(int game);
    // The display (WineryDisplay.cpp).
    void OpenBlendChooser();
    void ShowBlendDisplay();
    void ShowButtons();
    void CreateLogoButton();
    void ShowGrapeDisplay();
    // A text of the info panel at (x, y); null when the panel refused it.
    TText* AddPanelText(const TString& text, const TPanelText& look, int x, int y, const char* name = nullptr);
    void AwardQuality();
    // Sends a game message with no name up the tree.
    void Send(int type);

    int mState = kIdle;
    TString mRedisplayName;
    std::shared_ptr<TAnimatedSprite> mHighlight;
    std::shared_ptr<TSprite> mBackground;
    uint8_t mInfoPanelShown = 0;
    uint8_t mRedisplayPending = 0;
    TMiniGame* mCombiningGame = nullptr;
    TMiniGame* mSelectingGame = nullptr;
    TMiniGame* mVineyardGame = nullptr;
    TWinery* mWinery = nullptr;
    int mVinicultureResult = 0;
    int8_t mSelectingResult = 0;
    int mCombiningResult = 0;
    TWindow* mBlendChooser = nullptr;
    TImage* mInfoPanel = nullptr;
    TText* mBlendName = nullptr;
    TButton* mLogoButton = nullptr;
};
