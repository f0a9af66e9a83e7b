// The dialog window.
#include "core/windows/TDialog.h"

#include "core/base/TMessage.h"
#include "core/scripthost/LuaValue.h"
#include "core/scripthost/TLuaObjectWrapper.h"
#include "core/windows/TWindowManager.h"
#include "core/windows/TWindowScript.h"
#include "platform/app/TPlatform.h"

#include "lua.h"

namespace {

// Runs a script file that builds the inside of a modal layer. On attaching, the dialog puts its
// body and title into the Lua table gDialogTable, runs the file, then posts a function that waits
// for the dialog's close; the script can read the texts only because they are set first. Messages
// whose name starts with the prefix below open an address, and others go to the base class.
constexpr char kWebPrefix[] = "http=";
// sizeof counts the closing zero, so the length is 5.
constexpr int kWebPrefixLength = sizeof(kWebPrefix) - 1;

}  // namespace

TDialog::TDialog(const TString& scriptFile, const TString& body, const TString& title)
    : mScriptFile(scriptFile), mBody(body), mTitle(title)
{
}

// The texts are data: set as values, never pasted into script text, so a
// "]]" or a piece of code in them reaches the script as it is.
void TDialog::HandTextsToScript(lua_State* L) const
{
    lua_getglobal(L, "gDialogTable");
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        lua_newtable(L);
        // lua_setglobal pops a value; the copy keeps the table on the stack for the fields below.
        lua_pushvalue(L, -1);
        lua_setglobal(L, "gDialogTable");
    }
    LuaPushStr(L, mBody);
    lua_setfield(L, -2, "body");
    LuaPushStr(L, mTitle);
    lua_setfield(L, -2, "title");
    lua_pop(L, 1);
}

void TDialog::WaitForCloseInScript()
{
    // Needs a manager with a script; OnAttach checks both before the call.
    TWindowManager* manager = TWindowManager::GetInstance();
    TWindowScript* script = manager->GetScript();
    manager->RunScriptString(this, TString::Format("function gDialogFunction() WaitForCloseMessage('%s'); end;",
                                                   GetIdString().CStr()));
    lua_State* L = script->GetState();
    // Fetched right after its definition, because the next dialog defines the same global name
    // anew.
    lua_getglobal(L, "gDialogFunction");
    TLuaFunction waitForClose(L);
    manager->PostToScript(nullptr, &waitForClose);
}

bool TDialog::OnAttach()
{
    TWindowManager* manager = TWindowManager::GetInstance();
    if (manager && manager->GetScript()) {
        HandTextsToScript(manager->GetScript()->GetState());
        manager->RunScriptFile(this, mScriptFile);
        WaitForCloseInScript();
    }
    return TModalWindow::OnAttach();
}

bool TDialog::OnMessage(TMessage* message)
{
    // Only a prefix at position 0 counts: "http=page" yields "page", while a name with the prefix
    // further in goes to the base class.
    if (message->mName.Find(kWebPrefix) != 0)
        return TModalWindow::OnMessage(message);
    TString address = message->mName.Mid(kWebPrefixLength);
    if (!address.IsEmpty())
        if (TPlatform* platform = TPlatform::GetInstance())
            platform->OpenURL(address);
    return true;
}
