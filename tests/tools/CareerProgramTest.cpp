// The game's program quits while a career runs: the window tree, with the
// career in it, goes after the game's main function has deleted the player
// state, the settings and the profile store. The program runs on the content
// the build made, but for its main script, which starts a career for a new
// player and asks to quit a moment later.
#include "ProgramFixture.h"

#include <filesystem>
#include <string>

namespace {

const char kMainLoop[] =
    "MakeDialog{ MainMenu{ name = 'mainmenu', x = 0, y = 0, w = 1024, h = 768 } }\n"
    "CreateProfile( 'Tester' )\n"
    "SetActiveProfile( 'Tester' )\n"
    // A career's quests have their own GetState (the career's state): the
    // game-state object's is kept aside first.
    "local GetGameState = GetState\n"
    "MakeDialog{ Carreer{} }\n"
    "DebugOut( 'career running: ' .. type( SaveBeforeQuit ) .. ' ' .. GetGameState( 'PlayedSimpleGame' ) )\n"
    "return function()\n"
    "\tPause( 300 )\n"
    "\tPostMessage( CreateNamedMessage( kQuitNow, '' ) )\n"
    "\twhile true do WaitForMessage() end\n"
    "end\n";

class CareerProgramTest : public ProgramTest {
protected:
    // The working folder's assets: the build's, with the test's main script.
    CareerProgramTest()
    {
        namespace fs = std::filesystem;
        const fs::path built(VL_ASSET_DIR);
        const fs::path assets = mTemp / "wd/assets";
        for (const fs::directory_entry& entry : fs::directory_iterator(built))
            if (entry.path().filename() != "scripts")
                fs::create_symlink(entry.path(), assets / entry.path().filename());
        fs::create_directories(assets / "scripts");
        for (const fs::directory_entry& entry : fs::directory_iterator(built / "scripts"))
            if (entry.path().filename() != "mainloop.lua")
                fs::create_symlink(entry.path(), assets / "scripts" / entry.path().filename());
        mTemp.Write("wd/assets/scripts/mainloop.lua", kMainLoop);
    }
};

TEST_F(CareerProgramTest, QuittingWhileACareerRunsEndsWithStatusZero)
{
    auto run = Start({"-wd=" + (mTemp / "wd")}, VL_GAME_PROGRAM);
    ASSERT_EQ(run->Wait(kStartLimit + kEndLimit), 0) << LogText();
    const std::string log = LogText();
    EXPECT_NE(log.find("career running: function 1"), std::string::npos) << log;
    EXPECT_EQ(log.find("Lua error"), std::string::npos) << log;
}

}  // namespace
