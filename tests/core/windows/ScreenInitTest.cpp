// The window script's library "gScreenInit": its constants and tables,
// description tables with their style, group and layer entries, and the
// waits of a screen script.
#include "WindowScriptFixture.h"

#include "core/base/TMessage.h"
#include "core/windows/TLayeredWindow.h"
#include "core/windows/TWindow.h"
#include "core/windows/TWindowScript.h"

#include <string>

namespace {

class ScreenInitTest : public WindowScriptFixture {
protected:
    ScreenInitTest() { mRoot.Resize(400, 300); }

    // The -1 lets the search reach nested windows too, such as 'styled' inside 'box' inside
    // 'outer'.
    TWindow* Find(const char* name) { return mRoot.FindChild(name, -1); }
};

TEST_F(ScreenInitTest, ConstantsAndTablesAreThereFromTheStart)
{
    // Each expression joins several values into one text: "248" stands for 2, 4 and 8, and "0158
    // 12" begins with 0, 1, 5 and 8.
    const char* const checks[][2] = {
        {"kHAlignRight .. kVAlignCenter .. kVAlignBottom", "248"},
        {"kPush .. kToggle .. kRadio .. kAllLayers", "012-1"},
        {"kCenter .. ' ' .. kMax .. ' ' .. kDefault", "80000 160000 128"},
        {"kPushButtonAlignment .. kRadioButtonAlignment .. kToggleButtonAlignment", "545"},
        {"kGeneric .. kCloseWindow .. kQuitNow .. kCommandOnly .. ' ' .. kSliderPageDown", "0158 12"},
        {"kUserMessageBase", "1000"},
        {"kCmdLine .. ' ' .. kSystemMode .. ' ' .. kRestartButton", "cmdline systemmode restartbutton"},
        {"kGameVersion .. ' ' .. kHiscoreLocalOnly .. ' ' .. kHiscoreAnonymous", "version hiscorelocal hiscoreanon"},
        {"gCurID .. gBeginGroup .. tostring(gReturnValue)", "1000nil"},
        {"type(idtable) .. type(gParent) .. type(gCurrentDefaultStyle) .. type(gClosedWindows)",
         "tabletabletabletable"},
        {"type(gCommandQueue) .. type(gMessageQueue) .. type(gDialogTable)", "tabletabletable"},
    };
    for (const auto& check : checks)
        EXPECT_EQ(Eval(check[0]), check[1]) << check[0];
}

TEST_F(ScreenInitTest, ColoursPushAndPop)
{
    // Color divides its parts by 255, so 51 gives 0.2 and 102 gives 0.4. A missing or false alpha
    // becomes 1, but 0 is kept, since 0 counts as true in Lua. FColor takes fractions as they are.
    EXPECT_EQ(Eval("table.concat(Color(255, 0, 0), ',')"), "1,0,0,1");
    EXPECT_EQ(Eval("table.concat(Color(255, 0, 0, 0), ',')"), "1,0,0,0");
    EXPECT_EQ(Eval("table.concat(Color(51, 102, 0, false), ',')"), "0.2,0.4,0,1");
    EXPECT_EQ(Eval("table.concat(FColor(0.5, 0.25, 1), ',')"), "0.5,0.25,1,1");
    EXPECT_EQ(Eval("table.concat(FColor(0.5, 0.25, 1, 0.75), ',')"), "0.5,0.25,1,0.75");
    Run("Push('a') Push('b')");
    // Push inserts at the front, so index 1 is the latest entry, and Pop brings the one before it
    // back there.
    EXPECT_EQ(Eval("gParent[1] .. gParent[2]"), "ba");
    Run("Pop()");
    EXPECT_EQ(Eval("gParent[1] .. table.getn(gParent)"), "a1");
}

TEST_F(ScreenInitTest, DistributeSpreadsPositionsAcrossTheLastWindowsSize)
{
    // Window{...} only describes the window; the trailing call builds it. Its size is what the
    // Distribute functions then divide.
    Run("Window{ w = 400, h = 90 }()");
    // Three positions need four gaps: 400 / 4 = 100. For DistributeY(2) it is 90 / 3 = 30. The
    // globals divisor and d keep the last result.
    EXPECT_EQ(Eval("table.concat(DistributeX(3), ',') .. ' ' .. divisor"), "100,200,300 4");
    EXPECT_EQ(Eval("table.concat(d, ',')"), "100,200,300");
    EXPECT_EQ(Eval("table.concat(DistributeY(2), ',')"), "30,60");
}

TEST_F(ScreenInitTest, OnlyABeginGroupEntryStartsAGroupAndOnlyForTheNextWindow)
{
    // The tables are held in globals so that their fields can be read after the build has written
    // to them.
    Run("gFirst, gSecond = { name = 'first' }, { name = 'second', beginGroup = 1 } "
        "Window{ BeginGroup(), Window(gFirst), Window(gSecond) }()");
    // Reads as 1, 0, 0: the first window takes the mark, the second loses the 1 it was given in
    // its own table, and the global is back at 0.
    EXPECT_EQ(Eval("gFirst.beginGroup .. gSecond.beginGroup .. gBeginGroup"), "100");
}

TEST_F(ScreenInitTest, StyleEntriesReachOnlyTheLaterEntriesOfTheirTable)
{
    Run("Window{ name = 'outer', w = 200, h = 100,"
        "  Window{ name = 'box', w = 50, h = 50, SetStyle{ x = 7 }, Window{ name = 'styled', w = 1 } },"
        "  Window{ name = 'later', w = 1 },"
        "  AppendStyle{ y = 9 },"
        "  Window{ name = 'appended', w = 1 },"
        "}()");
    // SetStyle inside 'box' gives x = 7 to the window after it there, but not to 'later', which
    // stands in the outer table. AppendStyle reaches 'appended' in the same way.
    EXPECT_EQ(Find("styled")->GetRect().left, 7);
    EXPECT_EQ(Find("later")->GetRect().left, 0);
    EXPECT_EQ(Find("appended")->GetRect().top, 9);
    // The default style is restored when a table ends, so neither entry leaks into later builds.
    EXPECT_EQ(Eval("tostring(gCurrentDefaultStyle.x) .. tostring(gCurrentDefaultStyle.y)"), "nilnil");
}

TEST_F(ScreenInitTest, GetTagLooksInTheTableThenTheDefaultStyleAndItsParents)
{
    // The style's own size is false, so the lookup for it goes on to the parent and finds 12.
    Run("SetDefaultStyle{ font = 'style', size = false, parent = { colour = 'parent', size = 12 } }");
    const char* const checks[][2] = {
        {"GetTag({ font = 'own' }, 'font')", "own"},
        {"GetTag({}, 'font')", "style"},
        {"GetTag({}, 'colour')", "parent"},
        // A false value is passed over.
        {"GetTag({ size = false }, 'size')", "12"},
        // The table's own "parent" is not consulted.
        {"tostring(GetTag({ parent = { shade = 1 } }, 'shade'))", "nil"},
    };
    for (const auto& check : checks)
        EXPECT_EQ(Eval(check[0]), check[1]) << check[0];
}

TEST_F(ScreenInitTest, GroupsNamesAndFittingActOnTheCurrentWindow)
{
    Run("Window{ name = 'panel', Group{ name = 'renamed', Window{ name = 'a', x = 10, w = 30, h = 20 } },"
        "  FitToChildren() }()");
    // Group makes no window of its own: its name goes to the current window, 'panel', and 'a'
    // becomes that window's direct child.
    TWindow* panel = Find("renamed");
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->GetChildren().size(), 1u);
    // The child spans 10 to 40 across and 0 to 20 down, so fitting gives 40 by 20.
    EXPECT_EQ(panel->GetRect(), TRect(0, 0, 40, 20));
    // "fit" grows the window around its children once they exist.
    Run("Window{ name = 'fitted', fit = true, Window{ y = 5, w = 8, h = 9 } }()");
    // The height is the child's top plus its height, 5 + 9 = 14.
    EXPECT_EQ(Find("fitted")->GetRect(), TRect(0, 0, 8, 14));
}

