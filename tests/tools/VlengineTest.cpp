/*
 * Starts the engine as a child process and judges it from outside, by its exit status, its log and
 * the files it or its modules leave behind. Each test first lays out scripts, settings, modules
 * and environment entries, then starts the program, since the child reads them from there on. A
 * run ends either because its main loop script posts the quit message or because the test sends
 * SIGTERM once the game is running. Trace files are read after the wait, when the child has
 * finished writing them.
 */
#include "FakeHost.h"
#include "ProgramFixture.h"

#include "platform/app/TSingleInstance.h"

#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// Run as the main loop script, this ends the game by itself with status 0, so a test that uses it
// needs no signal.
const char kQuitScript[] = "PostMessage(CreateNamedMessage(kQuitNow, \"\"))\n";

TEST_F(ProgramTest, StartsHeadlessRunsTheMainLoopScriptAndEndsWhenItPostsQuit)
{
    mTemp.Write("wd/assets/scripts/mainloop.lua", kQuitScript);
    auto run = StartInWorkFolder();
    EXPECT_EQ(run->Wait(kStartLimit), 0);
    EXPECT_TRUE(LogHas(std::string(VL_GAME_NAME) + ", version " + VL_VERSION + ".0."));
    EXPECT_TRUE(LogHas("Device identifier:"));
    EXPECT_FALSE(LogHas("Forcing Fullscreen"));
}

TEST_F(ProgramTest, ATerminationSignalEndsTheGameCleanly)
{
    auto run = StartInWorkFolder();
    // A SIGTERM that came before the program handles it would kill the child by default, and Wait
    // would give -2 instead of 0.
    ASSERT_TRUE(WaitUntilRunning()) << LogText();
    run->Signal(SIGTERM);
    EXPECT_EQ(run->Wait(kEndLimit), 0);
}

TEST_F(ProgramTest, AScriptErrorIsLoggedAndTheGameGoesOn)
{
    // Nothing here can post the quit message, so the run has to be ended by the signal below.
    mTemp.Write("wd/assets/scripts/mainloop.lua", "this is not Lua\n");
    auto run = StartInWorkFolder();
    ASSERT_TRUE(WaitUntilRunning());
    run->Signal(SIGTERM);
    EXPECT_EQ(run->Wait(kEndLimit), 0);
    EXPECT_TRUE(LogHas("mainloop.lua"));
}

TEST_F(ProgramTest, ASecondInstanceAsksTheFirstToTheFrontAndEndsWithStatusZero)
{
    // This process holds the instance lock of the program's data folder, as
    // a running first instance would.
    ScopedEnv runtime("XDG_RUNTIME_DIR", mTemp / "run");
    // The lock's identifier is made from this path, so it must name the very folder the program
    // uses; otherwise the two would not compete for one lock.
    const std::string dataFolder = mTemp / (std::string("xdg/") + VL_PUBLISHER + "/" + VL_GAME_NAME);
    TSingleInstance first(InstanceIdentifier(dataFolder.c_str()));
    ASSERT_TRUE(first.Acquire());
    auto second = StartInWorkFolder();
    EXPECT_EQ(second->Wait(kEndLimit), 0);
    EXPECT_TRUE(first.TakeFrontRequest());
    EXPECT_EQ(LogText(), "");  // it ended before it logged anything

    // "--multiple" runs beside it.
    auto multiple = StartInWorkFolder({"--multiple"});
    ASSERT_TRUE(WaitUntilRunning());
    multiple->Signal(SIGTERM);
    EXPECT_EQ(multiple->Wait(kEndLimit), 0);
    // The request taken above is used up, so a true here would mean that the "--multiple" start
    // had asked as well.
    EXPECT_FALSE(first.TakeFrontRequest());
}

TEST_F(ProgramTest, TwoStartsOfTheProgramLeaveOneRunning)
{
    auto first = StartInWorkFolder();
    // The first must be up before the second starts, or either of them could become the one that
    // stays.
    ASSERT_TRUE(WaitUntilRunning());
    auto second = StartInWorkFolder();
    EXPECT_EQ(second->Wait(kEndLimit), 0);
    EXPECT_TRUE(first->IsRunning());
    first->Signal(SIGTERM);
    EXPECT_EQ(first->Wait(kEndLimit), 0);
}

TEST_F(ProgramTest, AHostHandleThatNamesNoHostEndsTheStartWithStatus255)
{
    // The handle is a descriptor number in hexadecimal: "zz" has no such digit, and 7fffff is
    // 8388607, where no descriptor is open.
    for (const char* handle : {"-wnd=0", "-wnd=zz", "-wnd=7fffff"}) {
        auto run = StartInWorkFolder({handle});
        EXPECT_EQ(run->Wait(kEndLimit), 255) << handle;
    }
    EXPECT_EQ(LogText(), "");
}

