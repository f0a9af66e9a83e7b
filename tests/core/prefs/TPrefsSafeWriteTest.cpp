#include "core/prefs/TPrefs.h"

#include "core/prefs/PrefsFixture.h"
#include "FileDamage.h"
#include "ScopedFileSizeLimit.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

// Watches a pipe while it lives: should anyone open it for reading, it is
// given a few bytes and closed, so that a reader that opened it does not
// wait for ever, and the test sees that it was opened.
class PipeWatch {
public:
    explicit PipeWatch(std::string path) : mPath(std::move(path)), mThread([this] { Watch(); }) {}
    ~PipeWatch()
    {
        mStop = true;
        mThread.join();
    }
    bool WasOpened() const { return mOpened; }

private:
    void Watch()
    {
        while (!mStop) {
            // Opening a pipe's writing end without blocking succeeds only
            // while someone reads it.
            struct stat info;
            const int fd = open(mPath.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0 && fstat(fd, &info) == 0 && S_ISFIFO(info.st_mode)) {
                mOpened = true;
                (void)!write(fd, "junk", 4);
            }
            if (fd >= 0)
                close(fd);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    std::string mPath;
    std::atomic<bool> mStop{false};
    std::atomic<bool> mOpened{false};
    std::thread mThread;
};

size_t Count(const std::string& text, const std::string& what)
{
    size_t count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++count;
    return count;
}

}  // namespace

TEST_F(PrefsTest, SavingKeepsThePreviousFileAsBackup)
{
    auto prefs = Open();
    ASSERT_TRUE(prefs->SetString("round", "1", -1, true));
    const std::string first = FileBytes();
    ASSERT_TRUE(prefs->SetString("round", "2", -1, true));
    EXPECT_EQ(FileBytes("prefs.dat.bak"), first);
    EXPECT_STREQ(Open()->GetString("round", "", -1).CStr(), "2");
    EXPECT_FALSE(UserFileExists("prefs.dat.tmp"));
}

TEST_F(PrefsTest, AFailedWriteLeavesThePreviousFileIntact)
{
    auto prefs = Open();
    ASSERT_TRUE(prefs->SetString("kept", "yes", -1, true));
    const std::string before = FileBytes();
    const std::string large(64 * 1024, 'x');
    {
        ScopedFileSizeLimit limit(4096);
        EXPECT_FALSE(prefs->SetString("large", large.c_str(), 0, true));
    }
    EXPECT_EQ(FileBytes(), before);
    EXPECT_FALSE(UserFileExists("prefs.dat.tmp"));
    EXPECT_TRUE(LogHas("Could not write"));

    // The value stayed in memory and is written once the disk has room.
    ASSERT_TRUE(prefs->Save());
    auto reloaded = Open();
    EXPECT_STREQ(reloaded->GetString("kept", "", -1).CStr(), "yes");
    EXPECT_EQ(reloaded->GetString("large", "", 0).Length(), int(large.size()));
}

TEST_F(PrefsTest, AnUnreadableFileIsMovedAsideBeforeTheFirstSave)
{
    const std::string valid = Encode({Install("/opt/winery"), Install("/opt/winery"), User(0), Pair("a", {'1', 0})});
    struct TCase {
        const char* name;
        std::string bytes;
        bool keepsA;  // what preceded the damage is still loaded
    } const cases[] = {
        {"no chunks at all", "not a preferences file", false},
        {"junk after valid chunks", valid + "JUNK", true},
        {"truncated", valid.substr(0, valid.size() - 1), false},
        {"another cipher key", Encode({Install("/opt/winery"), User(0), Pair("a", {'1', 0})}, kOtherPrefsKey), false},
    };
    for (const TCase& c : cases) {
        for (const char* name : {"prefs.dat", "prefs.dat.bak", "prefs.dat.damaged"})
            std::filesystem::remove(At(std::string("user/") + name));
        WriteFile(c.bytes);
        auto prefs = Open();
        EXPECT_EQ(prefs->GetString("a", "", -1) == "1", c.keepsA) << c.name;
        EXPECT_EQ(FileBytes(), c.bytes) << c.name << ": loading alone changes nothing";

        ASSERT_TRUE(prefs->SetString("b", "2", -1, true)) << c.name;
        EXPECT_EQ(FileBytes("prefs.dat.damaged"), c.bytes) << c.name;
        EXPECT_FALSE(UserFileExists("prefs.dat.bak")) << c.name << ": no good backup is replaced by the damage";
        auto reloaded = Open();
        EXPECT_STREQ(reloaded->GetString("b", "", -1).CStr(), "2") << c.name;
        EXPECT_EQ(reloaded->GetString("a", "", -1) == "1", c.keepsA) << c.name;
    }
    EXPECT_EQ(Count(LogText(), "it is kept as"), std::size(cases));
}

TEST_F(PrefsTest, EveryDamagedFileGetsItsOwnName)
{
    WriteFile("first damage");
    Open()->Save();
    WriteFile("second damage");
    Open()->Save();
    EXPECT_EQ(FileBytes("prefs.dat.damaged"), "first damage");
    EXPECT_EQ(FileBytes("prefs.dat.damaged.1"), "second damage");

    // A store that never saves leaves the file where it is.
    WriteFile("third damage");
    Open(false)->Save();
    EXPECT_EQ(FileBytes(), "third damage");
    EXPECT_FALSE(UserFileExists("prefs.dat.damaged.2"));
}

// A copy kept before a change the store cannot undo: the file's bytes as
// they are on disk, each copy under its own name, the file itself untouched.
TEST_F(PrefsTest, KeptCopiesHoldTheFileAsItIsOnDisk)
{
    auto prefs = Open();
    EXPECT_TRUE(prefs->KeepCopy(".old").IsEmpty()) << "no file yet";
    prefs->SetString("name", "Anna", 0, true);
    const std::string first = FileBytes();
    const TString copy = prefs->KeepCopy(".old");
    EXPECT_EQ(std::string(copy.CStr()), At("user/prefs.dat.old"));
    prefs->SetString("name", "Bob", 0, true);
    EXPECT_EQ(std::string(prefs->KeepCopy(".old").CStr()), At("user/prefs.dat.old.1"));
    EXPECT_EQ(FileBytes("prefs.dat.old"), first);
    EXPECT_EQ(FileBytes("prefs.dat.old.1"), FileBytes());
    EXPECT_FALSE(UserFileExists("prefs.dat.old.tmp"));
    EXPECT_STREQ(Open()->GetString("name", "", 0).CStr(), "Bob");
}

TEST_F(PrefsTest, EntriesThatCouldNotBeReadBackAreRefused)
{
    const std::string longestKey(TPrefs::kMaxKeyLength, 'k');
    // A pair's plain payload (u16, key, zero, value) must fit one chunk.
    const size_t largestValue = TPrefs::kMaxPlainLength - 2 - 4;
    struct TCase {
        std::string key;
        size_t valueSize;
        int user;
        bool accepted;
    } const cases[] = {
        {longestKey, 1, 0, true},
        {longestKey + "k", 1, 0, false},
        {"big", largestValue, -1, true},
        {"big2", largestValue, -1, false},
        {"user", 1, TPrefs::kMaxUsers - 1, true},
        {"user", 1, TPrefs::kMaxUsers, false},
        {"user", 1, -2, false},
    };
    auto prefs = Open();
    for (const TCase& c : cases) {
        const std::vector<char> value(c.valueSize, 'v');
        EXPECT_EQ(prefs->SetData(c.key.c_str(), value.data(), int(value.size()), c.user, false), c.accepted)
            << c.key.size() << " " << c.valueSize << " " << c.user;
    }
    ASSERT_TRUE(prefs->SetString("zzz", "after them all", TPrefs::kMaxUsers - 1, true));
    EXPECT_EQ(Count(LogText(), "TPrefs:"), 4u);

    auto reloaded = Open();
    for (const TCase& c : cases)
        EXPECT_EQ(reloaded->GetData(c.key.c_str(), nullptr, 0, c.user), c.accepted ? int(c.valueSize) : -1)
            << c.key.size() << " " << c.valueSize << " " << c.user;
    EXPECT_STREQ(reloaded->GetString("zzz", "", TPrefs::kMaxUsers - 1).CStr(), "after them all");
}

// The damage a players' file meets (a crash of the disk, a tool, a hand):
// the store reads its backup instead, changes nothing by loading, keeps the
// damaged file aside at the first save and never writes over the good
// backup with anything but a store that came from it.
TEST_F(PrefsTest, ADamagedFileIsReadFromItsBackupAndKeptAside)
{
    const TFileDamage damages[] = {TFileDamage::kEmpty,  TFileDamage::kHalf,         TFileDamage::kRandomBytes,
                                   TFileDamage::kText,   TFileDamage::kFolder,       TFileDamage::kDanglingLink,
                                   TFileDamage::kPipe};
    for (TFileDamage damage : damages) {
        SCOPED_TRACE(int(damage));
        std::filesystem::remove_all(At("user"));
        std::filesystem::create_directories(At("user"));
        {
            auto prefs = Open();
            prefs->SetString("name", "Anna", 0, false);
            prefs->SetString("name", "Bob", 1, true);
            prefs->SetString("money", "500", 1, true);
        }
        // The store of two players; its backup holds both without the last save.
        const std::string backup = FileBytes("prefs.dat.bak");
        ASSERT_FALSE(backup.empty());
        const std::string file = At("user/prefs.dat");
        const std::string bytes = DamageFile(file, damage);

        std::unique_ptr<TPrefs> prefs;
        {
            PipeWatch watch(file);
            prefs = Open();
            EXPECT_FALSE(watch.WasOpened()) << "a pipe is no store";
        }
        EXPECT_EQ(prefs->GetLoadState(), TPrefs::TLoadState::kFromBackup);
        EXPECT_STREQ(prefs->GetString("name", "", 0).CStr(), "Anna");
        EXPECT_STREQ(prefs->GetString("name", "", 1).CStr(), "Bob");
        EXPECT_TRUE(IsKeptDamage(file, damage, bytes)) << "loading alone changes nothing";
        EXPECT_EQ(FileBytes("prefs.dat.bak"), backup);

        ASSERT_TRUE(prefs->SetString("round", "1", -1, true));
        EXPECT_EQ(FileBytes("prefs.dat.bak"), backup) << "the good backup stays";
        ASSERT_TRUE(prefs->SetString("round", "2", -1, true));
        EXPECT_TRUE(IsKeptDamage(At("user/prefs.dat.damaged"), damage, bytes));
        auto reloaded = Open();
        EXPECT_EQ(reloaded->GetLoadState(), TPrefs::TLoadState::kWhole);
        EXPECT_EQ(reloaded->GetUserCount(), 2);
        EXPECT_STREQ(reloaded->GetString("round", "", -1).CStr(), "2");
        EXPECT_STREQ(reloaded->GetString("money", "none", 1).CStr(), "none") << "the backup's own state";
    }
}

// When the backup is damaged as well, what could be read of the better of
// the two is kept, and both files are kept aside before the first save.
TEST_F(PrefsTest, WithBothFilesDamagedBothAreKeptAside)
{
    {
        auto prefs = Open();
        prefs->SetString("name", "Anna", 0, false);
        prefs->SetString("name", "Bob", 1, true);
    }
    const std::string whole = FileBytes();
    const std::string half = whole.substr(0, whole.size() - 10);  // Bob's chunk cut short
    WriteFile(half);
    WriteFile("not a store", "prefs.dat.bak");
    auto prefs = Open();
    EXPECT_EQ(prefs->GetLoadState(), TPrefs::TLoadState::kPartial);
    EXPECT_STREQ(prefs->GetString("name", "", 0).CStr(), "Anna");
    ASSERT_TRUE(prefs->Save());
    ASSERT_TRUE(prefs->Save());
    EXPECT_EQ(FileBytes("prefs.dat.damaged"), half);
    EXPECT_EQ(FileBytes("prefs.dat.bak.damaged"), "not a store");
}

// A failed save says why, to the store's caller and to the listener.
TEST_F(PrefsTest, AFailedSaveReportsItsError)
{
    static std::vector<int> heard;
    heard.clear();
    TPrefs::SetSaveFailureListener([](int error) { heard.push_back(error); });
    auto prefs = Open();
    ASSERT_TRUE(prefs->SetString("kept", "yes", -1, true));
    {
        ScopedFileSizeLimit limit(16);
        EXPECT_FALSE(prefs->SetString("large", std::string(4096, 'x').c_str(), 0, true));
    }
    EXPECT_EQ(prefs->GetSaveError(), EFBIG);
    EXPECT_EQ(heard, std::vector<int>{EFBIG});
    ASSERT_TRUE(prefs->Save());
    EXPECT_EQ(prefs->GetSaveError(), 0);
    TPrefs::SetSaveFailureListener(nullptr);
}
