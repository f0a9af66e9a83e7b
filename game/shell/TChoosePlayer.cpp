// The player chooser's window.
#include "shell/TChoosePlayer.h"

#include "core/scripthost/LuaBinding.h"
#include "core/scripthost/LuaLiteral.h"
#include "core/windows/TButton.h"
#include "core/windows/TWindowManager.h"
#include "core/windows/TWindowScript.h"
#include "state/settings/TSettings.h"

#include <string>

// Lets the player pick one of the stored users, with the choice itself held by the dialog's radio
// buttons. The names go out as a line of Lua built as text and run in the window script; the
// choice comes back when the script calls the bound functions, which look through the buttons
// afresh.
TWindow* TChoosePlayer::Create()
{
    return new TChoosePlayer();
}

TChoosePlayer::TChoosePlayer()
{
    if (lua_State* L = MainScriptState()) {
        LuaBindMember(L, "SetPlayerChoices", this, &TChoosePlayer::SetPlayerChoices);
        LuaBindMember(L, "GetCurrentSelectedUser", this, &TChoosePlayer::GetCurrentSelectedUser);
        LuaBindMember(L, "GetSelectedPlayerName", this, &TChoosePlayer::GetSelectedPlayerName);
    }
}

TChoosePlayer::~TChoosePlayer()
{
    // The bound functions hold this window's address, so they must go before it does.
    if (lua_State* L = MainScriptState())
        LuaUnbindObject(L, this);
}

void TChoosePlayer::PostInit(TWindowStyle& style)
{
    TWindow::PostInit(style);
    SetPlayerChoices();
}

void TChoosePlayer::SetPlayerChoices()
{
    TSettings* settings = GetSettings();
    TWindowManager* manager = TWindowManager::GetInstance();
    TWindowScript* script = manager ? manager->GetScript() : nullptr;
    if (!script)
        return;
    const int count = settings ? settings->GetNumUsers() : 0;
    const int current = settings ? settings->GetCurrentUser() : -1;
    std::string names = "{";
    // With 12 users the list stops at ten names while count still says 12. Lua accepts the comma
    // after the last name.
    for (int i = 0; i < count && i < kMaxShown; ++i)
        names += std::string(LuaQuoted(settings->GetUserName(i)).CStr()) + ",";
    names += "}";
    // Without settings the call reads UpdatePlayerChoices(-1,0,{}).
    const std::string call =
        "UpdatePlayerChoices(" + std::to_string(current) + "," + std::to_string(count) + "," + names + ")";
    script->DoLuaString(TString(call.c_str()));
}

int32_t TChoosePlayer::GetCurrentSelectedUser()
{
    for (int i = 0; i < kMaxShown; ++i) {
        auto* button = WindowCast<TButton>(FindChild(TString::Format("button%d", i), -1));
        if (button && button->IsChecked())
            return i;
    }
    // 0 is also the index of "button0", so the result does not tell the two cases apart.
    return 0;
}

TString TChoosePlayer::GetSelectedPlayerName()
{
    TSettings* settings = GetSettings();
    return settings ? settings->GetUserName(GetCurrentSelectedUser()) : TString();
}
