// The main window script on its own for one test: a clean file layer, a
// platform time that only the test moves, a task list that runs the script
// task, and a plain root window as the script's current window.
#pragma once

#include "FakeClock.h"
#include "FileLayerFixture.h"
#include "ScriptEval.h"

#include "core/base/TTaskList.h"
#include "core/scripthost/LuaValue.h"
#include "core/scripthost/TLuaObjectWrapper.h"
#include "core/windows/TWindow.h"
#include "core/windows/TWindowScript.h"

#include "lauxlib.h"

#include <memory>
#include <string>

class WindowScriptFixture : public FileLayerTest {
protected:
    WindowScriptFixture()
    {
        mTasks.Add(&mScript);
        mScript.ResetWindowStack(&mRoot);
        Run("function Count(...) return arg.n end");
    }
    ~WindowScriptFixture() override { mTasks.Remove(&mScript); }

    // Runs text through the script task; it must succeed.
    void Run(const std::string& text) { ASSERT_EQ(mScript.DoLuaString(text.c_str()), 0) << text; }
    // Starts the body's function as the script's coroutine, which must then wait.
    void Start(const std::string& body)
    {
        Run("return function() " + body + " end");
        ASSERT_TRUE(mScript.IsSuspended());
    }
    // The expression's value as text.
    std::string Eval(const std::string& expression) { return EvalOnState(mScript.GetState(), expression); }
    // A script function that native code holds.
    std::unique_ptr<TLuaFunction> Function(const std::string& text)
    {
        lua_State* L = mScript.GetState();
        EXPECT_EQ(luaL_loadstring(L, ("return " + text).c_str()), 0);
        EXPECT_EQ(lua_pcall(L, 0, 1, 0), 0);
        return std::make_unique<TLuaFunction>(L);
    }
    // One pass of the task list after the time moved on.
    void Pass(uint32_t ms = 0)
    {
        mClock.Advance(ms);
        mTasks.Run(0);
    }

    FakeClock mClock{1000};
    TTaskList mTasks;
    TWindow mRoot;
    TWindowScript mScript;
};
