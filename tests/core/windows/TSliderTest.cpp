// Sliders built from script tables under a recording panel: orientation,
// thickness and the thumb's place, dragging and clicks on the rail with the
// messages the panel hears, and the rail's pixels.
#include "ScriptedWindowFixture.h"

#include "core/windows/TImage.h"
#include "core/windows/TSlider.h"

#include <string>
#include <vector>

namespace {

// Builds sliders from script styles and checks their geometry, their answers to the mouse and
// their drawing. Slider puts each one in a fresh panel that covers the screen, so the messages a
// slider sends its parent show up in the log under the panel's name. Tests that build one slider
// per case call RemovePanel between cases, because the sliders are all named "s" and are looked up
// by that name.
class SliderTest : public ScriptedWindowTest {
protected:
    static constexpr uint32_t kThumbRoll = 0x8040A0;

    SliderTest()
    {
        WritePicture("slider/top.png", 8, 4, kRed);
        WritePicture("slider/mid.png", 8, 8, kGreen);
        WritePicture("slider/bot.png", 8, 4, kBlue);
        // The two thumb pictures have the same size, so hovering changes the colour at a pixel but
        // not the thumb's place.
        WritePicture("slider/thumb.png", 16, 20, kYellow);
        WritePicture("slider/roll.png", 16, 20, kThumbRoll);
    }