TEST_F(ScreenInitTest, LayerEntriesSelectALayerOfALayeredWindow)
{
    TLayeredWindow layers(2);
    auto* front = new TWindow();
    layers.AddChild(front, false);
    // Layer entries act on the script's current window, so the layered window is pushed first. It
    // lives on the test's stack and is popped before it goes.
    mScript.PushWindow(&layers);
    Run("SelectLayer(1)()");
    EXPECT_EQ(layers.GetCurrentLayer(), 1u);
    // The child lies on the other layer, so choosing layer 1 hides it and choosing all layers
    // shows it again.
    EXPECT_FALSE(front->GetFlags() & kWindowVisible);
    Run("SelectLayer(kAllLayers)()");
    EXPECT_EQ(layers.GetCurrentLayer(), kAllLayers);
    EXPECT_TRUE(front->GetFlags() & kWindowVisible);
    // There are only two layers; a number out of range leaves the selection as it was.
    Run("DoSelectLayer(5)");
    EXPECT_EQ(layers.GetCurrentLayer(), kAllLayers);
    // Any other window ignores them.
    mScript.PopWindow();
    Run("SelectLayer(1)()");
}

TEST_F(ScreenInitTest, QueuedMessagesAreReadNewestFirst)
{
    for (const char* name : {"one", "two", "three"})
        mScript.QueueMessage(new TMessage(kGeneric, name), nullptr);
    EXPECT_EQ(Eval("WaitForMessage().name .. WaitForMessage().name .. WaitForMessage().name"), "threetwoone");
    // The global "message" holds what the last wait returned, here the oldest message, and the
    // queue has been used up.
    EXPECT_EQ(Eval("message.name .. table.getn(gMessageQueue)"), "one0");
}

