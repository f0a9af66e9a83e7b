// The player chooser's window.
#include "shell/TChoosePlayer.h"

#include "core/scripthost/LuaBinding.h"
#include "core/windows/TButton.h"
#include "core/windows/TWindowManager.h"
#include "core/windows/TWindowScript.h"
#include "state/settings/TSettings.h"

#include <cstdio>
#include <string>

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
    if (lua_State* L = MainScriptState())
        LuaUnbindObject(L, this);
}

void TChoosePlayer::PostInit(TWindowStyle& style)
{
    TWindow::PostInit(style);
    SetPlayerChoices();
}

TString QuotedScriptString(const TString& text)
{
    std::string quoted = "'";
    const char* bytes = text.CStr();
    for (int at = 0; at < text.Length(); ++at) {
        const unsigned char c = static_cast<unsigned char>(bytes[at]);
        if (c == '\\' || c == '\'') {
            quoted += '\\';
            quoted += char(c);
        } else if (c < 0x20 || c == 0x7F) {
            // Three digits always, so that a digit after it is not read as
            // part of the escape.
            char escape[5];
            std::snprintf(escape, sizeof(escape), "\\%03u", unsigned(c));
            quoted += escape;
        } else {
            quoted += char(c);
        }
    }
    quoted += '\'';
    return TString(quoted.c_str());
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
    for (int i = 0; i < count && i < kMaxShown; ++i)
        names += std::string(QuotedScriptString(settings->GetUserName(i)).CStr()) + ",";
    names += "}";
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
    return 0;
}

TString TChoosePlayer::GetSelectedPlayerName()
{
    TSettings* settings = GetSettings();
    return settings ? settings->GetUserName(GetCurrentSelectedUser()) : TString();
}
