/*
 * Builds the bar from a picture and a button script, then turns the presses of two buttons into
 * dialogs and passes other messages on by returning false.
 */
#include "career/TCarreerStatusBar.h"

#include "core/base/TMessage.h"
#include "core/windows/TWindowManager.h"
#include "platform/renderer/TTexture.h"
#include "shell/HelpPages.h"

TWindow* TCarreerStatusBar::Create()
{
    return new TCarreerStatusBar();
}

TCarreerStatusBar::TCarreerStatusBar() : TImage(true)
{
    SetName("status_bar");
    SetTexture(TTexture::Get(kPicture, 0), 1.0f);
    if (TWindowManager* manager = TWindowManager::GetInstance())
        manager->RunScriptFile(this, kButtonsScript);
    FitToChildren();
    // The extra height has to come after the fitting, which sets the size from the buttons: a
    // fitted height of 60 becomes 360.
    Resize(GetWidth(), GetHeight() + kExtraHeight);
}

bool TCarreerStatusBar::OnMessage(TMessage* message)
{
    if (message->mType != kButtonPress)
        return false;
    if (message->mName == "main_menu") {
        if (TWindowManager* manager = TWindowManager::GetInstance())
            manager->DoDialog(kMenuScript, TString(), TString(), TString());
        return true;
    }
    if (message->mName == "help_button") {
        OpenHelpWindow();
        return true;
    }
    return false;
}
