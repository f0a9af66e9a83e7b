#include "platform/app/TSingleInstance.h"

#include "TempFolder.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sched.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstddef>
#include <string>
#include <thread>

namespace {

class SingleInstanceTest : public ::testing::Test {
protected:
    SingleInstanceTest() : mRuntime(mTemp / "run"), mEnv("XDG_RUNTIME_DIR", mRuntime)
    {
        mkdir(mRuntime.c_str(), 0700);
    }

    TempFolder mTemp;
    std::string mRuntime;
    ScopedEnv mEnv;
};

TEST(InstanceIdentifierTest, IsTheLowerCaseProgramPathWithoutSeparators)
{
    EXPECT_STREQ(InstanceIdentifier("D:\\GAMES\\WINE\\GAME.EXE").CStr(), "dgameswinegame.exe");
    EXPECT_STREQ(InstanceIdentifier("/opt/Games/Wine/vlengine").CStr(), "optgameswinevlengine");
}

TEST_F(SingleInstanceTest, ASecondHolderIsRefusedAndItsFrontRequestReachesTheFirst)
{
    TSingleInstance first("optgameswinevlengine-test");
    ASSERT_TRUE(first.Acquire());
    EXPECT_EQ(first.GetLockFile(), TString((mRuntime + "/optgameswinevlengine-test_MUTEX").c_str()));
    EXPECT_FALSE(first.TakeFrontRequest());

    TSingleInstance second("optgameswinevlengine-test");
    EXPECT_FALSE(second.Acquire());
    EXPECT_TRUE(second.AskFirstToFront());
    EXPECT_TRUE(first.TakeFrontRequest());
    EXPECT_FALSE(first.TakeFrontRequest());

    // Another program file is another instance.
    TSingleInstance other("optgameswineother");
    EXPECT_TRUE(other.Acquire());
}

TEST_F(SingleInstanceTest, TheLockIsFreeAgainOnceReleasedAndNobodyListensThen)
{
    TSingleInstance first("releasedprogram");
    ASSERT_TRUE(first.Acquire());
    first.Release();
    TSingleInstance later("releasedprogram");
    EXPECT_FALSE(later.AskFirstToFront());
    EXPECT_TRUE(later.Acquire());
}

TEST_F(SingleInstanceTest, AVeryLongIdentifierStillLocksAndListens)
{
    std::string longName(400, 'x');
    TSingleInstance first(longName.c_str());
    ASSERT_TRUE(first.Acquire());
    TSingleInstance second(longName.c_str());
    EXPECT_FALSE(second.Acquire());
    EXPECT_TRUE(second.AskFirstToFront());
    EXPECT_TRUE(first.TakeFrontRequest());
}

// Two runs of the same long program path, each with its runtime folder (two
// test runs on one machine): each is an instance of its own and hears only
// its own front requests; so are two long paths that differ only at their start.
TEST_F(SingleInstanceTest, LongNamesKeepWhatMakesThemUnique)
{
    const std::string path(100, 'p');
    const std::string otherRuntime = mTemp / "run2";
    mkdir(otherRuntime.c_str(), 0700);
    TSingleInstance first(path.c_str());
    ASSERT_TRUE(first.Acquire());
    {
        ScopedEnv runtime("XDG_RUNTIME_DIR", otherRuntime);
        TSingleInstance second(path.c_str());
        ASSERT_TRUE(second.Acquire());
        EXPECT_TRUE(TSingleInstance(path.c_str()).AskFirstToFront());
        EXPECT_TRUE(second.TakeFrontRequest());
        EXPECT_FALSE(first.TakeFrontRequest());
    }
    EXPECT_TRUE(TSingleInstance(path.c_str()).AskFirstToFront());
    EXPECT_TRUE(first.TakeFrontRequest());

    const std::string longPath(400, 'q');
    TSingleInstance one(("a" + longPath).c_str());
    TSingleInstance other(("b" + longPath).c_str());
    EXPECT_TRUE(one.Acquire());
    EXPECT_TRUE(other.Acquire());
    EXPECT_NE(one.GetLockFile(), other.GetLockFile());
    EXPECT_TRUE(TSingleInstance(("b" + longPath).c_str()).AskFirstToFront());
    EXPECT_TRUE(other.TakeFrontRequest());
    EXPECT_FALSE(one.TakeFrontRequest());
}

TEST_F(SingleInstanceTest, ARuntimeFolderOthersCanWriteIsNotUsed)
{
    std::string shared = mTemp / "shared";
    mkdir(shared.c_str(), 0777);
    chmod(shared.c_str(), 0777);
    ScopedEnv runtime("XDG_RUNTIME_DIR", shared);
    ScopedEnv temp("TMPDIR", mTemp.Path());
    EXPECT_EQ(std::string(RuntimeFolder().CStr()), mTemp / ("vellacor-" + std::to_string(getuid())));
}

// The socket of this process that listens under a name ending in the text.
int ListeningSocketNamed(const std::string& ending)
{
    for (int fd = 3; fd < 1024; ++fd) {
        sockaddr_un address {};
        socklen_t size = sizeof address;
        if (getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0 || address.sun_family != AF_UNIX)
            continue;
        std::string name(address.sun_path + 1, size - offsetof(sockaddr_un, sun_path) - 1);
        if (name.size() >= ending.size() && name.compare(name.size() - ending.size(), ending.size(), ending) == 0)
            return fd;
    }
    return -1;
}

// A first instance that hangs up on each front request as soon as it comes:
// on one processor its thread, woken by the connection, mostly runs before
// the later start has written its request. Writing to the closed connection
// must not end the later start with SIGPIPE.
TEST_F(SingleInstanceTest, AFirstThatHangsUpBeforeTheRequestIsWrittenDoesNotEndTheLaterStart)
{
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(sched_getcpu(), &one);
        sched_setaffinity(0, sizeof one, &one);
        std::signal(SIGPIPE, SIG_DFL);
        TSingleInstance first("hangsupprogram");
        const int listening = first.Acquire() ? ListeningSocketNamed("hangsupprogram_WNDCLASS") : -1;
        if (listening < 0)
            _exit(2);
        std::atomic<bool> stop{false};
        std::thread hangUp([&] {
            for (pollfd wait{listening, POLLIN, 0}; !stop; poll(&wait, 1, 100))
                first.TakeFrontRequest();
        });
        int sent = 0;
        for (int i = 0; i < 500; ++i)
            sent += TSingleInstance("hangsupprogram").AskFirstToFront();
        stop = true;
        hangUp.join();
        _exit(sent < 500 ? 0 : 3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_FALSE(WIFSIGNALED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "2: no listening socket; 3: every request went through, none was refused";
}

}  // namespace
