// The help dialog's window.
#include "shell/THelp.h"

#include "core/base/DebugLog.h"
#include "core/scripthost/LuaBinding.h"
#include "core/windows/TWindowManager.h"
#include "core/windows/TWindowScript.h"
#include "shell/HelpPages.h"

namespace {

// Shows the help book's current page inside a content window and lets the dialog's script turn the
// pages. The page number lives in the book, not in this window, so it outlasts the dialog. Setting
// a page changes only that number: the script has to call ShowHelpPage afterwards for the new page
// to appear.
constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;

}  // namespace

TWindow* THelp::Create()
{
    return new THelp();
}

THelp::THelp()
{
    SetName("help_window");
    mRect = TRect(0, 0, kScreenWidth, kScreenHeight);
    if (lua_State* L = MainScriptState()) {
        LuaBindMember(L, "SetHelpPage", this, &THelp::SetHelpPage);
        LuaBindMember(L, "GetHelpPage", this, &THelp::GetHelpPage);
        LuaBindMember(L, "GetTotalHelpPages", this, &THelp::GetTotalHelpPages);
        LuaBindMember(L, "ShowHelpPage", this, &THelp::ShowHelpPage);
        LuaBindMember(L, "CloseHelpWindow", this, &THelp::CloseHelpWindow);
        LuaBindMember(L, "GetCurrentHelpPageString", this, &THelp::GetCurrentHelpPageString);
    }
}

THelp::~THelp()
{
    if (lua_State* L = MainScriptState())
        LuaUnbindObject(L, this);
}

void THelp::PostInit(TWindowStyle&)
{
    mContent = FindChild("help_content", -1);
    ShowHelpPage();
}

void THelp::SetHelpPage(int32_t page)
{
    SetCurrentHelpPage(page);
}

int32_t THelp::GetHelpPage()
{
    return GetCurrentHelpPage();
}

int32_t THelp::GetTotalHelpPages()
{
    return GetHelpPageCount();
}

void THelp::ShowHelpPage()
{
    TWindowManager* manager = TWindowManager::GetInstance();
    if (!mContent || !manager)
        return;
    // The old page goes before the new one is looked up, so that a page outside the book leaves
    // the content empty.
    mContent->DeleteChildren();
    TString script;
    if (!GetHelpPageScript(GetCurrentHelpPage(), script))
        return;
    if (script.IsEmpty()) {
        DebugLog("THelp: help page %d names no script", GetCurrentHelpPage());
        return;
    }
    manager->RunScriptFile(mContent, TString::Format("scripts/help/%s", script.CStr()));
}

void THelp::CloseHelpWindow()
{
    DeleteChildren();
    // The content window was among the children just deleted. The script can still call
    // ShowHelpPage until the window itself goes, and the null makes that call do nothing.
    mContent = nullptr;
    if (TWindowManager* manager = TWindowManager::GetInstance())
        manager->DeleteLater(this);
}

TString THelp::GetCurrentHelpPageString()
{
    // Pages count from 0 inside the book, hence the 1 added; an emptied book with page 0 current
    // gives "1/0".
    return TString::Format("%d/%d", GetCurrentHelpPage() + 1, GetHelpPageCount());
}
