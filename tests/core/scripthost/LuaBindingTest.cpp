/*
 * Binds C++ members and free functions into a Lua state, calls them from script text and compares
 * what arrived and what came back. A probe object stores each received argument as text, while
 * Eval turns a script result or error into one string, so conversions can be listed as tables of
 * expected strings. The tables run once for each of the two member binders. The later tests follow
 * a binding's lifetime: replacing it, unbinding it by name or by object, and calling closures that
 * a script kept. There the object is unbound first and destroyed afterwards, because closures may
 * outlive it.
 */
#include "core/scripthost/LuaBinding.h"
#include "core/scripthost/TLuaTable.h"
#include "core/scripthost/TScript.h"

#include "lauxlib.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// Records what each bound member received, as text.
class Probe {
public:
    void Int(int value) { got = std::to_string(value); }
    void UInt(uint32_t value) { got = std::to_string(value); }
    void Byte(uint8_t value) { got = std::to_string(value); }
    // Nine significant digits tell any two floats apart, so 0.1 shows as 0.100000001, the nearest
    // float, and not as the double the script passed.
    void Float(float value) { got = Text("%.9g", double(value)); }
    void Bool(bool value) { got = value ? "true" : "false"; }
    void Str(TString value) { got = value.CStr(); }
    void StrRef(const TString& value) { got = value.CStr(); }
    // A std::string must not be assigned a null pointer, so null gets a text of its own.
    void Chars(const char* value) { got = value ? value : "(null)"; }
    void Table(TLuaTable* table) { got = table ? table->GetString("k", "no k").CStr() : "(null)"; }
    void Message(TMessage* message) { got = message ? message->mName.CStr() : "(null)"; }
    void Mixed(TString name, int count, bool flag, float scale)
    {
        got = Text("%s/%d/%s/%g", name.CStr(), count, flag ? "true" : "false", double(scale));
    }

    bool ResultBool() const { return true; }
    int ResultInt() const { return -7; }
    // Equals 2147483649, above the largest int, so a detour through a signed type would show up as
    // a negative number.
    uint32_t ResultUInt() const { return 0x80000001u; }
    uint8_t ResultByte() const { return 200; }
    float ResultFloat() const { return 0.25f; }
    TString ResultStr() const { return "text"; }
    const TString& ResultStrRef() const { return mName; }
    TMessage* ResultNoMessage() const { return nullptr; }
    // The address is made up and is only compared, never dereferenced.
    TParticleMemberHandle ResultHandle() const { return {reinterpret_cast<void*>(0x1234)}; }
    void ResultNone() {}
    // Works on the Lua stack directly: it pushes the argument count, then "raw", and returns 2 as
    // the number of results. Raw(1, 2, 3) therefore gives 3 first.
    int Raw(lua_State* L)
    {
        lua_pushnumber(L, lua_gettop(L));
        lua_pushstring(L, "raw");
        return 2;
    }

    std::string got;

private:
    // Formats into a fixed buffer; vsnprintf cuts longer text at 127 characters. The attribute
    // lets the compiler check arguments against the format, and its positions 1 and 2 hold because
    // a static member has no hidden this.
    static std::string Text(const char* format, ...) __attribute__((format(printf, 1, 2)))
    {
        char buffer[128];
        va_list args;
        va_start(args, format);
        std::vsnprintf(buffer, sizeof buffer, format, args);
        va_end(args);
        return buffer;
    }

    TString mName = "kept name";
};

// With all bits set in one operand the result stays above the int range: 4294967295 ^ 1 is
// 4294967294.
uint32_t Mix(uint32_t a, uint32_t b)
{
    return a ^ b;
}

class LuaBindingTest : public ::testing::Test {
protected:
    // Must stay declared before L, whose initializer asks it for the state.
    TScript mScript;
    lua_State* L = mScript.GetState();

    // Runs the chunk; returns its one result as "type value", or the error.
    std::string Eval(const std::string& text)
    {
        // The text follows "return", so it has to be an expression; statements go inside a
        // function that is called on the spot. One result is requested, so Lua pads a missing one
        // with nil and drops extras. Loading and running both leave their error message on top,
        // and each path pops what it read, keeping the stack level.
        if (luaL_loadstring(L, ("return " + text).c_str()) != 0 || lua_pcall(L, 0, 1, 0) != 0) {
            std::string error = "error: " + std::string(LuaValueText(L, -1).CStr());
            lua_pop(L, 1);
            return error;
        }
        std::string result = std::string(lua_typename(L, lua_type(L, -1))) + " " + LuaValueText(L, -1).CStr();
        lua_pop(L, 1);
        return result;
    }

