#include "production/TSupplierWindow.h"

TWindow* TSupplierWindow::Create()
{
    return new TSupplierWindow();
}

TSupplierWindow::TSupplierWindow() : TPlainScreen("screen_supplier") {}
