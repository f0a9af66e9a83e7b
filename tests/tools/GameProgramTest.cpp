// The game's program end to end, installed with the content the build made
// and the test harness beside it: it starts into its title screen, asks
// before it quits and then ends with status 0; a second start while it runs
// ends at once, also with status 0. The frames it showed are kept as
// screenshots.
#include "FramePpm.h"
#include "ProgramFixture.h"

#include "platform/display/FramePng.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;

class GameProgramTest : public ProgramTest {
protected:
    GameProgramTest() : mInstalled(mTemp / "install/ostravel")
    {
        namespace fs = std::filesystem;
        fs::create_directories(mTemp / "install");
        fs::copy_file(VL_GAME_PROGRAM, mInstalled);
        fs::copy_file(VL_HARNESS_MODULE, mTemp / "install/vlHarness.so");
        fs::create_directory_symlink(VL_ASSET_DIR, mTemp / "install/assets");
    }

    // A frame the harness kept, also written as a screenshot.
    std::vector<uint32_t> Frame(const std::string& ppm, const std::string& shot)
    {
        int width = 0, height = 0;
        std::vector<uint32_t> frame = ReadPpm(mTemp.Read(ppm), width, height);
        EXPECT_EQ(width, kScreenWidth);
        EXPECT_EQ(height, kScreenHeight);
        if (width == kScreenWidth && height == kScreenHeight)
            WriteFramePng((std::string(VL_SCREENSHOT_DIR) + "/" + shot).c_str(), frame.data(), width, height, width);
        return frame;
    }

    std::string mInstalled;
};

TEST_F(GameProgramTest, StartsIntoTheTitleScreenAndQuitsWithStatusZeroWhenThePlayerSaysSo)
{
    // At the first start the game asks for the player's name: OK without
    // one is refused, a name is taken. A click on the vineyard finishes any
    // fade; then the title screen, its Quit button at the foot of the menu,
    // the question, and its answer Quit.
    mEnvironment.emplace_back("VL_TEST_HARNESS_STEPS",
                              "frame " + (mTemp / "name.ppm") + "\nclick 512,472\ntype Vintner\nframe " +
                                  (mTemp / "typed.ppm") + "\nclick 512,472\nclick 512,730\nframe " +
                                  (mTemp / "title.ppm") + "\nclick 830,626\nframe " + (mTemp / "question.ppm") +
                                  "\nclick 429,472\n");
    auto run = Start({}, mInstalled);
    // Generous: a loaded machine with the sanitizers runs the fades slowly.
    ASSERT_EQ(run->Wait(kStartLimit + 45000), 0) << LogText();

    Frame("name.ppm", "player-name.png");
    Frame("typed.ppm", "player-name-typed.png");
    const std::vector<uint32_t> title = Frame("title.ppm", "title-screen.png");
    const std::vector<uint32_t> question = Frame("question.ppm", "quit-question.png");
    ASSERT_EQ(title.size(), question.size());
    ASSERT_FALSE(title.empty());
    // The dialog's panel covers the middle of the screen; around it the title screen is unchanged.
    int changedInside = 0, changedOutside = 0;
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x) {
            const size_t at = size_t(y) * kScreenWidth + size_t(x);
            const bool inside = x >= 280 && x < 744 && y >= 242 && y < 526;
            const bool outside = x < 262 || x >= 762 || y < 224 || y >= 544;
            // The mouse pointer went from the vineyard to the Quit button, which lit up.
            const bool pointer = (x >= 690 && y >= 590 && y < 700) || (x >= 500 && x < 550 && y >= 720);
            changedInside += inside && title[at] != question[at];
            changedOutside += outside && !pointer && title[at] != question[at];
        }
    EXPECT_GT(changedInside, 464 * 284 / 2);
    EXPECT_EQ(changedOutside, 0);

    const std::string log = LogText();
    EXPECT_NE(log.find("A profile is made for Vintner"), std::string::npos) << log;
    EXPECT_EQ(log.find("#####"), std::string::npos) << log;
    EXPECT_EQ(log.find("Lua error"), std::string::npos) << log;
    EXPECT_EQ(log.find("ERROR"), std::string::npos) << log;
    EXPECT_EQ(log.find(VL_ENCRYPTION_KEY), std::string::npos) << "the cipher key is never logged";
}

TEST_F(GameProgramTest, ALaterStartShowsTheReturningPlayersNameAndLogo)
{
    // The first start makes the player Vintner and quits; the next one asks
    // for no name and shows the same title screen, plaque and all.
    const std::string quit = "click 830,626\nclick 429,472\n";
    mEnvironment.emplace_back("VL_TEST_HARNESS_STEPS", "click 512,472\ntype Vintner\nclick 512,472\nclick 512,730\nframe " +
                                                           (mTemp / "first.ppm") + "\n" + quit);
    ASSERT_EQ(Start({}, mInstalled)->Wait(kStartLimit + 45000), 0) << LogText();
    mEnvironment.back().second = "click 512,730\nframe " + (mTemp / "later.ppm") + "\n" + quit;
    ASSERT_EQ(Start({}, mInstalled)->Wait(kStartLimit + 45000), 0) << LogText();

    const std::vector<uint32_t> first = Frame("first.ppm", "title-screen-first-start.png");
    const std::vector<uint32_t> later = Frame("later.ppm", "title-screen-later-start.png");
    ASSERT_EQ(first.size(), later.size());
    ASSERT_FALSE(first.empty());
    // The plaque: the logo and the name on the band below it. The first
    // start shows it at once under the question; the later one fades it in
    // and the click ends the fade, which may leave a step of rounding.
    auto Near = [](uint32_t a, uint32_t b) {
        for (int shift = 0; shift < 24; shift += 8)
            if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 2)
                return false;
        return true;
    };
    int differing = 0;
    for (int y = 330; y < 560; ++y)
        for (int x = 80; x < 340; ++x)
            differing += !Near(first[size_t(y) * kScreenWidth + size_t(x)], later[size_t(y) * kScreenWidth + size_t(x)]);
    EXPECT_EQ(differing, 0);
    const std::string log = LogText();
    EXPECT_EQ(log.find("A profile is made for Vintner"), log.rfind("A profile is made for Vintner")) << log;
}

// The lock covers the player's data folder: a copy of the game installed
// in another folder hands over to the running one too, instead of writing
// the same players' file beside it.
TEST_F(GameProgramTest, ASecondStartEndsAtOnceWithStatusZero)
{
    namespace fs = std::filesystem;
    fs::create_directories(mTemp / "elsewhere");
    fs::copy_file(VL_GAME_PROGRAM, mTemp / "elsewhere/ostravel");
    fs::create_directory_symlink(VL_ASSET_DIR, mTemp / "elsewhere/assets");

    auto first = Start({}, mInstalled);
    ASSERT_TRUE(WaitUntilRunning()) << LogText();
    for (const std::string& program : {mInstalled, mTemp / "elsewhere/ostravel"}) {
        auto second = Start({}, program);
        EXPECT_EQ(second->Wait(kEndLimit), 0) << program;
    }
    EXPECT_TRUE(first->IsRunning());
    first->Signal(SIGKILL);
}

}  // namespace
