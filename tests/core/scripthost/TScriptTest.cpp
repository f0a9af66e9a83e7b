/*
 * Runs Lua through TScript and watches three things: globals, the log and the height of the Lua
 * stack. A file or text that returns a function has that function started as a coroutine; it runs
 * to its first yield at once, and each later pass of mTasks resumes it once. Results and some
 * error messages come back on the stack, where the caller has to pop them, so many tests end by
 * checking lua_gettop. Further tests cover direct calls with RunFunction and Resume, scripts on a
 * thread of another script, and table access.
 */
#include "core/scripthost/LuaBinding.h"
#include "core/scripthost/TLuaTable.h"
#include "core/scripthost/TScript.h"

#include "core/scripthost/ScriptFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// The loop yields three times, with ticks at 1, 2 and 3. The fourth run finds ticks at 3, leaves
// the loop and ends the function.
const char kCounter[] = R"(
ticks = 0
return function()
  while ticks < 3 do
    ticks = ticks + 1
    coroutine.yield()
  end
end
)";

// A script whose OfferClosure records the offer and takes the closure or not.
class OfferingScript : public TScript {
public:
    // The closure is on top of the stack when this is called. Returning true means it was taken,
    // so RunFunction does not call it; the base class's answer makes RunFunction call at once.
    bool OfferClosure() override
    {
        ++offers;
        if (!accept)
            return TScript::OfferClosure();
        // Setting the global also pops the closure, so accepting leaves nothing extra on the
        // stack.
        lua_setglobal(mL, "offered");
        return true;
    }
    bool accept = false;
    int offers = 0;
};

// Keeps a table argument, as a binding that takes a TLuaTable does.
struct TableTaker {
    // Only the pointer is stored. The wrapper belongs to the binding and goes at a later call of
    // the owning script, so it must not be used after that.
    void Take(TLuaTable* table) { last = table; }
    TLuaTable* last = nullptr;
};

}  // namespace

TEST_F(ScriptTest, AFileThatHandsBackAFunctionRunsItOncePerTick)
{
    WriteAsset("scripts/counter.lua", kCounter);
    EXPECT_TRUE(mScript->IsIdle());
    ASSERT_TRUE(mScript->RunScript("scripts/counter.lua"));
    EXPECT_EQ(Global("ticks"), "1");  // ran to its first yield before returning
    EXPECT_TRUE(mScript->IsSuspended());
    EXPECT_FALSE(mScript->IsIdle());
    EXPECT_EQ(lua_gettop(L), 0);

    mTasks.Run(0);  // no time passed: still one resume per pass
    EXPECT_EQ(Global("ticks"), "2");
    Tick(5000);  // long after: one resume, no catching up
    EXPECT_EQ(Global("ticks"), "3");
    // This is the fourth run: the loop condition fails, the function returns and ticks stays at 3.
    Tick();
    EXPECT_FALSE(mScript->IsSuspended());  // the function ended
    EXPECT_TRUE(mScript->IsIdle());
    Tick();
    EXPECT_EQ(Global("ticks"), "3");
    // A script whose coroutine has ended stays in the task list, where further passes do nothing
    // to it.
    EXPECT_TRUE(mTasks.Contains(mScript));
    EXPECT_FALSE(LogHas("lua_resume"));
}

TEST_F(ScriptTest, AFileThatReturnsSomethingElseRunsToItsEnd)
{
    // The returned 5 is not a function, so no coroutine starts and the value is dropped from the
    // stack.
    WriteAsset("scripts/plain.lua", "done = (done or 0) + 1\nreturn 5");
    ASSERT_TRUE(mScript->RunScript("scripts/plain.lua"));
    EXPECT_EQ(Global("done"), "1");
    EXPECT_TRUE(mScript->IsIdle());
    EXPECT_EQ(lua_gettop(L), 0);
    ASSERT_TRUE(mScript->RunScript("scripts/plain.lua"));  // the cached chunk runs again
    EXPECT_EQ(Global("done"), "2");
}

