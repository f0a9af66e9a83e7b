// The main window script: its life, the window stack, the window types and
// windows created from description tables.
#include "core/windows/TWindowScript.h"

#include "core/scripthost/LuaBinding.h"
#include "core/scripthost/LuaMessage.h"
#include "core/scripthost/TLuaTable.h"
#include "core/windows/ScreenInitChunk.h"
#include "core/windows/TButton.h"
#include "core/windows/TImage.h"
#include "core/windows/TLayeredWindow.h"
#include "core/windows/TSlider.h"
#include "core/windows/TText.h"
#include "core/windows/TTextEdit.h"
#include "core/windows/TWindow.h"
#include "core/windows/TWindowManager.h"
#include "core/windows/TWindowStyle.h"
#include "platform/movie/TFlashMovie.h"

TWindowScript::TWindowScript() : TScript(nullptr)
{
    RegisterBindings();
    RegisterWindowType("Slider", TSlider::ClassId());
    RegisterWindowType("Bitmap", TImage::ClassId());
    RegisterWindowType("Button", TButton::ClassId());
    RegisterWindowType("Text", TText::ClassId());
    RegisterWindowType("TextEdit", TTextEdit::ClassId());
    RegisterWindowType("Window", TWindow::ClassId());
    LuaRegisterMessageMetatable(mL);
    // A script must not reach "__gc" itself: a message deleted that way would
    // be deleted again when its object is collected.
    lua_getfield(mL, LUA_REGISTRYINDEX, kMessageMetatableName);
    lua_pushboolean(mL, false);
    lua_setfield(mL, -2, "__metatable");
    lua_pop(mL, 1);
    RunScreenInit();
}

TWindowScript::~TWindowScript()
{
    StopMovie();
    // The script's objects (messages among them) go while the window system
    // they may refer to still exists.
    lua_setgcthreshold(mL, 0);
    mWindowTypes.clear();
    mWindowStack.clear();
    LuaUnbindObject(mL, this);
}

void TWindowScript::RunScreenInit()
{
    RunChunk(reinterpret_cast<const char*>(kScreenInitChunk), kScreenInitChunkSize, "gScreenInit");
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

// Windows from description tables --------------------------------------------------

int TWindowScript::GenericCreate(lua_State* L)
{
    lua_settop(L, 1);
    TLuaTable table(L);
    TWindowStyle style(&table);
    // The type name, too, may come from the default style.
    TWindow* window = CreateWindowByIdentity(FindWindowType(style.GetString("typename", TString())));
    if (window)
        CreateWindow(window, &table);
    return 0;
}

bool TWindowScript::CreateWindow(TWindow* window, TLuaTable* table)
{
    TWindow* parent = GetCurrentWindow();
    // A window that is neither in the tree nor kept by anyone would leak.
    if (!parent || !parent->AddChild(window, true)) {
        delete window;
        return false;
    }
    TWindowStyle style(table);
    window->Init(style);
    PushWindow(window);
    SetGlobalNumber("gDialogWidth", window->GetWidth());
    SetGlobalNumber("gDialogHeight", window->GetHeight());
    return true;
}

void TWindowScript::PostCreate(TLuaTable* table, TString)
{
    TWindow* window = GetCurrentWindow();
    if (!window)
        return;
    TWindowStyle style(table);
    window->PostInit(style);
}

void TWindowScript::SetWindowName(TString name)
{
    if (TWindow* window = GetCurrentWindow())
        window->SetName(name);
}

void TWindowScript::DoFitToChildren()
{
    if (TWindow* window = GetCurrentWindow())
        window->FitToChildren();
}

void TWindowScript::DoSelectLayer(int32_t layer)
{
    if (auto* layered = WindowCast<TLayeredWindow>(GetCurrentWindow()))
        layered->SelectLayer(uint32_t(layer));
}

bool TWindowScript::SetUseStringTable(bool use)
{
    bool previous = mUseStringTable;
    mUseStringTable = use;
    return previous;
}

lua_State* MainScriptState()
{
    TWindowManager* manager = TWindowManager::GetInstance();
    TWindowScript* script = manager ? manager->GetScript() : nullptr;
    return script ? script->GetState() : nullptr;
}
