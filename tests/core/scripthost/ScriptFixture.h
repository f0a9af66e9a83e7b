// A script host for one test: a clean file layer with the log in the temp
// folder, a fake platform time, an asset manager, and a script task with its
// own state in a task list.
#pragma once

#include "core/files/AssetIndex.h"
#include "core/scripthost/LuaValue.h"
#include "core/assets/TAsset.h"
#include "core/scripthost/TScript.h"
#include "core/base/TTaskList.h"

#include "FakeClock.h"
#include "FileLayerFixture.h"
#include "LuaEval.h"

#include "lauxlib.h"

#include <string>

class ScriptTest : public FileLayerTest {
protected:
    ScriptTest()
    {
        TAsset::SetAssetManager(&mAssets);
        mTasks.Add(mScript);
    }

    ~ScriptTest() override
    {
        mTasks.DeleteAll();
        TAsset::SetAssetManager(nullptr);
        SetLuaPath("");
    }

    // Writes assets/<name> and indexes the asset folder again.
    void WriteAsset(const std::string& name, const std::string& text)
    {
        mTemp.Write("assets/" + name, text);
        BuildAssetIndex();
    }

    // Runs a chunk directly (no script task involved); it must succeed.
    void Run(const std::string& text)
    {
        ASSERT_EQ(luaL_loadstring(L, text.c_str()), 0) << lua_tostring(L, -1);
        ASSERT_EQ(lua_pcall(L, 0, 0, 0), 0) << lua_tostring(L, -1);
    }

    // The value of a global expression as text ("nil", "true", "3", ...).
    std::string Global(const std::string& expression) { return LuaEvalText(L, expression); }

    void Tick(uint32_t ms = 16)
    {
        mClock.Advance(ms);
        mTasks.Run(0);
    }

    FakeClock mClock{1000};
    TAssetManager mAssets;
    TTaskList mTasks;
    TScript* mScript = new TScript;  // owned by the task list
    lua_State* L = mScript->GetState();
};