    template <class T>
    void BindProbe(T* probe, bool adjusted)
    {
        // A generic lambda, because every member pointer has its own type. Both binders are
        // compiled for each member, and the flag picks one at run time.
        auto bind = [&](const char* name, auto member) {
            if (adjusted)
                LuaBindMemberAdjusted(L, name, probe, member);
            else
                LuaBindMember(L, name, probe, member);
        };
        bind("Int", &Probe::Int);
        bind("UInt", &Probe::UInt);
        bind("Byte", &Probe::Byte);
        bind("Float", &Probe::Float);
        bind("Bool", &Probe::Bool);
        bind("Str", &Probe::Str);
        bind("StrRef", &Probe::StrRef);
        bind("Chars", &Probe::Chars);
        bind("Table", &Probe::Table);
        bind("Message", &Probe::Message);
        bind("Mixed", &Probe::Mixed);
        bind("ResultBool", &Probe::ResultBool);
        bind("ResultInt", &Probe::ResultInt);
        bind("ResultUInt", &Probe::ResultUInt);
        bind("ResultByte", &Probe::ResultByte);
        bind("ResultFloat", &Probe::ResultFloat);
        bind("ResultStr", &Probe::ResultStr);
        bind("ResultStrRef", &Probe::ResultStrRef);
        bind("ResultNoMessage", &Probe::ResultNoMessage);
        bind("ResultNone", &Probe::ResultNone);
        bind("Raw", &Probe::Raw);
    }
};

struct ArgumentCase {
    const char* call;
    const char* received;
};

// Numbers lose their fraction and then keep the low bits of the target type: 300 is 256 + 44, so
// Byte gets 44, and 4294967296 + 5.5 becomes 4294967301, whose low 32 bits are 5. Int(2147483648)
// wraps to the smallest int in the same way. Wrong types and missing arguments turn into zero,
// false, empty text or null instead of an error.
const ArgumentCase kArgumentCases[] = {
    {"Int(2.9)", "2"},
    {"Int(-2.9)", "-2"},
    {"Int()", "0"},
    {"Int(nil)", "0"},
    {"Int(true)", "0"},  // a boolean is no number
    {"Int('12')", "12"},
    {"Int('x')", "0"},
    {"Int({})", "0"},
    {"Int(1, 2, 3)", "1"},  // extra arguments are ignored
    {"Int(2147483648)", "-2147483648"},
    {"Int(4294967295)", "-1"},
    {"Int(1e300)", "-1"},  // beyond every integer: the low bits of the largest
    {"Int(0/0)", "0"},
    {"UInt(-1)", "4294967295"},
    {"UInt(4294967296 + 5.5)", "5"},
    {"UInt(3000000000)", "3000000000"},
    {"Byte(300)", "44"},
    {"Byte(-1)", "255"},
    {"Byte(255.9)", "255"},
    {"Float(0.1)", "0.100000001"},
    {"Float(-3)", "-3"},
    {"Float('x')", "0"},
    {"Bool(0)", "true"},
    {"Bool('')", "true"},
    {"Bool(false)", "false"},
    {"Bool(nil)", "false"},
    {"Bool()", "false"},
    {"Str('abc')", "abc"},
    {"Str(12)", "12"},
    {"Str(1.5)", "1.5"},
    {"Str({})", ""},
    {"Str(true)", ""},
    {"Str()", ""},
    {"StrRef('by reference')", "by reference"},
    {"Chars('abc')", "abc"},
    {"Chars(nil)", "(null)"},
    {"Chars()", "(null)"},
    {"Table({k = 'v'})", "v"},
    {"Table({})", "no k"},
    {"Table(5)", "no k"},  // wrapped whatever its type; reads as an empty table
    {"Table()", "no k"},
    {"Message()", "(null)"},
    {"Message(5)", "(null)"},
    {"Mixed('n', 3.7, 0, 0.5)", "n/3/true/0.5"},
    {"Mixed()", "/0/false/0"},
};

struct ResultCase {
    const char* call;
    const char* result;  // "type value" of the first result
};

// Eval shows nil both for no result and for a nil result, so the rows with arg.n count the results
// instead: ResultNone gives 0, ResultInt gives 1.
const ResultCase kResultCases[] = {
    {"ResultBool()", "boolean true"},
    {"ResultInt()", "number -7"},
    {"ResultUInt()", "number 2147483649"},
    {"ResultByte()", "number 200"},
    {"ResultFloat()", "number 0.25"},
    {"ResultStr()", "string text"},
    {"ResultStrRef()", "string kept name"},
    {"ResultNoMessage()", "nil nil"},
    {"(function(...) return arg.n end)(ResultNone())", "number 0"},
    {"(function(...) return arg.n end)(ResultInt())", "number 1"},
    {"(function(...) return arg.n end)(Raw(1, 2, 3))", "number 2"},
    {"Raw(1, 2, 3)", "number 3"},  // the raw member sees the arguments on its stack
};

