// The career's own scripts, as the build made them, driven through what a
// player's actions change rather than through the screens: the tutorial
// from the first step in Italy to its end and again from a saved chapter,
// then the whole chain of guild requests, each accepted, given its goods
// and delivered as the guild does, up to the legendary wine. Every text the
// scripts show comes from the string table.
#include "CareerFixture.h"
#include "QuestGoods.h"

#include "core/scripthost/TLuaTable.h"
#include "core/scripthost/TScript.h"
#include "core/windows/TImage.h"
#include "core/windows/TModalWindow.h"
#include "core/windows/TWindowManager.h"
#include "platform/app/TPlatform.h"
#include "platform/app/TStringTable.h"
#include "platform/renderer/TTexture.h"
#include "state/TGameCalendar.h"
#include "state/TWinery.h"

#include <string>
#include <vector>

namespace {

constexpr int kViewingScene = 4;
constexpr int kViewingGuild = 10;

// StepsOf(name): a request's steps for the checks below.
const char kSteps[] = R"(
-- Each step's text and hint, and whether it is done, as "text|hint|done;".
function StepsOf( name )
  local steps, out = _G[ name ].steps, ""
  for i = 1, table.getn( steps ) do
    out = out .. steps[ i ].text() .. "|" .. steps[ i ].hint() .. "|" .. tostring( steps[ i ].condition() ) .. ";"
  end
  return out
end
)";

class CareerContentTest : public CareerTest {
protected:
    CareerContentTest()
    {
        // The rest of the content the scripts show: their notes, pictures,
        // fonts and the string table.
        for (const char* entry : {"scripts", "gui", "bottles", "grapes", "fonts", "strings.xml"})
            std::filesystem::create_symlink(std::filesystem::path(VL_ASSET_DIR) / entry,
                                            std::filesystem::path(mTemp / "wd/assets") / entry);
    }

    // A new career in Italy, as the end of the opening leaves it.
    TCarreer* StartNewCareer()
    {
        MakeProfile("Ann");
        TCarreer* career = StartCareer();
        GetPlayerState()->UnlockAcceptedQuest("italy", "italy_waiting_tutorial");
        career->SetStateIndex(kViewingScene);
        return career;
    }

    // Steps of the game in which scripts run.
    static void Steps(TCarreer* career, int count = 1)
    {
        for (int i = 0; i < count; ++i)
            career->RunScripts(true);
    }

    static const TStringTable& Strings() { return *TPlatform::GetInstance()->GetStringTable(); }

    static std::string Task(TCarreer* career) { return career->GetCurrentTaskName().CStr(); }

    static std::string FirstRequest(const char* country)
    {
        auto& countries = GetPlayerState()->GetCountries();
        auto found = countries.find(country);
        if (found == countries.end() || found->second.mRequests.empty())
            return "";
        return std::string(found->second.mRequests.front().mQuest.CStr()) + ":" +
               std::to_string(found->second.mRequests.front().mState);
    }

    // The player buys the Italian winery and has it bottle Chianti.
    static TWinery* BuyItalianWinery()
    {
        auto* winery = new TWinery();
        GetPlayerState()->LoadWineryDefinition("italy", winery);
        return winery;
    }
    static void ChooseChianti(TWinery* winery)
    {
        TWineLot lot;
        lot.mKind.mBlend = 1;
        lot.mQuantity = 5;
        winery->SetLot(lot);
        winery->SetStage(1);
    }

