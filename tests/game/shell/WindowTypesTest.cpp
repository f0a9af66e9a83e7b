// The game's window types as scripts name them: each of the game's names
// gives its class and a constructor function of that name, and the game's
// text field replaces the engine's under "TextEdit".
#include "core/windows/ScriptedWindowFixture.h"

#include "career/TCarreer.h"
#include "career/TSkipDayWindow.h"
#include "career/TVinoUltimaeWindow.h"
#include "core/windows/TSlider.h"
#include "core/windows/TWindowScript.h"
#include "production/CBlendInfoDisplay.h"
#include "production/CBlendsListDisplay.h"
#include "production/TBlendSelector.h"
#include "production/TSupplyTooltipWindow.h"
#include "production/TWineTooltipWindow.h"
#include "shell/GameMain.h"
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
#include "shell/widgets/TGrapeTooltipWindow.h"
#include "shell/widgets/TMovingImgWnd.h"
#include "shell/widgets/TNumberEdit.h"
#include "shell/widgets/TShadowedButton.h"
#include "shell/widgets/TSpriteButton.h"
#include "shell/widgets/TTimedWindow.h"

namespace {

// Checks the table that links script names to window classes from both sides: the window manager's
// script object must return the class's identity for a name, and the script itself must hold a
// function under it. Everything runs inside one RunWindows call, and RegisterGameWindowTypes must
// come between the first check and the loop, because the first check looks at the state before the
// game's types are there.
class WindowTypesTest : public ScriptedWindowTest {};

TEST_F(WindowTypesTest, EveryGameWindowTypeNamesItsClassAndHasItsConstructor)
{
    // One row for each name, spelled exactly as scripts write it, odd spellings such as Carreer
    // included, since the same text serves as lookup key and as script identifier.
    const struct {
        const char* name;
        TClassId identity;
    } types[] = {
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
        {"SkipDayWindow", TSkipDayWindow::ClassId()},
        {"MovingImage", TMovingImgWnd::ClassId()},
        {"Ranking", TRankingWnd::ClassId()},
        {"HelpWindow", THelp::ClassId()},
        {"Carreer", TCarreer::ClassId()},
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
    RunWindows([&](TWindowManager* manager) {
        // Has to run before the registration. It shows that TextEdit does not yet mean the game's
        // class, so the table's last row can pass later only because registering changed it.
        EXPECT_NE(manager->GetScript()->FindWindowType("TextEdit"), TCustomTextEdit::ClassId());
        RegisterGameWindowTypes();
        for (const auto& type : types) {
            // Both expectations are shared by all rows, so the trace is what tells which name
            // failed.
            SCOPED_TRACE(type.name);
            EXPECT_EQ(manager->GetScript()->FindWindowType(type.name), type.identity);
            // The name is pasted in as a bare identifier, so the first row evaluates
            // type(MainMenu). A global that was never set would give nil instead of function.
            EXPECT_EQ(Eval(std::string("type(") + type.name + ")"), "function");
        }
    });
}

}  // namespace
