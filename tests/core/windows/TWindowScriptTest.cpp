// The main window script: its window stack, the registry of window types,
// windows created from description tables, and the hand-off of messages,
// commands and calls to its coroutine.
#include "WindowScriptFixture.h"

#include "core/base/TMessage.h"
#include "core/scripthost/LuaMessage.h"
#include "core/scripthost/TLuaMessageWrapper.h"
#include "core/scripthost/TLuaObjectWrapper.h"
#include "core/scripthost/TLuaTable.h"
#include "core/windows/TImage.h"
#include "core/windows/TModalWindow.h"
#include "core/windows/TScreen.h"
#include "core/windows/TSlider.h"
#include "core/windows/TTextEdit.h"
#include "core/windows/TWindow.h"
#include "core/windows/TWindowScript.h"

#include <memory>
#include <string>

namespace {

// Tells when it is deleted.
class Watched : public TMessage {
public:
    // The message keeps only the address of the flag, so the flag must outlive it. The destructor
    // can only set it to true, so the test has to start it at false.
    Watched(const char* name, bool* deleted) : TMessage(kGeneric, name), mDeleted(deleted) {}
    ~Watched() override { *mDeleted = true; }

private:
    bool* mDeleted;
};

// A window that refuses to join the tree.
class Refusing : public TWindow {
public:
    // The factory below takes no arguments and so cannot pass a flag in; this static carries the
    // news instead. It is shared by the whole program and nothing resets it on its own, so a test
    // clears it before each create.
    static bool& Deleted()
    {
        static bool deleted = false;
        return deleted;
    }
    ~Refusing() override { Deleted() = true; }
    bool OnAttach() override { return false; }
};

// A plain function, because its address is what ClassIdOf turns into an identity for the type
// registry.
TWindow* CreateRefusing()
{
    return new Refusing();
}

class WindowScriptTest : public WindowScriptFixture {
protected:
    // The names of a window's children, front first.
    static std::string Children(TWindow* window)
    {
        // The separator goes in front of each name but the first, so children "b" and "a" give "b
        // a" and no children give an empty text.
        std::string names;
        for (TWindow* child : window->GetChildren())
            names += (names.empty() ? "" : " ") + std::string(child->GetName().CStr());
        return names;
    }
};

// The window stack ----------------------------------------------------------------

TEST_F(WindowScriptTest, TheLastEntryOfTheWindowStackIsTheCurrentWindow)
{
    TWindow a, b, c;
    // Reset makes a the only entry. Two pushes raise the depth to 3, the script's pop lowers it to
    // 2 and the C++ pop to 1, so both ways of popping work on the same stack.
    mScript.ResetWindowStack(&a);
    mScript.PushWindow(&b);
    mScript.PushWindow(&c);
    EXPECT_EQ(mScript.GetCurrentWindow(), &c);
    ASSERT_EQ(mScript.DoLuaString("PopWindow()"), 0);
    EXPECT_EQ(mScript.WindowStackDepth(), 2);
    mScript.PopWindow();
    EXPECT_EQ(mScript.GetCurrentWindow(), &a);
    ASSERT_EQ(mScript.DoLuaString("PopWindow()"), 0);  // the last entry stays
    EXPECT_EQ(mScript.GetCurrentWindow(), &a);
    EXPECT_EQ(mScript.WindowStackDepth(), 1);
    // A reset with null still leaves one entry, which is null. The depth is therefore 1 here, not
    // 0, and a depth of 1 does not prove that there is a current window.
    mScript.ResetWindowStack(nullptr);
    EXPECT_EQ(mScript.GetCurrentWindow(), nullptr);
    EXPECT_EQ(mScript.WindowStackDepth(), 1);
}

// Window types and windows from tables ----------------------------------------------

TEST_F(WindowScriptTest, WindowTypesHaveAnIdentityAndAConstructorFunction)
{
    EXPECT_EQ(mScript.FindWindowType("Window"), TWindow::ClassId());
    EXPECT_EQ(mScript.FindWindowType("Bitmap"), TImage::ClassId());
    // The two type names are joined without a separator, so two constructor functions read
    // "functionfunction".
    EXPECT_EQ(Eval("type(Window) .. type(Bitmap)"), "functionfunction");
    EXPECT_EQ(mScript.FindWindowType("Slider"), TSlider::ClassId());
    EXPECT_EQ(mScript.FindWindowType("TextEdit"), TTextEdit::ClassId());
    // The cross-promotion page comes with the window manager's script only.
    EXPECT_EQ(mScript.FindWindowType("XSellWindow"), nullptr);
    // The root screen is no type that scripts can create.
    EXPECT_EQ(mScript.FindWindowType("TScreen"), nullptr);
    // The class has an identity, yet creating by it gives null, so keeping the name out of the
    // registry is not the only barrier.
    EXPECT_EQ(CreateWindowByIdentity(TScreen::ClassId()), nullptr);
}

TEST_F(WindowScriptTest, ATableBuildsItsWindowAndItsEntriesInsideIt)
{
    // Window{...} returns something callable, and the trailing () runs it. Afterwards the stack is
    // back at the root, whereas a bare GenericCreate leaves the new window current. Building inner
    // while outer is current is what places it inside outer.
    ASSERT_EQ(mScript.DoLuaString("Window{ name = 'outer', w = 50, h = 40, Window{ name = 'inner', w = 5 } }()"), 0);
    TWindow* outer = mRoot.FindChild("outer", 1);
    ASSERT_TRUE(outer);
    // The table gives no position, so the window sits at 0,0 and w and h become its right and
    // bottom edges. A missing h counts as 0, which is why inner reports 5x0 below.
    EXPECT_EQ(outer->GetRect(), TRect(0, 0, 50, 40));
    EXPECT_EQ(Children(outer), "inner");
    EXPECT_EQ(mScript.GetCurrentWindow(), &mRoot);
    // The size of the window created last.
    EXPECT_EQ(Eval("gDialogWidth .. 'x' .. gDialogHeight"), "5x0");
}

TEST_F(WindowScriptTest, TheTypeNameMayComeFromTheDefaultStyle)
{
    // The table itself has no typename, so the type can only come from the style. GenericCreate is
    // called without a pop after it, so the picture stays current.
    ASSERT_EQ(mScript.DoLuaString("SetDefaultStyle{ typename = 'Bitmap' } GenericCreate{ name = 'picture' }"), 0);
    TWindow* picture = mRoot.FindChild("picture", 1);
    ASSERT_TRUE(picture);
    EXPECT_STREQ(picture->GetClassName(), "TImage");
    EXPECT_EQ(mScript.GetCurrentWindow(), picture);
}

TEST_F(WindowScriptTest, ARegisteredTypeCanBeReplaced)
{
    // The name is registered twice with a window created in between. Each create uses the entry
    // valid at that moment, so "first" remains a TWindow after the name has moved on to TImage.
    mScript.RegisterWindowType("Slider", TWindow::ClassId());
    ASSERT_EQ(mScript.DoLuaString("Slider{ name = 'first' }()"), 0);
    mScript.RegisterWindowType("Slider", TImage::ClassId());
    EXPECT_EQ(mScript.FindWindowType("Slider"), TImage::ClassId());
    ASSERT_EQ(mScript.DoLuaString("Slider{ name = 'second' }()"), 0);
    EXPECT_STREQ(mRoot.FindChild("first", 1)->GetClassName(), "TWindow");
    EXPECT_STREQ(mRoot.FindChild("second", 1)->GetClassName(), "TImage");
}

TEST_F(WindowScriptTest, ATypeThatCannotBeCreatedMakesNothingAndTheNextPopGoesUp)
{
    TWindow inner;
    // A second entry is needed to notice a wrong pop: the last entry of the stack cannot be
    // popped, so with the root alone an extra pop would change nothing.
    mScript.PushWindow(&inner);
    mScript.RegisterWindowType("Layer", TModalWindow::ClassId());
    mScript.RegisterWindowType("Screen", TScreen::ClassId());
    // Two of the names are registered with classes that have no factory, the third is not
    // registered at all. None of them raises a Lua error, and the stack stays as it was because
    // nothing was pushed.
    for (const char* table : {"{ typename = 'Layer' }", "{ typename = 'Screen' }", "{ typename = 'Unknown' }"}) {
        ASSERT_EQ(mScript.DoLuaString((std::string("GenericCreate") + table).c_str()), 0);
        EXPECT_EQ(mScript.GetCurrentWindow(), &inner) << table;
    }
    EXPECT_TRUE(mRoot.GetChildren().empty());
    EXPECT_TRUE(inner.GetChildren().empty());
    // The library's PopWindow after such a create leaves the window before.
    ASSERT_EQ(mScript.DoLuaString("Screen{}()"), 0);
    EXPECT_EQ(mScript.GetCurrentWindow(), &mRoot);
}

TEST_F(WindowScriptTest, AWindowThatRefusesToJoinTheTreeIsDeleted)
{
    // The identity is made from the factory, so this type can be created although attaching its
    // window will fail.
    mScript.RegisterWindowType("Refusing", ClassIdOf(&CreateRefusing));
    Refusing::Deleted() = false;
    ASSERT_EQ(mScript.DoLuaString("GenericCreate{ typename = 'Refusing' }"), 0);
    EXPECT_TRUE(Refusing::Deleted());
    EXPECT_TRUE(mRoot.GetChildren().empty());
    // Only the root is left: the refused window must not stay on the stack, where it would be a
    // pointer to a deleted object.
    EXPECT_EQ(mScript.WindowStackDepth(), 1);
    // Without a current window nothing can be attached either.
    mScript.ResetWindowStack(nullptr);
    Refusing::Deleted() = false;
    ASSERT_EQ(mScript.DoLuaString("GenericCreate{ typename = 'Refusing' }"), 0);
    EXPECT_TRUE(Refusing::Deleted());
}

// Messages and commands while the script runs -----------------------------------------

TEST_F(WindowScriptTest, WhileTheScriptRunsMessagesAndCommandsAreQueuedInOrder)
{
    // The script takes over each message allocated here. The type rises with i, so the tenth
    // message has type 1010 and the joined text below reads m1, m10, 1010.
    for (int i = 1; i <= 10; ++i)
        EXPECT_TRUE(mScript.QueueMessage(new TMessage(kUserMessageBase + i, TString::Format("m%d", i)), nullptr));
    EXPECT_EQ(Eval("table.getn(gMessageQueue)"), "10");
    EXPECT_EQ(Eval("gMessageQueue[1].name .. gMessageQueue[10].name .. gMessageQueue[10].type"), "m1m101010");
    auto command = Function("function() return 'done' end");
    // A null message adds nothing to the message queue, which stays at 10, while the command goes
    // into its own queue. The command is lent through get() and stays with the test.
    EXPECT_TRUE(mScript.QueueMessage(nullptr, command.get()));
    EXPECT_EQ(Eval("table.getn(gMessageQueue) .. gCommandQueue[1]()"), "10done");
    // These two globals carry a message and its command into the script. They must be nil again
    // afterwards, or a later delivery could pick up old values.
    EXPECT_EQ(Eval("tostring(gMessageToQueue) .. tostring(gMessageCommand)"), "nilnil");
}

TEST_F(WindowScriptTest, AScriptsOwnMessageComesBackAsTheSameObject)
{
    // The last argument asks for one result, so the created message stays on the Lua stack, where
    // the wrapper built from the state picks it up.
    ASSERT_EQ(mScript.DoLuaString("gSent = CreateNamedMessage(kGeneric, 'mine') return gSent", -1, 1), 0);
    EXPECT_TRUE(mScript.QueueMessage(new TLuaMessageWrapper(mScript.GetState()), nullptr));
    EXPECT_EQ(Eval("tostring(gMessageQueue[1] == gSent)"), "true");
}

// Lua's getmetatable returns the __metatable field in place of the real table when that field is
// set. The expected false is that field's value; an object without a metatable would give nil.
TEST_F(WindowScriptTest, ScriptsCannotReachTheMessagesCollector)
{
    // Calling "__gc" by hand would delete the message twice.
    EXPECT_EQ(Eval("tostring(getmetatable(CreateNamedMessage(kGeneric, 'x')))"), "false");
    // Hiding the metatable must not disturb field lookup, so name can still be read.
    EXPECT_EQ(Eval("CreateNamedMessage(kButtonPress, 'ok').name"), "ok");
}

// The coroutine waiting for a message -------------------------------------------------

TEST_F(WindowScriptTest, ACommandWithoutMessageWakesTheWaitWithACommandOnlyMessage)
{
    // HandleGetMessage returns the message and the command as two values and does not run the
    // command. The script calls it itself here, unlike with WaitForMessage in the next test.
    Start("gMessage, gCommand = HandleGetMessage() gAnswer = gCommand()");
    auto command = Function("function() return 'ran' end");
    EXPECT_TRUE(mScript.QueueMessage(nullptr, command.get()));
    EXPECT_FALSE(mScript.IsSuspended());
    // The script receives a real message object even though none was queued: type 8 with an empty
    // name, shown as "8[]", followed by the command's own result.
    EXPECT_EQ(Eval("gMessage.type .. '[' .. gMessage.name .. ']' .. gAnswer"), "8[]ran");
    // Both queues are empty because the delivery went straight to the waiting coroutine.
    EXPECT_EQ(Eval("table.getn(gMessageQueue) + table.getn(gCommandQueue)"), "0");
}

TEST_F(WindowScriptTest, WaitForMessageRunsTheCommandThatCameWithTheMessage)
{
    // WaitForMessage returns just the message. It runs the command on the way and leaves the
    // command's result in gYieldResult.
    Start("gGot = WaitForMessage(nil)");
    auto command = Function("function() return 'result' end");
    EXPECT_TRUE(mScript.QueueMessage(new TMessage(kButtonPress, "ok"), command.get()));
    EXPECT_EQ(Eval("gGot.name .. ' ' .. gYieldResult"), "ok result");
}

TEST_F(WindowScriptTest, WhileTheScriptWaitsForAnythingElseACommandRunsAtOnce)
{
    auto command = Function("function() gRan = 'yes' end");
    // A bare yield is not a wait for messages, so the coroutine must not be resumed by a delivery.
    Start("coroutine.yield()");
    bool deleted = false;
    // False says that the message was not accepted, but it is deleted all the same: the caller
    // gives it up in either case and must not touch it again. The command still runs, outside the
    // suspended coroutine.
    EXPECT_FALSE(mScript.QueueMessage(new Watched("dropped", &deleted), command.get()));
    EXPECT_TRUE(deleted);
    EXPECT_TRUE(mScript.IsSuspended());
    EXPECT_EQ(Eval("gRan .. table.getn(gMessageQueue)"), "yes0");
}

TEST_F(WindowScriptTest, ANilWaitWakesOnTheNextPassWithNoValues)
{
    // Count tells no values apart from a single nil: the result must be 0, not 1. While gCount is
    // still nil, the wait has not returned.
    Start("gCount = Count(HandleGetMessage(nil)) coroutine.yield()");
    EXPECT_EQ(Eval("tostring(gCount)"), "nil");
    Pass();
    EXPECT_EQ(Eval("gCount"), "0");
}

// The event loop sleeps as long as the tasks allow: a wait that looks on
// every pass must not hold it awake, anything timed or a plain yield must.
TEST_F(WindowScriptTest, AWaitOnEveryPassAsksTheLoopForNoPassOfItsOwn)
{
    // The script goes through every kind of wait in turn: two waits that look on each pass, one of
    // 30 ms, one of 0 ms and finally a plain yield.
    Start("gWakes = 0 while true do WaitForMessage() gWakes = gWakes + 1 "
          "if gWakes == 2 then break end end "
          "HandleGetMessage(30) HandleGetMessage(0) coroutine.yield()");
    // The argument is the longest sleep the loop would accept. Getting 10 back means that no task
    // asks for less; the script itself reports INT32_MAX, meaning no due time.
    EXPECT_EQ(mTasks.MsUntilReady(10), 10);
    EXPECT_EQ(mScript.MsUntilReady(), INT32_MAX);
    Pass();
    Pass();
    // Still looked on every pass that came.
    EXPECT_EQ(Eval("gWakes"), "2");
    // The second wake ended the loop and began the 30 ms wait. The limit is raised to 100 so that
    // the 30 can show.
    EXPECT_EQ(mTasks.MsUntilReady(100), 30);
    Pass(30);
    // The timed wait is over and the 0 ms wait has begun. It counts as a look on every pass, so
    // the answer is the limit again.
    EXPECT_EQ(mTasks.MsUntilReady(10), 10);
    // A plain yield, left on the every-pass timer, is resumed on the next pass.
    Pass();
    EXPECT_TRUE(mScript.IsSuspended());
    // The pass ended the 0 ms wait and the script reached its plain yield. That one needs a pass
    // right away, hence 0 instead of the limit.
    EXPECT_EQ(mTasks.MsUntilReady(10), 0);
    Pass();
    EXPECT_FALSE(mScript.IsSuspended());
    // A message still resumes the wait at once.
    Start("gGot = WaitForMessage()");
    EXPECT_EQ(mTasks.MsUntilReady(10), 10);
    EXPECT_TRUE(mScript.QueueMessage(new TMessage(kGeneric, "now"), nullptr));
    EXPECT_EQ(Eval("gGot.name"), "now");
}

TEST_F(WindowScriptTest, ANegativeWaitWakesOnTheNextPassNotWeeksLater)
{
    // Taken as an unsigned 32-bit number, -5 ms would be 4294967291 ms, about 49 days.
    Start("HandleGetMessage(-5) gWoke = true coroutine.yield()");
    Pass();
    EXPECT_EQ(Eval("tostring(gWoke)"), "true");
}

TEST_F(WindowScriptTest, AWaitWakesEveryPeriodAndWithoutOneOnlyADeliveryWakes)
{
    Start("gWakes = 0 while true do HandleGetMessage(50) gWakes = gWakes + 1 if gWakes == 2 then break end end "
          "gMessage = HandleGetMessage()");
    // One millisecond short of the period nothing happens, and the next one wakes the wait. The
    // second wait starts at that wake, so it needs a full 50 ms more.
    Pass(49);
    EXPECT_EQ(Eval("gWakes"), "0");
    Pass(1);
    EXPECT_EQ(Eval("gWakes"), "1");
    Pass(50);
    EXPECT_EQ(Eval("gWakes"), "2");
    // HandleGetMessage() without an argument differs from HandleGetMessage(nil): 500 ms over five
    // passes do not wake it, while the nil form returns on the next pass.
    for (int i = 0; i < 5; ++i)
        Pass(100);
    EXPECT_TRUE(mScript.IsSuspended());
    EXPECT_TRUE(mScript.QueueMessage(new TMessage(kGeneric, "late"), nullptr));
    EXPECT_EQ(Eval("gMessage.name"), "late");
}

TEST_F(WindowScriptTest, ACallIntoTheWaitingScriptIsHandedToItAsAClosure)
{
    Run("gNative = function(a, b) gCalledWith = a .. b return 42 end");
    Start("gGot = WaitForMessage(nil) gAfter = 'went on'");
    // The function goes onto the stack first, then its arguments in order, and RunFunction is told
    // of 2 arguments and 0 results. Because the script is waiting, the call reaches it as a
    // command.
    lua_State* L = mScript.GetState();
    lua_getglobal(L, "gNative");
    lua_pushstring(L, "x");
    lua_pushstring(L, "y");
    ASSERT_EQ(mScript.RunFunction(2, 0), 0);
    // WaitForMessage ran the closure with "x" and "y" and stored its 42. No message came with it,
    // so gGot is nil, and gAfter shows that the script went on.
    EXPECT_EQ(Eval("gCalledWith .. ' ' .. gYieldResult .. ' ' .. tostring(gGot) .. ' ' .. gAfter"), "xy 42 nil went on");
}

TEST_F(WindowScriptTest, EndMovieResumesTheScriptAndKeepsTheStackHeight)
{
    Start("gResumed = Count(HandleGetMessage()) coroutine.yield()");
    EXPECT_FALSE(mScript.IsMoviePlaying());
    EXPECT_FALSE(mScript.StartMovie("cutscenes/opening_cs.swf", false, false));
    lua_State* L = mScript.GetState();
    // Two values of the caller lie on the stack while the script is resumed. They must neither be
    // removed nor be passed to the coroutine, which is why gResumed has to be 0.
    lua_pushstring(L, "caller's");
    lua_pushnumber(L, 7);
    int top = lua_gettop(L);
    mScript.EndMovie();
    EXPECT_EQ(lua_gettop(L), top);
    lua_pop(L, 2);
    EXPECT_EQ(Eval("gResumed"), "0");
    // The first call ended the wait and the script stopped at its plain yield; this one resumes
    // that yield and the script finishes.
    mScript.EndMovie();
    EXPECT_FALSE(mScript.IsSuspended());
    // With no coroutine left nothing is resumed, nor is a function that
    // lies on the stack started as a new one.
    ASSERT_EQ(mScript.DoLuaString("gNever = function() gStarted = true end"), 0);
    lua_getglobal(L, "gNever");
    mScript.EndMovie();
    EXPECT_EQ(lua_gettop(L), 1);
    lua_pop(L, 1);
    EXPECT_EQ(Eval("tostring(gStarted)"), "nil");
}

TEST_F(WindowScriptTest, TheStringTableFlagReportsItsPreviousValue)
{
    EXPECT_FALSE(mScript.GetUseStringTable());
    // The setter returns the old value, so a caller can restore it later: false on switching on,
    // true on switching off.
    EXPECT_FALSE(mScript.SetUseStringTable(true));
    EXPECT_TRUE(mScript.SetUseStringTable(false));
}

}  // namespace
