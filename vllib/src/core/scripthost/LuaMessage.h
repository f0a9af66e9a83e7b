// Window messages as scripts see them: a boxed pointer to the TMessage whose
// metatable is the registry entry "vlMessageMetatable" ({__gc = MessageGC,
// __index = MessageIndex}). Collecting the userdata deletes the message.
#pragma once

#include "core/base/TMessage.h"

#include "lua.h"

// The registry entry holding the message userdata's metatable.
inline constexpr char kMessageMetatableName[] = "vlMessageMetatable";

// Pushes the message as a message userdata (not copied; the userdata owns it
// from then on). A null message pushes nil.
void LuaPushMessage(lua_State* L, TMessage* message);

// The message boxed by the value at index when it is a message userdata
// (one with the message metatable), else null.
TMessage* LuaToMessage(lua_State* L, int index);

// __index of message userdata: "type" gives the type number, "name" the
// name; any other key gives nil. No result when argument 1 is no message
// userdata.
int MessageIndex(lua_State* L);
// __gc of message userdata: deletes the message (nothing for null).
void MessageGC(TMessage* message);

// Creates the registry entry "vlMessageMetatable" (the window script does this
// when it sets up its state).
void LuaRegisterMessageMetatable(lua_State* L);