TEST_F(ScriptTest, MissingAndBrokenFilesFail)
{
    EXPECT_FALSE(mScript->RunScript(""));
    EXPECT_FALSE(mScript->RunScript("scripts/none.lua"));
    EXPECT_EQ(LogText(), "");  // a missing file is no error worth a line

    WriteAsset("scripts/broken.lua", "x = = 1");
    EXPECT_FALSE(mScript->RunScript("scripts/broken.lua"));
    EXPECT_TRUE(LogHas("Lua error: "));
    EXPECT_TRUE(LogHas("broken.lua:1:"));
    EXPECT_EQ(lua_gettop(L), 0);

    WriteAsset("scripts/fails.lua", "error('at run time')");
    EXPECT_FALSE(mScript->RunScript("scripts/fails.lua"));
    EXPECT_TRUE(LogHas("at run time"));
    // The 2 is the code of a run-time error, LUA_ERRRUN.
    EXPECT_TRUE(LogHas("Failed to run script scripts/fails.lua: 2"));
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(ScriptTest, CoroutineErrorsAreLoggedAndStopTheTask)
{
    WriteAsset("scripts/late.lua", "return function() coroutine.yield() error('later failure') end");
    ASSERT_TRUE(mScript->RunScript("scripts/late.lua"));
    Tick();
    // The capitals matter: a failure in a later resume is logged as "ERROR", one during the start
    // as "error".
    EXPECT_TRUE(LogHas("lua_resume ERROR: "));
    EXPECT_TRUE(LogHas("later failure"));
    EXPECT_TRUE(mScript->IsIdle());
    EXPECT_FALSE(mScript->IsSuspended());
}

TEST_F(ScriptTest, AnErrorBeforeTheFirstYieldIsLoggedAtTheStart)
{
    WriteAsset("scripts/early.lua", "return function() error('early failure') end");
    // The result covers only the file's own chunk, which returned its function normally. The
    // coroutine's failure shows in the log alone.
    EXPECT_TRUE(mScript->RunScript("scripts/early.lua"));  // the file itself ran
    EXPECT_TRUE(LogHas("lua_resume error: "));
    EXPECT_TRUE(LogHas("early failure"));
    EXPECT_TRUE(mScript->IsIdle());
    Tick();
    EXPECT_FALSE(LogHas("lua_resume ERROR"));  // no second report from the task
}

TEST_F(ScriptTest, SyntaxErrorsOfTextAreLoggedAndLeftForPopBool)
{
    // The script's own LuaErrorMessage is called with the error text as well, and "reported"
    // captures it.
    Run("function LuaErrorMessage(text) reported = text end");
    EXPECT_NE(mScript->DoLuaString("x = = 1", -1, 1), 0);
    EXPECT_TRUE(LogHas("DoLuaString Lua Error: [string \"x = = 1\"]:1:"));
    EXPECT_TRUE(LogHas("\n\twhen parsing x = = 1"));
    EXPECT_NE(Global("reported").find("\n\twhen parsing"), std::string::npos);
    // The failed parse left its message where the result would have been. PopBool finds a string
    // there, logs it, gives false and clears the stack.
    EXPECT_FALSE(mScript->PopBool());
    EXPECT_TRUE(LogHas("PopBool used on lua string [string \"x = = 1\"]:1:"));
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(ScriptTest, RuntimeErrorsOfTextOnlyReachTheAlertHandler)
{
    // Unlike a syntax error, a run-time error writes no "DoLuaString" line. It still leaves one
    // value on the stack although no results were asked for, and the caller must pop it.
    EXPECT_EQ(mScript->DoLuaString("error('boom')", -1, 0), LUA_ERRRUN);
    EXPECT_TRUE(LogHas("Lua error: [string \"error('boom')\"]:1: boom"));
    EXPECT_FALSE(LogHas("DoLuaString"));
    EXPECT_TRUE(lua_isnil(L, -1));  // "_ALERT" returned nothing
    lua_pop(L, 1);
}

TEST_F(ScriptTest, TextResultsStayForTheCaller)
{
    EXPECT_EQ(mScript->DoLuaString("return 'abc'", -1, 1), 0);
    EXPECT_STREQ(mScript->PopString().CStr(), "abc");
    EXPECT_EQ(mScript->DoLuaString("return 2.5", -1, 1), 0);
    EXPECT_EQ(mScript->PopNumber(), 2.5);
    // The second argument is the number of characters to run, and -1 takes the whole text. Five
    // characters end just before the semicolon, so "return 7" is never seen.
    EXPECT_EQ(mScript->DoLuaString("x = 1; return 7", 5, 0), 0);  // only "x = 1"
    EXPECT_EQ(Global("x"), "1");
    EXPECT_EQ(lua_gettop(L), 0);
    EXPECT_STREQ(mScript->PopString().CStr(), "");  // nothing left to pop
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(ScriptTest, PopBoolByTheTypeOfTheTopValue)
{
    // A null "logged" means that the log is not checked for that value.
    struct Case {
        const char* value;
        bool expected;
        const char* logged;
    };
    // Numbers count by value, unlike in Lua itself, where 0 is true: here 0 gives false and -2
    // gives true. Strings, tables and threads give false with a log line; 5 and 8 are Lua's type
    // codes for table and thread.
    const Case cases[] = {
        {"nil", false, nullptr},
        {"true", true, nullptr},
        {"false", false, nullptr},
        {"0", false, nullptr},
        {"-2", true, nullptr},
        {"'yes'", false, "PopBool used on lua string yes"},
        {"{}", false, "PopBool used on a type that isn't a number, a boolean, or nil. (type: 5)"},
        {"coroutine.create(function() end)", false, "PopBool used on a type that isn't a number, a boolean, or nil. (type: 8)"},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(mScript->DoLuaString((std::string("return ") + c.value).c_str(), -1, 1), 0) << c.value;
        EXPECT_EQ(mScript->PopBool(), c.expected) << c.value;
        if (c.logged)
            EXPECT_TRUE(LogHas(c.logged)) << c.value;
        // The value is popped in the refused cases too.
        EXPECT_EQ(lua_gettop(L), 0) << c.value;
    }
}

TEST_F(ScriptTest, ToParamsSpreadsATableUpToItsLength)
{
    Run("function count(...) return arg.n end");
    // The field n sets how many values are spread, so the nil in the middle does not cut the list
    // short: 1, nil and 3 count as three arguments.
    EXPECT_EQ(Global("count(toparams({ 1, nil, 3, n = 3 }))"), "3");
    Run("a, b, c = toparams({ 1, nil, 3, n = 3 })");
    EXPECT_EQ(Global("a"), "1");
    EXPECT_EQ(Global("b"), "nil");
    EXPECT_EQ(Global("c"), "3");
    EXPECT_EQ(Global("count(toparams({}))"), "0");
    // Anything that is not a table spreads to nothing, as does a negative n below.
    EXPECT_EQ(Global("count(toparams(5))"), "0");
    EXPECT_EQ(Global("count(toparams({ n = -4 }))"), "0");
    EXPECT_NE(Global("count(toparams({ n = 1e9 }))").find("error: "), std::string::npos);  // no stack overrun
}

TEST_F(ScriptTest, DumpTableListsNestedTablesAndStopsDeep)
{
    // DumpTable hands its text to the global DebugOut, so replacing that function captures the
    // dump.
    Run("function DebugOut(text) dumped = text end");
    Run("DumpTable({ a = { b = 1 } })");
    EXPECT_EQ(Global("dumped"), "Dump Table: \n  a -> {\n    b -> 1\n  }\n");
    // The accumulated text is emptied after a dump, so that the next one does not begin with it.
    EXPECT_EQ(Global("_accumulated_table_data"), "");
    // The table contains itself, so only the depth limit ends the dump; "..." marks the place
    // where it stops.
    Run("loop = {}; loop.self = loop; DumpTable(loop)");
    std::string deep = Global("dumped");
    EXPECT_NE(deep.find("            ...\n"), std::string::npos) << deep;  // indent 12
}

TEST_F(ScriptTest, DebugOutWritesTheScriptsLineToTheLog)
{
    // The percent sign must come through as it is, which it would not if the text served as a
    // format string.
    Run("DebugOut('the script says 100% ' .. 42)");
    EXPECT_TRUE(LogHas(": the script says 100% 42\r\n")) << LogText();
}

// The search path goes into the global as a value, never as script text.
TEST_F(ScriptTest, TheSearchPathReachesScriptsVerbatim)
{
    // The quotes and the backslash would break a quoted Lua string if the path were pasted into
    // one. That would show as a changed value, as "injected" being set, or as a Lua error in the
    // log, so all three are checked.
    const char* path = "it's\\odd'; injected = true; x = '?";
    SetLuaPath(path);
    EXPECT_EQ(mScript->DoLuaString("return LUA_PATH", -1, 1), 0);
    EXPECT_STREQ(mScript->PopString().CStr(), path);
    EXPECT_EQ(Global("injected"), "nil");
    EXPECT_FALSE(LogHas("Lua"));
}

TEST_F(ScriptTest, AWaitingScriptOffersCallsAsClosures)
{
    auto* script = new OfferingScript;
    mTasks.Add(script);
    lua_State* S = script->GetState();
    ASSERT_EQ(script->DoLuaString("return function() coroutine.yield() end", -1, 0), 0);
    // The script must be waiting in a coroutine here, since that is the state in which RunFunction
    // offers a call.
    ASSERT_TRUE(script->IsSuspended());

    // The sum is stored only if g is nil, otherwise "called" becomes false. The expected 21 is 1 +
    // 2 + 3 + 4 + 5 + 6, which proves that the seventh argument was dropped.
    luaL_dostring(S, "function Sum(a, b, c, d, e, f, g) called = (g == nil) and a + b + c + d + e + f end");
    lua_getglobal(S, "Sum");
    for (int i = 1; i <= 7; ++i)
        lua_pushnumber(S, i);
    EXPECT_EQ(script->RunFunction(7, 0), 0);  // declined: called at once, without the seventh
    EXPECT_EQ(script->offers, 1);
    lua_getglobal(S, "called");
    EXPECT_EQ(lua_tonumber(S, -1), 21);
    lua_pop(S, 1);

    // With the closure accepted, RunFunction still has to push the one result asked for, or the
    // caller would pop a value that is not its own.
    script->accept = true;
    luaL_dostring(S, "called = nil");
    lua_getglobal(S, "Sum");
    EXPECT_EQ(script->RunFunction(0, 1), 0);
    EXPECT_EQ(script->offers, 2);
    EXPECT_TRUE(lua_isnil(S, -1));  // the one result asked for
    lua_pop(S, 1);
    lua_getglobal(S, "called");
    EXPECT_TRUE(lua_isnil(S, -1));  // handed on, not called
    lua_pop(S, 1);
    lua_getglobal(S, "offered");
    EXPECT_TRUE(lua_isfunction(S, -1));
    lua_pop(S, 1);

    luaL_dostring(S, "function Two() return 1, 2 end");
    lua_getglobal(S, "Two");
    EXPECT_EQ(script->RunFunction(0, 2), 0);  // two results: called directly
    // The count stays at 2 although "accept" is still true: a call that wants two results is not
    // offered.
    EXPECT_EQ(script->offers, 2);
    EXPECT_EQ(lua_tonumber(S, -1), 2);
    lua_pop(S, 2);
    EXPECT_EQ(lua_gettop(S), 0);
}

TEST_F(ScriptTest, AFailedCallWithSeveralResultsIsLogged)
{
    lua_getglobal(L, "error");
    lua_pushstring(L, "several");
    EXPECT_EQ(mScript->RunFunction(1, 2), LUA_ERRRUN);
    // The first 2 is the number of results asked for, the second is the error code.
    EXPECT_TRUE(LogHas("TScript::RunFunction failure. Too many return results? (2, FAILURE CODE 2)"));
    lua_pop(L, 1);
}

TEST_F(ScriptTest, ThreadScriptsShareGlobalsAndTheOwnersReleases)
{
    TableTaker taker;
    LuaBindMember(L, "Take", &taker, &TableTaker::Take);
    auto* thread = mScript->CreateThreadScript();
    mTasks.Add(thread);
    lua_State* T = thread->GetState();
    EXPECT_NE(T, L);
    // The values of "watched" are weak, so it does not keep the table alive: watched[1] turns nil
    // once nothing else holds it and a collection has run.
    Run("watched = setmetatable({}, { __mode = 'v' }); shared = 'yes'");
    // The returned function does not use t and so does not capture it. After the chunk ends, only
    // the wrapper made for Take still holds the table.
    ASSERT_EQ(thread->DoLuaString(
                  "local t = {}; watched[1] = t; Take(t)\n"
                  "return function() fromThread = shared; coroutine.yield(); fromThread = 'again' end",
                  -1, 0),
              0);
    EXPECT_EQ(Global("fromThread"), "yes");
    EXPECT_TRUE(thread->IsSuspended());
    EXPECT_FALSE(mScript->IsSuspended());
    ASSERT_NE(taker.last, nullptr);

    lua_gc(L, LUA_GCCOLLECT, 0);
    EXPECT_NE(Global("watched[1]"), "nil");  // held by the argument wrapper
    Tick();  // the thread resumes; the owner has made no call yet
    EXPECT_EQ(Global("fromThread"), "again");
    EXPECT_TRUE(thread->IsIdle());
    EXPECT_EQ(mScript->DoLuaString("return 1", -1, 0), 0);  // the owner's call releases it
    lua_gc(L, LUA_GCCOLLECT, 0);
    EXPECT_EQ(Global("watched[1]"), "nil");
    // The thread script leaves the task list before it is deleted, so the list never points to a
    // dead task.
    mTasks.Remove(thread);
    delete thread;
    // The taker lives in this function's frame, so its binding has to go before the function
    // returns.
    LuaUnbindObject(L, &taker);
}

// The coroutine runs on a thread of its own: starting, ending or failing it
// leaves the caller's stack as it was, and a failed coroutine does not keep
// the script from starting the next one.
TEST_F(ScriptTest, CoroutinesLeaveTheCallersStackAlone)
{
    lua_pushstring(L, "caller's value");
    // Each round starts a coroutine and lets it end on the tick. A single value left behind per
    // round, such as the yielded 1 or 2, would raise the stack above the caller's one string.
    for (int i = 0; i < 20; ++i) {
        ASSERT_EQ(mScript->DoLuaString("return function() coroutine.yield(1, 2) end", -1, 0), 0);
        Tick();
        ASSERT_EQ(lua_gettop(L), 1);
    }
    // With one result asked for, the function is both started and left on the stack. Its own
    // returns 1, 2 and 3 do not appear there.
    ASSERT_EQ(mScript->DoLuaString("return function() return 1, 2, 3 end", -1, 1), 0);
    EXPECT_TRUE(lua_isfunction(L, -1));  // the handed-back function stays as the result
    lua_pop(L, 1);
    EXPECT_EQ(lua_gettop(L), 1);

    ASSERT_EQ(mScript->DoLuaString("return function() error('first coroutine fails') end", -1, 0), 0);
    EXPECT_TRUE(LogHas("first coroutine fails"));
    ASSERT_EQ(mScript->DoLuaString("return function() second = 'started'; coroutine.yield() end", -1, 0), 0);
    EXPECT_EQ(Global("second"), "started");
    EXPECT_TRUE(mScript->IsSuspended());
    EXPECT_STREQ(lua_tostring(L, 1), "caller's value");
    lua_pop(L, 1);
}

TEST_F(ScriptTest, AFunctionHandedBackFromInsideTheCoroutineIsNotStarted)
{
    struct Runner {
        TScript* script;
        int RunText(lua_State* L)
        {
            lua_pushstring(L, "mine");
            // The script's coroutine is running at this moment, not suspended, so the handed-back
            // function is refused with a log line and "nested" stays nil.
            script->DoLuaString("return function() nested = true end", -1, 0);
            // The nested call must leave this stack as it was; otherwise the top value, and with
            // it "got", would not be "mine".
            lua_pushstring(L, lua_tostring(L, -1));  // still here
            return 1;
        }
    } runner{mScript};
    LuaBindMember(L, "RunText", &runner, &Runner::RunText);
    ASSERT_EQ(mScript->DoLuaString("return function() got = RunText(); coroutine.yield() end", -1, 0), 0);
    EXPECT_EQ(Global("got"), "mine");
    EXPECT_EQ(Global("nested"), "nil");
    EXPECT_TRUE(LogHas("lua_resume error: cannot resume non-suspended coroutine"));
    EXPECT_TRUE(mScript->IsSuspended());  // the running coroutine went on undisturbed
    LuaUnbindObject(L, &runner);
}

TEST_F(ScriptTest, ResumeStartsAPushedFunctionAndRefusesWhenThereIsNothing)
{
    lua_pushstring(L, "kept");
    // No coroutine is waiting and the stack holds only a string, so there is nothing to start.
    // Resume fails and leaves the string in place.
    EXPECT_NE(mScript->Resume(0), 0);
    EXPECT_TRUE(LogHas("lua_resume ERROR: cannot resume dead coroutine"));
    EXPECT_EQ(lua_gettop(L), 1);

    Run("function Wait(a, b) started = a + b; local c = coroutine.yield(); resumed = c end");
    // To start a function, it is pushed below its arguments, and Resume is given the number of
    // arguments only.
    lua_getglobal(L, "Wait");
    lua_pushnumber(L, 2);
    lua_pushnumber(L, 3);
    EXPECT_EQ(mScript->Resume(2), 0);
    EXPECT_EQ(Global("started"), "5");
    EXPECT_TRUE(mScript->IsSuspended());
    // A waiting coroutine needs no function: the pushed value becomes the result of its yield,
    // here the local c.
    lua_pushstring(L, "value");
    EXPECT_EQ(mScript->Resume(1), 0);
    EXPECT_EQ(Global("resumed"), "value");
    EXPECT_FALSE(mScript->IsSuspended());
    EXPECT_EQ(lua_gettop(L), 1);
    EXPECT_STREQ(lua_tostring(L, 1), "kept");
    lua_pop(L, 1);
}

TEST_F(ScriptTest, GlobalsAndTablesThroughTheScript)
{
    mScript->SetGlobalString("name", "value");
    mScript->SetGlobalNumber("count", 4);
    EXPECT_EQ(Global("name .. count"), "value4");
    Run("settings = { width = 3 }");
    // The caller owns the returned wrapper, hence the unique_ptr.
    std::unique_ptr<TLuaTable> settings(mScript->GetGlobalTable("settings"));
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->GetNumber("width"), 3);
    // A global that is not a table gives null, and the stack stays level.
    EXPECT_EQ(mScript->GetGlobalTable("name"), nullptr);
    EXPECT_EQ(lua_gettop(L), 0);
    EXPECT_EQ(Global("_SCRIPT ~= nil"), "true");
}
