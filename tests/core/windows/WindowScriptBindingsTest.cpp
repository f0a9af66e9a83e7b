// The window script's bindings that find windows by name and change them,
// talk to the modal stack, make hot keys and labels, read strings and
// settings and fill the screen, called from the script as screens call them.
#include "ScriptedWindowFixture.h"

#include "core/windows/TButton.h"
#include "core/windows/TImage.h"
#include "core/windows/TText.h"
#include "core/windows/TWindowAnim.h"
#include "platform/app/Settings.h"

#include <string>

namespace {

// The fixture's constructor runs before a test body reaches RunWindows, so the string table is
// already on disk when the windows and their script start.
class BindingsTest : public ScriptedWindowTest {
protected:
    BindingsTest()
    {
        // A row holds the key in its first cell and the text in its second. %1 and %2 are the
        // places that GetString fills from its further arguments: 'SCORE' with 3 and 5 gives
        // "Score: 3 of 5".
        mTemp.Write("wd/assets/strings.xml",
                    "<Workbook><Table><Row><Cell><Data>SCORE</Data></Cell><Cell><Data>Score: %1 of %2</Data></Cell>"
                    "</Row></Table></Workbook>");
    }

    // A layer pushed as scripts push it; its id string.
    static std::string PushLayer(const char* name)
    {
        // The name is pasted between single quotes into Lua source, so a quote or a backslash in
        // it would change the expression.
        return Eval(std::string("PushModal('") + name + "')");
    }
};

TEST_F(BindingsTest, LabelsOfTextWindowsAndButtonsAndWhatElseAnswers)
{
    // GetLabel answers with a text even when it has no label to give: the name followed by the
    // reason. A script that shows the answer shows that text.
    RunWindows([](TWindowManager*) {
        // A leading '#' marks literal text, not a string key, and is not part of the label. The
        // button has no label of its own here; it answers with that of its child Text named
        // 'label'.
        Build("Text{ name = 'title', w = 100, h = 20, label = '#Welcome' }()"
              "Button{ name = 'ok', w = 60, h = 20, Text{ name = 'label', w = 60, h = 20, label = '#OK' } }()"
              "Window{ name = 'panel', w = 10, h = 10 }()");
        const char* const cases[][2] = {
            {"GetLabel('title')", "Welcome"},
            {"GetLabel('ok')", "OK"},
            {"GetLabel('panel')", "panel_is_not_a_TText_window_or_TButton"},
            {"GetLabel('missing')", "missing_is_not_found"},
        };
        for (const auto& c : cases)
            EXPECT_EQ(Eval(c[0]), c[1]) << c[0];
        // Eval takes one expression, so the calls are chained with "or". Lua goes on to the next
        // call only while the one before gives nil or false; a setter that returned true would cut
        // the chain short.
        Eval("SetLabel('title', 'Goodbye') or SetLabel('ok', 'Yes') or SetLabel('panel', 'ignored')");
        EXPECT_EQ(Eval("GetLabel('title') .. ' ' .. GetLabel('ok')"), "Goodbye Yes");
    });
}

TEST_F(BindingsTest, HotKeyLabels)
{
    RunWindows([](TWindowManager*) {
        // StripKeyFromLabel gives the label without its '&' and then '@' with the key, or an empty
        // key: '&Save' gives "Save" and "@S", while 'Sa&' has nothing after the mark and gives
        // "Sa" and "". With two arguments the label is the second. TagHotKey looks for the last
        // character of the key in the label, ignoring case, and underlines the first match:
        // 'ctrl-s' marks the S of "Save game". The doubled backslashes leave the decimal escapes
        // for Lua to decode.
        const char* const cases[][2] = {
            {"StripKeyFromLabel('&Save')", "Save @S"},
            {"StripKeyFromLabel('Save')", "Save "},
            {"StripKeyFromLabel('Save &as')", "Save as @a"},
            {"StripKeyFromLabel('Sa&')", "Sa "},
            {"StripKeyFromLabel('&\\195\\169t\\195\\169')", "\xc3\xa9t\xc3\xa9 "},
            {"StripKeyFromLabel('first', 'Ex&it')", "Exit @i"},
            {"TagHotKey('X', 'Exit')", "E<u>x</u>it"},
            {"TagHotKey('ctrl-s', 'Save game')", "<u>S</u>ave game"},
            {"TagHotKey('@a', 'Save as')", "S<u>a</u>ve as"},
            {"TagHotKey('', 'Exit')", "Exit"},
            {"TagHotKey('q', 'Exit')", "Exit"},
            // A byte of a character of several bytes is no hot key: the label stays whole.
            {"TagHotKey('@\\195\\169', '\\195\\169t\\195\\169')", "\xc3\xa9t\xc3\xa9"},
        };
        for (const auto& c : cases) {
            std::string expression = c[0];
            // The strip cases give two results, so they are joined with a blank inside a function
            // called on the spot. That is why a label without a key is expected with a blank at
            // its end.
            if (expression.rfind("Strip", 0) == 0)
                expression = "(function() local l, k = " + expression + " return l .. ' ' .. k end)()";
            EXPECT_EQ(Eval(expression), c[1]) << c[0];
        }
    });
}

TEST_F(BindingsTest, ScriptsPushLayersByNameAndCountTheDepth)
{
    RunWindows([](TWindowManager* manager) {
        // The screen counts as a layer, so the depth starts at 1 and two pushes make it 3.
        EXPECT_EQ(Eval("GetWindowDepth()"), "1");
        std::string id = PushLayer("options");
        EXPECT_EQ(id.size(), 8u);
        EXPECT_EQ(id, manager->GetTopModal()->GetIdString().CStr());
        EXPECT_EQ(std::string(manager->GetTopModal()->GetName().CStr()), "options");
        EXPECT_EQ(Eval("GetWindowDepth()"), "2");
        PushLayer("confirm");
        EXPECT_EQ(Eval("GetWindowDepth()"), "3");
        // Popped by name or id, down to and with that layer.
        Eval("DoPopModal('" + id + "')");
        // 'confirm' lay above 'options', so popping the lower one by its id takes both off and
        // leaves the screen.
        EXPECT_EQ(manager->GetTopModal(), manager->GetScreen());
    });
}

TEST_F(BindingsTest, DestroyingALayerOnTheStackPopsIt)
{
    RunWindows([](TWindowManager* manager) {
        // Two layers are needed, so that one can be destroyed from outside and the other by a
        // script running in the layer that it destroys.
        PushLayer("dialog");
        PushLayer("over");
        TWindow* screen = manager->GetScreen();
        // From the screen, and from the dialog's own script.
        Build("DestroyWindow('over')", screen);
        EXPECT_EQ(std::string(manager->GetTopModal()->GetName().CStr()), "dialog");
        Build("DestroyWindow('dialog')", manager->GetTopModal());
        EXPECT_EQ(manager->GetTopModal(), screen);
        EXPECT_EQ(manager->ModalCount(), 1);
        // Idle lets the deferred deletions happen. The mouse move and the frame after it would go
        // to a deleted layer if the manager still kept a pointer to one.
        Idle();
        MouseTo(5, 5);
        DrawFrame();
        EXPECT_EQ(manager->GetTopModal(), screen);
    });
}

TEST_F(BindingsTest, DestroyingAWindowDeletesItBeforeTheNextEvent)
{
    RunWindows([](TWindowManager* manager) {
        Build("Window{ name = 'panel', w = 50, h = 50, Window{ name = 'inner', w = 5, h = 5 } }()");
        auto* log = new TestWindow("witness");
        // The witness becomes a child of the panel and logs its own deletion, which shows when the
        // panel's whole subtree is really freed.
        manager->GetScreen()->FindChild("panel", -1)->AddChild(log, true);
        // A name that no window has is passed over; the script runs on.
        Build("DestroyWindow('panel') DestroyWindow('nothing')");
        // The panel can no longer be found at once, but its memory lives until Idle. A script may
        // therefore destroy a window whose code is still running.
        EXPECT_EQ(manager->GetScreen()->FindChild("panel", -1), nullptr);
        EXPECT_EQ(Count("witness:Deleted"), 0);
        Idle();
        EXPECT_EQ(Count("witness:Deleted"), 1);
    });
}

TEST_F(BindingsTest, AWindowDeletedWhileOnTheWindowStackLeavesNoCurrentWindow)
{
    RunWindows([](TWindowManager* manager) {
        TWindowScript* script = manager->GetScript();
        auto* panel = new TWindow();
        manager->GetScreen()->AddChild(panel, true);
        // The script's window stack holds the panel without keeping it alive: DeleteLater and Idle
        // free it while its entry is still there.
        script->PushWindow(panel);
        manager->DeleteLater(panel);
        Idle();
        // The entry reads as null after the deletion, not as a pointer to freed memory.
        EXPECT_EQ(script->GetCurrentWindow(), nullptr);
        // Building under no window makes nothing.
        EXPECT_EQ(script->DoLuaString("Window{ name = 'orphan', w = 5, h = 5 }()"), 0);
        EXPECT_EQ(manager->GetScreen()->FindChild("orphan", -1), nullptr);
        // The entry outlives its window, so the push above still needs its pop.
        script->PopWindow();
    });
}

TEST_F(BindingsTest, FocusGoesToTheNamedWindowOrToNone)
{
    RunWindows([](TWindowManager* manager) {
        Build("Window{ name = 'field', w = 5, h = 5 }()");
        Eval("RealSetFocus('field')");
        EXPECT_EQ(manager->GetFocus(), manager->GetScreen()->FindChild("field", -1));
        // An unknown name takes the focus away; it does not leave it on 'field'.
        Eval("SetFocus('nothing')");
        EXPECT_EQ(manager->GetFocus(), nullptr);
    });
}

TEST_F(BindingsTest, PicturesPositionsAndVisibility)
{
    RunWindows([](TWindowManager*) {
        // 'pic' is given a place but no size and no picture, so what it measures later comes from
        // the picture alone.
        Build("Bitmap{ name = 'pic', x = 3, y = 4 }() Window{ name = 'box', w = 20, h = 10 }()"
              "Button{ name = 'b', x = 100, y = 100, w = 20, h = 10 }()");
        EXPECT_EQ(Eval("ImageLoaded('pic')"), "false");
        Eval("SetBitmap('pic', 'buttons/up.png')");
        EXPECT_EQ(Eval("ImageLoaded('pic')"), "true");
        // The picture is 20 by 10 and the corner stays at (3, 4), so the right and bottom edges
        // are 23 and 14.
        EXPECT_EQ(Find<TImage>("pic")->GetRect(), TRect(3, 4, 23, 14));
        Eval("SetBitmap('pic', 'buttons/up.png', 2)");
        // A scale of 2 makes it 40 by 20 from the same corner: 3 + 40 = 43 and 4 + 20 = 24.
        EXPECT_EQ(Find<TImage>("pic")->GetRect(), TRect(3, 4, 43, 24));
        Eval("SetPosition('box', kCenter, kMax - 10)");
        // The screen is 320 by 240. Centring a width of 20 gives (320 - 20) / 2 = 150, and kMax
        // stands for the full height, so the top is 240 - 10 = 230.
        EXPECT_EQ(Find<TWindow>("box")->GetRect(), TRect(150, 230, 170, 240));
        Eval("SetPosition('box', -30, 5)");
        // A negative position counts back from the far edge: 320 - 30 = 290.
        EXPECT_EQ(Find<TWindow>("box")->GetRect(), TRect(290, 5, 310, 15));
        // Hiding a lit button puts it out.
        MouseTo(105, 105);
        EXPECT_EQ(Find<TButton>("b")->GetState(), TButton::kStateRollover);
        // The result tells whether a window of that name was found, not whether it is shown:
        // hiding 'b' gives true as well.
        EXPECT_EQ(Eval("EnableWindow('b', false)"), "true");
        EXPECT_EQ(Find<TButton>("b")->GetState(), TButton::kStateUp);
        EXPECT_FALSE(Find<TButton>("b")->IsShown());
        EXPECT_EQ(Eval("EnableWindow('b', true)"), "true");
        EXPECT_TRUE(Find<TButton>("b")->IsShown());
        EXPECT_EQ(Eval("EnableWindow('nothing', true)"), "false");
    });
}

TEST_F(BindingsTest, ToggleStatesReachEveryLayerFromTheTopDown)
{
    RunWindows([](TWindowManager* manager) {
        TWindow* screen = manager->GetScreen();
        // Both layers get a button of the same name, since the setter must reach both while the
        // getter answers from the topmost.
        Build("Button{ name = 'sound', type = kToggle, w = 10, h = 10 }()", screen);
        PushLayer("options");
        Build("Button{ name = 'sound', type = kToggle, w = 10, h = 10 }()"
              "Window{ name = 'plain', w = 10, h = 10 }()",
              manager->GetTopModal());
        auto* below = WindowCast<TButton>(screen->FindChild("sound", 1));
        auto* top = WindowCast<TButton>(manager->GetTopModal()->FindChild("sound", 1));
        // Were both lookups to find the same button, the checks on the lower one would say
        // nothing.
        ASSERT_TRUE(below && top && below != top);
        Eval("SetButtonToggleState('sound', true)");
        EXPECT_TRUE(top->IsChecked());
        EXPECT_TRUE(below->IsChecked());
        EXPECT_EQ(Eval("GetButtonToggleState('sound')"), "true");
        // The lower button stays checked, so the "false" that follows can come only from the top
        // one.
        top->SetChecked(false);
        EXPECT_EQ(Eval("GetButtonToggleState('sound')"), "false");
        EXPECT_EQ(Eval("GetButtonToggleState('plain') or GetButtonToggleState('nothing')"), "false");
    });
}

TEST_F(BindingsTest, CommandsGoOnlyToButtons)
{
    RunWindows([this](TWindowManager*) {
        Build("Button{ name = 'b', w = 10, h = 10 }() Window{ name = 'plain', w = 10, h = 10 }()");
        Eval("SetCommand('b', function() end) or SetCommand('plain', function() end)");
        EXPECT_NE(Find<TButton>("b")->GetAction(), nullptr);
        // A value that is neither a function nor nil is logged and leaves the earlier command in
        // place; nil is the way to remove a command.
        Eval("SetCommand('b', 42)");
        EXPECT_TRUE(LogHas("SetCommand: the command of 'b' is not a function"));
        EXPECT_NE(Find<TButton>("b")->GetAction(), nullptr);
        Eval("SetCommand('b', nil)");
        EXPECT_EQ(Find<TButton>("b")->GetAction(), nullptr);
    });
}

TEST_F(BindingsTest, HotKeysAreRegisteredOnTheTopLayer)
{
    RunWindows([](TWindowManager* manager) {
        PushLayer("dialog");
        // A nil or empty key must neither raise an error nor stop the chain. The real key is
        // looked up below in another case, as case does not matter in key names.
        Eval("_RegisterHotkey('Ctrl-S', 'save') or RegisterHotkey(nil, 'x') or RegisterHotkey('', 'y')");
        auto* top = manager->GetTopModal();
        EXPECT_EQ(std::string(top->FindHotKey("ctrl-S").CStr()), "save");
        EXPECT_EQ(std::string(top->FindHotKey("Y").CStr()), "");
    });
}

TEST_F(BindingsTest, ClearingTheTopLayerEmptiesIt)
{
    RunWindows([](TWindowManager* manager) {
        PushLayer("dialog");
        Build("Window{ name = 'a', x = 5, w = 10, h = 10 }()", manager->GetTopModal());
        auto* top = manager->GetTopModal();
        // The place and the timer are state that the layer has besides its children; clearing must
        // reset them too. The timer's pointer is kept to look for it in the task list afterwards.
        top->MoveTo(7, 8);
        top->SetTimer(10, true, true, false);
        TTask* timer = top->GetTimer();
        Eval("ClearModalChildren()");
        EXPECT_TRUE(top->GetChildren().empty());
        EXPECT_EQ(top->GetRect(), TRect(0, 0, 0, 0));
        EXPECT_FALSE(top->GetTasks().Contains(timer));
        // One more pass runs whatever the clearing deferred, with the emptied layer still on the
        // stack.
        Idle();
    });
}

TEST_F(BindingsTest, CloseMessagesAndMessagesToTheLayerBelow)
{
    RunWindows([](TWindowManager* manager) {
        auto* below = new TestModal("below");
        manager->PushModal(below);
        std::string id = PushLayer("dialog");
        // The close message is queued, so the layer leaves the stack during Idle and not inside
        // the script call.
        Build("PostMessage(CreateCloseMessage())", manager->GetTopModal());
        Idle();
        EXPECT_EQ(manager->GetTopModal(), below);
        PushLayer("again");
        // The log is emptied so that what 'below' received while the first dialog came and went is
        // not counted.
        WindowLog().clear();
        Eval("PostMessageToParent(CreateNamedMessage(kUserMessageBase + 1, 'hello'))");
        Idle();
        // The base for user messages is 1000, so kUserMessageBase + 1 shows as 1001.
        EXPECT_EQ(Messages(), std::vector<std::string>{"below:Message 1001 hello"});
    });
}

TEST_F(BindingsTest, StringsSettingsAndTime)
{
    RunWindows([](TWindowManager*) {
        SetSetting("difficulty", "2");
        // Places without an argument become empty, which leaves two blanks in "Score:  of ".
        // GetConfig gives its second argument for a setting that is absent, and a setting of "2"
        // counts as enabled.
        const char* const cases[][2] = {
            {"_GetString('#plain text', '', '', '', '', '')", "plain text"},
            {"GetString('SCORE', 3, 5)", "Score: 3 of 5"},
            {"GetString('SCORE')", "Score:  of "},
            {"GetConfig('difficulty', 'none') .. GetConfig('absent', 'none')", "2none"},
            {"IsEnabled('difficulty') and not IsEnabled('absent')", "true"},
            {"GetTimer()", "1000"},
        };
        for (const auto& c : cases)
            EXPECT_EQ(Eval(c[0]), c[1]) << c[0];
    });
}

TEST_F(BindingsTest, AFillPartlyOffTheScreenFillsThePartOnIt)
{
    RunWindows([](TWindowManager*) {
        PaintBackBuffer(0x000000);
        // Rectangles are left, top, right, bottom. A plain colour table holds parts from 0 to 1,
        // while Color takes them from 0 to 255, so {1, 0, 0, 1} is full red and Color(0, 0, 255)
        // full blue.
        Eval("FillRect({-10, -20, 30, 40}, {1, 0, 0, 1}) or FillRect({300, 230, 400, 300}, Color(0, 0, 255))");
        // Clipping to 320 by 240 moves the corner (-10, -20) to (0, 0) and the corner (400, 300)
        // to (320, 240).
        EXPECT_TRUE(Frame() ==
                    Expected(0x000000, {{TRect(0, 0, 30, 40), 0xFF0000}, {TRect(300, 230, 320, 240), 0x0000FF}}));
        // Entirely off the screen, or empty: nothing.
        Eval("FillRect({-50, 0, -1, 10}, {1, 1, 1, 1}) or FillRect({5, 5, 5, 9}, {1, 1, 1, 1}) or FillRect({}, {})");
        EXPECT_TRUE(Frame() ==
                    Expected(0x000000, {{TRect(0, 0, 30, 40), 0xFF0000}, {TRect(300, 230, 320, 240), 0x0000FF}}));
        // Drawing during a frame's update: UpdateWindow asks for the frame.
        DrawFrame();
        // The frame is drawn first, so that a request left over from before is not taken for the
        // one made here.
        Eval("UpdateWindow()");
        EXPECT_TRUE(TWindowManager::GetInstance()->IsDirty());
    });
}

}  // namespace
