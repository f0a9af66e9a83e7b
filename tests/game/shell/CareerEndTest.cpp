// The career's end in the game's program on the content the build made. A
// first start plays a new player's career through the guild's requests, as
// the guild hands them out, up to the last one (the legendary wine's), takes
// its goods and keeps the game in the game's own store. The next start goes
// on from that saved game: the delivery in Italy's guild completes the
// legendary wine, the career goes through its closing states, its end
// dialog tells the time taken, and its OK brings the title screen back with
// the credits rolling. The end dialog and the credits are kept as pictures.
#include "CareerSceneFixture.h"

#include "game/career/QuestGoods.h"

#include "career/TGuildWindow.h"
#include "core/base/TMessage.h"
#include "shell/TCreditsWindow.h"
#include "shell/widgets/TShadowedButton.h"
#include "state/GameText.h"

#include <set>
#include <string>

namespace {

constexpr const char* kLastRequest = "italy_vino_ultimae";

class CareerEndTest : public CareerSceneTest {
protected:
    // The first country, in name order, whose first request waits to be accepted.
    static std::pair<std::string, std::string> AvailableRequest()
    {
        for (auto& [name, record] : GetPlayerState()->GetCountries())
            if (!record.mRequests.empty() && record.mRequests.front().mState == kRequestAvailable)
                return {name.CStr(), record.mRequests.front().mQuest.CStr()};
        return {};
    }

    static void GiveGoods(const std::string& quest)
    {
        TWindowManager* manager = TWindowManager::GetInstance();
        ASSERT_TRUE(manager->RunScriptString(manager->GetScreen(), kGiveGoods));
        ASSERT_TRUE(manager->RunScriptString(manager->GetScreen(), ("GiveGoodsOf('" + quest + "')").c_str()));
    }

    // Every request before the last is accepted, given its goods and
    // delivered as the guild does; the last is accepted and given its goods.
    static void PlayUpToTheLastDelivery()
    {
        TCarreer* career = TCarreer::GetInstance();
        TPlayerState* player = GetPlayerState();
        player->SetTutorialCompletedFlag(1);
        player->GiveItem("tutorial_done");
        career->RunScripts(true);
        std::set<std::string> delivered;
        for (auto request = AvailableRequest(); !request.second.empty(); request = AvailableRequest()) {
            const auto& [country, quest] = request;
            ASSERT_TRUE(delivered.insert(quest).second) << quest << " comes again";
            player->AcceptRequest(country.c_str());
            career->CallQuestFunction(quest.c_str(), "accept");
            ASSERT_NO_FATAL_FAILURE(GiveGoods(quest));
            if (quest == kLastRequest)
                return;
            career->GetQuestText().SetComplete(false);
            career->CallQuestFunction(quest.c_str(), "complete");
            ASSERT_TRUE(career->GetQuestText().IsComplete()) << quest;
            player->FulfilRequest(country.c_str());
            player->CloseFirstRequest(country.c_str());
        }
        FAIL() << "the requests ended before " << kLastRequest;
    }
};

TEST_F(CareerEndTest, TheLastDeliveryFromASavedGameEndsTheCareerWithItsDialogAndTheCredits)
{
    Run("", [&](TPlatform* platform) {
        ASSERT_NO_FATAL_FAILURE(EnterItalysScene(platform));
        ASSERT_NO_FATAL_FAILURE(PlayUpToTheLastDelivery());
        TPlayerState* player = GetPlayerState();
        EXPECT_EQ(player->GetVinoUltimaePieces(), 15);
        EXPECT_FALSE(player->IsVinoUltimaeComplete());
        GetProfileManager()->SaveGame(player->GetProfileName());
        EndGameShell();
    });

    Run("", [&](TPlatform* platform) {
        StartGameShell(platform);
        TButton* careerButton = nullptr;
        ASSERT_TRUE(PumpUntil(platform, [&] { return (careerButton = Find<TButton>("menuCareer")) != nullptr; }));
        EXPECT_EQ(FindOnTop<TTextEdit>("playername"), nullptr) << "the saved player is known";
        careerButton->Press();
        ASSERT_TRUE(PumpUntil(platform, [] { return InState(TCarreer::kViewingScene); }, 20000)) << LogText();
        TCarreer* game = TCarreer::GetInstance();
        // Pop-ups of the saved game (new countries, pieces) are read first.
        for (int popUps = 0; popUps < 20 && FindOnTop<TButton>("ok"); ++popUps) {
            FindOnTop<TButton>("ok")->Press();
            Pump(platform, 300);
        }
        EXPECT_STREQ(game->GetSceneWindow()->GetSceneName().CStr(), "italy");
        ASSERT_FALSE(GetPlayerState()->IsVinoUltimaeComplete());

        ASSERT_NO_FATAL_FAILURE(EnterBuilding(platform, "guild", TCarreer::kViewingGuild));
        auto* guild = WindowCast<TGuildWindow>(game->GetCurrentScreen());
        ASSERT_NE(guild, nullptr);
        ASSERT_NE(guild->GetMainButton(), nullptr);
        EXPECT_EQ(guild->GetMainButton()->GetName(), "deliver_wine");
        guild->GetMainButton()->SendMessage(new TMessage(kButtonPress, "deliver_wine"));
        EXPECT_TRUE(GetPlayerState()->IsVinoUltimaeComplete());
        EXPECT_EQ(GetPlayerState()->GetVinoUltimaePieces(), 15);
        // The player leaves the guild, reading what it says on the way.
        ASSERT_NE(guild->GetCloseButton(), nullptr);
        guild->GetCloseButton()->SendMessage(new TMessage(kButtonPress, "close"));

        // The legendary wine's message closes the screens: the closing film
        // (none plays here) and the end dialog over the scene.
        const TString endTitle = GameText("completed_vino_title");
        ASSERT_TRUE(PumpUntil(platform, [&] {
            TText* title = FindOnTop<TText>("title");
            if (title && title->GetText() == endTitle)
                return true;
            if (TButton* ok = FindOnTop<TButton>("ok"))
                ok->Press();
            return false;
        }, 20000)) << LogText();
        TText* body = FindOnTop<TText>("body");
        ASSERT_NE(body, nullptr);
        EXPECT_NE(std::string(body->GetText().CStr()).find(" "), std::string::npos);
        EXPECT_NE(game->GetStateIndex(), TCarreer::kViewingClosing) << "the closing film is over";
        KeepScreenshot(platform, "career-end-dialog.png");

        TButton* ok = FindOnTop<TButton>("ok");
        ASSERT_NE(ok, nullptr);
        ok->Press();
        TCreditsWindow* credits = nullptr;
        ASSERT_TRUE(PumpUntil(platform, [&] {
            return TCarreer::GetInstance() == nullptr &&
                   (credits = FindOnTop<TCreditsWindow>("credits_window")) != nullptr;
        }, 20000)) << LogText();
        EXPECT_NE(Find<TMainMenu>("mainmenu"), nullptr) << "the title screen is under the credits";
        ASSERT_TRUE(PumpUntil(platform, [&] { return credits->GetContent()->GetRect().top < 768 - 200; }, 30000));
        KeepScreenshot(platform, "career-end-credits.png");
        EndGameShell();
    });
    ExpectNoErrorOrMissingLabel();
}

}  // namespace
