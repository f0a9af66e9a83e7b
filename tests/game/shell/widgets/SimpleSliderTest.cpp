// The lists' scroll bar in the running window system, with a thumb picture
// of the test's own: where a value puts the thumb and the scrolled list,
// the glide of a step and its number of ticks, steps that add up, and drags
// that pin at the ends, also with no travel at all.
#include "core/windows/ScriptedWindowFixture.h"

#include "platform/renderer/TTexture.h"
#include "shell/widgets/TSimpleSlider.h"

#include <string>

namespace {

class SimpleSliderTest : public ScriptedWindowTest {
protected:
    SimpleSliderTest()
    {
        WritePicture("gui/thumb.png", 20, 40, kRed);
        WritePicture("gui/wide.png", 40, 20, kRed);
        WritePicture("gui/long.png", 20, 200, kRed);
    }
    // A slider on the track at (10, 20)-(30, 220) of a layer, its list of
    // the given height in a viewport 400 high.
    struct Rig {
        TSimpleSlider* slider = nullptr;
        TWindow* list = nullptr;
    };
    static Rig Make(int listHeight, const char* thumb = "gui/thumb.png")
    {
        auto* layer = new TestModal("layer");
        TWindowManager::GetInstance()->PushModal(layer);
        Rig rig;
        rig.list = new TWindow();
        rig.list->Resize(100, listHeight);
        layer->AddChild(rig.list, true);
        rig.slider = static_cast<TSimpleSlider*>(TSimpleSlider::Create());
        rig.slider->SetTexture(TTexture::Get(thumb, 0), 1.0f);
        rig.slider->SetOrientation(TSimpleSlider::kVertical);
        rig.slider->SetTrack(TRect(10, 20, 30, 220));
        rig.slider->SetScrolledWindow(rig.list);
        rig.slider->SetViewport(TPoint{0, 0}, TPoint{300, 400});
        layer->AddChild(rig.slider, true);
        return rig;
    }
    // Ticks until the glide ends; how many it took.
    static int Glide(TSimpleSlider* slider)
    {
        int ticks = 0;
        while (slider->GetValue() != slider->GetTarget() && ticks < 100) {
            Advance(TSimpleSlider::kTick);
            Idle();
            ++ticks;
        }
        return ticks;
    }
};

TEST_F(SimpleSliderTest, TheValuePlacesTheThumbOnItsTrackAndTheListInItsViewport)
{
    const struct {
        int listHeight;
        float value;
        int thumbTop;
        int listTop;
    } cases[] = {
        {600, 0.5f, 100, -100},
        {600, 1.0f, 180, -200},
        {600, 0.0f, 20, 0},
        {300, 1.0f, 180, 0},  // a list that fits stays at the viewport's top
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.listHeight) + " at " + std::to_string(c.value));
        RunWindows([&](TWindowManager*) {
            Rig rig = Make(c.listHeight);
            rig.slider->SetValue(c.value);
            EXPECT_EQ(rig.slider->GetRect(), TRect(10, c.thumbTop, 30, c.thumbTop + 40));
            EXPECT_EQ(rig.list->GetRect().top, c.listTop);
            EXPECT_EQ(rig.list->GetRect().left, 0);
        });
    }
    // Across: the thumb moves right and the list left.
    RunWindows([&](TWindowManager*) {
        Rig rig = Make(100, "gui/wide.png");
        rig.list->Resize(500, 100);
        rig.slider->SetOrientation(TSimpleSlider::kHorizontal);
        rig.slider->SetTrack(TRect(0, 0, 240, 20));
        rig.slider->SetValue(0.5f);
        EXPECT_EQ(rig.slider->GetRect().left, 100);
        EXPECT_EQ(rig.list->GetRect().left, -100);
    });
}

TEST_F(SimpleSliderTest, AStepGlidesFortyPercentAPassAndQuickStepsAddUp)
{
    RunWindows([&](TWindowManager*) {
        Rig rig = Make(600);
        rig.slider->StepForward();
        EXPECT_EQ(rig.slider->GetTarget(), 0.25f);
        Advance(TSimpleSlider::kTick);
        Idle();
        EXPECT_FLOAT_EQ(rig.slider->GetValue(), 0.1f);
        EXPECT_EQ(Glide(rig.slider) + 1, 12) << "a quarter ends on the 12th tick";
        EXPECT_EQ(rig.slider->GetValue(), 0.25f);
        EXPECT_EQ(rig.list->GetRect().top, -50);

        rig.slider->SetValue(0.0f);
        rig.slider->ScrollTo(1.0f);
        EXPECT_EQ(Glide(rig.slider), 15) << "the whole range on the 15th";

        rig.slider->SetValue(0.0f);
        rig.slider->StepForward();
        Advance(TSimpleSlider::kTick);
        Idle();
        rig.slider->StepForward();
        EXPECT_EQ(rig.slider->GetTarget(), 0.5f) << "from the target, not the value";
        Glide(rig.slider);
        EXPECT_EQ(rig.slider->GetValue(), 0.5f);
        rig.slider->SetValue(0.9f);
        rig.slider->StepForward();
        EXPECT_EQ(rig.slider->GetTarget(), 1.0f);
        rig.slider->SetValue(0.1f);
        rig.slider->StepBack();
        EXPECT_EQ(rig.slider->GetTarget(), 0.0f);
    });
}

TEST_F(SimpleSliderTest, ADragSetsTheValueAtOnceAndPinsAtTheEnds)
{
    RunWindows([&](TWindowManager*) {
        Rig rig = Make(600);
        rig.slider->SetValue(0.5f);
        Send(kEventMouseMove, 20, 110);
        Send(kEventMouseDown, 20, 110);
        EXPECT_TRUE(rig.slider->IsDragging());
        Send(kEventMouseMove, 20, 150);
        EXPECT_FLOAT_EQ(rig.slider->GetValue(), 0.75f);
        EXPECT_EQ(rig.slider->GetTarget(), rig.slider->GetValue());
        Send(kEventMouseMove, 20, 235);
        EXPECT_EQ(rig.slider->GetValue(), 1.0f) << "pinned at the end";
        EXPECT_EQ(rig.slider->GetRect().top, 180);
        Send(kEventMouseMove, 20, 2);
        EXPECT_EQ(rig.slider->GetValue(), 0.0f) << "pinned at the start";
        EXPECT_EQ(rig.list->GetRect().top, 0);
        Send(kEventMouseUp, 20, 2);
        EXPECT_FALSE(rig.slider->IsDragging());
        Send(kEventMouseMove, 20, 150);
        EXPECT_EQ(rig.slider->GetValue(), 0.0f) << "no drag after the release";
    });
    // A thumb as long as its track has no travel: the value stays 0.
    RunWindows([&](TWindowManager*) {
        Rig rig = Make(600, "gui/long.png");
        Send(kEventMouseMove, 20, 100);
        Send(kEventMouseDown, 20, 100);
        Send(kEventMouseMove, 20, 130);
        EXPECT_EQ(rig.slider->GetValue(), 0.0f);
        EXPECT_EQ(rig.slider->GetRect().top, 20);
        Send(kEventMouseUp, 20, 130);
    });
}

}  // namespace
