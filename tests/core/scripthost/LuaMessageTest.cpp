/*
 * Passes native messages into a bare Lua state and checks who can read them and who deletes them.
 * Pushing a message hands it to a userdata, whose collection deletes it; a wrapper takes the value
 * off the stack, copies its fields and keeps the userdata referenced. A counter of live messages
 * makes each deletion visible, after a forced full collection. The metatable has to be registered
 * before the first message is pushed.
 */
#include "core/scripthost/LuaMessage.h"
#include "core/scripthost/LuaValue.h"
#include "core/scripthost/TLuaMessageWrapper.h"
#include "core/scripthost/TLuaObjectWrapper.h"
#include "core/windows/TWindow.h"

#include "lauxlib.h"
#include "lualib.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Counts the messages alive, so that tests see who deletes them.
class CountedMessage : public TMessage {
public:
    // Construction and destruction move the shared counter. The destructor overrides a virtual
    // one, so deleting through a TMessage pointer is counted too.
    CountedMessage(int type, const char* name, TWindow* target = nullptr) : TMessage(type, name, target) { ++sLive; }
    ~CountedMessage() override { --sLive; }
    static int sLive;
};
int CountedMessage::sLive = 0;

class LuaMessageTest : public ::testing::Test {
protected:
    LuaMessageTest() : L(luaL_newstate())
    {
        luaL_openlibs(L);
        LuaRegisterMessageMetatable(L);
        // The counter is static and would otherwise carry over from an earlier test.
        CountedMessage::sLive = 0;
    }
    ~LuaMessageTest() override { lua_close(L); }

    std::string Eval(const char* expression)
    {
        std::string text = std::string("return ") + expression;
        if (luaL_loadstring(L, text.c_str()) != 0 || lua_pcall(L, 0, 1, 0) != 0)
            return std::string("error: ") + lua_tostring(L, -1);
        std::string result = LuaValueText(L, -1).CStr();
        lua_pop(L, 1);
        return result;
    }

    // The message must come from new, because the userdata that now holds it deletes it when
    // collected.
    void SetGlobalMessage(const char* name, TMessage* message)
    {
        LuaPushMessage(L, message);
        lua_setglobal(L, name);
    }

    lua_State* L;
};

}  // namespace

TEST_F(LuaMessageTest, AWrapperIsAMessageButNotTheOtherWayRound)
{
    // The wrapper's constructor takes its value from the top of the stack, so something has to be
    // there, even if it is nil.
    lua_pushnil(L);
    TLuaMessageWrapper wrapper(L);
    TMessage plain(kGeneric, "");
    EXPECT_TRUE(wrapper.IsKindOf(TMessage::ClassId()));
    EXPECT_TRUE(wrapper.IsKindOf(TLuaMessageWrapper::ClassId()));
    EXPECT_FALSE(plain.IsKindOf(TLuaMessageWrapper::ClassId()));
    EXPECT_STREQ(wrapper.GetClassName(), "TLuaMessageWrapper");
    EXPECT_STREQ(plain.GetClassName(), "TMessage");
    EXPECT_EQ(KindCast<TLuaMessageWrapper>(static_cast<TMessage*>(&wrapper)), &wrapper);
    // Nil is no message: type 0, empty name, no target.
    EXPECT_EQ(wrapper.mType, 0);
    EXPECT_TRUE(wrapper.mName.IsEmpty());
    EXPECT_EQ(wrapper.mTarget, nullptr);
}

TEST_F(LuaMessageTest, ScriptsReadTypeAndNameOnly)
{
    TWindow target;
    SetGlobalMessage("msg", new CountedMessage(kButtonPress, "okButton", &target));
    EXPECT_EQ(Eval("msg.type"), "3");
    EXPECT_EQ(Eval("msg.name"), "okButton");
    // A message has more fields than scripts may see; other keys, also numeric ones, read as nil
    // and raise no error.
    EXPECT_EQ(Eval("msg.data"), "nil");
    EXPECT_EQ(Eval("msg[1]"), "nil");
    EXPECT_EQ(Eval("type(msg)"), "userdata");
}

