// A career and a free game with every section filled are saved into one
// profile; then a fresh process (this test program again, running only the
// loading half) starts on the same "user:prefs.dat", loads each and writes
// what it has; each equals what was saved, field by field.
#include "GameDump.h"
#include "SaveFixture.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Fills a career and a free game with chosen values, saves both under one profile and checks that
// a second process reads back the same. The test forks and runs its own program again with a
// filter for the loading half, handing over its folder in the environment variable named here. The
// loading half starts on those files, loads each mode and writes a dump beside them. The first
// process then compares these dumps with the ones it took after saving.
const char kFolderVariable[] = "VL_ROUND_TRIP_FOLDER";

void FillCareer(TPlayerState& player, CareerDouble& career)
{
    player.SetMoney(123456);
    player.SetTotalIncome(654321);
    GetGameCalendar()->SetDate(12, 4);
    career.mScene = "portugal";
    player.SetCurrentScene("portugal");
    // The number must be odd: an even state such as 10 is stored as 9 and would not come back
    // equal.
    career.mStateIndex = 9;
    career.mMinigames[1] = false;
    career.mGameOver = false;
    career.mTaskName = "chapter2";

    // The winery is given to the player state first and then changed through the same pointer;
    // nothing here deletes it.
    auto* italy = new TWinery;
    player.LoadWineryDefinition("italy", italy);
    italy->SetLot(TWineLot{WineKind{2, 1}, 8});
    italy->SetTotalProduction(120);
    italy->SetStage(1);
    italy->SetGrapesStage(1);
    italy->SetGrapesProduction(10);
    auto* france = new TWinery;
    player.LoadWineryDefinition("france", france);
    france->SetPaused(true);
    player.UnlockWinery("germany");
    player.UnlockWinery("portugal");

    for (uint8_t blend : {1, 2, 7})
        player.LoadKnownBlend(blend);
    player.SetVinoUltimaePieces(9);
    player.SetVinoUltimaeComplete(1);
    // The records are assigned straight into the map, so the count of top qualities that the dump
    // prints is right only after the recount.
    player.GetQualityRecords() = {{1, 5}, {2, 3}, {7, 5}};
    player.RecountTopQuality();
    player.UnlockLocation("italy");
    // Two blanks in a row and an equals sign must survive the stored text; the next request does
    // the same for markup characters.
    player.UnlockQuest("italy", "Find the  old=cellar");
    player.UnlockAcceptedQuest("italy", "Barrels & <corks>");
    player.UnlockLocation("south_africa");

    player.AddSupply("bottles", 40);
    player.AddSupply("corks", 35);
    player.AddSeed("merlot", 12);
    player.GiveItem("cellar_key");
    player.GiveItem("map&compass");
    player.AddWine(TWineLot{WineKind{0, 1}, 6});
    player.AddWine(TWineLot{WineKind{3, 2}, 14});
    player.SetSupplyPriceRecord("bottles", "france", 3);
    player.SetPriceRecord(WineKind{3, 2}, "germany", 250);
    player.GetLocationKeyMap() = {{"harbour", 2}, {"caf\xC3\xA9 du port", 1}};
    player.GetQuestKeyMap() = {{"first_request", 1}};
    player.SetProductionSetting("france", 3, 4, 12);
    player.SetProductionSetting("italy", 1, 2, 8);
    // With the tutorial still running, the save also stores the career's task name as its chapter.
    player.SetTutorialCompletedFlag(0);
    // Set ahead of the free save, because the loading half reads the career when the free game has
    // been saved as well, and the flag is part of the dump.
    player.SetFreeModeSaved(1);
}

// Sets no legendary wine, since that is kept in the career branch only and a loaded free game has
// none.
void FillFree(TPlayerState& player, CareerDouble& career)
{
    player.SetMoney(5);
    player.SetTotalIncome(99);
    GetGameCalendar()->SetDate(2, 6);
    career.mScene = "germany";
    player.SetCurrentScene("germany");
    career.mStateIndex = 3;
    career.mMinigames[0] = false;
    // The career double is not reset between the two games, so the flag the career cleared is set
    // again here.
    career.mMinigames[1] = true;
    career.mGameOver = true;
    auto* germany = new TWinery;
    player.LoadWineryDefinition("germany", germany);
    germany->SetLot(TWineLot{WineKind{5, 19}, 30});
    for (uint8_t blend = 1; blend <= 19; ++blend)
        player.LoadKnownBlend(blend);
    player.GetQualityRecords() = {{19, 4}};
    player.RecountTopQuality();
    player.UnlockLocation("germany");
    player.UnlockQuest("germany", "  leading blanks");
    player.FulfilRequest("germany");
    player.AddSupply("labels", 2);
    player.AddSeed("riesling", 1);
    player.AddWine(TWineLot{WineKind{5, 19}, 1});
    player.SetSupplyPriceRecord("labels", "germany", 1);
    player.GetQuestKeyMap() = {{"a=b", 3}};
    player.SetProductionSetting("germany", 19, 5, 30);
    player.SetTutorialCompletedFlag(0);
    player.SetFreeModeSaved(1);
}

