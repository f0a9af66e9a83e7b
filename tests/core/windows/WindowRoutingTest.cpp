// Platform events routed into a small window tree, and messages sent up
// the tree or posted and dispatched after the event.
#include "WindowFixture.h"

#include "core/windows/TWindowScript.h"
#include "platform/app/Settings.h"

namespace {

class WindowRoutingTest : public WindowTest {
public:
    // A dialog over the screen: a panel at (40, 40) holding a button, a
    // window behind the button under the same point, and a remembered
    // focus window.
    void BuildDialog(TWindowManager* manager)
    {
        mDialog = new TestModal("dialog");
        manager->PushModal(mDialog);
        mPanel = new TestWindow("panel", TRect(40, 40, 240, 200));
        mDialog->AddChild(mPanel, true);
        mBehind = new TestWindow("behind", TRect(0, 0, 100, 100));
        mPanel->AddChild(mBehind, true);
        mButton = new TestWindow("button", TRect(10, 10, 60, 40));
        mPanel->AddChild(mButton, true);
        mField = new TestWindow("field", TRect(10, 120, 190, 150));
        mPanel->AddChild(mField, true);
        mDialog->SetFocusWindow(mField);
        WindowLog().clear();
    }

    static std::vector<std::string> Keys() { return Lines(":KeyDown"); }

