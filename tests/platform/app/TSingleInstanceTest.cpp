#include "platform/app/TSingleInstance.h"

#include "TempFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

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

TEST_F(SingleInstanceTest, ARuntimeFolderOthersCanWriteIsNotUsed)
{
    std::string shared = mTemp / "shared";
    mkdir(shared.c_str(), 0777);
    chmod(shared.c_str(), 0777);
    ScopedEnv runtime("XDG_RUNTIME_DIR", shared);
    ScopedEnv temp("TMPDIR", mTemp.Path());
    EXPECT_EQ(std::string(RuntimeFolder().CStr()), mTemp / ("vellacor-" + std::to_string(getuid())));
}

}  // namespace
