// The tooltip button: its layers from a family of pictures, its tooltip
// above the pointer inside the screen, one hover sound per hover, buttons
// whose rectangles overlap but whose masks do not, and its tooltip's end.
#include "TooltipFixture.h"

#include "ImageEncoders.h"
#include "core/windows/TImage.h"
#include "shell/widgets/TTooltipButton.h"

namespace {

// A tooltip that counts its deletions.
class CountedTooltip : public TWindow {
public:
    // The counter belongs to the test and the destructor writes through the reference, so each
    // counted tooltip must be gone before that counter is.
    explicit CountedTooltip(int& deletions) : mDeletions(deletions) { mRect = TRect(0, 0, 120, 40); }
    ~CountedTooltip() override { ++mDeletions; }

private:
    int& mDeletions;
};

class TooltipButtonTest : public TooltipTest {
protected:
    // A 200 x 100 mask whose columns from `bright` to `bright + 100` are white.
    void WriteMask(const std::string& name, int bright)
    {
        TPngSpec spec;
        spec.width = 200;
        spec.height = 100;
        spec.colorType = PNG_COLOR_TYPE_RGB;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 200; ++x) {
                // The range is half open. With `bright` 0 the white columns are 0 to 99, with 100
                // they are 100 to 199, so the two masks share no column and leave none uncovered.
                const uint8_t value = x >= bright && x < bright + 100 ? 255 : 0;
                spec.data.insert(spec.data.end(), {value, value, value});
            }
        mTemp.Write("wd/assets/" + name, EncodePng(spec));
    }

    // The tooltip is handed over before the button joins `parent`. From then on the button is the
    // parent's child, so a test that deletes it removes it from the parent first.
    static TTooltipButton* AddButton(TWindow* parent, const char* name, TWindow* tooltip)
    {
        auto* button = new TTooltipButton();
        button->SetName(name);
        button->SetTooltip(tooltip);
        parent->AddChild(button, true);
        return button;
    }
};

TEST_F(TooltipButtonTest, TheTooltipStandsAboveAndRightOfThePointerInsideTheScreen)
{
    // The first case shows the plain offset for a 120 x 40 tooltip: x is 300 + 5 and y is 200 - 40
    // - 5. In the second, 1005 + 120 would pass 1024 and 30 - 45 is negative, so both coordinates
    // are clamped.
    const struct {
        TPoint pointer;
        TPoint expected;
    } cases[] = {
        {{300, 200}, {305, 155}},
        // Off the right edge and above the top: 1024 - 120, then 0.
        {{1000, 30}, {904, 0}},
    };
    RunWindows([&](TWindowManager*) {
        TestWindow* stage = Stage();
        auto* tooltip = new TestWindow("label", TRect(0, 0, 120, 40));
        TTooltipButton* button = AddButton(stage, "building", tooltip);
        button->Resize(1024, 768);
        // The window was made as "label", so the name it bears now was given to it when the button
        // took it over.
        EXPECT_EQ(std::string(tooltip->GetName().CStr()), "tooltipwindow");
        for (const auto& c : cases) {
            // The move goes straight to the button, not through the manager. The button covers the
            // whole stage, so its coordinates and the stage's are the same.
            EXPECT_TRUE(button->OnMouseMove(c.pointer));
            EXPECT_EQ(tooltip->GetParent(), stage);
            EXPECT_EQ(stage->GetChildren().front(), tooltip) << "in front of the other buildings";
            EXPECT_EQ(Corner(tooltip), std::make_pair(c.expected.x, c.expected.y));
            button->OnMouseLeave();
            EXPECT_EQ(tooltip->GetParent(), nullptr) << "detached, not deleted";
        }
    });
}

TEST_F(TooltipButtonTest, TheHoverSoundPlaysOncePerHover)
{
    RunWindows([&](TWindowManager*) {
        TestWindow* stage = Stage();
        TTooltipButton* button = AddButton(stage, "building", new TestWindow("label", TRect(0, 0, 120, 40)));
        button->Resize(400, 300);
        // Five moves, at x 10 to 50, stay inside the 400 wide button and therefore make one hover.
        for (int x = 10; x < 60; x += 10)
            button->OnMouseMove(TPoint{x, 20});
        EXPECT_EQ(PlayingVoices(TTooltipButton::kHoverSound), 1);
        button->OnMouseLeave();
        button->OnMouseMove(TPoint{10, 20});
        // Only voices still playing are counted, so 2 means that the first sound goes on while the
        // second starts.
        EXPECT_EQ(PlayingVoices(TTooltipButton::kHoverSound), 2) << "a new hover, a new sound";
        button->OnMouseLeave();
    });
}

