// The main window script.
#include "core/windows/TWindowScript.h"

#include "core/base/TMessage.h"
#include "core/scripthost/TLuaObjectWrapper.h"
#include "core/windows/TWindow.h"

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
gMessageQueue, gCommandQueue = {}, {}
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
    RegisterWindowType("Window", TWindow::ClassId());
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

// The window stack ---------------------------------------------------------------

void TWindowScript::PushWindow(TWindow* window)
{
    mWindowStack.push_back(window);
}

void TWindowScript::PopWindow()
{
    if (mWindowStack.size() > 1)
        mWindowStack.pop_back();
}

void TWindowScript::ResetWindowStack(TWindow* window)
{
    mWindowStack.clear();
    mWindowStack.push_back(window);
}

// Window types -----------------------------------------------------------------

void TWindowScript::RegisterWindowType(const TString& name, TClassId identity)
{
    // The constructor function that the script library's window tables call.
    DoLuaString(TString::Format("function %s( table )\tCreating( '%s', table );\ttable.typename='%s';\n"
                                "\treturn function() DoWindow( table ) end end;",
                                name.CStr(), name.CStr(), name.CStr()));
    mWindowTypes[name] = identity;
}

TClassId TWindowScript::FindWindowType(const TString& name) const
{
    auto at = mWindowTypes.find(name);
    return at == mWindowTypes.end() ? nullptr : at->second;
}

// Messages for the script ----------------------------------------------------------

void TWindowScript::PushMessage(TMessage* message)
{
    if (auto* wrapper = KindCast<TLuaMessageWrapper>(message)) {
        wrapper->GetLuaMessage().PushOn(mL);
        delete wrapper;
        return;
    }
    LuaPushMessage(mL, message);
}

bool TWindowScript::QueueMessage(TMessage* message, TLuaFunction* command)
{
    if (!IsSuspended()) {
        if (message) {
            PushMessage(message);
            lua_setglobal(mL, "gMessageToQueue");
            DoLuaString("table.insert(gMessageQueue,gMessageToQueue); gMessageToQueue=nil;");
        }
        if (command) {
            command->PushOn(mL);
            lua_setglobal(mL, "gMessageCommand");
            DoLuaString("table.insert(gCommandQueue,gMessageCommand); gMessageCommand=nil;");
        }
        return true;
    }
    if (mWaitState == kWaitingForMessage) {
        PushMessage(message ? message : new TMessage(kCommandOnly, TString()));
        int count = 1;
        if (command) {
            command->PushOn(mL);
            ++count;
        }
        if (Resume(count) != 0)
            mWaitState = 0;
        return true;
    }
    // Waiting for something else: the command cannot wait.
    if (command) {
        lua_State* L = command->GetState();
        int top = lua_gettop(L);
        command->Call();
        lua_settop(L, top);
    }
    delete message;
    return false;
}

bool TWindowScript::SetUseStringTable(bool use)
{
    bool previous = mUseStringTable;
    mUseStringTable = use;
    return previous;
}
