// The engine's program end to end with a dialog: a main loop script shows
// the backdrop and opens the question dialog of tests/tools/dialog with
// DisplayDialog, the test harness module beside the program clicks its OK
// button as a player would, and the dialog's answer reaches the log. The
// frame of the open dialog is the backdrop's pixels around the panel and,
// on the panel, the expected picture of the dialog.
#include "FramePpm.h"
#include "GoldenImage.h"
#include "ProgramFixture.h"

#include "core/base/Geometry.h"
#include "platform/display/FramePng.h"

#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;
// The panel, centred; the OK button in it.
const TRect kPanel(302, 254, 722, 514);
constexpr int kOkX = 512;
constexpr int kOkY = 459;

class DialogProgramTest : public InstalledProgramTest {
protected:
    DialogProgramTest()
    {
        UseAssetFolder(VL_DIALOG_FOLDER, {"gui/backdrop.png", "gui/dialog/panel.png", "gui/buttons/normal.png",
                                          "gui/buttons/pressed.png", "gui/buttons/hover.png"});
        Install(VL_HARNESS_MODULE, "vlHarness.so");
    }
};

TEST_F(DialogProgramTest, TheOpenDialogIsClickedAndItsAnswerReachesTheLog)
{
    mEnvironment.emplace_back("VL_TEST_HARNESS_CLICK", std::to_string(kOkX) + "," + std::to_string(kOkY));
    mEnvironment.emplace_back("VL_TEST_HARNESS_CLICK_FRAME", mTemp / "dialog.ppm");
    auto run = Start({"-wd=" + (mTemp / "wd")}, mInstalled);
    ASSERT_EQ(run->Wait(kStartLimit + 10000), 0) << LogText();
    EXPECT_TRUE(LogHas("The dialog returned ok")) << LogText();
    EXPECT_FALSE(LogHas("Lua error")) << LogText();

    int width = 0, height = 0;
    std::vector<uint32_t> frame = ReadPpm(mTemp.Read("dialog.ppm"), width, height);
    ASSERT_EQ(width, kScreenWidth);
    ASSERT_EQ(height, kScreenHeight);
    std::string shot = std::string(VL_SCREENSHOT_DIR) + "/dialog.png";
    WriteFramePng(shot.c_str(), frame.data(), width, height, width);

    TPicture backdrop;
    ASSERT_TRUE(ReadPicturePng(std::string(VL_ASSET_DIR) + "/gui/backdrop.png", &backdrop));
    TPicture dialog;
    dialog.width = kPanel.Width();
    dialog.height = kPanel.Height();
    int differing = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint32_t got = frame[size_t(y) * size_t(width) + size_t(x)];
            if (x >= kPanel.left && x < kPanel.right && y >= kPanel.top && y < kPanel.bottom)
                dialog.argb.push_back(0xFF000000u | got);
            else
                differing += got != (backdrop.At(x, y) & 0xFFFFFFu);
        }
    EXPECT_EQ(differing, 0) << "pixels around the dialog differ from the backdrop (" << shot << ")";
    EXPECT_TRUE(MatchesGolden("tools/golden", "dialog", dialog)) << shot;
}

}  // namespace
