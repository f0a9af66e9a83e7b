#include "shell/StoreNoticeDialog.h"

#include "core/scripthost/LuaValue.h"
#include "core/scripthost/TLuaObjectWrapper.h"
#include "core/windows/TWindowManager.h"
#include "core/windows/TWindowScript.h"
#include "state/GameText.h"
#include "state/settings/StoreNotices.h"

#include "lua.h"

namespace {

constexpr const char kShowFunction[] = "ShowStoreNotices";

// Handed to the script and not yet emptied.
bool gOffered = false;

// A notice about one player carries the name in its text.
TString BodyLabel(const StoreNotice& notice)
{
    return notice.player.IsEmpty() ? notice.body : TString("#") + GameText(notice.body, notice.player);
}

int TakeStoreNoticeForScript(lua_State* L)
{
    StoreNotice notice;
    if (!TakeStoreNotice(&notice)) {
        gOffered = false;
        return 0;
    }
    LuaPushStr(L, notice.title);
    LuaPushStr(L, BodyLabel(notice));
    return 2;
}

}  // namespace

bool OfferStoreNotices(TWindowManager* manager)
{
    TWindowScript* script = manager ? manager->GetScript() : nullptr;
    // While a film plays the script waits for it, not for a message, and
    // could not open a dialog.
    if (gOffered || !HasStoreNotice() || !script || manager->mMoviePlaying)
        return false;
    lua_State* L = script->GetState();
    lua_getglobal(L, kShowFunction);
    if (!lua_isfunction(L, -1)) {
        lua_pop(L, 1);
        return false;
    }
    TLuaFunction show(L);
    gOffered = true;
    manager->PostToScript(nullptr, &show);
    return true;
}

void BindStoreNoticeFunctions(lua_State* L)
{
    gOffered = false;
    if (L)
        lua_register(L, "TakeStoreNotice", TakeStoreNoticeForScript);
}