    // The tutorial from its start in Italy to the chapter named, checking
    // what each chapter shows on the way.
    void WalkTutorialTo(TCarreer* career, const std::string& last)
    {
        TPlayerState* player = GetPlayerState();
        career->RunScripts(false);
        ASSERT_NE(career->GetTutorialScript(), nullptr);
        Steps(career, 2);
        ASSERT_EQ(Task(career), "chapter1");
        EXPECT_EQ(std::string(career->GetTaskText().CStr()), "task_buy_winery");
        // The first chapter opens the way to a second country at once.
        EXPECT_EQ(player->GetCountries().count("france"), 1u);
        EXPECT_FALSE(player->HasItem("lock_travel"));
        // The arrow stands over the Italian winery, the note beside it.
        ASSERT_NE(career->GetTutorialPointer(), nullptr);
        EXPECT_EQ(career->GetTutorialPointer()->GetRect().left, 349);
        EXPECT_EQ(career->GetTutorialPointer()->GetRect().top, 112);
        ASSERT_NE(career->GetTutorialWindow(), nullptr);
        EXPECT_NE(career->GetTutorialWindow()->FindChild("tutorial_note_text", -1), nullptr);
        if (last == "chapter1")
            return;

        TWinery* winery = BuyItalianWinery();
        Steps(career, 2);
        ASSERT_EQ(Task(career), "chapter2");
        EXPECT_TRUE(player->HasItem("lesson_winery"));
        if (last == "chapter2")
            return;

        ChooseChianti(winery);
        Steps(career, 2);
        ASSERT_EQ(Task(career), "chapter3");
        if (last == "chapter3")
            return;

        player->AddSupply("bottles", 10);
        Steps(career, 2);
        ASSERT_EQ(Task(career), "chapter4");
        // The guild's grapes for the first bottles.
        EXPECT_EQ(player->GetSeedQnt("sangiovese"), 10);
        GetGameCalendar()->AdvanceDays(1);
        Steps(career, 2);
        ASSERT_EQ(Task(career), "chapter5");
        EXPECT_GT(player->GetWineQnt("chianti", 0), 0);
        if (last == "chapter5")
            return;

        player->AddMoney(70);  // a sale in the cellar
        Steps(career, 2);
        ASSERT_EQ(Task(career), "chapter6");
        career->SetStateIndex(kViewingGuild);
        Steps(career);
        career->SetStateIndex(kViewingScene);
        Steps(career, 2);
        ASSERT_EQ(Task(career), "chapter7");
        if (last == "chapter7")
            return;

        career->GoToScene("france");
        career->SetStateIndex(kViewingScene);
        Steps(career, 2);
        // The last chapter opens the logo editor; its Accept or Cancel
        // trades the flag the opening gave.
        ASSERT_EQ(Task(career), "chapter_logo");
        EXPECT_TRUE(player->HasItem("lesson_travel"));
        EXPECT_TRUE(player->HasItem("open_custom_logo"));
        TModalWindow* editor = TWindowManager::GetInstance()->GetTopModal();
        EXPECT_EQ(editor->GetName(), "customlogo");
        EXPECT_NE(editor->FindChild("customlogowindow", -1), nullptr);
        TWindowManager::GetInstance()->PopModal();
        player->RemoveItem("open_custom_logo");
        player->GiveItem("close_custom_logo");
        Steps(career, 2);
    }
};

TEST_F(CareerContentTest, TheTutorialsPicturesHaveTheirSizes)
{
    RunCareer([&] {
        const struct {
            const char* mName;
            unsigned mWidth, mHeight;
        } kPictures[] = {
            {"gui/tutorial/arrow_up", 48, 64},   {"gui/tutorial/arrow_down", 48, 64},
            {"gui/tutorial/arrow_left", 64, 48}, {"gui/tutorial/arrow_right", 64, 48},
            {"gui/tutorial/bg_v", 300, 420},     {"gui/tutorial/bg_tooltip", 300, 140},
        };
        for (const auto& picture : kPictures) {
            std::shared_ptr<TTexture> texture = TTexture::Get(picture.mName);
            ASSERT_NE(texture, nullptr) << picture.mName;
            EXPECT_EQ(texture->GetWidth(), picture.mWidth) << picture.mName;
            EXPECT_EQ(texture->GetHeight(), picture.mHeight) << picture.mName;
        }
    });
}

TEST_F(CareerContentTest, TheTutorialLeadsANewCareerToItsEndAndTheGuildsFirstOrder)
{
    RunCareer([&] {
        TCarreer* career = StartNewCareer();
        TPlayerState* player = GetPlayerState();
        WalkTutorialTo(career, "");
        EXPECT_TRUE(player->IsTutorialCompleted());
        EXPECT_TRUE(career->GetTaskText().IsEmpty());
        EXPECT_EQ(career->GetTutorialPointer(), nullptr);
        EXPECT_EQ(career->GetTutorialWindow(), nullptr);
        for (const char* lesson : {"lesson_winery", "lesson_blend", "lesson_supplies", "lesson_produce",
                                   "lesson_sell", "lesson_guild", "lesson_travel", "lesson_logo", "tutorial_done"})
            EXPECT_TRUE(player->HasItem(lesson)) << lesson;
        // Its last dialog waits in the main script's queue.
        EXPECT_EQ(Eval("table.getn(gCommandQueue)"), "3") << "the welcome, the wait for the logo editor and the farewell";

        // The apprenticeship is over: the guild of Italy has its first order.
        Steps(career);
        EXPECT_EQ(FirstRequest("italy"), "italy_house_wine:0");
        EXPECT_EQ(std::string(career->GetPopUps().back().CStr()),
                  "scripts/tutorialmodalh.lua', body='quest_guild_has_work");
        EXPECT_FALSE(LogHas("Missing string"));
        EXPECT_FALSE(LogHas("Lua error"));
    });
}

TEST_F(CareerContentTest, ATutorialStoppedMidWayGoesOnFromTheSavedChapter)
{
    RunCareer([&] {
        TCarreer* career = StartNewCareer();
        WalkTutorialTo(career, "chapter3");
        GetProfileManager()->SaveGame("Ann");
        EndCareer(career);

        career = StartCareer();
        career->SetStateIndex(kViewingScene);
        career->RunScripts(false);
        Steps(career, 2);
        EXPECT_EQ(Task(career), "chapter3");
        EXPECT_EQ(std::string(career->GetTaskText().CStr()), "task_buy_supplies");
        EXPECT_TRUE(GetPlayerState()->HasItem("lesson_blend"));
        EXPECT_FALSE(GetPlayerState()->HasItem("lesson_supplies"));
    });
}