TEST_F(ProgramTest, AHostThatHasGoneBeforeTheWindowExistsEndsTheStartWithStatus255)
{
    int ends[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
    // With this end closed before the start, the child inherits a valid socket whose peer is
    // already gone.
    close(ends[0]);
    char handle[32];
    std::snprintf(handle, sizeof handle, "-wnd=%x", ends[1]);
    auto run = StartInWorkFolder({handle});
    // The child has its own copy by now; closing this one before the start would leave it no
    // socket to inherit.
    close(ends[1]);
    EXPECT_EQ(run->Wait(kEndLimit), 255);
}

TEST_F(ProgramTest, InAKivPortalTheHostHearsTheStartAndTheGameWaitsForItsWord)
{
    mTemp.Write("wd/assets/scripts/mainloop.lua", kQuitScript);
    TFakeHost host;
    auto run = StartInWorkFolder({"-kiv", host.Switch()});
    std::vector<std::string> events;
    // The two events may arrive in separate batches, so they are gathered over several rounds,
    // each counted as 100 ms towards the limit.
    for (int waited = 0; events.size() < 2 && waited < kStartLimit; waited += 100) {
        host.WaitForRecords(100);
        for (const std::string& event : host.Events())
            events.push_back(event);
    }
    EXPECT_EQ(events, std::vector<std::string>({"LoadBroadcast(\"<data><percentcomplete>100</percentcomplete></data>\")",
                                                "SessionReady(\"<data></data>\")"}));
    // Held by the host: the main loop's script has not run.
    EXPECT_TRUE(run->IsRunning());
    // This message releases the game: its script then runs and posts quit, which gives the status
    // 0.
    host.Send(kHostUserMessage, 5);
    EXPECT_EQ(run->Wait(kStartLimit), 0);
}

TEST_F(InstalledProgramTest, TheMainLoopScriptSeesTheSettingsFileAndTheOptions)
{
    Install(VL_HANDLER_MODULE_DIR "/record.vlmod", "assets/recorder.vlmod");
    mTemp.Write("install/assets/settings.xml",
                "<settings><fromfile>yes</fromfile><fromoptions>file</fromoptions><vsync>1</vsync></settings>");
    // The script joins four settings into "yes command true 7": fromfile comes from the file,
    // fromoptions is in both places and the command line wins over "file", vsync 1 reads as true,
    // and memorymax is given by the options alone. A missing setting would show as "-".
    mTemp.Write("install/assets/scripts/mainloop.lua",
                std::string("SetState('seen', GetConfig('fromfile', '-') .. ' ' .. GetConfig('fromoptions', '-') .. "
                            "' ' .. tostring(IsEnabled('vsync')) .. ' ' .. GetConfig('memorymax', '-'))\n") +
                    kQuitScript);
    mEnvironment.emplace_back("VL_TEST_HANDLER_EVENTS", mTemp / "events.txt");
    auto run = Start({"options=fromoptions=command&memorymax=7"}, mInstalled);
    EXPECT_EQ(run->Wait(kStartLimit), 0);
    std::string events = mTemp.Read("events.txt");
    EXPECT_NE(events.find("cmdline=options=fromoptions=command&memorymax=7\n"), std::string::npos) << events;
    EXPECT_NE(events.find("seen=yes command true 7\n"), std::string::npos) << events;
    EXPECT_NE(events.find("loadbroadcast=0\nsessionready=0\n"), std::string::npos) << events;
    EXPECT_TRUE(LogHas("Device identifier:"));
}

TEST_F(InstalledProgramTest, TheTestHarnessBesideTheProgramMayReplaceTheCommandLine)
{
    Install(VL_HARNESS_MODULE, "vlHarness.so");
    // The replaced line supplies the work folder, which the shell's own argument does not; the
    // trace proves that the hook still saw the original.
    mEnvironment.emplace_back("VL_TEST_HARNESS_LINE", "-wd=" + (mTemp / "wd") + " --multiple");
    mEnvironment.emplace_back("VL_TEST_HARNESS_TRACE", mTemp / "harness.txt");
    auto run = Start({"--from-the-shell"}, mInstalled);
    ASSERT_TRUE(WaitUntilRunning());
    run->Signal(SIGTERM);
    EXPECT_EQ(run->Wait(kEndLimit), 0);
    EXPECT_EQ(mTemp.Read("harness.txt"), "hook saw [--from-the-shell], quit with its handle\n");
}

TEST_F(InstalledProgramTest, HandlerModulesOfTheInstalledAssetsAreLoadedAndReleased)
{
    Install(VL_HANDLER_MODULE_DIR "/record.vlmod", "assets/handler.vlmod");
    // copy_file does not create missing folders, so the user's folder has to exist first.
    std::filesystem::create_directories(mTemp / "xdg/" VL_PUBLISHER "/" VL_GAME_NAME);
    // The same module goes to both places, so a second one loaded from here would add another
    // "destroyed" line to the trace.
    std::filesystem::copy_file(VL_HANDLER_MODULE_DIR "/record.vlmod",
                               mTemp / "xdg/" VL_PUBLISHER "/" VL_GAME_NAME "/user.vlmod");
    mEnvironment.emplace_back("VL_TEST_HANDLER_TRACE", mTemp / "handlers.txt");
    auto run = Start({}, mInstalled);
    ASSERT_TRUE(WaitUntilRunning());
    run->Signal(SIGTERM);
    EXPECT_EQ(run->Wait(kEndLimit), 0);
    // One module: the copy in the user's folder is refused.
    EXPECT_EQ(mTemp.Read("handlers.txt"), "destroyed\n");
    EXPECT_TRUE(LogHas("Module refused"));
}

}  // namespace
