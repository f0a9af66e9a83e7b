// The engine's program end to end: a main loop script that builds a screen
// of "Bitmap" tables, and the frame the program presents, taken by the test
// harness module beside it, against the pixels the pictures must give.
#include "BitmapScene.h"
#include "FramePpm.h"
#include "ProgramFixture.h"

#include "platform/display/FramePng.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;

// The screen, then a few frames' wait before the script asks to quit.
const char kWaitThenQuit[] = R"(
return function()
	for i = 1, 25 do
		WaitForMessage( 20 )
	end
	PostMessage( CreateNamedMessage( kQuitNow, "" ) )
end
)";

TEST_F(InstalledProgramTest, AMainLoopScriptsBitmapScreenIsThePresentedFrame)
{
    Install(VL_HARNESS_MODULE, "vlHarness.so");
    bitmap_scene::WritePictures(mTemp, "wd/assets", kScreenWidth, kScreenHeight);
    mTemp.Write("wd/assets/scripts/mainloop.lua", bitmap_scene::Script() + kWaitThenQuit);
    mEnvironment.emplace_back("VL_TEST_HARNESS_FRAME", mTemp / "frame.ppm");
    auto run = Start({"-wd=" + (mTemp / "wd")}, mInstalled);
    ASSERT_EQ(run->Wait(kStartLimit), 0) << LogText();
    int width = 0, height = 0;
    std::vector<uint32_t> got = ReadPpm(mTemp.Read("frame.ppm"), width, height);
    ASSERT_EQ(width, kScreenWidth);
    ASSERT_EQ(height, kScreenHeight);
    std::string shot = std::string(VL_SCREENSHOT_DIR) + "/bitmap-screen.png";
    WriteFramePng(shot.c_str(), got.data(), width, height, width);
    std::vector<uint32_t> want = bitmap_scene::ExpectedFrame(kScreenWidth, kScreenHeight);
    EXPECT_TRUE(got == want) << bitmap_scene::Differences(got, want, width) << " (" << shot << ")";
    EXPECT_FALSE(LogHas("Lua error")) << LogText();
}

}  // namespace
