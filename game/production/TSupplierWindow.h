// TSupplierWindow: the supplier's shop. Until its shelves and cart exist it
// is a plain screen that goes back to the scene.
#pragma once

#include "production/TPlainScreen.h"

class TSupplierWindow : public TPlainScreen {
    VL_WINDOW_IDENTITY(TSupplierWindow, TPlainScreen)

public:
    TSupplierWindow();
};