// The parameter is passed to BindProbe: false binds with LuaBindMember, true with
// LuaBindMemberAdjusted.
class LuaBindingLayoutTest : public LuaBindingTest, public ::testing::WithParamInterface<bool> {};

}  // namespace

TEST_P(LuaBindingLayoutTest, ArgumentsConvertByTheRulesAndNeverRaise)
{
    Probe probe;
    BindProbe(&probe, GetParam());
    for (const ArgumentCase& c : kArgumentCases) {
        // Set anew for each row, so a call that never reached the member cannot pass for one that
        // delivered empty text, as Str({}) does, or for the row before.
        probe.got = "not called";
        // The parentheses turn the call's empty result list into one nil, so the comparison yields
        // true. A raised error would come back as "error: ..." and fail here.
        EXPECT_EQ(Eval(std::string("(") + c.call + ") == nil"), "boolean true") << c.call;
        EXPECT_EQ(probe.got, c.received) << c.call;
    }
}

TEST_P(LuaBindingLayoutTest, ResultsConvertByTheRules)
{
    Probe probe;
    BindProbe(&probe, GetParam());
    for (const ResultCase& c : kResultCases)
        EXPECT_EQ(Eval(c.call), c.result) << c.call;
}

INSTANTIATE_TEST_SUITE_P(PlainAndAdjusted, LuaBindingLayoutTest, ::testing::Bool());

TEST_F(LuaBindingTest, FreeFunctionsAndParticleHandles)
{
    LuaBindFunction(L, "Mix", &Mix);
    EXPECT_EQ(Eval("Mix(4294967295, 1)"), "number 4294967294");  // never negative
    // Both missing arguments arrive as 0, and 0 ^ 0 is 0.
    EXPECT_EQ(Eval("Mix()"), "number 0");

    Probe probe;
    LuaBindMember(L, "ResultHandle", &probe, &Probe::ResultHandle);
    // The metatable is created after the member was bound, so the handle has to pick it up when
    // the result is pushed. Its __index supplies the kind field read next.
    luaL_dostring(L, "ParticleMemberMT = { __index = { kind = 'particle' } }");
    EXPECT_EQ(Eval("ResultHandle().kind"), "string particle");
    // Eval returns text only; looking at the userdata itself needs the value left on the stack.
    ASSERT_EQ(luaL_loadstring(L, "return ResultHandle()"), 0);
    ASSERT_EQ(lua_pcall(L, 0, 1, 0), 0);
    EXPECT_EQ(lua_type(L, -1), LUA_TUSERDATA);
    EXPECT_EQ(lua_touserdata(L, -1), reinterpret_cast<void*>(0x1234));  // the boxed first word
    lua_pop(L, 1);
}

