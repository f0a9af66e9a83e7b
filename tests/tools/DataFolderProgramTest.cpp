// The game's program on a data folder that cannot take a save: a small file
// system of its own that is full, or read-only (mounted for the test when it
// runs as root; otherwise a folder without write permission stands for the
// read-only one). The player is told in the game's dialog why the progress
// cannot be stored, plays on, quits with status 0, and the players' file
// from before the session is still there.
#include "ProgramFixture.h"

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>

namespace {

class DataFolderProgramTest : public ProgramTest {
protected:
    DataFolderProgramTest()
        : mInstalled(mTemp / "install/ostravel"),
          mDataFolder(mTemp / (std::string("xdg/") + VL_PUBLISHER + "/" + VL_GAME_NAME))
    {
        namespace fs = std::filesystem;
        fs::create_directories(mTemp / "install");
        fs::create_directories(mDataFolder);
        fs::copy_file(VL_GAME_PROGRAM, mInstalled);
        fs::copy_file(VL_HARNESS_MODULE, mTemp / "install/vlHarness.so");
        fs::create_directory_symlink(VL_ASSET_DIR, mTemp / "install/assets");
        mEnvironment.emplace_back("VL_TEST_HARNESS_REPORT", mTemp / "report.txt");
        mEnvironment.emplace_back("VL_TEST_HARNESS_STEPS", "");
    }
    ~DataFolderProgramTest() override
    {
        chmod(mDataFolder.c_str(), 0755);
        if (mMounted)
            umount2(mDataFolder.c_str(), MNT_DETACH);
    }

    // A file system of its own for the data folder; false when this
    // process may not mount one.
    bool MountSmallFileSystem()
    {
        mMounted = geteuid() == 0 && mount("tmpfs", mDataFolder.c_str(), "tmpfs", 0, "size=1m,mode=0755") == 0;
        return mMounted;
    }

    int Play(const std::string& steps, int limit)
    {
        for (auto& [name, value] : mEnvironment)
            if (name == "VL_TEST_HARNESS_STEPS")
                value = steps;
        return Start({}, mInstalled)->Wait(limit);
    }
    std::string Report() const { return mTemp.Read("report.txt"); }

    // The first start makes the player Vintner and quits.
    void MakeThePlayer()
    {
        ASSERT_EQ(Play("wait 60 window playername\n"
                       "click-on playername\n"
                       "type Vintner\n"
                       "click-on ok\n"
                       "wait 20 text activeProfileName Vintner\n" +
                           Quit(),
                       kStartLimit + 60000),
                  0)
            << Report() << LogText();
    }
    static std::string Quit() { return "close\nwait 20 window yes\nclick-on yes\n"; }

    // A later start on the data folder as it is now: the notice and its
    // reason, OK, a career started and left by quitting.
    void PlayOnAndExpectTheNotice(const char* reason)
    {
        const std::string before = mTemp.Read(mDataFolder.substr(mTemp.Path().size() + 1) + "/prefs.dat");
        ASSERT_FALSE(before.empty());
        const std::string steps = std::string("wait 60 log The player is told that the progress cannot be saved (") +
                                  reason +
                                  ")\n"
                                  "wait 20 window panel\n"
                                  "click-on ok\n"
                                  "wait 20 text activeProfileName Vintner\n"
                                  "click 512,730\n"
                                  "click-on menuCareer\n"
                                  "wait 60 value state viewing_scene\n"
                                  "wait 20 window ok\n"
                                  "click-on ok\n"
                                  "wait 20 gone ok\n" +
                                  Quit();
        ASSERT_EQ(Play(steps, kStartLimit + 120000), 0) << Report();
        EXPECT_EQ(mTemp.Read(mDataFolder.substr(mTemp.Path().size() + 1) + "/prefs.dat"), before);
    }

    std::string mInstalled;
    std::string mDataFolder;
    bool mMounted = false;
};

TEST_F(DataFolderProgramTest, AFullDiskIsToldAndTheStoreFromBeforeIsKept)
{
    if (!MountSmallFileSystem())
        GTEST_SKIP() << "a full file system needs a small one mounted for the test, which only root may do here";
    ASSERT_NO_FATAL_FAILURE(MakeThePlayer());
    {
        // Fill the file system to the last byte.
        std::ofstream filler(mDataFolder + "/filler", std::ios::binary);
        const std::string block(4096, 'f');
        while (filler.write(block.data(), long(block.size())))
            filler.flush();
    }
    PlayOnAndExpectTheNotice("savefail_nospace");
}

TEST_F(DataFolderProgramTest, AReadOnlyDataFolderIsToldAndTheStoreFromBeforeIsKept)
{
    const bool mounted = MountSmallFileSystem();
    if (!mounted && geteuid() == 0)
        GTEST_SKIP() << "root ignores a folder's permissions, and no small file system could be mounted";
    ASSERT_NO_FATAL_FAILURE(MakeThePlayer());
    if (mounted)
        ASSERT_EQ(mount("tmpfs", mDataFolder.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=1m,mode=0755"), 0)
            << std::strerror(errno);
    else
        ASSERT_EQ(chmod(mDataFolder.c_str(), 0555), 0);
    PlayOnAndExpectTheNotice("savefail_noaccess");
}

// A data folder that cannot be made (an unwritable home; here the game's
// folder would lie under a regular file, which no one can make) is logged
// with its reason, and the player is told at start-up as of a failed save,
// then plays on: the first start asks for a name and quits with status 0.
TEST_F(DataFolderProgramTest, ADataFolderThatCannotBeMadeIsToldAndLogged)
{
    namespace fs = std::filesystem;
    const std::string publisher = mTemp / (std::string("xdg/") + VL_PUBLISHER);
    fs::remove_all(publisher);
    std::ofstream(publisher) << "a file where the folder would go";
    const std::string steps = std::string("wait 60 log The user data folder ") + mDataFolder +
                              "/ cannot be made (Not a directory); nothing can be saved\n"
                              "wait 60 log The player is told that the progress cannot be saved (savefail_other)\n"
                              "wait 20 window panel\n"
                              "click-on ok\n"
                              "wait 60 window playername\n"
                              "click-on playername\n"
                              "type Vintner\n"
                              "click-on ok\n"
                              "wait 20 text activeProfileName Vintner\n" +
                              Quit();
    ASSERT_EQ(Play(steps, kStartLimit + 60000), 0) << Report();
    EXPECT_TRUE(fs::is_regular_file(publisher));
}

}  // namespace
