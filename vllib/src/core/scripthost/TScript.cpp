// Script task: protected runs of text, files and functions, and the script's
// coroutine, resumed once per firing of the task.
#include "core/scripthost/TScript.h"

#include "core/base/DebugLog.h"
#include "core/scripthost/LuaBinding.h"
#include "core/scripthost/LuaValue.h"
#include "core/files/TFile.h"
#include "core/scripthost/TLuaTable.h"
#include "core/scripthost/TScriptCode.h"

#include "lauxlib.h"
#include "lualib.h"

#include <algorithm>
#include <cstring>

namespace {

// Ties a Lua state, opened here or given by the caller, to a task. Text, files and chunks are
// loaded first and then go through RunFunction, which makes the protected call with "_ALERT" as
// error handler. When such a call asks for one result and gets a function, that function becomes
// the script's coroutine, and Update resumes it until it ends or fails, which stops the task.
// Wrappers handed over by AddPendingRelease stay alive until the next RunFunction or Resume, or
// the destructor. The Lua path is one value shared by all scripts.
TString gLuaPath;

const char kNonSuspended[] = "cannot resume non-suspended coroutine";
const char kDead[] = "cannot resume dead coroutine";

// The indent starts at 2 and grows by 2 per nested table, so five levels are listed (2 to 10) and
// the sixth becomes "...". This also ends the listing of a table that contains itself.
const char kDumpTableSource[] = R"(
_accumulated_table_data = ""

function _Internal_DumpEntry( key, value, indent )
  local pad = string.rep( " ", indent )
  if type( value ) == "table" then
    _accumulated_table_data = _accumulated_table_data .. pad .. tostring( key ) .. " -> {\n"
    _Internal_DumpTable( value, indent + 2 )
    _accumulated_table_data = _accumulated_table_data .. pad .. "}\n"
  else
    _accumulated_table_data = _accumulated_table_data .. pad .. tostring( key ) .. " -> " .. tostring( value ) .. "\n"
  end
end

function _Internal_DumpTable( t, indent )
  if indent > 10 then
    _accumulated_table_data = _accumulated_table_data .. string.rep( " ", indent ) .. "...\n"
    return
  end
  table.foreach( t, function( key, value ) _Internal_DumpEntry( key, value, indent ) end )
end

function DumpTable( t )
  _accumulated_table_data = ""
  _Internal_DumpTable( t, 2 )
  DebugOut( "Dump Table: \n" .. _accumulated_table_data )
  _accumulated_table_data = ""
end
)";

const char kGetClosureSource[] =
    "function GetClosure( f, ... ) return function() return f( arg[1], arg[2], arg[3], arg[4], arg[5], arg[6] ); "
    "end; end";

// "DebugOut": a script's own line in the debug log (the script library says
// there why it refused a call; DumpTable lists tables there).
void DebugOutSink(TString text)
{
    DebugLog("%s", text.CStr());
}

// "_ALERT", the error handler of every protected call: logs the error and
// returns nothing, so the caught error value becomes nil.
int LuaAlert(lua_State* L)
{
    TString text = lua_gettop(L) > 0 ? LuaValueText(L, -1) : TString("(no error value)");
    DebugLog("Lua error: %s", text.CStr());
    return 0;
}

// "toparams" (t): returns t[1] .. t[n], n being the table's length.
int LuaToParams(lua_State* L)
{
    lua_settop(L, 1);
    int count = lua_istable(L, 1) ? LuaTableLength(L, 1) : 0;
    if (count < 0)
        count = 0;
    luaL_checkstack(L, count, "too many values in the table");
    TLuaTable table(L);  // takes the argument off the stack
    for (int i = 1; i <= count; ++i) {
        table.Push();
        lua_pushnumber(L, i);
        lua_gettable(L, -2);
        lua_remove(L, -2);
    }
    return count;
}

// "dofile" (file): runs a script read through the engine's file layer, so
// that archives and memory files hold scripts too; returns what the script
// returns. A file that cannot be read or compiled raises the error.
int LuaDoFile(lua_State* L)
{
    const char* file = luaL_checkstring(L, 1);
    // Results are counted above this mark: with one argument and three results the top is 4, and 4
    // - 1 = 3 are returned.
    int base = lua_gettop(L);
    if (LuaLoadFile(L, file) != 0)
        return lua_error(L);
    lua_call(L, 0, LUA_MULTRET);
    return lua_gettop(L) - base;
}