TEST_F(TooltipButtonTest, OverlappingButtonsShowTheTooltipOfTheMaskUnderThePointer)
{
    WriteMask("scenes/test/left_hit.png", 0);
    WriteMask("scenes/test/right_hit.png", 100);
    WritePicture("scenes/test/left_up.png", 200, 100, kRed);
    WritePicture("scenes/test/right_up.png", 200, 100, kBlue);
    RunWindows([&](TWindowManager*) {
        TestWindow* stage = Stage();
        auto* leftLabel = new TestWindow("leftLabel", TRect(0, 0, 40, 10));
        auto* rightLabel = new TestWindow("rightLabel", TRect(0, 0, 40, 10));
        TTooltipButton* left = AddButton(stage, "left", leftLabel);
        left->SetImages("scenes/test/", "left");
        TTooltipButton* right = AddButton(stage, "right", rightLabel);
        right->SetImages("scenes/test/", "right");
        // Both buttons take their size from the 200 x 100 pictures and lie exactly on each other,
        // so only the masks can decide which one is hit.
        ASSERT_EQ(left->GetRect(), TRect(0, 0, 200, 100));
        ASSERT_EQ(right->GetRect(), TRect(0, 0, 200, 100));

        MouseTo(50, 50);
        EXPECT_TRUE(left->IsHovered());
        EXPECT_FALSE(right->IsHovered());
        EXPECT_EQ(leftLabel->GetParent(), stage);

        // Column 150 is black in the left mask and white in the right one. The checks follow a
        // second move within the same white half, so they describe the state after both moves.
        MouseTo(150, 50);
        MouseTo(152, 50);
        EXPECT_FALSE(left->IsHovered());
        EXPECT_EQ(leftLabel->GetParent(), nullptr);
        EXPECT_TRUE(right->IsHovered());
        EXPECT_EQ(rightLabel->GetParent(), stage);
        // Leaving takes the label off the stage before the windows are torn down.
        right->OnMouseLeave();
    });
}

TEST_F(TooltipButtonTest, LayersComeFromThePicturesNamedAfterTheButton)
{
    // No "_down" picture is written, which is what the check on layers 1 and 2 needs.
    for (const char* state : {"up", "over", "overon"})
        WritePicture(std::string("scenes/test/house_") + state + ".png", 30, 20, kGreen);
    WritePicture("scenes/test/house_hit.png", 30, 20, 0xFFFFFF);
    RunWindows([&](TWindowManager*) {
        TestWindow* stage = Stage();
        TTooltipButton* push = AddButton(stage, "push", new TWindow());
        push->SetImages("scenes/test/", "house");
        EXPECT_EQ(push->GetRect(), TRect(0, 0, 30, 20));
        ASSERT_EQ(push->GetLayer(2).size(), 1u);
        // Without "_down" the rolled-over picture shows pressed too.
        EXPECT_EQ(push->GetLayer(1), push->GetLayer(2));
        EXPECT_TRUE(push->GetLayer(3).empty()) << "\"_overon\" is a toggle button's";
        EXPECT_EQ(push->GetLayer(0).size(), 1u);
        EXPECT_TRUE(push->HasMask());

        TTooltipButton* toggle = AddButton(stage, "toggle", new TWindow());
        // The type is set before the pictures are named. The same files then fill layer 3, which
        // stayed empty for the push button.
        toggle->SetType(TButton::kToggleButton);
        toggle->SetImages("scenes/test/", "house");
        EXPECT_EQ(toggle->GetLayer(3).size(), 1u);
    });
}

TEST_F(TooltipButtonTest, AShownTooltipIsDeletedOnceWhateverGoesFirst)
{
    RunWindows([&](TWindowManager*) {
        TestWindow* stage = Stage();
        int deletions = 0;

        // The parent goes while the tooltip shows in it.
        auto* host = new TestWindow("host", TRect(0, 0, 1024, 768));
        stage->AddChild(host, true);
        TTooltipButton* button = AddButton(host, "building", new CountedTooltip(deletions));
        button->Resize(200, 200);
        button->OnMouseMove(TPoint{20, 20});
        ASSERT_TRUE(button->IsHovered());
        // Removing the host first gives it back to the test, which then deletes it. The shown
        // tooltip is a child of the host and also known to the button, so this deletion can reach
        // it from two sides.
        stage->RemoveChild(host);
        delete host;
        EXPECT_EQ(deletions, 1);

        // The button leaves its parent while hovered and goes alone.
        deletions = 0;
        host = new TestWindow("host", TRect(0, 0, 1024, 768));
        stage->AddChild(host, true);
        button = AddButton(host, "building", new CountedTooltip(deletions));
        button->Resize(200, 200);
        button->OnMouseMove(TPoint{20, 20});
        // The tooltip still belongs to this hover when its button is taken out. It must neither
        // stay behind in the host nor be deleted twice.
        host->RemoveChild(button);
        delete button;
        EXPECT_EQ(deletions, 1);
        EXPECT_EQ(host->GetChildren().size(), 0u);

        // Not hovered: the button owns its tooltip.
        deletions = 0;
        // The host of the previous step is empty again and is used once more. Without a hover the
        // tooltip has no parent, so only the button can delete it.
        button = AddButton(host, "building", new CountedTooltip(deletions));
        host->RemoveChild(button);
        delete button;
        EXPECT_EQ(deletions, 1);
    });
}

}  // namespace
