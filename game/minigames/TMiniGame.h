// TMiniGame: a mini-game window as the production screen hosts it. The
// screen makes the game its child, hands it the winery's scene and wine lot,
// starts it through its tutorial or through the start operation that a
// get-ready dialog calls, ticks it once per career tick (one tick is 32 ms
// of game time) and takes its result when the game has sent its end
// message (1009, 1010 or 1011) to itself, which rises to the screen.
//
// The games are made through factories, one per game number; a game whose
// factory is empty is not built, and the production screen offers no play
// for it. Tests put doubles here.
#pragma once

#include "core/windows/TWindow.h"

#include <functional>

class TScript;
struct TWineLot;

enum MiniGameNumber : int {
    kVineyardGame = 1,
    kSelectingGame = 2,
    kCombiningGame = 3,
};

class TMiniGame : public TWindow {
    VL_ABSTRACT_WINDOW_IDENTITY(TMiniGame, TWindow)

public:
    TMiniGame() = default;
    // Every script function bound for the game (its start operation among
    // them) is unbound: a script that kept one gets a script error.
    ~TMiniGame() override;

    // The country the game plays in, before the game is announced.
    virtual void SetScene(const TString& scene) { (void)scene; }
    // The winery's lot, and whether the game's tutorial is to run.
    virtual void Setup(const TWineLot& lot, bool tutorial) = 0;
    // Runs the tutorial, which starts the game itself.
    virtual void RunTutorial() = 0;
    // Starts play; a get-ready dialog calls it when the player confirms.
    virtual void Start() = 0;
    // One step: 32 ms of game time.
    virtual void Tick() = 0;
    // Grapes per day (vineyard, 0 when abandoned), stars (selecting, -1
    // when abandoned) or bottles per day (combining, -1 when abandoned).
    virtual int GetResult() const = 0;
};

// A coroutine of the main window script for a game's tutorial, whose
// "_SCRIPT" stays the window script (which owns the wrappers handed out
// there); null without a window script.
TScript* CreateTutorialThread();

// True while the host asks the running game to pause (the game state
// "pause" is "1"): each game then shows its pause dialog instead of playing
// the tick.
bool HostAsksPause();

using TMiniGameFactory = std::function<TMiniGame*()>;

// A new window of game n (kVineyardGame...); null for a game not built.
TMiniGame* CreateMiniGame(int number);
bool IsMiniGameBuilt(int number);
// Replaces game n's factory; an empty one makes the game not built.
void SetMiniGameFactory(int number, TMiniGameFactory factory);
// The factory of game n as the program makes it (empty while not built).
TMiniGameFactory GetMiniGameFactory(int number);
