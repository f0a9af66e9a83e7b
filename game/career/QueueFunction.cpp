// The hand-off of a coroutine's work to the main window script.
#include "career/QueueFunction.h"

#include "core/base/DebugLog.h"
#include "core/windows/TWindowManager.h"
#include "core/windows/TWindowScript.h"

int QueueFunction(lua_State* L)
{
    TWindowManager* manager = TWindowManager::GetInstance();
    TWindowScript* script = manager ? manager->GetScript() : nullptr;
    if (!script) {
        DebugLog("QueueFunction: no main window script to queue the call in");
        return 0;
    }
    // Leaves exactly one value to move: further arguments are dropped, and a call without
    // arguments gets nil.
    lua_settop(L, 1);
    lua_State* main = script->GetState();
    // lua_xmove is for two different threads; on a call from the main script itself the value is
    // already in place.
    if (main != L)
        lua_xmove(L, main, 1);
    // The global is only a carrier that the next call overwrites, so the value is put in the queue
    // at once.
    lua_setglobal(main, "gScriptToCall");
    script->DoLuaString("table.insert(gCommandQueue,gScriptToCall);");
    return 0;
}

void BindQueueFunction(lua_State* L)
{
    lua_register(L, "QueueFunction", QueueFunction);
}
