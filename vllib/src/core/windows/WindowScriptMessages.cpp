// The window script's hand-off of messages, commands and calls to its
// coroutine, and the wait for them.
#include "core/windows/TWindowScript.h"

#include "core/base/TMessage.h"
#include "core/scripthost/LuaMessage.h"
#include "core/scripthost/LuaValue.h"
#include "core/scripthost/TLuaMessageWrapper.h"
#include "core/scripthost/TLuaObjectWrapper.h"
#include "core/windows/TWindowManager.h"

#include <algorithm>
#include <climits>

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

bool TWindowScript::OfferClosure()
{
    lua_pushnil(mL);
    lua_insert(mL, -2);
    return Resume(2) == 0;
}

int TWindowScript::HandleGetMessage(lua_State* L)
{
    if (lua_gettop(L) == 1) {
        // Nil reads as 0: every pass of the task list. A negative wait
        // would otherwise be a wait of weeks.
        uint32_t wait = uint32_t(std::max(LuaToInt32(L, 1), 0));
        SetDelay(wait, true, true, false);
        mPassWait = wait == 0 ? std::optional(ResumeCount()) : std::nullopt;
    } else {
        Stop();
        mPassWait.reset();
    }
    mWaitState = kWaitingForMessage;
    lua_settop(L, 0);
    lua_getglobal(L, "gYieldResult");
    return lua_yield(L, 1);
}

int32_t TWindowScript::MsUntilReady()
{
    // Still that wait: not resumed since, nor re-timed (a period of its own).
    if (mPassWait == ResumeCount() && IsSuspended() && !IsIdle() && GetPeriod() == 0)
        return INT32_MAX;
    return TScript::MsUntilReady();
}

int TWindowScript::PostMessage(lua_State* L)
{
    lua_settop(L, 1);
    TWindowManager* manager = TWindowManager::GetInstance();
    if (manager && LuaToMessage(L, 1))
        manager->PostMessage(new TLuaMessageWrapper(L));
    return 0;
}

void TWindowScript::EndMovie()
{
    StopMovie();
    if (!IsSuspended())
        return;
    int top = lua_gettop(mL);
    Resume(0);
    lua_settop(mL, top);
}