// "loadfile" (file): the compiled script as a function, or nil and the error.
int LuaLoadFileFunction(lua_State* L)
{
    const char* file = luaL_checkstring(L, 1);
    if (LuaLoadFile(L, file) == 0)
        return 1;
    lua_pushnil(L);
    lua_insert(L, -2);
    return 2;
}

void OpenLibrary(lua_State* L, lua_CFunction open, const char* name)
{
    lua_pushcfunction(L, open);
    lua_pushstring(L, name);
    lua_call(L, 1, 0);
}

// Calls "_ALERT" with the text (or logs it when "_ALERT" is gone).
void Alert(lua_State* L, const TString& text)
{
    lua_getglobal(L, "_ALERT");
    if (!lua_isfunction(L, -1)) {
        lua_pop(L, 1);
        DebugLog("Lua error: %s", text.CStr());
        return;
    }
    LuaPushStr(L, text);
    // "_ALERT" is itself the error handler, so it runs without one here, and an error inside it is
    // just popped.
    if (lua_pcall(L, 1, 0, 0) != 0)
        lua_pop(L, 1);
}

// Runs built-in source; its errors go to "_ALERT".
void RunBuiltIn(lua_State* L, const char* source, const char* name)
{
    int top = lua_gettop(L);
    lua_dobuffer(L, source, std::strlen(source), name);
    lua_settop(L, top);
}

}  // namespace

void SetLuaPath(const TString& path)
{
    gLuaPath = path;
}

TString GetLuaPath()
{
    return gLuaPath;
}

TScript::TScript(lua_State* state) : mL(state), mOwnsState(state == nullptr)
{
    // Only an opened state gets "_SCRIPT"; a thread script shares its parent's globals, so setting
    // it there would replace the owner.
    if (mOwnsState) {
        mL = lua_open();
        lua_pushlightuserdata(mL, this);
        lua_setglobal(mL, "_SCRIPT");
    }
    Stop();
    RegisterBaseFunctions();
}

TScript::~TScript()
{
    // Deleting wrappers writes to their state's registry, so the pending ones and the coroutine's
    // anchor must go before the state is closed.
    DeletePendingReleases();
    mCoroutine.reset();
    if (mThread)
        delete mThread;
    else if (mOwnsState)
        lua_close(mL);
}

void TScript::RegisterBaseFunctions()
{
    OpenLibrary(mL, luaopen_base, "");
    OpenLibrary(mL, luaopen_string, LUA_STRLIBNAME);
    OpenLibrary(mL, luaopen_table, LUA_TABLIBNAME);
    lua_register(mL, "_ALERT", LuaAlert);
    lua_register(mL, "dofile", LuaDoFile);
    lua_register(mL, "loadfile", LuaLoadFileFunction);
    LuaBindFunction(mL, "DebugOut", &DebugOutSink);
    lua_register(mL, "toparams", LuaToParams);
    RunBuiltIn(mL, kDumpTableSource, "DumpTable");
}

TScript* TScript::CreateThreadScript()
{
    // The coroutine is anchored in this script's state, so the new script has to be deleted before
    // that state is closed.
    auto* thread = new TLuaThread(mL);
    auto* script = new TScript(thread->GetState());
    script->mThread = thread;
    return script;
}

void TScript::DeletePendingReleases()
{
    // Swapping first means a wrapper added while these are being deleted goes to the member list
    // and waits for the next round.
    std::vector<TLuaObjectWrapper*> pending;
    pending.swap(mPendingRelease);
    for (TLuaObjectWrapper* wrapper : pending)
        delete wrapper;
}

void TScript::AddPendingRelease(TLuaObjectWrapper* wrapper)
{
    mPendingRelease.push_back(wrapper);
}

bool TScript::IsSuspended() const
{
    return mCoroutine && lua_status(mCoroutine->GetState()) == LUA_YIELD;
}

int TScript::RunFunction(int nargs, int nresults)
{
    DeletePendingReleases();
    if (nargs < 0 || lua_gettop(mL) <= nargs) {
        DebugLog("TScript::RunFunction: no function below %d arguments", nargs);
        return LUA_ERRRUN;
    }
    if (IsSuspended() && nresults <= 1) {
        int status = 0;
        if (OfferAsClosure(nargs, status)) {
            for (int i = 0; i < nresults; ++i)
                lua_pushnil(mL);
            return 0;
        }
        if (status != 0)
            return status;
        // The closure now stands in place of the function and its arguments, which it holds
        // itself.
        nargs = 0;
    }
    int handler = LuaInsertAlertHandler(mL, lua_gettop(mL) - nargs);
    int status = lua_pcall(mL, nargs, nresults, handler);
    lua_remove(mL, handler);
    if (status != 0) {
        if (nresults >= 2)
            DebugLog("TScript::RunFunction failure. Too many return results? (%d, FAILURE CODE %d)", nresults,
                     status);
        return status;
    }
    // One returned function is how a script hands over its coroutine; the function also stays on
    // the stack as the result. With a coroutine already suspended it is only a result.
    if (!IsSuspended() && nresults == 1 && lua_isfunction(mL, -1))
        StartCoroutine();
    return 0;
}

