// Modal layers on the window manager's stack: their clocks and timers,
// popping by name, sizes, covering children, Return and Escape, hot keys.
#include "WindowFixture.h"

#include "core/windows/TWindowAnim.h"
#include "platform/app/Settings.h"

namespace {

using ModalStackTest = WindowTest;

// A layer with the name, pushed over the current top.
TestModal* Push(TWindowManager* manager, const char* name)
{
    // The manager takes the layer over here. A popped layer is deleted by the next idle event, so
    // a test that needs its id later copies it before popping.
    auto* modal = new TestModal(name);
    manager->PushModal(modal);
    return modal;
}

TEST_F(ModalStackTest, AScreensTimerWaitsUnderADialogAndKeepsItsRemainingDelay)
{
    RunWindows([](TWindowManager* manager) {
        auto* ticker = new TestWindow("ticker");
        manager->GetScreen()->AddChild(ticker, true);
        // The delay counts on the clock of the modal layer the window sits in, here the screen's,
        // not on platform time.
        ticker->SetTimer(100, false, true, false);
        Advance(40);
        Idle();
        TestModal* dialog = Push(manager, "dialog");
        // A whole second goes by under the dialog, ten times the timer's delay, so a screen clock
        // that kept running would have fired it.
        for (int i = 0; i < 10; ++i) {
            Advance(100);
            Idle();
        }
        EXPECT_EQ(Count("ticker:Timer"), 0);
        // DoPopModal restarts the uncovered layer's clock. PopModal would leave it paused, and the
        // timer would never come due.
        manager->DoPopModal(dialog->GetIdString());
        // 40 ms had run before the dialog came, so 60 of the 100 are left: 59 more make 99 and
        // must not fire, and the last one does.
        Advance(59);
        Idle();
        EXPECT_EQ(Count("ticker:Timer"), 0);
        Advance(1);
        Idle();
        EXPECT_EQ(Count("ticker:Timer"), 1);
    });
}

TEST_F(ModalStackTest, ATimerEndsWithItsWindowAndNeedsAModal)
{
    RunWindows([this](TWindowManager* manager) {
        TestModal* dialog = Push(manager, "dialog");
        auto* ticker = new TestWindow("ticker");
        dialog->AddChild(ticker, true);
        // The window has to be in the dialog before this call, because the timer joins the task
        // list of the modal above it.
        ticker->SetTimer(10, true, true, false);
        // After the task has ended this pointer serves only to ask Contains about it; the test
        // does not dereference it.
        TWindowAnim* timer = ticker->GetTimer();
        EXPECT_TRUE(dialog->GetTasks().Contains(timer));
        Advance(10);
        Idle();
        EXPECT_EQ(Count("ticker:Timer"), 1);  // false from OnTimer ends the task
        EXPECT_FALSE(dialog->GetTasks().Contains(timer));
        // A new timer ends at its next run once its window is gone.
        ticker->SetTimer(10, true, true, false);
        // Read again because the first task has ended. With the old pointer the last check could
        // pass without looking at the new timer.
        timer = ticker->GetTimer();
        // A removed child belongs to the test, which deletes it. The timer stays in the dialog's
        // list until its next run, 10 ms on, finds the window gone.
        dialog->RemoveChild(ticker);
        delete ticker;
        Advance(10);
        Idle();
        EXPECT_FALSE(dialog->GetTasks().Contains(timer));
        // A window outside every modal has no task list for a timer.
        TestWindow loose("loose");
        EXPECT_EQ(loose.GetTimer(), nullptr);
        loose.SetTimer(10, false, true, false);
        EXPECT_TRUE(LogHas("Window timer without a modal window: TWindow 'loose'"));
    });
}

TEST_F(ModalStackTest, DoPopModalPopsDownToTheNamedLayerAndStartsTheNextClock)
{
    RunWindows([](TWindowManager* manager) {
        auto* screen = WindowCast<TModalWindow>(manager->GetScreen());
        TestModal* second = Push(manager, "second");
        second->AddChild(new TestWindow("inSecond"), true);
        TestModal* third = Push(manager, "third");
        // Each push pauses the clock of the layer below, so only the top layer's clock runs.
        EXPECT_TRUE(screen->GetClock().IsPaused());
        EXPECT_TRUE(second->GetClock().IsPaused());
        EXPECT_FALSE(third->GetClock().IsPaused());
        EXPECT_EQ(third->GetParent(), second);
        EXPECT_EQ(manager->GetFocus(), third);
        // Copies, because the ids are compared after Idle has deleted both layers.
        const TString secondId = second->GetIdString();
        const TString thirdId = third->GetIdString();
        // A name on no layer of the chain pops nothing.
        manager->DoPopModal("nowhere");
        EXPECT_EQ(manager->ModalCount(), 3);
        // Naming the second layer takes the third with it, as that lies above: the count goes from
        // 3 to 1, and focus and clock return to the screen.
        manager->DoPopModal(secondId);
        EXPECT_EQ(manager->ModalCount(), 1);
        EXPECT_EQ(manager->GetTopModal(), screen);
        EXPECT_EQ(manager->GetFocus(), screen);
        EXPECT_FALSE(screen->GetClock().IsPaused());
        // The children of a popped layer are told during the pop itself; their deletion waits for
        // the idle event below.
        EXPECT_EQ(Count("inSecond:ModalPopped"), 1);
        // Both go before the next event, and say so.
        Idle();
        EXPECT_EQ(Count("inSecond:Deleted"), 1);
        // Each popped layer leaves one message with its id, the upper layer's first.
        EXPECT_EQ(ScriptQueue(), "6 " + std::string(thirdId.CStr()) + "; 6 " + secondId.CStr());
    });
}

TEST_F(ModalStackTest, PopModalLeavesTheClockAndTheRootScreen)
{
    RunWindows([this](TWindowManager* manager) {
        auto* screen = WindowCast<TModalWindow>(manager->GetScreen());
        Push(manager, "dialog");
        manager->PopModal();
        EXPECT_EQ(manager->GetTopModal(), screen);
        // Unlike DoPopModal, the plain pop leaves the uncovered layer's clock as the push had set
        // it.
        EXPECT_TRUE(screen->GetClock().IsPaused());
        // Without its root screen the program would route and draw nothing.
        manager->PopModal();
        Push(manager, "another");
        // The name is that of the bottom layer: everything above it goes, the screen itself stays,
        // and its clock starts again.
        manager->DoPopModal("_screen_");
        EXPECT_EQ(manager->ModalCount(), 1);
        EXPECT_EQ(manager->GetTopModal(), screen);
        EXPECT_FALSE(screen->GetClock().IsPaused());
        EXPECT_TRUE(LogHas("PopModal: the root screen window stays"));
    });
}

TEST_F(ModalStackTest, ACloseMessageNamingALayerPopsIt)
{
    RunWindows([](TWindowManager* manager) {
        TestModal* dialog = Push(manager, "dialog");
        auto* button = new TestWindow("close");
        dialog->AddChild(button, true);
        // A posted message waits for the idle event. Its sender is a child of the very layer that
        // it closes.
        manager->PostMessage(new TMessage(kCloseWindow, dialog->GetIdString(), button));
        Idle();
        EXPECT_EQ(manager->ModalCount(), 1);
        // An empty name is consumed and pops nothing.
        TestModal* next = Push(manager, "next");
        // A sent message is handled during the call, so the count can be checked without an idle
        // event. The two layers left are the screen and this one.
        next->SendMessage(new TMessage(kCloseWindow, ""));
        EXPECT_EQ(manager->ModalCount(), 2);
    });
}

TEST_F(ModalStackTest, ALayerThatRemembersItselfKeepsTheFocus)
{
    RunWindows([](TWindowManager* manager) {
        TestModal* first = Push(manager, "first");
        TestModal* second = Push(manager, "second");
        // Following the remembered focus window leads back to the same layer, and the search has
        // to end there.
        second->SetFocusWindow(second);
        EXPECT_EQ(manager->GetFocus(), second);
        // Two layers that pass the focus to each other.
        second->SetFocusWindow(first);
        first->SetFocusWindow(second);
        // The remembered windows now form a ring, first to second to first. The search must stop
        // instead of circling, and the window asked for gets the focus.
        manager->SetFocus(first);
        EXPECT_EQ(manager->GetFocus(), first);
    });
}

TEST_F(ModalStackTest, ALayerPushedWithoutASizeTakesItsParents)
{
    RunWindows([](TWindowManager* manager) {
        TestModal* full = Push(manager, "full");
        EXPECT_EQ(full->GetRect(), TRect(0, 0, kWidth, kHeight));
        auto* small = new TestModal("small");
        // Place and size are set before the push, which then keeps them. The rectangle holds
        // edges: 10 + 100 gives 110 and 20 + 50 gives 70.
        small->MoveTo(10, 20);
        small->Resize(100, 50);
        manager->PushModal(small);
        EXPECT_EQ(small->GetRect(), TRect(10, 20, 110, 70));
    });
}

TEST_F(ModalStackTest, AnOpaqueChildAsLargeAsItsLayerMakesTheLayerOpaque)
{
    RunWindows([](TWindowManager* manager) {
        TestModal* dialog = Push(manager, "dialog");
        auto* image = new TestWindow("image", TRect(0, 0, 100, 100));
        dialog->AddChild(image, true);
        image->SetFlags(kWindowVisible | kWindowOpaque);
        EXPECT_FALSE(dialog->GetFlags() & kWindowOpaque);  // smaller than the layer
        // Growing the child is enough to update the layer's flag; nobody sets it on the dialog
        // directly.
        image->Resize(kWidth, kHeight);
        EXPECT_TRUE(dialog->GetFlags() & kWindowOpaque);
        // SetFlags replaces the whole set, so the visible flag is repeated and leaving out the
        // opaque one clears it.
        image->SetFlags(kWindowVisible);
        EXPECT_FALSE(dialog->GetFlags() & kWindowOpaque);
        image->SetFlags(kWindowVisible | kWindowOpaque);
        EXPECT_TRUE(dialog->GetFlags() & kWindowOpaque);
        dialog->RemoveChild(image);
        EXPECT_FALSE(dialog->GetFlags() & kWindowOpaque);
        delete image;
    });
}

// A plain TEST will do, as the function is static and needs no running engine.
TEST(ModalHotKeys, KeyTextsAreNormalised)
{
    // Modifiers come out in lower case in the order shift, ctrl, alt, and the key in upper case,
    // so differently written texts compare equal. "control" counts as "ctrl", modifiers after "@"
    // are dropped, and of "F1" only the last character remains.
    const char* cases[][2] = {
        {"Ctrl-S", "ctrl-S"},  {"control-shift-s", "shift-ctrl-S"}, {"alt-SHIFT-ctrl-q", "shift-ctrl-alt-Q"},
        {"x", "X"},            {"@x", "@X"},                        {"@ctrl-x", "@X"},
        {"F1", "1"},           {"@", "@"},                          {"", ""},
    };
    for (auto& c : cases)
        EXPECT_EQ(TModalWindow::NormalizeHotKey(c[0]), c[1]) << c[0];
}

TEST_F(ModalStackTest, HotKeysMatchTheirModifiersAndReportAMissingButton)
{
    RunWindows([this](TWindowManager* manager) {
        TestModal* dialog = Push(manager, "dialog");
        dialog->AddChild(new TestWindow("notAButton"), true);
        // No window has this name. The key is still consumed, and the missing button is only
        // reported in the log.
        dialog->AddHotKey("x", "okButton");
        // The "@" makes the key match with whatever modifiers are held; without it, as for "x",
        // they must agree exactly.
        dialog->AddHotKey("@y", "notAButton");
        dialog->AddHotKey("Ctrl-Z", "gone");
        // Both spellings normalise to "ctrl-Z", and an empty button name removes the entry, so the
        // key is not consumed and 'gone' is never reported.
        dialog->AddHotKey("ctrl-z", "");
        struct Case {
            char key;
            int modifiers;
            bool consumed;
        } cases[] = {
            {'X', 0, true}, {'X', kModCtrl, false}, {'Y', 0, true}, {'Y', kModShift | kModAlt, true},
            {'Z', kModCtrl, false},
        };
        for (const Case& c : cases) {
            // Emptied for each case, or an earlier key's message would make a consumed key look
            // refused.
            manager->GetScript()->DoLuaString("gMessageQueue = {}");
            Send(kEventKeyDown, 0, 0, c.key, c.modifiers);
            // A key that no hot key took reaches the script as "raw:".
            EXPECT_EQ(ScriptQueue().empty(), c.consumed) << c.key << " " << c.modifiers;
        }
        EXPECT_TRUE(LogHas("ERROR: Hot key button not found. Button:'okButton'"));
        EXPECT_TRUE(LogHas("ERROR: Hot key button not found. Button:'notAButton'"));
        EXPECT_FALSE(LogHas("Button:'gone'"));
    });
}

TEST_F(ModalStackTest, ReturnAndEscapeWithoutButtonsSendTheDefaultAction)
{
    RunWindows([](TWindowManager* manager) {
        TestModal* dialog = Push(manager, "dialog");
        auto* field = new TestWindow("field");
        dialog->AddChild(field, true);
        dialog->SetFocusWindow(field);
        for (int character : {13, 27, int('a')})
            Send(kEventChar, 0, 0, character);
        // Return and Escape give the same three entries each, the field, its parent dialog and the
        // field again, while 'a' gives none.
        EXPECT_EQ(Messages(), (std::vector<std::string>{"field:Message 2 ", "dialog:Message 2 ", "field:Message 2 ",
                                                        "field:Message 2 ", "dialog:Message 2 ",
                                                        "field:Message 2 "}));
        // Without a focus window the modal itself is told.
        manager->SetFocus(nullptr);
        // Drops the six entries from above, so that the next check sees the one Escape alone.
        WindowLog().clear();
        Send(kEventChar, 0, 0, 27);
        EXPECT_EQ(Messages(), (std::vector<std::string>{"dialog:Message 2 ", "field:Message 2 "}));
    });
}

TEST_F(ModalStackTest, SettingsReadAsFlags)
{
    RunWindows([](TWindowManager*) {
        // The value counts by its leading number: anything but zero is on, so "-1" and "3 wishes"
        // are, while a text without a number, like "yes", is off.
        struct Case {
            const char* value;
            bool enabled;
        } cases[] = {{"0", false}, {"", false}, {nullptr, false}, {"yes", false}, {"1", true}, {"2", true},
                     {"-1", true}, {"3 wishes", true}};
        for (const Case& c : cases) {
            // Without this the missing case would still find the empty value set just before it.
            ClearSettings();
            if (c.value)
                SetSetting("flag", c.value);
            EXPECT_EQ(TWindowManager::IsEnabled("flag"), c.enabled) << (c.value ? c.value : "(missing)");
        }
    });
}

}  // namespace