    // A panel over the screen with one slider "s" of the style in it.
    static TSlider* Slider(const std::string& style)
    {
        TWindow* screen = TWindowManager::GetInstance()->GetScreen();
        auto* panel = new TestWindow("panel", TRect(0, 0, kWidth, kHeight));
        screen->AddChild(panel, true);
        Build("Slider{ name = 's', " + style + " }()", panel);
        auto* slider = Find<TSlider>("s");
        WindowLog().clear();
        return slider;
    }
    // The slider's panel goes, with the slider.
    static void RemovePanel(TSlider* slider)
    {
        // The panel is detached first and deleted later by the manager; Idle lets that happen
        // before the next case builds its own "s".
        TWindow* panel = slider->GetParent();
        panel->GetParent()->RemoveChild(panel);
        TWindowManager::GetInstance()->DeleteLater(panel);
        Idle();
    }
    static std::string ThumbStyle()
    {
        return "sliderimage = 'slider/thumb.png', sliderrollimage = 'slider/roll.png'";
    }
};

TEST_F(SliderTest, TheOrientationThicknessAndValuePlaceTheThumb)
{
    // The longer side sets the direction unless hslider does, and the pictures set the thickness:
    // the thumb's scaled size across plus the absolute yoffset, as in 16 * 0.5 + 3 = 11, or the
    // rail's scaled width, 8 * 3 = 24. The thumb travels the length less its own: 200 - 20 = 180,
    // so value 0.5 puts it at 90; across, 200 - 16 = 184 and 0.25 gives 46. Values outside 0 to 1
    // are clamped.
    const struct {
        const char* style;
        bool horizontal;
        TRect slider;
        TPoint thumb;
    } cases[] = {
        {"x = 10, y = 10, w = 16, h = 200, value = 0.5", false, TRect(10, 10, 26, 210), {0, 90}},
        {"x = 10, y = 10, w = 16, h = 200, value = 2", false, TRect(10, 10, 26, 210), {0, 180}},
        {"x = 10, y = 10, w = 16, h = 200, value = -1", false, TRect(10, 10, 26, 210), {0, 0}},
        {"w = 200, h = 16, value = 0.25", true, TRect(0, 0, 200, 20), {46, 0}},
        {"w = 200, h = 160, hslider = 0, value = 1", false, TRect(0, 0, 16, 160), {0, 140}},
        {"w = 100, h = 200, hslider = 1, value = 1", true, TRect(0, 0, 100, 20), {84, 0}},
        {"w = 16, h = 100, yoffset = 3", false, TRect(0, 0, 19, 100), {3, 0}},
        {"w = 16, h = 100, yoffset = -3, scale = 0.5", false, TRect(0, 0, 11, 100), {-3, 0}},
        {"w = 16, h = 100, railmid = 'slider/mid.png', scale = 3, sliderimage = ''", false, TRect(0, 0, 24, 100),
         {0, 0}},
    };
    RunWindows([&](TWindowManager*) {
        for (const auto& c : cases) {
            TSlider* slider = Slider(ThumbStyle() + ", " + c.style);
            ASSERT_TRUE(slider) << c.style;
            EXPECT_EQ(slider->IsHorizontal(), c.horizontal) << c.style;
            EXPECT_EQ(slider->GetRect(), c.slider) << c.style;
            EXPECT_EQ(slider->GetThumb()->GetRect().left, c.thumb.x) << c.style;
            EXPECT_EQ(slider->GetThumb()->GetRect().top, c.thumb.y) << c.style;
            // The value set at init tells nobody.
            EXPECT_TRUE(Messages().empty()) << c.style;
            RemovePanel(slider);
        }
    });
}

TEST_F(SliderTest, TheThumbIsDraggedProportionallyAndStopsAtTheEnds)
{
    RunWindows([](TWindowManager* manager) {
        TSlider* slider = Slider("x = 10, y = 10, w = 16, h = 200, " + ThumbStyle());
        EXPECT_EQ(PixelAt(18, 15), kYellow);
        MouseTo(18, 15);
        EXPECT_EQ(PixelAt(18, 15), kThumbRoll);
        Send(kEventMouseDown, 18, 15);
        EXPECT_TRUE(slider->IsDragging());
        // The value is the mouse's distance from the slider's top over its whole length, whatever
        // point of the thumb was grabbed: (60 - 10) / 200 = 0.25, which puts the thumb at 0.25 *
        // 180 = 45. Positions beyond either end clamp to 0 or 1.
        const struct {
            int y;
            float value;
            int thumbTop;
        } moves[] = {{110, 0.5f, 90}, {-50, 0.0f, 0}, {400, 1.0f, 180}, {60, 0.25f, 45}};
        for (const auto& m : moves) {
            // Dragging goes on away from the slider too.
            MouseTo(200, m.y);
            EXPECT_FLOAT_EQ(slider->GetValue(), m.value) << m.y;
            EXPECT_EQ(slider->GetThumb()->GetRect().top, m.thumbTop) << m.y;
        }
        EXPECT_EQ(Count("panel:Message 9 s"), 4);
        // The pixel is 5 below the thumb's top, which is 45 down a slider that starts at 10. The
        // thumb keeps its hover picture during the drag although the mouse is at x 200.
        EXPECT_EQ(PixelAt(18, 10 + 45 + 5), kThumbRoll);
        Send(kEventMouseUp, 200, 60);
        EXPECT_FALSE(slider->IsDragging());
        EXPECT_EQ(Count("panel:Message 10 s"), 1);
        EXPECT_FALSE(manager->IsMouseListener(slider));
        EXPECT_EQ(PixelAt(18, 10 + 45 + 5), kYellow);
    });
}

TEST_F(SliderTest, AClickOnTheRailPagesAndKeepsTheValue)
{
    RunWindows([](TWindowManager*) {
        TSlider* slider = Slider("x = 10, y = 10, w = 16, h = 200, value = 0.5, " + ThumbStyle());
        // At value 0.5 the thumb covers 90 to 110 along the slider, so a click at 150 lies after
        // it (message 12) and one at 30 before it (message 11). The slider only reports these and
        // leaves its value to the parent.
        Click(18, 10 + 150);
        Click(18, 10 + 30);
        // The thumb's leading edge counts as after it.
        Send(kEventMouseDown, 18, 10 + 90);
        EXPECT_TRUE(slider->IsDragging());
        Send(kEventMouseUp, 18, 10 + 90);
        EXPECT_EQ(Messages(),
                  (std::vector<std::string>{"panel:Message 12 s", "panel:Message 11 s", "panel:Message 10 s"}));
        EXPECT_FLOAT_EQ(slider->GetValue(), 0.5f);

        // Without thumb pictures the rail still pages.
        TSlider* bare = Slider("x = 100, y = 10, w = 8, h = 100, railmid = 'slider/mid.png'");
        Click(104, 60);
        EXPECT_EQ(Messages(), (std::vector<std::string>{"panel:Message 12 s"}));
        EXPECT_FLOAT_EQ(bare->GetValue(), 0.0f);
    });
}

TEST_F(SliderTest, SetValueTellsTheParentOnEveryCallThatIsNotSilent)
{
    RunWindows([](TWindowManager*) {
        TSlider* slider = Slider("w = 16, h = 100, " + ThumbStyle());
        // Four calls give three messages: repeating 0.3 reports again, the silent 0.7 does not,
        // and 5.0 reports and is clamped to 1.
        slider->SetValue(0.3f, false);
        slider->SetValue(0.3f, false);
        slider->SetValue(0.7f, true);
        slider->SetValue(5.0f, false);
        EXPECT_EQ(Messages(), (std::vector<std::string>{"panel:Message 9 s", "panel:Message 9 s", "panel:Message 9 s"}));
        EXPECT_FLOAT_EQ(slider->GetValue(), 1.0f);
    });
}

TEST_F(SliderTest, TheRailIsDrawnFromItsThreePicturesCentredAcross)
{
    // The end pictures keep their length of 4 and the middle one fills the rest, here 14 to 106. A
    // horizontal rail uses the same pictures turned, so the 8 x 4 top becomes 4 x 8 at the left.
    const struct {
        const char* placement;
        TRect top, mid, bottom;
    } cases[] = {
        // Thickness 16 (yoffset 16 and no thumb; the pictures' width at
        // scale 0.5 is less): the 8 wide pictures lie 4 in.
        {"x = 10, y = 10, w = 16, h = 100", TRect(14, 10, 22, 14), TRect(14, 14, 22, 106), TRect(14, 106, 22, 110)},
        {"x = 10, y = 150, w = 100, h = 16", TRect(10, 154, 14, 162), TRect(14, 154, 106, 162),
         TRect(106, 154, 110, 162)},
    };
    RunWindows([&](TWindowManager*) {
        for (const auto& c : cases) {
            TSlider* slider =
                Slider(std::string(c.placement) + ", railtop = 'slider/top.png', railmid = 'slider/mid.png', "
                                                  "railbot = 'slider/bot.png', yoffset = 16, scale = 0.5");
            PaintBackBuffer(0);
            DrawFrame();
            std::vector<uint32_t> frame = Frame();
            std::vector<uint32_t> expected = Expected(0, {{c.top, kRed}, {c.mid, kGreen}, {c.bottom, kBlue}});
            // Comparing the whole corner that holds both placements also catches pixels drawn
            // outside the rail.
            int differing = 0;
            for (int y = 0; y < 200; ++y)
                for (int x = 0; x < 200; ++x)
                    differing += frame[size_t(y) * kWidth + size_t(x)] != expected[size_t(y) * kWidth + size_t(x)];
            EXPECT_EQ(differing, 0) << c.placement;
            RemovePanel(slider);
        }
    });
}

}  // namespace
