// The native functions that the window script binds into its Lua state for
// the script library and the screen scripts, and its movie slot.
#include "core/windows/TWindowScript.h"

#include "core/base/TMessage.h"
#include "core/scripthost/LuaBinding.h"
#include "platform/app/Settings.h"
#include "platform/app/TPlatform.h"
#include "platform/movie/TFlashMovie.h"

namespace {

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

void TWindowScript::RegisterBindings()
{
    LuaBindMember(mL, "GenericCreate", this, &TWindowScript::GenericCreate);
    LuaBindMember(mL, "PostCreate", this, &TWindowScript::PostCreate);
    LuaBindMember(mL, "PopWindow", this, &TWindowScript::PopWindow);
    LuaBindMember(mL, "SetWindowName", this, &TWindowScript::SetWindowName);
    LuaBindMember(mL, "DoFitToChildren", this, &TWindowScript::DoFitToChildren);
    LuaBindMember(mL, "DoSelectLayer", this, &TWindowScript::DoSelectLayer);
    LuaBindMember(mL, "HandleGetMessage", this, &TWindowScript::HandleGetMessage);
    LuaBindFunction(mL, "CreateNamedMessage", &CreateNamedMessage);
    LuaBindMember(mL, "PostMessage", this, &TWindowScript::PostMessage);
    LuaBindFunction(mL, "GetConfig", &GetConfig);
    LuaBindFunction(mL, "IsEnabled", &IsSettingEnabled);
    LuaBindFunction(mL, "StringToClipboard", &StringToClipboard);
    LuaBindMember(mL, "StartMovie", this, &TWindowScript::StartMovie);
    LuaBindMember(mL, "IsMoviePlaying", this, &TWindowScript::IsMoviePlaying);
    LuaBindMember(mL, "StopMovie", this, &TWindowScript::StopMovie);
}

bool TWindowScript::StartMovie(TString file, bool translate, bool allowInput)
{
    if (file.IsEmpty())
        return false;
    StopMovie();
    mMovie = std::make_unique<TFlashMovie>(file);
    if (!mMovie->Play(false, translate, allowInput))
        mMovie.reset();
    return mMovie != nullptr;
}

bool TWindowScript::IsMoviePlaying()
{
    return mMovie && mMovie->IsPlaying();
}

void TWindowScript::StopMovie()
{
    if (!mMovie)
        return;
    mMovie->Stop();
    mMovie.reset();
}