TEST_F(ScreenInitTest, AWaitRunsTheNewestQueuedCommandOnce)
{
    Run("gCommandQueue = { function() return 'old' end, function() return 'new' end }");
    // The returned function becomes the script's coroutine and can wait across calls of the test.
    Run("return function() gGot = WaitForMessage(10) end");
    Pass(10);
    // The wait timed out, hence nil. Of the two commands only the last in the table ran, leaving
    // its result in gYieldResult and the older one queued.
    EXPECT_EQ(Eval("tostring(gGot) .. ' ' .. gYieldResult .. ' ' .. table.getn(gCommandQueue)"), "nil new 1");
}

TEST_F(ScreenInitTest, SkippingTheQueueWaitsForTheNextDelivery)
{
    mScript.QueueMessage(new TMessage(kGeneric, "queued"), nullptr);
    Run("return function() gGot = WaitForMessage(nil, true) end");
    mScript.QueueMessage(new TMessage(kGeneric, "delivered"), nullptr);
    // The second argument made the wait pass over the waiting message, which is still first in the
    // queue afterwards.
    EXPECT_EQ(Eval("gGot.name .. ' ' .. gMessageQueue[1].name"), "delivered queued");
}

TEST_F(ScreenInitTest, FlushMessagesTakesWhatArrivesAndEmptiesTheQueues)
{
    mScript.QueueMessage(new TMessage(kGeneric, "old"), nullptr);
    Run("return function() FlushMessages() gFlushed = true end");
    mScript.QueueMessage(new TMessage(kGeneric, "arriving"), nullptr);
    // The arriving message does not end the flush: it is swallowed, and the coroutine goes on only
    // once time has passed.
    EXPECT_TRUE(mScript.IsSuspended());
    Pass(1);
    EXPECT_EQ(Eval("tostring(gFlushed) .. table.getn(gMessageQueue) .. table.getn(gCommandQueue)"), "true00");
}

TEST_F(ScreenInitTest, YieldReturnsWhatTheResumeBrings)
{
    Run("return function() gA, gB = Yield() end");
    lua_State* L = mScript.GetState();
    // The values go on the script's own state, and the number given to Resume must match them:
    // they become the results of Yield in this order.
    lua_pushstring(L, "first");
    lua_pushnumber(L, 2);
    ASSERT_EQ(mScript.Resume(2), 0);
    EXPECT_EQ(Eval("gA .. gB"), "first2");
}

TEST_F(ScreenInitTest, SetStateStoresBooleansAsNumbers)
{
    Run("gStored = {} function _SetState(k, v) table.insert(gStored, k .. '=' .. v) end");
    Run("SetState('pause', true) SetState('mute', false) SetState(kScore, 12)");
    EXPECT_EQ(Eval("table.concat(gStored, ' ')"), "pause=1 mute=0 score=12");
}

}  // namespace