void FillLogo(LogoInfo& logo)
{
    logo.mBackground = "backgrounds_03";
    logo.mOrnament = "orna_02";
    // Names that pick files must be plain asset names, or loading replaces them with an empty
    // string and the dumps differ.
    logo.mTextStyle = "fonts/default.mvec";
    // Outer and doubled blanks, quotes, an ampersand and a two-byte UTF-8 letter in one value.
    logo.mCompanyName = " Ch\xC3\xA2teau  \"Anna\" & Co ";
    logo.mTextColors = "orna_02_colorsettings";
    logo.mTextScroll = 3;
    logo.mPosX = 24;
    logo.mPosY = 122;
    logo.mTextSize = 28;
    logo.mLogoCreated = 1;
}

class SaveRoundTripTest : public SaveTest {
protected:
    // Runs this program again with only the loading half, on this folder.
    int RunLoader()
    {
        // On Linux this link names the running program, however it was started.
        const std::string self = std::filesystem::read_symlink("/proc/self/exe");
        pid_t child = fork();
        if (child == 0) {
            // Set in the child only: the program started by execl inherits it, and the environment
            // of the parent stays as it was.
            setenv(kFolderVariable, mTemp.Path().c_str(), 1);
            execl(self.c_str(), self.c_str(), "--gtest_filter=SaveRoundTripLoader.*", "--gtest_also_run_disabled_tests",
                  static_cast<char*>(nullptr));
            // Reached only when execl fails. _exit ends the child without running the exit
            // handlers or flushing the buffers copied from the parent.
            _exit(127);
        }
        int status = 0;
        waitpid(child, &status, 0);
        // A loader ended by a signal has no exit code and gives -1, which the caller does not take
        // for success.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

TEST_F(SaveRoundTripTest, AFreshProcessLoadsEveryFieldOfBothGames)
{
    Start();
    // Anna comes second, so a loader that read slot 0 regardless of the name would find Bob's
    // game.
    MakeProfiles({"Bob", "Anna"});
    FillLogo(Player().GetLogo());

    FillCareer(Player(), Career());
    Save("Anna", kCareerMode);
    // Dumped after the save, when the store holds the chapter that was saved with the game.
    const std::string career = DumpGame(Player(), Career());

    Player().ResetPlayerState();
    FillFree(Player(), Career());
    Save("Anna", kFreeMode);
    const std::string free = DumpGame(Player(), Career());
    // Ends this run before the second process opens the same preferences.
    Stop();

    ASSERT_EQ(RunLoader(), 0);
    EXPECT_EQ(mTemp.Read("loaded-career.txt"), career);
    EXPECT_EQ(mTemp.Read("loaded-free.txt"), free);
    // Two dumps that both lost the requests would still be equal, so one known text is looked for.
    EXPECT_NE(career.find("Find the  old=cellar"), std::string::npos);
}

// The loading half: disabled in an ordinary run, started by the test above.
class SaveRoundTripLoader : public SaveTest {};

TEST_F(SaveRoundTripLoader, DISABLED_LoadsBothGames)
{
    const char* folder = std::getenv(kFolderVariable);
    ASSERT_NE(folder, nullptr);
    const std::filesystem::path saved(folder);
    // The fixture has made a folder of its own; the data folders are turned to those of the first
    // process before the start reads them.
    SetDataFolders((saved / "user").c_str(), (saved / "common").c_str(), (saved / "desktop").c_str());
    Start();
    ASSERT_EQ(Names(), (std::vector<std::string>{"Bob", "Anna"}));
    EXPECT_EQ(Player().GetProfileName(), "Anna") << "the last user";
    for (const auto& [mode, file] : {std::pair{kCareerMode, "loaded-career.txt"}, {kFreeMode, "loaded-free.txt"}}) {
        Load("Anna", mode);
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement.
        std::ofstream(saved / file, std::ios::binary) << DumpGame(Player(), Career());
    }
}

}  // namespace
