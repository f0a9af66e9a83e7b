// The engine's program end to end with entry fields and a slider: a main
// loop script opens the winery dialog of tests/tools/entry, the test harness
// module beside the program types markup into the first field, Tab, a name
// with a backslash into the second, drags the slider's knob and clicks OK as
// a player would. What was typed reaches the log as it was typed, and the
// frame shows it as it was typed, the knob moved along.
#include "FramePpm.h"
#include "GoldenImage.h"
#include "ProgramFixture.h"

#include "core/base/Geometry.h"
#include "platform/display/FramePng.h"

#include <string>
#include <vector>

namespace {

// The panel, centred on the 1024 x 768 screen; the slider and the OK button in it.
const TRect kPanel(302, 254, 722, 514);
// The knob starts at a quarter of the slider's travel (174 px) and goes to
// three quarters: the pointer's place along the 200 px slider.
constexpr int kSliderLeft = 302 + 156;
constexpr int kKnobY = 254 + 144 + 13;
constexpr int kKnobStartX = kSliderLeft + 43 + 13;
constexpr int kKnobEndX = kSliderLeft + 150;

class EntryProgramTest : public InstalledProgramTest {
protected:
    EntryProgramTest()
    {
        UseAssetFolder(VL_ENTRY_FOLDER,
                       {"gui/backdrop.png", "gui/dialog/panel.png", "gui/dialog/field.png", "gui/buttons/normal.png",
                        "gui/buttons/pressed.png", "gui/buttons/hover.png", "gui/slider/rail_top.png",
                        "gui/slider/rail_middle.png", "gui/slider/rail_bottom.png", "gui/slider/knob_normal.png",
                        "gui/slider/knob_hover.png"});
        Install(VL_HARNESS_MODULE, "vlHarness.so");
    }
};

TEST_F(EntryProgramTest, TypedMarkupIsKeptAndShownAsTypedAndTheKnobFollowsTheDrag)
{
    const std::string frame = mTemp / "entry.ppm";
    mEnvironment.emplace_back("VL_TEST_HARNESS_STEPS",
                              "type <b>x</b>\n"
                              "key tab\n"
                              "type Douro & Sons\\\n"
                              // Past the travel's end and back: the knob stops where the drag ends.
                              "drag " + std::to_string(kKnobStartX) + "," + std::to_string(kKnobY) + " " +
                                  std::to_string(kSliderLeft + 240) + "," + std::to_string(kKnobY + 20) + " " +
                                  std::to_string(kKnobEndX) + "," + std::to_string(kKnobY) + "\n"
                              "frame " + frame + "\n"
                              "click 512,462\n");
    auto run = Start({"-wd=" + (mTemp / "wd")}, mInstalled);
    ASSERT_EQ(run->Wait(kStartLimit + 30000), 0) << LogText();
    EXPECT_TRUE(LogHas("Name [<b>x</b>], town [Douro & Sons\\]")) << LogText();
    EXPECT_TRUE(LogHas("The dialog returned ok")) << LogText();
    EXPECT_FALSE(LogHas("Lua error")) << LogText();
    EXPECT_FALSE(LogHas("ERROR")) << LogText();

    int width = 0, height = 0;
    std::vector<uint32_t> pixels = ReadPpm(mTemp.Read("entry.ppm"), width, height);
    ASSERT_EQ(width, 1024);
    ASSERT_EQ(height, 768);
    std::string shot = std::string(VL_SCREENSHOT_DIR) + "/entry.png";
    WriteFramePng(shot.c_str(), pixels.data(), width, height, width);
    TPicture dialog;
    dialog.width = kPanel.Width();
    dialog.height = kPanel.Height();
    for (int y = kPanel.top; y < kPanel.bottom; ++y)
        for (int x = kPanel.left; x < kPanel.right; ++x)
            dialog.argb.push_back(0xFF000000u | pixels[size_t(y) * size_t(width) + size_t(x)]);
    EXPECT_TRUE(MatchesGolden("tools/golden", "entry", dialog)) << shot;
}

}  // namespace
