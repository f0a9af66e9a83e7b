// A message that a script made, turned into a window message: it copies the
// script-side message's fields and keeps its userdata (and so the boxed
// TMessage) alive for as long as it travels through the window system.
#pragma once

#include "core/scripthost/TLuaObjectWrapper.h"
#include "core/base/TMessage.h"

// Holds the script-side message userdata of a TLuaMessageWrapper.
class TLuaMessage : public TLuaObjectWrapper {
public:
    explicit TLuaMessage(lua_State* L) : TLuaObjectWrapper(L) {}
};

class TLuaMessageWrapper : public TMessage {
    VL_CLASS_IDENTITY(TLuaMessageWrapper, TMessage)

public:
    // Takes the message userdata on the stack top (popped). A value that is
    // no message userdata gives type 0, an empty name and no target.
    explicit TLuaMessageWrapper(lua_State* L);

    const TLuaMessage& GetLuaMessage() const { return mLuaMessage; }

private:
    TLuaMessage mLuaMessage;
};

// What windows and handlers see of a message: for a script-made one the
// script's own message, else the message itself.
TMessage* ScriptSideMessage(TMessage* message);