void TScript::PushGetClosure()
{
    lua_getglobal(mL, "GetClosure");
    if (!lua_isnil(mL, -1))
        return;
    lua_pop(mL, 1);
    RunBuiltIn(mL, kGetClosureSource, "GetClosure");
    lua_getglobal(mL, "GetClosure");
}

bool TScript::OfferAsClosure(int nargs, int& status)
{
    // [handler, GetClosure, function, arguments] -> [closure]
    int handler = LuaInsertAlertHandler(mL, lua_gettop(mL) - nargs);
    PushGetClosure();
    // The function is GetClosure's first argument, so GetClosure goes below it and the call passes
    // nargs + 1 values.
    lua_insert(mL, handler + 1);
    status = lua_pcall(mL, nargs + 1, 1, handler);
    lua_remove(mL, handler);
    if (status != 0)
        return false;
    TLuaFunction anchor(mL);
    anchor.Push();
    if (OfferClosure())
        return true;
    // OfferClosure popped its copy, so the closure is pushed again for RunFunction to call.
    anchor.Push();
    return false;
}

bool TScript::OfferClosure()
{
    lua_pop(mL, 1);
    return false;
}

void TScript::StartCoroutine()
{
    // A running coroutine does not count as suspended, so RunFunction can reach this point from
    // inside it. Going on would replace mCoroutine and drop the anchor of the coroutine that is
    // running.
    if (mResuming) {
        // Handed back by a call made from the running coroutine itself.
        DebugLog("lua_resume error: %s", kNonSuspended);
        return;
    }
    // This has to precede the first resume: a coroutine that ends at once calls Stop in
    // ResumeCoroutine, and a later SetDelay would follow that Stop.
    if (IsIdle())
        SetDelay(0, true, true, false);
    mCoroutine = std::make_unique<TLuaThread>(mL);
    lua_pushvalue(mL, -1);
    lua_xmove(mL, mCoroutine->GetState(), 1);
    ResumeCoroutine(0, "lua_resume error: %s");
}

int TScript::ResumeCoroutine(int nargs, const char* errorFormat)
{
    lua_State* coroutine = mCoroutine->GetState();
    mResuming = true;
    ++mResumes;
    int status = lua_resume(coroutine, nargs);
    mResuming = false;
    // The error value lies on the coroutine's own stack, so it is logged before the reset below
    // gives the coroutine up.
    if (status != 0)
        DebugLog(errorFormat, LuaValueText(coroutine, -1).CStr());
    if (status != 0 || lua_status(coroutine) != LUA_YIELD) {
        mCoroutine.reset();  // ended or failed: nothing left to resume
        Stop();
    }
    return status;
}

int TScript::Resume(int nargs, const char* errorFormat)
{
    DeletePendingReleases();
    nargs = std::clamp(nargs, 0, lua_gettop(mL));
    if (IsSuspended()) {
        lua_xmove(mL, mCoroutine->GetState(), nargs);
        return ResumeCoroutine(nargs, errorFormat);
    }
    // With no coroutine yet, a function below the arguments starts one: for 2 arguments it is
    // looked for at index -3.
    bool canStart = !mCoroutine && lua_gettop(mL) > nargs && lua_isfunction(mL, -(nargs + 1));
    if (!canStart) {
        DebugLog(errorFormat, mCoroutine ? kNonSuspended : kDead);
        lua_pop(mL, nargs);
        return LUA_ERRRUN;
    }
    mCoroutine = std::make_unique<TLuaThread>(mL);
    lua_xmove(mL, mCoroutine->GetState(), nargs + 1);
    return ResumeCoroutine(nargs, errorFormat);
}

bool TScript::Update()
{
    if (Resume(0) != 0 || !IsSuspended())
        Stop();
    return true;
}

