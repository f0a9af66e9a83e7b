// The native functions that the window script binds into its Lua state for
// the script library and the screen scripts, and its movie slot.
#include "core/windows/TWindowScript.h"

#include "core/base/TMessage.h"
#include "core/scripthost/LuaBinding.h"
#include "platform/app/Settings.h"
#include "platform/app/TPlatform.h"
#include "platform/movie/TFlashMovie.h"

namespace {

// Exposes native functions to the window script's Lua state and looks after the one movie that
// script can hold. RegisterBindings pairs each Lua name with a member bound to this object or with
// a free function that needs no object and goes to the settings, the platform or a new message.
// The movie methods share mMovie: StartMovie fills it, StopMovie empties it, and a failed start
// leaves it empty.
TMessage* CreateNamedMessage(int32_t type, TString name)
{
    return new TMessage(type, name);
}

TString GetConfig(TString key, TString defaultValue)
{
    return GetSetting(key, defaultValue);
}

// Named apart from the settings function it calls, though scripts know it as IsEnabled, so that
// the inner call cannot be taken for a call to this wrapper.
bool IsSettingEnabled(TString key)
{
    return IsEnabled(key);
}

// The platform's millisecond time; 0 before the platform exists.
uint32_t GetTimer()
{
    TPlatform* platform = TPlatform::GetInstance();
    return platform ? platform->GetTime() : 0;
}

bool StringToClipboard(TString text)
{
    TPlatform* platform = TPlatform::GetInstance();
    // False stands both for a missing platform and for a clipboard that did not take the text; the
    // script cannot tell them apart.
    return platform && platform->SetClipboardText(text);
}

}  // namespace

// Needs mL to exist already. The quoted names are what scripts call, and some differ from the
// member, such as _SetBitmap for SetBitmap, so changing a string breaks scripts while renaming a
// member does not.
void TWindowScript::RegisterBindings()
{
    LuaBindMember(mL, "GenericCreate", this, &TWindowScript::GenericCreate);
    LuaBindMember(mL, "PostCreate", this, &TWindowScript::PostCreate);
    LuaBindMember(mL, "PopWindow", this, &TWindowScript::PopWindow);
    LuaBindMember(mL, "SetWindowName", this, &TWindowScript::SetWindowName);
    LuaBindMember(mL, "DoFitToChildren", this, &TWindowScript::DoFitToChildren);
    LuaBindMember(mL, "DoSelectLayer", this, &TWindowScript::DoSelectLayer);
    LuaBindMember(mL, "RealSetFocus", this, &TWindowScript::RealSetFocus);
    LuaBindMember(mL, "DestroyWindow", this, &TWindowScript::DestroyWindow);
    LuaBindMember(mL, "GetLabel", this, &TWindowScript::GetLabel);
    LuaBindMember(mL, "SetLabel", this, &TWindowScript::SetLabel);
    LuaBindMember(mL, "_SetBitmap", this, &TWindowScript::SetBitmap);
    LuaBindMember(mL, "ImageLoaded", this, &TWindowScript::ImageLoaded);
    LuaBindMember(mL, "SetPosition", this, &TWindowScript::SetPosition);
    LuaBindMember(mL, "EnableWindow", this, &TWindowScript::EnableWindow);
    LuaBindMember(mL, "GetButtonToggleState", this, &TWindowScript::GetButtonToggleState);
    LuaBindMember(mL, "SetButtonToggleState", this, &TWindowScript::SetButtonToggleState);
    // Takes the raw Lua state, because its second argument may be a function or nil; such members
    // read the stack themselves and return their number of results.
    LuaBindMember(mL, "SetCommand", this, &TWindowScript::SetCommand);
    LuaBindMember(mL, "_RegisterHotkey", this, &TWindowScript::RegisterHotkey);
    LuaBindMember(mL, "StripKeyFromLabel", this, &TWindowScript::StripKeyFromLabel);
    LuaBindMember(mL, "TagHotKey", this, &TWindowScript::TagHotKey);
    LuaBindMember(mL, "PushModal", this, &TWindowScript::PushModal);
    LuaBindMember(mL, "DoPopModal", this, &TWindowScript::DoPopModal);
    LuaBindMember(mL, "ClearModalChildren", this, &TWindowScript::ClearModalChildren);
    LuaBindMember(mL, "GetWindowDepth", this, &TWindowScript::GetWindowDepth);
    LuaBindMember(mL, "UpdateWindow", this, &TWindowScript::UpdateWindow);
    LuaBindMember(mL, "HandleGetMessage", this, &TWindowScript::HandleGetMessage);
    LuaBindFunction(mL, "CreateNamedMessage", &CreateNamedMessage);
    LuaBindMember(mL, "CreateCloseMessage", this, &TWindowScript::CreateCloseMessage);
    LuaBindMember(mL, "PostMessage", this, &TWindowScript::PostMessage);
    LuaBindMember(mL, "PostMessageToParent", this, &TWindowScript::PostMessageToParent);
    LuaBindMember(mL, "_GetString", this, &TWindowScript::GetString);
    LuaBindFunction(mL, "GetConfig", &GetConfig);
    LuaBindFunction(mL, "IsEnabled", &IsSettingEnabled);
    LuaBindFunction(mL, "GetTimer", &GetTimer);
    LuaBindFunction(mL, "StringToClipboard", &StringToClipboard);
    LuaBindMember(mL, "FillRect", this, &TWindowScript::FillRect);
    LuaBindMember(mL, "StartMovie", this, &TWindowScript::StartMovie);
    LuaBindMember(mL, "IsMoviePlaying", this, &TWindowScript::IsMoviePlaying);
    LuaBindMember(mL, "StopMovie", this, &TWindowScript::StopMovie);
}

bool TWindowScript::StartMovie(TString file, bool translate, bool allowInput)
{
    // Comes before StopMovie, so a call with an empty name leaves a running movie alone.
    if (file.IsEmpty())
        return false;
    // The assignment below would destroy the old movie only after the new one was constructed;
    // stopping first keeps the two from overlapping.
    StopMovie();
    mMovie = std::make_unique<TFlashMovie>(file);
    // Dropping a movie that would not play makes a non-null mMovie mean a started one, which is
    // what the result reports.
    if (!mMovie->Play(false, translate, allowInput))
        mMovie.reset();
    return mMovie != nullptr;
}

bool TWindowScript::IsMoviePlaying()
{
    return mMovie && mMovie->IsPlaying();
}

// May be called with no movie held. It does not resume a suspended script; EndMovie does that
// after calling this.
void TWindowScript::StopMovie()
{
    if (!mMovie)
        return;
    mMovie->Stop();
    mMovie.reset();
}