TEST_F(LuaMessageTest, IndexGivesNothingForAnythingButAMessage)
{
    // Called as a plain function, so the test can pass missing and foreign arguments that a lookup
    // on a real message would not produce.
    lua_pushcfunction(L, MessageIndex);
    lua_setglobal(L, "index");
    // Has the size of a message but not its metatable, so size alone must not be enough to be
    // accepted.
    lua_newuserdata(L, sizeof(TMessage));
    lua_setglobal(L, "other");
    // Counts results, since an empty result list and a single nil would look alike in Eval.
    luaL_dostring(L, "function count(...) return arg.n end");
    EXPECT_EQ(Eval("count(index())"), "0");
    EXPECT_EQ(Eval("count(index(nil, 'type'))"), "0");
    EXPECT_EQ(Eval("count(index(5, 'type'))"), "0");
    EXPECT_EQ(Eval("count(index(other, 'type'))"), "0");
}

TEST_F(LuaMessageTest, CollectingTheUserdataDeletesTheMessage)
{
    SetGlobalMessage("msg", new CountedMessage(kGeneric, "a"));
    EXPECT_EQ(CountedMessage::sLive, 1);
    // Drops the last reference; the full collection below then runs the finalizer that deletes the
    // message.
    luaL_dostring(L, "msg = nil");
    lua_gc(L, LUA_GCCOLLECT, 0);
    EXPECT_EQ(CountedMessage::sLive, 0);
    LuaPushMessage(L, nullptr);
    EXPECT_TRUE(lua_isnil(L, -1));
    lua_pop(L, 1);
    MessageGC(nullptr);
}

TEST_F(LuaMessageTest, AWrapperCopiesTheFieldsAndKeepsTheScriptMessageAlive)
{
    TWindow target;
    LuaPushMessage(L, new CountedMessage(kUserMessageBase + 9, "posted", &target));
    auto wrapper = std::make_unique<TLuaMessageWrapper>(L);
    EXPECT_EQ(lua_gettop(L), 0);
    EXPECT_EQ(wrapper->mType, kUserMessageBase + 9);
    EXPECT_STREQ(wrapper->mName.CStr(), "posted");
    EXPECT_EQ(wrapper->mTarget, &target);
    // No script variable or stack slot holds the userdata now, so the message survives through the
    // wrapper's reference alone.
    lua_gc(L, LUA_GCCOLLECT, 0);
    EXPECT_EQ(CountedMessage::sLive, 1);
    EXPECT_NE(wrapper->GetLuaMessage().GetUserdata(), nullptr);
    wrapper.reset();
    lua_gc(L, LUA_GCCOLLECT, 0);
    EXPECT_EQ(CountedMessage::sLive, 0);
}

TEST_F(LuaMessageTest, AWrapperOfAnotherUserdataHoldsNoMessage)
{
    int notAMessage = 7;
    // A userdata that holds a pointer to an int. Reading type or target through it as if it were a
    // message would go past the int, so the wrapper has to check the kind first.
    lua_pushboxedpointer(L, &notAMessage);
    TLuaMessageWrapper wrapper(L);
    EXPECT_EQ(wrapper.mType, 0);
    EXPECT_EQ(wrapper.mTarget, nullptr);
}

TEST_F(LuaMessageTest, OptUserdataIsNullForEverythingButUserdata)
{
    int marker = 0;
    lua_pushnumber(L, 1);
    lua_pushnil(L);
    lua_pushboxedpointer(L, &marker);
    lua_pushlightuserdata(L, &marker);
    void* block = lua_newuserdata(L, 8);
    // Slots 1 to 5 hold the values in the order pushed. The boxed pointer is unwrapped to &marker,
    // while the plain block gives its own address. Slots 6 and 100 lie above the top and count as
    // no userdata.
    EXPECT_EQ(LuaOptUserdata(L, 1), nullptr);
    EXPECT_EQ(LuaOptUserdata(L, 2), nullptr);
    EXPECT_EQ(LuaOptUserdata(L, 3), &marker);
    EXPECT_EQ(LuaOptUserdata(L, 4), &marker);
    EXPECT_EQ(LuaOptUserdata(L, 5), block);
    EXPECT_EQ(LuaOptUserdata(L, 6), nullptr);
    EXPECT_EQ(LuaOptUserdata(L, 100), nullptr);
    lua_settop(L, 0);
}
