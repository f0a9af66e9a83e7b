// The main window script's part of the window tree: its window stack, the
// registry of window types and the hand-off of messages and commands.
#include "FileLayerFixture.h"

#include "core/base/TMessage.h"
#include "core/scripthost/LuaMessage.h"
#include "core/scripthost/TLuaMessageWrapper.h"
#include "core/scripthost/TLuaObjectWrapper.h"
#include "core/windows/TModalWindow.h"
#include "core/windows/TWindow.h"
#include "core/windows/TWindowScript.h"

#include <memory>
#include <string>

namespace {

// Tells when it is deleted.
class Watched : public TMessage {
public:
    Watched(const char* name, bool* deleted) : TMessage(kGeneric, name), mDeleted(deleted) {}
    ~Watched() override { *mDeleted = true; }

private:
    bool* mDeleted;
};

class WindowScriptTest : public FileLayerTest {
protected:
    std::string Eval(const std::string& expression)
    {
        EXPECT_EQ(mScript.DoLuaString(("return " + expression).c_str(), -1, 1), 0) << expression;
        return mScript.PopString().CStr();
    }

    TWindowScript mScript;
};

TEST_F(WindowScriptTest, TheLastEntryOfTheWindowStackIsTheCurrentWindow)
{
    TWindow a, b, c;
    mScript.ResetWindowStack(&a);
    mScript.PushWindow(&b);
    mScript.PushWindow(&c);
    EXPECT_EQ(mScript.GetCurrentWindow(), &c);
    mScript.PopWindow();
    mScript.PopWindow();
    EXPECT_EQ(mScript.GetCurrentWindow(), &a);
    mScript.PopWindow();  // the last entry stays
    EXPECT_EQ(mScript.GetCurrentWindow(), &a);
    EXPECT_EQ(mScript.WindowStackDepth(), 1);
    mScript.ResetWindowStack(nullptr);
    EXPECT_EQ(mScript.GetCurrentWindow(), nullptr);
    EXPECT_EQ(mScript.WindowStackDepth(), 1);
}

TEST_F(WindowScriptTest, WindowTypesHaveAnIdentityAndAConstructorFunction)
{
    EXPECT_EQ(mScript.FindWindowType("Window"), TWindow::ClassId());
    EXPECT_EQ(Eval("type(Window)"), "function");
    EXPECT_EQ(mScript.FindWindowType("Slider"), nullptr);
    mScript.RegisterWindowType("Slider", TWindow::ClassId());
    mScript.RegisterWindowType("Slider", TModalWindow::ClassId());
    EXPECT_EQ(mScript.FindWindowType("Slider"), static_cast<TClassId>(TModalWindow::ClassId()));
    EXPECT_EQ(Eval("type(Slider)"), "function");
}

TEST_F(WindowScriptTest, WhileTheScriptRunsMessagesAndCommandsAreQueuedInOrder)
{
    for (int i = 1; i <= 10; ++i)
        EXPECT_TRUE(mScript.QueueMessage(new TMessage(kUserMessageBase + i, TString::Format("m%d", i)), nullptr));
    EXPECT_EQ(Eval("table.getn(gMessageQueue)"), "10");
    EXPECT_EQ(Eval("gMessageQueue[1].name .. gMessageQueue[10].name .. gMessageQueue[10].type"), "m1m101010");
    ASSERT_EQ(mScript.DoLuaString("return function() return 'done' end", -1, 1), 0);
    lua_State* L = mScript.GetState();
    auto command = std::make_unique<TLuaFunction>(L);
    EXPECT_TRUE(mScript.QueueMessage(nullptr, command.get()));
    EXPECT_EQ(Eval("table.getn(gMessageQueue) .. gCommandQueue[1]()"), "10done");
    EXPECT_EQ(Eval("tostring(gMessageToQueue) .. tostring(gMessageCommand)"), "nilnil");
}

TEST_F(WindowScriptTest, AScriptsOwnMessageComesBackAsTheSameObject)
{
    ASSERT_EQ(mScript.DoLuaString("gSent = CreateNamedMessage(kGeneric, 'mine') return gSent", -1, 1), 0);
    EXPECT_TRUE(mScript.QueueMessage(new TLuaMessageWrapper(mScript.GetState()), nullptr));
    EXPECT_EQ(Eval("tostring(gMessageQueue[1] == gSent)"), "true");
}

TEST_F(WindowScriptTest, WhileTheScriptWaitsForAnythingElseACommandRunsAtOnce)
{
    ASSERT_EQ(mScript.DoLuaString("return function() coroutine.yield() end", -1, 0), 0);
    ASSERT_TRUE(mScript.IsSuspended());
    ASSERT_EQ(mScript.DoLuaString("return function() gRan = 'yes' end", -1, 1), 0);
    auto command = std::make_unique<TLuaFunction>(mScript.GetState());
    bool deleted = false;
    EXPECT_FALSE(mScript.QueueMessage(new Watched("dropped", &deleted), command.get()));
    EXPECT_TRUE(deleted);
    EXPECT_EQ(Eval("gRan .. table.getn(gMessageQueue)"), "yes0");
}

TEST_F(WindowScriptTest, TheStringTableFlagReportsItsPreviousValue)
{
    EXPECT_FALSE(mScript.GetUseStringTable());
    EXPECT_FALSE(mScript.SetUseStringTable(true));
    EXPECT_TRUE(mScript.SetUseStringTable(false));
}

}  // namespace