int TScript::DoLuaString(const TString& text, int length, int nresults)
{
    SetGlobalString("LUA_PATH", GetLuaPath());
    // A negative length means the whole text. A longer one is cut: with 10 characters in a
    // capacity of 16, 40 becomes 15.
    if (length < 0)
        length = text.Length();
    // Bytes past the terminator exist only up to the buffer's capacity.
    length = std::min(length, std::max(text.Length(), text.Capacity() - 1));
    const char* phase = "parsing";
    int status = luaL_loadbuffer(mL, text.CStr(), size_t(length), text.CStr());
    if (status == 0) {
        phase = "running";
        // Asks for one result even when none is wanted, so that RunFunction sees a returned
        // function and can start the coroutine; the extra value is popped below.
        status = RunFunction(0, nresults == 0 ? 1 : nresults);
        if (status == 0 && nresults == 0)
            lua_pop(mL, 1);
    }
    if (status != 0)
        ReportDoLuaStringError(text, phase);
    return status;
}

void TScript::ReportDoLuaStringError(const TString& text, const char* phase)
{
    // A run error that "_ALERT" has logged arrives as nil and ends here; a parse error is still
    // text and goes on.
    int type = lua_type(mL, -1);
    if (type != LUA_TSTRING && type != LUA_TWSTRING)
        return;
    TString message = TString::Format("Lua Error: %s\n\twhen %s", LuaValueText(mL, -1).CStr(), phase);
    DebugLog("DoLuaString %s %s", message.CStr(), text.CStr());
    lua_getglobal(mL, "LuaErrorMessage");
    if (!lua_isfunction(mL, -1)) {
        lua_pop(mL, 1);
        return;
    }
    LuaPushStr(mL, message);
    int handler = LuaInsertAlertHandler(mL, lua_gettop(mL) - 1);
    if (lua_pcall(mL, 1, 0, handler) != 0)
        lua_pop(mL, 1);
    lua_remove(mL, handler);
}

bool TScript::RunScript(const TString& file)
{
    int top = lua_gettop(mL);
    if (file.IsEmpty() || !FileExists(file.CStr()))
        return false;
    TString errorText;
    std::shared_ptr<TScriptCode> code = TScriptCode::Get(file, GetLuaPath(), &errorText);
    int status = code ? luaL_loadbuffer(mL, code->GetChunk().CStr(), code->GetLength(), file.CStr()) : LUA_ERRFILE;
    if (status != 0) {
        // The reason given by TScriptCode comes first, then Lua's load error on the stack, then a
        // plain line.
        if (errorText.IsEmpty())
            errorText = code ? LuaValueText(mL, -1) : TString::Format("cannot compile %s", file.CStr());
        Alert(mL, errorText);
        lua_settop(mL, top);
        return false;
    }
    status = RunFunction(0, 1);
    if (status != 0)
        DebugLog("Failed to run script %s: %d", file.CStr(), status);
    // Drops the result, or the error value after a failure; a started coroutine lives on through
    // its anchor.
    lua_settop(mL, top);
    return status == 0;
}

bool TScript::RunChunk(const char* bytes, size_t size, const char* name)
{
    int top = lua_gettop(mL);
    // The call below asks for no result, so unlike in RunScript a function returned by the chunk
    // does not start a coroutine.
    int status = luaL_loadbuffer(mL, bytes, size, name);
    if (status != 0)
        Alert(mL, LuaValueText(mL, -1));
    else
        status = RunFunction(0, 0);
    lua_settop(mL, top);
    return status == 0;
}

void TScript::SetGlobalString(const TString& name, const TString& value)
{
    LuaPushStr(mL, value);
    lua_setglobal(mL, name.CStr());
}

void TScript::SetGlobalNumber(const TString& name, double value)
{
    lua_pushnumber(mL, value);
    lua_setglobal(mL, name.CStr());
}

TLuaTable* TScript::GetGlobalTable(const TString& name)
{
    lua_getglobal(mL, name.CStr());
    if (lua_istable(mL, -1))
        return new TLuaTable(mL);
    lua_pop(mL, 1);
    return nullptr;
}

TString TScript::PopString()
{
    // lua_pop on an empty stack would move the top below its base, so this case returns first.
    if (lua_gettop(mL) == 0)
        return TString();
    TString text = LuaToStr(mL, -1);
    lua_pop(mL, 1);
    return text;
}

double TScript::PopNumber()
{
    if (lua_gettop(mL) == 0)
        return 0;
    double number = lua_tonumber(mL, -1);
    lua_pop(mL, 1);
    return number;
}

bool TScript::PopBool()
{
    return LuaPopBool(mL);
}