TEST_F(CareerContentTest, TheGuildsRequestsLeadThroughFiveCountriesToTheLegendaryWine)
{
    RunCareer([&] {
        TCarreer* career = StartNewCareer();
        TPlayerState* player = GetPlayerState();
        player->SetTutorialCompletedFlag(1);
        player->GiveItem("tutorial_done");
        Steps(career);
        Build(kGiveGoods);
        Build(kSteps);

        std::vector<std::string> delivered;
        std::vector<std::string> countries;
        const TQuestText& text = career->GetQuestText();
        for (int round = 0; round < 40; ++round) {
            // The next country with an available request, in name order.
            std::string country, quest;
            for (auto& [name, record] : player->GetCountries())
                if (!record.mRequests.empty() && record.mRequests.front().mState == kRequestAvailable) {
                    country = name.CStr();
                    quest = record.mRequests.front().mQuest.CStr();
                    break;
                }
            if (quest.empty())
                break;
            SCOPED_TRACE(quest);
            if (countries.empty() || countries.back() != country)
                countries.push_back(country);

            // The guild shows it, the player accepts it.
            ASSERT_TRUE(career->CallQuestFunction(quest.c_str(), "getAvailableText"));
            EXPECT_FALSE(text.GetAvailable().IsEmpty());
            player->AcceptRequest(country.c_str());
            career->CallQuestFunction(quest.c_str(), "accept");
            career->CallQuestFunction(quest.c_str(), "getConfirmationText");
            EXPECT_FALSE(text.GetPending().IsEmpty());
            career->CallQuestFunction(quest.c_str(), "getReminderText");
            EXPECT_FALSE(text.GetReminder().IsEmpty());

            // Nothing to deliver yet (the money of earlier rewards spent):
            // no deliver button, and a delivery takes nothing.
            player->SetMoney(0);
            career->CallQuestFunction(quest.c_str(), "condition");
            EXPECT_TRUE(text.GetCondition().IsEmpty());
            EXPECT_EQ(Eval("StepsOf('" + quest + "')").find("|true;"), std::string::npos);
            career->CallQuestFunction(quest.c_str(), "complete");
            EXPECT_FALSE(text.IsComplete());
            // A step's way to the goal.
            EXPECT_EQ(Eval("StepsOf('" + quest + "')").find("||"), std::string::npos);

            Build("GiveGoodsOf('" + quest + "')");
            EXPECT_EQ(Eval("StepsOf('" + quest + "')").find("|false;"), std::string::npos);
            career->CallQuestFunction(quest.c_str(), "condition");
            EXPECT_FALSE(text.GetCondition().IsEmpty());
            EXPECT_TRUE(Strings().Has(text.GetCondition())) << text.GetCondition().CStr();

            // The delivery, as the guild makes it.
            const int pieces = player->GetVinoUltimaePieces();
            career->CallQuestFunction(quest.c_str(), "complete");
            ASSERT_TRUE(text.IsComplete());
            player->FulfilRequest(country.c_str());
            career->CallQuestFunction(quest.c_str(), "getFulfilledText");
            EXPECT_FALSE(text.GetFulfilled().IsEmpty());
            player->CloseFirstRequest(country.c_str());
            delivered.push_back(quest);
            if (quest != "italy_vino_ultimae")
                EXPECT_EQ(player->GetVinoUltimaePieces(), pieces + 1);
            // The goods went to the guild.
            EXPECT_EQ(Eval("StepsOf('" + quest + "')").find("|true;"), std::string::npos);
        }

        std::string all;
        for (const std::string& d : delivered)
            all += d + " ";
        EXPECT_EQ(delivered.size(), 16u) << all;
        EXPECT_EQ(delivered.back(), "italy_vino_ultimae");
        const std::vector<std::string> order = {"italy", "france", "germany", "portugal", "south_africa", "italy"};
        EXPECT_EQ(countries, order);
        EXPECT_EQ(player->GetVinoUltimaePieces(), 15);
        EXPECT_TRUE(player->OwnsThisBlend("vino_ultimae"));
        EXPECT_TRUE(player->IsVinoUltimaeComplete());
        EXPECT_TRUE(player->IsLegendaryEventPending());
        // Each new country was announced, each piece shown.
        for (const char* country : {"france", "germany", "portugal", "south_africa"})
            EXPECT_EQ(player->GetCountries().count(country), 1u) << country;
        for (const TString& popUp : career->GetPopUps()) {
            const std::string text = popUp.CStr();
            const size_t body = text.find("body='");
            if (body != std::string::npos)
                EXPECT_TRUE(Strings().Has(text.substr(body + 6).c_str())) << text;
        }
        EXPECT_FALSE(LogHas("Missing string"));
        EXPECT_FALSE(LogHas("Lua error"));
    });
}

}  // namespace