    TestModal* mDialog = nullptr;
    TestWindow* mPanel = nullptr;
    TestWindow* mBehind = nullptr;
    TestWindow* mButton = nullptr;
    TestWindow* mField = nullptr;
};

TEST_F(WindowRoutingTest, APressTravelsOnAndMovesTheFocusOnce)
{
    RunWindows([&](TWindowManager* manager) {
        BuildDialog(manager);
        EXPECT_EQ(manager->GetFocus(), mField);
        // The button's screen point (60, 60): the button, the window behind
        // it, the panel, then the dialog, which passes the focus on.
        Send(kEventMouseDown, 60, 60);
        EXPECT_EQ(WindowLog(), (std::vector<std::string>{"button:MouseDown 10,10", "field:SetFocus from dialog",
                                                         "behind:MouseDown 20,20", "panel:MouseDown 20,20"}));
        EXPECT_EQ(manager->GetFocus(), mField);
        // A focusable window takes the focus itself, also when it consumes the press.
        mButton->AddClassFlags(kWindowFocusable);
        mButton->mConsumeInput = true;
        WindowLog().clear();
        Send(kEventMouseDown, 60, 60);
        EXPECT_EQ(WindowLog(), (std::vector<std::string>{"button:MouseDown 10,10", "button:SetFocus from field"}));
        EXPECT_EQ(manager->GetFocus(), mButton);
    });
}

TEST_F(WindowRoutingTest, KeysGoToTheFocusWindowThenUpToTheModal)
{
    RunWindows([&](TWindowManager* manager) {
        BuildDialog(manager);
        Send(kEventKeyDown, 0, 0, 'K');
        // A key carries the point (0, 0), which lies in the window behind the field.
        EXPECT_EQ(Keys(), (std::vector<std::string>{"field:KeyDown K", "behind:KeyDown K", "panel:KeyDown K"}));
        manager->SetFocus(nullptr);
        WindowLog().clear();
        Send(kEventKeyDown, 0, 0, 'L');
        EXPECT_TRUE(Keys().empty());  // the dialog itself, which has no hot key L
        EXPECT_EQ(ScriptQueue(), "4 raw:K; 4 raw:L");
    });
}

TEST_F(WindowRoutingTest, ADraggingListenerKeepsTheMouseAButtonLetsItGo)
{
    RunWindows([&](TWindowManager* manager) {
        BuildDialog(manager);
        manager->AddMouseListener(mButton);
        mButton->mLeaveListening = true;
        manager->AddMouseListener(mField);
        manager->AddMouseListener(mField);  // once only
        mField->mConsumeInput = true;
        // Outside both: the field (front) keeps listening and gets the move
        // in its own coordinates; the button leaves and gets nothing.
        Send(kEventMouseMove, 300, 20);
        EXPECT_EQ(WindowLog(), (std::vector<std::string>{"field:MouseLeave", "field:MouseMove 250,-140",
                                                         "button:MouseLeave"}));
        EXPECT_FALSE(manager->IsMouseListener(mButton));
        EXPECT_TRUE(manager->IsMouseListener(mField));
        // Only listeners get mouse events, whatever lies under the mouse.
        WindowLog().clear();
        Send(kEventMouseMove, 60, 60);
        EXPECT_EQ(WindowLog(), (std::vector<std::string>{"field:MouseLeave", "field:MouseMove 10,-100"}));
        // The mouse leaving the program's window: every listener hears it.
        WindowLog().clear();
        Send(kEventMouseLeave);
        EXPECT_EQ(WindowLog(), (std::vector<std::string>{"field:MouseLeave"}));
        // A new modal ends every capture.
        WindowLog().clear();
        manager->PushModal(new TestModal("next"));
        EXPECT_FALSE(manager->IsMouseListener(mField));
        EXPECT_EQ(WindowLog(), (std::vector<std::string>{"field:MouseLeave"}));
    });
}

TEST_F(WindowRoutingTest, UnconsumedReleasesAndKeysPostPressAnyKey)
{
    RunWindows([&](TWindowManager* manager) {
        BuildDialog(manager);
        manager->SetFocus(nullptr);
        Send(kEventMouseUp, 300, 230);  // on no window but the dialog
        Send(kEventKeyDown, 0, 0, 'Q');
        Send(kEventMouseUp, 60, 60);  // through the button, the window behind and the panel
        EXPECT_EQ(ScriptQueue(), "4 mouse:up; 4 raw:Q; 4 mouse:up");
    });
}

TEST_F(WindowRoutingTest, WithOverlayMouseOnlyTheManagerPostsPressAnyKey)
{
    RunWindows([&](TWindowManager* manager) {
        BuildDialog(manager);
        manager->SetFocus(nullptr);
        SetSetting("overlaymouse", "1");
        Send(kEventMouseUp, 300, 230);
        Send(kEventKeyDown, 0, 0, 'Q');
        mButton->mConsumeInput = true;
        Send(kEventMouseUp, 60, 60);
        EXPECT_EQ(ScriptQueue(), "4 mouse:up");
    });
}

TEST_F(WindowRoutingTest, AWindowDeletedInItsOwnHandlerLivesUntilTheNextEvent)
{
    RunWindows([&](TWindowManager* manager) {
        BuildDialog(manager);
        mButton->mOnMouseUp = [manager, this] {
            manager->PostMessage(new TMessage(kGeneric, "for the button", mButton));
            manager->DeleteLater(mButton);
            // Still whole: its handler may go on using it.
            EXPECT_EQ(mButton->GetName(), "button");
        };
        mButton->mConsumeInput = true;
        Send(kEventMouseUp, 60, 60);
        // The message lost its target and went to the focus window.
        EXPECT_EQ(WindowLog(), (std::vector<std::string>{"button:MouseUp 10,10", "field:Message 0 for the button",
                                                         "panel:Message 0 for the button",
                                                         "dialog:Message 0 for the button",
                                                         "field:Message 0 for the button"}));
        EXPECT_EQ(Count("button:Deleted"), 0);
        Idle();
        EXPECT_EQ(Count("button:Deleted"), 1);
        EXPECT_EQ(mPanel->FindChild("button", 1), nullptr);
    });
}

TEST_F(WindowRoutingTest, AWindowHandedOverTwiceOrStillInTheTreeIsDeletedOnce)
{
    RunWindows([&](TWindowManager* manager) {
        BuildDialog(manager);
        // Still a child of the panel: it leaves the tree at once.
        manager->DeleteLater(mButton);
        EXPECT_EQ(mPanel->FindChild("button", 1), nullptr);
        EXPECT_EQ(mButton->GetParent(), nullptr);
        manager->DeleteLater(mButton);
        EXPECT_TRUE(LogHas("Window deleted twice: TWindow 'button'"));
        Idle();
        EXPECT_EQ(Count("button:Deleted"), 1);
    });
}

TEST_F(WindowRoutingTest, AMessageForAWindowDeletedWithItsParentGoesToTheTopModal)
{
    RunWindows([&](TWindowManager* manager) {
        BuildDialog(manager);
        manager->DeleteLater(mPanel);
        // Posted after the panel was handed over, to a window inside it.
        manager->PostMessage(new TMessage(kGeneric, "late", mButton));
        Idle();
        EXPECT_EQ(Count("button:Deleted"), 1);
        EXPECT_EQ(manager->GetFocus(), nullptr);  // the focus window went with the panel
        EXPECT_EQ(Messages(), (std::vector<std::string>{"dialog:Message 0 late"}));
    });
}

TEST_F(WindowRoutingTest, MessagesBubbleToTheModalItsFocusWindowAndTheScript)
{
    RunWindows([&](TWindowManager* manager) {
        BuildDialog(manager);
        mButton->SendMessage(new TMessage(kButtonPress, "ok"));
        EXPECT_EQ(Messages(), (std::vector<std::string>{"button:Message 3 ok", "panel:Message 3 ok",
                                                        "dialog:Message 3 ok", "field:Message 3 ok"}));
        EXPECT_EQ(ScriptQueue(), "3 ok");
        // A window on the way that consumes it ends the delivery.
        mPanel->mConsumeMessages = true;
        WindowLog().clear();
        mButton->SendMessage(new TMessage(kButtonPress, "again"));
        EXPECT_EQ(Messages(), (std::vector<std::string>{"button:Message 3 again", "panel:Message 3 again"}));
        EXPECT_EQ(ScriptQueue(), "3 ok");
    });
}

TEST_F(WindowRoutingTest, PostedMessagesArriveAfterTheEventInTheOrderPosted)
{
    RunWindows([&](TWindowManager* manager) {
        BuildDialog(manager);
        mField->mConsumeMessages = true;
        mButton->mConsumeMessages = true;
        // A message posted while the queue empties arrives in the same emptying.
        mField->mOnMessage = [manager, this](TMessage* message) {
            if (message->mName == "first")
                manager->PostMessage(new TMessage(kGeneric, "third", mButton));
        };
        manager->PostMessage(new TMessage(kGeneric, "first"));
        manager->PostMessage(new TMessage(kGeneric, "second", mButton));
        EXPECT_TRUE(WindowLog().empty());
        Send(kEventMouseMove, 300, 230);
        EXPECT_EQ(Messages(), (std::vector<std::string>{"field:Message 0 first", "button:Message 0 second",
                                                        "button:Message 0 third"}));
        EXPECT_EQ(manager->PostedMessageCount(), 0);
    });
}

TEST_F(WindowRoutingTest, AScriptsMessageComesBackAsTheSameObject)
{
    RunWindows([&](TWindowManager* manager) {
        BuildDialog(manager);
        TMessage* seen = nullptr;
        mField->mOnMessage = [&seen](TMessage* message) { seen = message; };
        TWindowScript* script = manager->GetScript();
        ASSERT_EQ(script->DoLuaString("gSent = CreateNamedMessage(kGeneric, 'hi') PostMessage(gSent)"), 0);
        Idle();
        // The focus window sees the script's own message, not its wrapper.
        ASSERT_TRUE(seen);
        EXPECT_STREQ(seen->GetClassName(), "TMessage");
        ASSERT_EQ(script->DoLuaString("return gMessageQueue[table.getn(gMessageQueue)] == gSent", -1, 1), 0);
        EXPECT_TRUE(script->PopBool());
    });
}

TEST_F(WindowRoutingTest, QuitNowReachesNoWindow)
{
    RunWindows([&](TWindowManager* manager) {
        BuildDialog(manager);
        mField->mConsumeMessages = true;
        manager->PostMessage(new TMessage(kQuitNow, "bye"));
        Idle();
        EXPECT_TRUE(Messages().empty());
        TPlatformEvent event;
        for (int calls = 0; calls < 20 && event.type != kEventQuit; ++calls)
            TPlatform::GetInstance()->GetNextEvent(&event);
        EXPECT_EQ(event.type, kEventQuit);
    });
}

}  // namespace
