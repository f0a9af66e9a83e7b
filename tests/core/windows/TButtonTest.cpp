// Buttons built from script tables: their pictures per state, toggle and
// radio buttons, the click mask, what a press posts and runs, and the Return, Escape and hot keys of their modal layer.
#include "ScriptedWindowFixture.h"

#include "core/windows/TButton.h"
#include "core/windows/TText.h"
#include "platform/app/Settings.h"

#include <memory>
#include <string>

namespace {

using ButtonTest = ScriptedWindowTest;

// Builds buttons from script tables, drives them with mouse and key events, and reads the outcome
// from pixels, button states, recorded window messages and the script's queue. The four pictures
// have different colours, so one pixel inside the button tells which of them is drawn. A press is
// looked for in two places: in the log of the test windows when one of them receives it, otherwise
// in the script's queue. Tests that need a modal layer push it before they build the button into
// it.
const char kFourPictures[] = "graphics = { 'buttons/up.png', 'buttons/pressed.png', 'buttons/rollover.png', "
                             "'buttons/checked.png' }";

// A recording window of 200 x 100 in the parent's corner.
TestWindow* AddPanel(TWindow* parent)
{
    // The panel starts at the parent's corner, so a button at (10, 10) in it has the same position
    // in the parent, and a click at (15, 15) still hits it.
    auto* panel = new TestWindow("panel", TRect(0, 0, 200, 100));
    parent->AddChild(panel, true);
    return panel;
}

// A button of the type at (10, 10), 20 x 10, with the four pictures.
std::string ButtonTable(const std::string& name, const std::string& more = "")
{
    // The table gives no w or h: the button takes its size from its pictures. The name goes
    // between single quotes as it is, so it must not contain one; further keys go in after a
    // comma.
    return "Button{ name = '" + name + "', x = 10, y = 10, " + kFourPictures + (more.empty() ? "" : ", " + more) +
           " }()";
}

TEST_F(ButtonTest, APushButtonShowsItsUpPressedAndRolloverPictures)
{
    RunWindows([](TWindowManager*) {
        Build("Button{ name = 'push', x = 10, y = 10, graphics = { 'buttons/up.png', 'buttons/pressed.png', "
              "'buttons/rollover.png' } }()");
        auto* button = Find<TButton>("push");
        ASSERT_TRUE(button);
        // The picture is 20 x 10, so the right and bottom edges are 10 + 20 = 30 and 10 + 10 = 20.
        EXPECT_EQ(button->GetRect(), TRect(10, 10, 30, 20));
        EXPECT_EQ(PixelAt(15, 15), kRed);
        MouseTo(15, 15);
        EXPECT_EQ(PixelAt(15, 15), kBlue);
        Send(kEventMouseDown, 15, 15);
        EXPECT_EQ(PixelAt(15, 15), kGreen);
        Send(kEventMouseUp, 15, 15);
        // The release happens with the mouse still over the button, so it goes back to rollover
        // and not to up.
        EXPECT_EQ(button->GetState(), TButton::kStateRollover);
        EXPECT_EQ(PixelAt(15, 15), kBlue);
        // The click reached the script as kButtonPress named after the button.
        EXPECT_EQ(ScriptQueue(), "3 push");
        // Leaving must also end the button's listening to the mouse, or it would go on receiving
        // events from elsewhere on the screen.
        MouseTo(100, 100);
        EXPECT_EQ(PixelAt(15, 15), kRed);
        EXPECT_FALSE(TWindowManager::GetInstance()->IsMouseListener(button));
    });
}

TEST_F(ButtonTest, LeavingAPressedButtonCancelsTheClick)
{
    RunWindows([](TWindowManager*) {
        Build(ButtonTable("push"));
        Send(kEventMouseDown, 15, 15);
        // The move off the button comes between press and release. The release at (100, 100) then
        // finds the button up already, and no press may reach the script.
        MouseTo(100, 100);
        Send(kEventMouseUp, 100, 100);
        EXPECT_EQ(Find<TButton>("push")->GetState(), TButton::kStateUp);
        EXPECT_EQ(ScriptQueue().find("3 push"), std::string::npos);
    });
}

TEST_F(ButtonTest, AToggleClickedTwiceEndsUncheckedAndShowsPictureThreeOnACheckedRollover)
{
    RunWindows([](TWindowManager*) {
        Build(ButtonTable("toggle", "type = kToggle"));
        auto* toggle = Find<TButton>("toggle");
        // The click leaves the mouse over the button, so this is the checked rollover, picture 3
        // counted from 0: yellow.
        Click(15, 15);
        EXPECT_TRUE(toggle->IsChecked());
        EXPECT_EQ(PixelAt(15, 15), kYellow);
        MouseTo(100, 100);
        // Checked and up: the pressed picture.
        EXPECT_EQ(PixelAt(15, 15), kGreen);
        // Pressing a checked toggle shows the up picture, red, in advance of the unchecked state.
        // The check itself changes at the release, after which the mouse is over an unchecked
        // button: blue.
        Send(kEventMouseDown, 15, 15);
        EXPECT_EQ(PixelAt(15, 15), kRed);
        Send(kEventMouseUp, 15, 15);
        EXPECT_FALSE(toggle->IsChecked());
        EXPECT_EQ(PixelAt(15, 15), kBlue);
    });
}

TEST_F(ButtonTest, RadioGroupsStartAtBeginGroupEntries)
{
    RunWindows([](TWindowManager*) {
        Build("Window{ name = 'panel', w = 300, h = 40,"
              "  BeginGroup(), Button{ name = 'a', type = kRadio, on = true, w = 10, h = 10 },"
              "  Button{ name = 'b', type = kRadio, x = 20, w = 10, h = 10 },"
              "  Button{ name = 'c', type = kRadio, x = 40, w = 10, h = 10 },"
              "  BeginGroup(), Button{ name = 'd', type = kRadio, on = true, x = 60, w = 10, h = 10 },"
              "  Button{ name = 'e', type = kRadio, x = 80, w = 10, h = 10 },"
              "}()");
        // Joins the names of the checked buttons in a fixed order, so that one string compares
        // both groups at once.
        auto checked = [] {
            std::string names;
            for (const char* name : {"a", "b", "c", "d", "e"})
                if (Find<TButton>(name)->IsChecked())
                    names += name;
            return names;
        };
        // Checking the first button of the second group leaves the first group alone.
        EXPECT_EQ(checked(), "ad");
        // Button c covers x from 40 to 50, so (45, 5) hits it. It releases a, while d in the other
        // group stays: "ad" becomes "cd".
        Click(45, 5);
        EXPECT_EQ(checked(), "cd");
        Click(85, 5);
        EXPECT_EQ(checked(), "ce");
        // Clicking a checked radio button keeps it checked.
        Click(85, 5);
        EXPECT_EQ(checked(), "ce");
    });
}

TEST_F(ButtonTest, ARadioButtonWithoutAGroupStartReleasesNothing)
{
    RunWindows([](TWindowManager*) {
        // There is no BeginGroup here, so neither button has a group to search for others to
        // release. Both are built with on = true, and building b must leave a checked.
        Build("Window{ w = 100, h = 20, Button{ name = 'a', type = kRadio, on = true, w = 10, h = 10 },"
              "  Button{ name = 'b', type = kRadio, on = true, x = 20, w = 10, h = 10 } }()");
        EXPECT_TRUE(Find<TButton>("a")->IsChecked());
        EXPECT_TRUE(Find<TButton>("b")->IsChecked());
    });
}

TEST_F(ButtonTest, ScriptOptionsKeepTheirOwnMeanings)
{
    RunWindows([](TWindowManager*) {
        Build("Window{ w = 100, h = 20, BeginGroup(), Button{ name = 'first', type = kToggle, w = 10, h = 10 },"
              "  Button{ name = 'toParent', type = kToggle, sendToParent = true, default = true, x = 20, w = 10, "
              "h = 10 } }()");
        auto* first = Find<TButton>("first");
        auto* toParent = Find<TButton>("toParent");
        // BeginGroup marks the window that follows it with a flag of its own, even when that is a
        // toggle. The flag must not be mistaken for sendToParent.
        EXPECT_TRUE(first->GetFlags() & kWindowGroupStart);
        EXPECT_FALSE(first->SendsToParent());
        // default = true makes this the button for the Return key; it does not check the toggle,
        // nor does it set cancel or close.
        EXPECT_FALSE(toParent->IsChecked());
        EXPECT_TRUE(toParent->SendsToParent());
        EXPECT_TRUE(toParent->IsDefault());
        EXPECT_FALSE(toParent->IsCancel() || toParent->IsClose());
    });
}

TEST_F(ButtonTest, APressOutsideTheMaskStaysUpAndIsConsumed)
{
    // The mask has the size of the button and is black throughout, so no point of the button can
    // be clicked. It is written before the button that loads it is built.
    WritePicture("buttons/mask.png", 20, 10, 0x000000);
    RunWindows([](TWindowManager* manager) {
        // This window is added before the button and so lies behind it; its log shows which events
        // the button lets through.
        auto* behind = new TestWindow("behind", TRect(0, 0, 100, 100));
        manager->GetScreen()->AddChild(behind, true);
        Build(ButtonTable("masked", "mask = 'buttons/mask.png'"));
        auto* button = Find<TButton>("masked");
        EXPECT_TRUE(button->HasMask());
        Send(kEventMouseDown, 15, 15);
        // A press on the dark mask changes nothing in the button, yet it does not go on to the
        // window behind. A move does, so the two kinds of event must be kept apart.
        EXPECT_EQ(button->GetState(), TButton::kStateUp);
        EXPECT_FALSE(manager->IsMouseListener(button));
        EXPECT_TRUE(Lines("behind:MouseDown").empty());
        // A move over the dark mask is not the button's.
        MouseTo(16, 15);
        EXPECT_EQ(Lines("behind:MouseMove"), std::vector<std::string>{"behind:MouseMove 16,15"});
    });
}

TEST_F(ButtonTest, TheMaskSettingChoosesHowPointsMapOntoTheMask)
{
    // A 50 x 50 mask, dark but for the pixel (40, 40), on a 100 x 100 button.
    TPngSpec mask;
    mask.width = mask.height = 50;
    mask.colorType = PNG_COLOR_TYPE_RGB;
    mask.data.assign(50 * 50 * 3, 0);
    // Rows hold 50 pixels of 3 bytes, so the pixel (40, 40) starts at byte (40 * 50 + 40) * 3 =
    // 6120; its three channels are set to white.
    for (int c = 0; c < 3; ++c)
        mask.data[(40 * 50 + 40) * 3 + size_t(c)] = 255;
    mTemp.Write("wd/assets/buttons/dot.png", EncodePng(mask));
    RunWindows([](TWindowManager*) {
        Build("Button{ name = 'big', w = 100, h = 100, mask = 'buttons/dot.png' }()");
        auto* button = Find<TButton>("big");
        // With "1" a point is scaled by mask size over button size: 80 * 50 / 100 = 40. With "0"
        // the ratio is turned round: 20 * 100 / 50 = 40, while 80 gives 160, beyond the mask's 50
        // pixels. A point that lands outside the mask misses, just as one on a dark pixel does.
        struct Case {
            const char* setting;
            TPoint point;
            bool misses;
        } cases[] = {
            {"1", {80, 80}, false},  // (40, 40)
            {"1", {20, 20}, true},   // (10, 10)
            {"0", {20, 20}, false},  // (40, 40)
            {"0", {80, 80}, true},   // (160, 160): outside the mask
            {"0", {0, 0}, true},
            {"0", {100, 20}, true},  // outside the button
        };
        // The same button is asked under both settings, so a changed setting must take effect
        // without building the button again.
        for (const Case& c : cases) {
            SetSetting("fixbuttonmask", c.setting);
            EXPECT_EQ(button->MissesClickArea(c.point), c.misses) << c.setting << " " << c.point.x << "," << c.point.y;
        }
    });
}

TEST_F(ButtonTest, ACloseButtonPostsTheCloseOfItsDialogAndThenItsPress)
{
    RunWindows([](TWindowManager* manager) {
        auto* dialog = new TestModal("dialog");
        manager->PushModal(dialog);
        TestWindow* panel = AddPanel(dialog);
        Build(ButtonTable("ok", "close = true"), panel);
        // The id is copied before the click, because the click pops the dialog and the pointer may
        // not be used after that.
        std::string id = dialog->GetIdString().CStr();
        Click(15, 15);
        // Had the press come first, it would have reached the panel: the
        // close popped the dialog first, and the press went to the script.
        EXPECT_EQ(Messages(), std::vector<std::string>{"dialog:Message 1 " + id});
        EXPECT_EQ(ScriptQueue(), "3 ok");
        // The script learns which button closed the dialog from gReturnValue, which holds the
        // button's name.
        EXPECT_EQ(Eval("gReturnValue"), "ok");
        EXPECT_EQ(manager->GetTopModal(), manager->GetScreen());
    });
}

TEST_F(ButtonTest, ASendToParentButtonTalksToTheLayerBelow)
{
    RunWindows([](TWindowManager* manager) {
        auto* below = new TestModal("below");
        manager->PushModal(below);
        manager->PushModal(new TestModal("dialog"));
        // The button sits in the top layer, whose window records messages too. The single line
        // from "below" therefore also shows that the button's own dialog was passed over.
        Build(ButtonTable("tell", "sendToParent = true"), manager->GetTopModal());
        Click(15, 15);
        EXPECT_EQ(Messages(), std::vector<std::string>{"below:Message 3 tell"});
    });
}

// Takes its button out of the tree, as a command that closes a panel would.
class RemovingAction : public TButton::Action {
public:
    // The action runs inside the button's own press, so the button must outlive the call.
    // DeleteLater puts the deletion off; a plain delete would leave the press running on a
    // destroyed object.
    void Execute(TButton* button) override { TWindowManager::GetInstance()->DeleteLater(button); }
};

TEST_F(ButtonTest, AnActionThatRemovesItsButtonMakesThePressReportIt)
{
    RunWindows([](TWindowManager* manager) {
        TestWindow* panel = AddPanel(manager->GetScreen());
        Build(ButtonTable("gone"), panel);
        auto* button = Find<TButton>("gone");
        button->SetAction(new RemovingAction);
        // The button is first brought into the pressed state. Otherwise the checks that it ends up
        // and no listener would hold without the press having done anything.
        MouseTo(15, 15);
        Send(kEventMouseDown, 15, 15);
        // The press ends in OnMouseLeave: the button is up and no listener.
        EXPECT_FALSE(button->DoClick());
        EXPECT_EQ(button->GetState(), TButton::kStateUp);
        EXPECT_FALSE(manager->IsMouseListener(button));
        Idle();
        // Its message had no window left to go to.
        EXPECT_TRUE(Messages().empty());
        EXPECT_EQ(manager->GetScreen()->FindChild("gone", -1), nullptr);
    });
}

TEST_F(ButtonTest, ThePressOfAButtonStillInTheTreeReportsIt)
{
    RunWindows([](TWindowManager*) {
        Build(ButtonTable("stays"));
        auto* button = Find<TButton>("stays");
        // Press answers true when the button was removed during its action, and false when it is
        // still in the tree. A caller needs this to know whether it may go on working with the
        // button.
        EXPECT_FALSE(button->Press());
        button->SetAction(new RemovingAction);
        EXPECT_TRUE(button->Press());
    });
}

TEST_F(ButtonTest, AScriptCommandRunsAndKnowsItsButtonByName)
{
    RunWindows([](TWindowManager*) {
        // A name that would end a long string and run code if it were pasted
        // into script text.
        const std::string name = "x]] gHacked = true --";
        // The message loop is started before the click, so that the command has run by the time
        // its effects are read.
        StartMessageLoop();
        Build("gPressed = {} Button{ name = '" + name +
              "', x = 10, y = 10, w = 20, h = 10, command = function() "
              "table.insert(gPressed, GetButtonName()) end }()");
        Click(15, 15);
        // The whole name must come back as plain data. Had it been run as code, gHacked would be
        // true instead of nil; the count of 1 shows that the command ran once for the click.
        EXPECT_EQ(Eval("gPressed[1]"), name);
        EXPECT_EQ(Eval("gHacked"), "nil");
        EXPECT_EQ(Eval("table.getn(gPressed)"), "1");
    });
}

TEST_F(ButtonTest, ACommandThatIsNoFunctionIsRefused)
{
    RunWindows([this](TWindowManager*) {
        Build("Button{ name = 'odd', w = 20, h = 10, command = 'not a function' }()");
        // The button itself is still built and can be found; it just has no action, and the log
        // names it.
        EXPECT_EQ(Find<TButton>("odd")->GetAction(), nullptr);
        EXPECT_TRUE(LogHas("TButton 'odd': its command is not a function"));
    });
}

TEST_F(ButtonTest, ACommandMayGiveItsButtonAnotherCommand)
{
    RunWindows([](TWindowManager*) {
        StartMessageLoop();
        // The first command replaces itself while it is running, so the running function must stay
        // alive until it returns. The second click then runs the new one, which gives "first
        // second ".
        Build("gRuns = '' Button{ name = 'b', x = 10, y = 10, w = 20, h = 10, command = function() "
              "gRuns = gRuns .. 'first '  SetCommand('b', function() gRuns = gRuns .. 'second ' end) end }()");
        Click(15, 15);
        Click(15, 15);
        EXPECT_EQ(Eval("gRuns"), "first second ");
    });
}

TEST_F(ButtonTest, TheLabelIsTheTextWindowNamedLabelInside)
{
    RunWindows([](TWindowManager*) {
        Build("Button{ name = 'b', w = 80, h = 20, Text{ name = 'label', w = 80, h = 20, label = 'Start' } }()");
        auto* button = Find<TButton>("b");
        EXPECT_EQ(std::string(button->GetLabel().CStr()), "Start");
        // SetLabel writes through to the text window inside the button. A button without such a
        // child has no place for a label and reads as an empty string.
        button->SetLabel("Stop");
        EXPECT_EQ(std::string(Find<TText>("label")->GetText().CStr()), "Stop");
        Build("Button{ name = 'bare', w = 10, h = 10 }()");
        EXPECT_EQ(std::string(Find<TButton>("bare")->GetLabel().CStr()), "");
    });
}

TEST_F(ButtonTest, ReturnAndEscapePressTheDefaultAndCancelButtons)
{
    RunWindows([](TWindowManager* manager) {
        auto* dialog = new TestModal("dialog");
        manager->PushModal(dialog);
        TestWindow* panel = AddPanel(dialog);
        Build("Button{ name = 'ok', default = true, w = 20, h = 10 }()"
              "Button{ name = 'cancel', cancel = true, x = 30, w = 20, h = 10 }()",
              panel);
        // 13 and 27 are the character codes of Return and Escape. No mouse event is sent, so the
        // presses can come from the keys alone.
        Send(kEventChar, 0, 0, 13);
        Send(kEventChar, 0, 0, 27);
        // The press posts kButtonPress; the key also reaches the focus as the default action.
        EXPECT_EQ(Lines("panel:Message 3"), (std::vector<std::string>{"panel:Message 3 ok", "panel:Message 3 cancel"}));
        // A hidden default button is not pressed.
        Find<TButton>("ok")->SetFlags(0);
        // The log still holds the press of the first Return, so it is cleared before the key is
        // sent again. With the button hidden, the key still reaches the dialog as one default
        // action.
        WindowLog().clear();
        Send(kEventChar, 0, 0, 13);
        EXPECT_TRUE(Lines("panel:Message 3").empty());
        EXPECT_EQ(Lines("dialog:Message 2").size(), 1u);
    });
}

TEST_F(ButtonTest, AHotKeyClicksItsButton)
{
    RunWindows([](TWindowManager* manager) {
        auto* dialog = new TestModal("dialog");
        manager->PushModal(dialog);
        Build(ButtonTable("exit", "type = kToggle"), dialog);
        // The '@' in the key's name stands for Alt, and the small x matches the event's capital
        // 'X'. The button is named, not pointed to, so it is built first.
        Build("RegisterHotkey('@x', 'exit')", dialog);
        Send(kEventKeyDown, 0, 0, 'X', kModAlt);
        auto* button = Find<TButton>("exit");
        // A click: the toggle flips and kButtonPress is posted.
        EXPECT_TRUE(button->IsChecked());
        EXPECT_EQ(Lines("dialog:Message 3"), std::vector<std::string>{"dialog:Message 3 exit"});
    });
}

}  // namespace
