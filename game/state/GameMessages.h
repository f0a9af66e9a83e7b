// The game's message codes, above the engine's kUserMessageBase. Every game
// message is sent, never posted: it travels at once from the sending window
// up to its nearest modal window, and the first handler that returns true
// consumes it.
#pragma once

#include "core/base/TMessage.h"
#include "core/base/TString.h"

class TWindow;

enum GameMessageType : int {
    kGameCloseScreen = 1001,       // back to the scene view
    kGameArrived = 1002,           // name: the destination place
    kGameOpenWinery = 1003,
    kGameOpenGuild = 1004,
    kGameOpenSupplier = 1005,
    kGameOpenCellar = 1006,
    kGameOpenWorldMap = 1007,
    kGameUnused = 1008,            // no sender, no handler
    kGameVineyardOver = 1009,      // mini-game 1 finished or abandoned
    kGameSelectingOver = 1010,     // mini-game 2
    kGameCombiningOver = 1011,     // mini-game 3
    kGameMinigameApplied = 1012,
    kGameMinigameStarted = 1013,
    kGameAddToCart = 1014,         // a wine row to the sale cart; a supply message's initial type
    kGameReturnFromCart = 1015,
    kGameAddSupply = 1016,
    kGameReturnSupply = 1017,
    kGameAddSeed = 1018,
    kGameReturnSeed = 1019,
    kGameLegendaryComplete = 1020,
    kGameStockChanged = 1021,      // stock or production changed
    kGameShowBlend = 1022,         // name: the blend's name
    kGameCloseTooltip = 1023,
};

// A new message of the type and name, no target, sent from the window (which
// owns it from then on). Nothing for a null window.
void SendGameMessage(TWindow* from, int type, const TString& name = TString());
