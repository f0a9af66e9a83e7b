// TScript: the engine's unit of script execution. A timed task that owns a
// Lua state (or runs on a coroutine of another script's state), runs text,
// files and functions in protected calls with errors going to the debug log,
// and runs a function that a script hands back as its coroutine, resumed once
// each time the task fires.
#pragma once

#include "core/base/TAnimTask.h"
#include "core/base/TString.h"

#include "lua.h"

#include <memory>
#include <vector>

class TLuaObjectWrapper;
class TLuaTable;
class TLuaThread;

// The engine-wide script search path that each run of script text sees as
// the global LUA_PATH; empty until set.
void SetLuaPath(const TString& path);
TString GetLuaPath();

class TScript : public TAnimTask {
public:
    // Null opens a new state owned by the script (its global "_SCRIPT" is
    // this script); otherwise the script runs on the given state, which it
    // does not own. The task is idle until a run hands back a function.
    explicit TScript(lua_State* state = nullptr);
    ~TScript() override;

    // A new script on a new coroutine of this script's state; the caller owns
    // it (and adds it to a task list).
    TScript* CreateThreadScript();

    // Calls the function below the nargs arguments on the stack top. On
    // success nresults values are left; a function handed back as the one
    // result is started as the script's coroutine (and stays as the result).
    // On failure the status is returned with the error value (nil through
    // "_ALERT") on the stack.
    int RunFunction(int nargs, int nresults);
    // Runs script text (length -1: all of it). With nresults 0 nothing is
    // left on success; else the results stay for PopBool, PopString...
    int DoLuaString(const TString& text, int length = -1, int nresults = 0);
    // Runs a script file, compiled once and shared as a TScriptCode.
    bool RunScript(const TString& file);
    // Runs a chunk (source or compiled) held in memory under the chunk name;
    // errors go to "_ALERT". The stack is left as it was.
    bool RunChunk(const char* bytes, size_t size, const char* name);
    // Resumes the coroutine with the nargs values on the stack top (they are
    // moved to it). With no coroutine, a function below the values is started
    // as one. An error is logged with the format (one "%s": the error text).
    int Resume(int nargs, const char* errorFormat = "lua_resume ERROR: %s");

    // Each time the task fires: resumes the coroutine once; the task goes
    // idle when the coroutine ends or fails.
    bool Update() override;
    // A closure to run while the coroutine waits in a yield (on the stack
    // top). This class pops it and declines; the window script hands it to
    // its waiting coroutine.
    virtual bool OfferClosure();

    // True while the script's coroutine waits in a yield.
    bool IsSuspended() const;
    // How often the coroutine has been started or resumed: a yield made
    // while it reads n is still the one waiting while it reads n.
    uint32_t ResumeCount() const { return mResumes; }

    // Globals; the stack is left as it was.
    void SetGlobalString(const TString& name, const TString& value);
    void SetGlobalNumber(const TString& name, double value);
    // A new wrapper (owned by the caller) when the global holds a table.
    TLuaTable* GetGlobalTable(const TString& name);

    // Take the top value off the stack.
    TString PopString();
    double PopNumber();
    bool PopBool();

    // Deletes the wrapper at this script's next RunFunction or Resume.
    void AddPendingRelease(TLuaObjectWrapper* wrapper);

    // The state that the script runs text and functions on (its coroutine
    // runs on a thread of it; bindings called from there get that thread).
    lua_State* GetState() const { return mL; }

protected:
    // Base, string and table libraries ("dofile" and "loadfile" reading
    // through the engine's file layer), "_ALERT", "DebugOut", "toparams" and
    // the table dumper.
    void RegisterBaseFunctions();

    lua_State* mL;

private:
    void DeletePendingReleases();
    // Pushes the global "GetClosure", defining it first when it is nil.
    void PushGetClosure();
    void ReportDoLuaStringError(const TString& text, const char* phase);
    // The suspended path of RunFunction: wraps the call in a closure and
    // offers it; true when it was taken. Otherwise the closure (no
    // arguments) is left as the call.
    bool OfferAsClosure(int nargs, int& status);
    // Starts the function on the stack top (left there) as the coroutine.
    void StartCoroutine();
    // Resumes the coroutine with nargs values already moved onto it; a
    // coroutine that ended or failed is dropped and the task goes idle.
    int ResumeCoroutine(int nargs, const char* errorFormat);

    bool mOwnsState;
    TLuaThread* mThread = nullptr;  // owned; set for a script on a coroutine
    std::vector<TLuaObjectWrapper*> mPendingRelease;
    // The script's coroutine: a thread of its own, so that a yield or an
    // error in it never touches the stack or the status of mL. Null while
    // no handed-back function is running or waiting.
    std::unique_ptr<TLuaThread> mCoroutine;
    bool mResuming = false;  // inside lua_resume of the coroutine
    uint32_t mResumes = 0;
};
