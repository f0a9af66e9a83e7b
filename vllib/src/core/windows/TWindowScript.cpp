// The main window script stand-in.
#include "core/windows/TWindowScript.h"

#include "core/scripthost/LuaBinding.h"
#include "core/scripthost/LuaMessage.h"
#include "core/scripthost/TLuaMessageWrapper.h"
#include "core/windows/TWindowManager.h"
#include "platform/app/Settings.h"
#include "platform/movie/TFlashMovie.h"
#include "platform/app/TPlatform.h"

namespace {

// The constants and functions of the window script library that start-up
// scripts use.
const char kLibrarySource[] = R"(
kGeneric, kCloseWindow, kDefaultAction, kButtonPress, kPressAnyKey, kQuitNow = 0, 1, 2, 3, 4, 5
kModalClosed, kTextEditChanged, kCommandOnly, kSliderValChanged = 6, 7, 8, 9
kSliderMouseUp, kSliderPageUp, kSliderPageDown = 10, 11, 12
kCmdLine, kLevel, kSubLevel, kPause, kMute = "cmdline", "level", "sublevel", "pause", "mute"
kBreakNow, kScore, kGameMode, kGameOver = "breaknow", "score", "gamemode", "gameover"
kRestartButton, kSystemMode = "restartbutton", "systemmode"
function SetState(key, value) _SetState(key, tostring(value)) end
)";

TMessage* CreateNamedMessage(int32_t type, TString name)
{
    return new TMessage(type, name);
}

TString GetConfig(TString key, TString defaultValue)
{
    return GetSetting(key, defaultValue);
}

bool IsSettingEnabled(TString key)
{
    return IsEnabled(key);
}

bool StringToClipboard(TString text)
{
    TPlatform* platform = TPlatform::GetInstance();
    return platform && platform->SetClipboardText(text);
}

}  // namespace

TWindowScript::TWindowScript(TWindowScript* parent) : TScript(nullptr)
{
    LuaRegisterMessageMetatable(mL);
    LuaBindMember(mL, "PostMessage", this, &TWindowScript::PostMessage);
    LuaBindFunction(mL, "CreateNamedMessage", &CreateNamedMessage);
    LuaBindFunction(mL, "GetConfig", &GetConfig);
    LuaBindFunction(mL, "IsEnabled", &IsSettingEnabled);
    LuaBindFunction(mL, "StringToClipboard", &StringToClipboard);
    LuaBindMember(mL, "StartMovie", this, &TWindowScript::StartMovie);
    LuaBindMember(mL, "IsMoviePlaying", this, &TWindowScript::IsMoviePlaying);
    LuaBindMember(mL, "StopMovie", this, &TWindowScript::StopMovie);
    DoLuaString(kLibrarySource);
}

TWindowScript::~TWindowScript()
{
    LuaUnbindObject(mL, this);
}

void TWindowScript::EndMovie()
{
    mMovie.reset();
}

bool TWindowScript::StartMovie(TString file, bool textVariables, bool cutScene)
{
    mMovie = std::make_unique<TFlashMovie>(file);
    if (!mMovie->Play(false, textVariables, cutScene))
        mMovie.reset();
    return mMovie != nullptr;
}

bool TWindowScript::IsMoviePlaying()
{
    return mMovie && mMovie->IsPlaying();
}

int TWindowScript::PostMessage(lua_State* L)
{
    lua_settop(L, 1);
    TWindowManager* manager = TWindowManager::GetInstance();
    if (manager && LuaToMessage(L, 1))
        manager->PostMessage(new TLuaMessageWrapper(L));
    return 0;
}
