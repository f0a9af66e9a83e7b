// Script-made messages posted into the window system.
#include "core/scripthost/TLuaMessageWrapper.h"

#include "core/scripthost/LuaMessage.h"

// Builds a window message from a script's userdata by anchoring it first and then copying the
// boxed message's fields, while ScriptSideMessage goes back from such a wrapper to the boxed
// message.
TLuaMessageWrapper::TLuaMessageWrapper(lua_State* L) : TMessage(kGeneric, TString()), mLuaMessage(L)
{
    mLuaMessage.Push();
    TMessage* message = LuaToMessage(L, -1);
    lua_pop(L, 1);
    if (message) {
        mType = message->mType;
        mName = message->mName;
        mTarget = message->mTarget;
    }
}

TMessage* ScriptSideMessage(TMessage* message)
{
    if (auto* wrapper = KindCast<TLuaMessageWrapper>(message))
        if (auto* own = static_cast<TMessage*>(wrapper->GetLuaMessage().GetUserdata()))
            return own;
    return message;
}
