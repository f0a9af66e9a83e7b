// QueueFunction: the script function with which the quest and tutorial
// coroutines hand work to the main window script, where dialogs can be
// opened and waited for. It is a plain function bound to no object, so it
// stays when the career ends; the next career binds it again.
#pragma once

#include "lua.h"

// (value): moves the value from the calling coroutine to the main window
// script and appends it to that script's "gCommandQueue", whose message
// wait runs it. No result; nothing without a main window script.
int QueueFunction(lua_State* L);

// Sets the global "QueueFunction" of the state.
void BindQueueFunction(lua_State* L);
