#include "career/TCarreerGUI.h"

namespace {

constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;

}  // namespace

TWindow* TCarreerGUI::Create()
{
    return new TCarreerGUI();
}

TCarreerGUI::TCarreerGUI()
{
    SetName("carreer_gui");
    mRect = TRect(0, 0, kScreenWidth, kScreenHeight);
}