TEST_F(LuaBindingTest, BindingIntoATableOnTheStack)
{
    Probe probe;
    lua_newtable(L);
    // Index -1 is the new table. Binding has to leave that table on top, since lua_setglobal takes
    // the top value.
    LuaBindMember(L, "Int", &probe, &Probe::Int, -1);
    lua_setglobal(L, "t");
    EXPECT_EQ(Eval("Int"), "nil nil");
    Eval("t.Int(5)");
    EXPECT_EQ(probe.got, "5");
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(LuaBindingTest, ErrorsOfABoundFunctionReachTheCallingScript)
{
    struct Failing {
        // luaL_error does not return; it unwinds to the pcall in the script. It puts the caller's
        // position in front of the message, but the caller here is pcall, a C function without
        // lines, so the text arrives bare.
        int Fail(lua_State* L) { return luaL_error(L, "failed on purpose"); }
    } failing;
    LuaBindMember(L, "Fail", &failing, &Failing::Fail);
    EXPECT_EQ(Eval("(function() local ok, error = pcall(Fail); return error end)()"), "string failed on purpose");
}

TEST_F(LuaBindingTest, RebindingReplacesAndUnbindingLeavesNil)
{
    Probe gameState;
    Probe career;
    LuaBindMember(L, "GetState", &gameState, &Probe::Int);
    // Same name, other object: the later binding wins, and the first probe's text must stay empty.
    LuaBindMember(L, "GetState", &career, &Probe::Int);
    Eval("GetState(1)");
    EXPECT_EQ(career.got, "1");
    EXPECT_EQ(gameState.got, "");
    LuaUnbind(L, "GetState");
    EXPECT_EQ(Eval("GetState"), "nil nil");
    // Lua itself reports this call of a nil global and names it in the message, which shows that
    // the name was cleared and not left on a dead closure.
    std::string error = Eval("GetState(2)");
    EXPECT_NE(error.find("GetState"), std::string::npos) << error;
    EXPECT_NE(error.find("nil value"), std::string::npos) << error;
}

// A script that kept a bound closure gets a script error once the object has
// unbound, instead of a call into freed memory (run under ASan).
TEST_F(LuaBindingTest, AKeptClosureRaisesOnceItsObjectUnboundByName)
{
    auto probe = std::make_unique<Probe>();
    LuaBindMember(L, "GetMoney", probe.get(), &Probe::ResultInt);
    // A second global now refers to the same closure. Unbinding clears the name GetMoney but
    // cannot clear this copy, so the closure itself has to be disarmed.
    Eval("(function() kept = GetMoney end)()");
    EXPECT_EQ(Eval("kept()"), "number -7");
    LuaUnbind(L, "GetMoney");
    // Unbinding comes before this; the call through kept must then raise without reaching the
    // freed probe.
    probe.reset();
    EXPECT_EQ(Eval("GetMoney"), "nil nil");
    std::string error = Eval("kept()");
    EXPECT_NE(error.find("bound function called after its object was destroyed"), std::string::npos) << error;
}

TEST_F(LuaBindingTest, UnbindingAnObjectDisarmsEveryClosureButSparesOthers)
{
    auto gameState = std::make_unique<Probe>();
    Probe career;
    LuaBindMember(L, "GetState", gameState.get(), &Probe::ResultStr);
    // Kept before the career takes over the name; afterwards no global called GetState would lead
    // to this closure.
    Eval("(function() keptState = GetState end)()");
    LuaBindMember(L, "GetMoney", gameState.get(), &Probe::ResultInt);
    LuaBindMember(L, "GetState", &career, &Probe::ResultStrRef);  // replaces the game state's
    Eval("(function() keptMoney = GetMoney; keptCareer = GetState end)()");

    // Has to run while the pointer still identifies the object. It must also reach keptState,
    // whose closure left its global when the career was bound.
    LuaUnbindObject(L, gameState.get());
    gameState.reset();
    EXPECT_EQ(Eval("GetMoney"), "nil nil");
    EXPECT_EQ(Eval("GetState()"), "string kept name");  // the career's binding stays
    EXPECT_EQ(Eval("keptCareer()"), "string kept name");
    EXPECT_NE(Eval("keptState()").find("object was destroyed"), std::string::npos);
    EXPECT_NE(Eval("keptMoney()").find("object was destroyed"), std::string::npos);
    LuaUnbindObject(L, gameState.get());  // nothing left: harmless
}

TEST_F(LuaBindingTest, ReplacedBindingsDoNotPileUpInTheObjectsList)
{
    Probe probe;
    for (int i = 0; i < 200; ++i)
        LuaBindMember(L, "Int", &probe, &Probe::Int);
    // 199 of the 200 closures have been replaced and nothing refers to them. Once they are
    // collected, the one still in the global should be the single record left.
    lua_gc(L, LUA_GCCOLLECT, 0);
    // The registry table maps an object's address, as light userdata, to a table with its
    // bindings. A raw read keeps metamethods out of the lookup.
    lua_getfield(L, LUA_REGISTRYINDEX, "vlBoundObjects");
    lua_pushlightuserdata(L, &probe);
    lua_rawget(L, -2);
    ASSERT_TRUE(lua_istable(L, -1));
    int records = 0;
    // lua_next needs the previous key on top, so each round pops the value alone. At the end it
    // pops the key as well, leaving the two tables for the pop below.
    for (lua_pushnil(L); lua_next(L, -2); lua_pop(L, 1))
        ++records;
    EXPECT_EQ(records, 1);
    lua_pop(L, 2);
    // The fixture's script outlives this local probe, so the last closure is unbound before the
    // probe goes.
    LuaUnbindObject(L, &probe);
}

TEST_F(LuaBindingTest, UnbindingANameThatHoldsNoBindingOnlyClearsIt)
{
    // Neither value came from a bind call, so unbinding must clear the names without treating what
    // they hold as a binding record.
    Eval("(function() plain = function() return 1 end; text = 'x' end)()");
    LuaUnbind(L, "plain");
    LuaUnbind(L, "text");
    LuaUnbind(L, "never");
    LuaUnbind(L, "print");  // a C function without upvalues
    EXPECT_EQ(Eval("plain"), "nil nil");
    EXPECT_EQ(Eval("text"), "nil nil");
    EXPECT_EQ(lua_gettop(L), 0);
}
