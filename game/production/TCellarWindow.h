// TCellarWindow: the cellar, where the wine is sold. Until its lists and
// sale exist it is a plain screen that goes back to the scene.
#pragma once

#include "production/TPlainScreen.h"

class TCellarWindow : public TPlainScreen {
    VL_WINDOW_IDENTITY(TCellarWindow, TPlainScreen)

public:
    TCellarWindow();

    // Reads the wine stock again after a skipped day.
    void Refresh() {}
};
