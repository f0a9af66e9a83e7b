// TCarreerStatusBar: the bar across the top of the career HUD. Its buttons
// come from "scripts/gui/topbuttons.lua"; it answers two of them itself:
// "main_menu" opens the in-game menu ("scripts/menu.lua") and "help_button"
// the help book. Every other press goes on to the HUD and the career.
#pragma once

#include "core/windows/TImage.h"
#include "state/CareerViews.h"

class TCarreerStatusBar : public TImage, public TStatusBarView {
    VL_WINDOW_IDENTITY(TCarreerStatusBar, TImage)

public:
    static constexpr const char* kPicture = "gui/main/statusbar";
    static constexpr const char* kButtonsScript = "scripts/gui/topbuttons.lua";
    static constexpr const char* kMenuScript = "scripts/menu.lua";
    // Below its picture the bar reaches this far down.
    static constexpr int kExtraHeight = 300;

    // The picture, then the buttons, then fitted to them and made taller.
    TCarreerStatusBar();

    bool OnMessage(TMessage* message) override;
    // Nothing to show again: the bar holds no state of the game.
    void Refresh() override {}
};
