// The game's window types. Scripts create every game window by its type
// name; the registrations keep one fixed order, and a type registered again
// under an engine name ("Slider", "TextEdit") replaces the engine's class.
#include "shell/GameMain.h"

#include "career/TCarreer.h"
#include "career/TVinoUltimaeWindow.h"
#include "career/TSkipDayWindow.h"
#include "core/windows/TSlider.h"
#include "core/windows/TWindowManager.h"
#include "minigames/selecting/TSelectingGrapes.h"
#include "minigames/vineyard/TViniculture.h"
#include "production/CBlendInfoDisplay.h"
#include "production/CBlendsListDisplay.h"
#include "production/TBlendSelector.h"
#include "production/TSupplyTooltipWindow.h"
#include "production/TWineTooltipWindow.h"
#include "shell/TChoosePlayer.h"
#include "shell/TCreditsWindow.h"
#include "shell/TCustomOptions.h"
#include "shell/THelp.h"
#include "shell/TMainMenu.h"
#include "shell/TProfileManagerWnd.h"
#include "shell/logo/TCustomLogo.h"
#include "shell/ranking/TRankingWnd.h"
#include "shell/widgets/TAnimWindow.h"
#include "shell/widgets/TBlockerWindow.h"
#include "shell/widgets/TCustomTextEdit.h"
#include "shell/widgets/TFaderWindow.h"
#include "shell/widgets/TMovingImgWnd.h"
#include "shell/widgets/TNumberEdit.h"
#include "shell/widgets/TShadowedButton.h"
#include "shell/widgets/TSpriteButton.h"
#include "shell/widgets/TTimedWindow.h"
#include "shell/widgets/TGrapeTooltipWindow.h"

namespace {

// Ties the type names used by the scripts to the game's window classes and hands the pairs to the
// window manager. RegisterGameWindowTypes fills a local table of these entries and registers them
// from top to bottom, so the table's order is the order of registration. A new window type needs
// only its header and one row in that table.
struct TWindowType {
    // The exact text a script must use. It need not resemble the class: "CasualMode" makes a
    // TSelectingGrapes, and "Carreer" is spelled this way on purpose for lookups, so changing it
    // here alone would break the match.
    const char* name;
    TClassId identity;
};

}  // namespace

// Has to run after the window manager is made and before a script creates one of these windows by
// name.
void RegisterGameWindowTypes()
{
    // The game's window classes in their fixed order. The vineyard game's
    // type joins at its place as it is written.
    const TWindowType types[] = {
        {"MainMenu", TMainMenu::ClassId()},
        {"FaderWindow", TFaderWindow::ClassId()},
        {"Animation", TAnimWindow::ClassId()},
        {"TimedWindow", TTimedWindow::ClassId()},
        {"GrapeTooltipWindow", TGrapeTooltipWindow::ClassId()},
        {"SupplyTooltipWindow", TSupplyTooltipWindow::ClassId()},
        {"WineTooltipWindow", TWineTooltipWindow::ClassId()},
        {"BlendSelector", TBlendSelector::ClassId()},
        {"BlendsList", CBlendsListDisplay::ClassId()},
        {"BlendInfo", CBlendInfoDisplay::ClassId()},
        {"Viniculture", TViniculture::ClassId()},
        {"SkipDayWindow", TSkipDayWindow::ClassId()},
        {"MovingImage", TMovingImgWnd::ClassId()},
        {"Ranking", TRankingWnd::ClassId()},
        {"HelpWindow", THelp::ClassId()},
        {"Carreer", TCarreer::ClassId()},
        {"CasualMode", TSelectingGrapes::ClassId()},
        {"OptionsWindow", TCustomOptions::ClassId()},
        {"ProfileWindow", TProfileManagerWnd::ClassId()},
        {"CustomLogoWindow", TCustomLogo::ClassId()},
        {"Slider", TSlider::ClassId()},
        {"ChoosePlayerWindow", TChoosePlayer::ClassId()},
        {"CreditsWindow", TCreditsWindow::ClassId()},
        {"ShadowedButton", TShadowedButton::ClassId()},
        {"VinoUltimaeWindow", TVinoUltimaeWindow::ClassId()},
        {"SpriteButton", TSpriteButton::ClassId()},
        {"Blocker", TBlockerWindow::ClassId()},
        {"NumberEdit", TNumberEdit::ClassId()},
        {"TextEdit", TCustomTextEdit::ClassId()},
    };
    // The pointer is used without a test, so the manager must already exist.
    TWindowManager* manager = TWindowManager::GetInstance();
    // Goes through the table in order, "MainMenu" first and "TextEdit" last. The engine's own
    // "Slider" and "TextEdit" must be registered before this loop, or they would not be the ones
    // replaced.
    for (const TWindowType& type : types)
        manager->RegisterWindowType(type.name, type.identity);
}
