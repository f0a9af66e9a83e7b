// The goals tab on the game's content: the date shown from the calendar
// (and again at once when days pass), the legendary-wine pieces, the advice
// on what to sell where as a table over a price file of the test's own, the
// free-play page, and hint texts that reach the dialog's script intact
// whatever characters they hold.
#include "HudFixture.h"

#include "career/GoalsAdvice.h"
#include "career/LuaQuote.h"
#include "state/GameText.h"
#include "career/TInfoGoalsWindow.h"
#include "core/scripthost/LuaLiteral.h"
#include "shell/widgets/CTabGroup.h"
#include "state/BlendCatalog.h"
#include "state/TGameCalendar.h"
#include "state/TPlayerState.h"
#include "state/settings/TSettings.h"

#include <string>

namespace {

class GoalsTabTest : public HudTest {
protected:
    // The game's data, but for the price file, which the test writes.
    void WritePrices(const std::string& body)
    {
        ReplaceAsset("data/wineprices.xml", "<wineprices>" + body + "</wineprices>");
    }
    static TInfoGoalsWindow* GoalsPage(TCarreerGUI* hud)
    {
        return WindowCast<TInfoGoalsWindow>(hud->GetTabGroup()->GetPage(0));
    }
    static std::string Sell(const char* blend, const char* country, int price)
    {
        return GameText("giusepe_sell_hint", GameText(blend), GameText(country), std::to_string(price).c_str()).CStr();
    }
};

TEST_F(GoalsTabTest, TheDateShowsWeekAndDayFromOneAndFollowsTheCalendarAtOnce)
{
    RunCareer([&] {
        MakeProfile("Ann");
        TCarreerGUI* hud = StartHud();
        ASSERT_NE(hud, nullptr);
        TInfoGoalsWindow* page = GoalsPage(hud);
        ASSERT_NE(page, nullptr);
        TGameCalendar* calendar = GetGameCalendar();
        calendar->SetDate(0, 0);
        page->UpdateGameTime();
        EXPECT_EQ(TextOf(page, "game_time_week"), "1");
        EXPECT_EQ(TextOf(page, "game_time_day"), "1");
        // A skipped day shows without waiting for a rebuild.
        calendar->AdvanceDays(1);
        EXPECT_EQ(TextOf(page, "game_time_day"), "2");
        calendar->SetDate(2, 6);
        calendar->AdvanceDays(1);
        EXPECT_EQ(TextOf(page, "game_time_week"), "4");
        EXPECT_EQ(TextOf(page, "game_time_day"), "1");
        EXPECT_EQ(TextOf(page, "vino_pieces"), GameText("vino_ultimae_pieces_txt", "0").CStr());
        EXPECT_NE(WindowCast<TWindow>(page->FindChild("request_list_display", -1)), nullptr);

        // Another tab: the page lets go of the calendar and its content.
        hud->GetTabGroup()->SelectTab(2);
        EXPECT_EQ(calendar->GetDisplay(), nullptr);
        EXPECT_EQ(page->FindChild("game_time_day", -1), nullptr);
        hud->GetTabGroup()->SelectTab(0);
        EXPECT_EQ(calendar->GetDisplay(), page);
        EXPECT_EQ(TextOf(page, "game_time_week"), "4");
    });
}

struct AdviceCase {
    const char* name;
    const char* prices;
    int classification;  // of the wine in stock; -1 for none
    const char* country;
    int price;
};

TEST_F(GoalsTabTest, TheAdviceNamesTheBestPayingCountryAndThePrice)
{
    // Chianti's plain price is 14; the player knows France, Germany and Italy.
    const AdviceCase cases[] = {
        {"no wine", "<france><chianti multiplier=\"2\"/></france>", -1, nullptr, 0},
        {"the highest multiplier", "<france><chianti multiplier=\"1.5\"/></france><italy><chianti multiplier=\"1\"/></italy>"
                                   "<germany><chianti multiplier=\"1.75\"/></germany>",
         0, "germany", 24},
        // Equal multipliers: the earlier country by name.
        {"a tie", "<germany><chianti multiplier=\"1.5\"/></germany><france><chianti multiplier=\"1.5\"/></france>", 0,
         "france", 21},
        {"none above 0", "<france><chianti/></france><germany><chianti/></germany><italy><chianti/></italy>", 0,
         "italy", 14},
        // A country or a blend the file lacks pays the plain price, as its cellar does.
        {"a missing blend pays 1.0", "<france><barolo multiplier=\"3\"/></france><italy><chianti/></italy>"
                                     "<germany><chianti multiplier=\"0.5\"/></germany>",
         0, "france", 14},
        {"a missing country pays 1.0", "<france><chianti multiplier=\"0.9\"/></france><italy><chianti/></italy>",
         2, "germany", 19},
        // The best classification adds a fifth per step before the multiplier.
        {"the best classification", "<italy><chianti multiplier=\"1.5\"/></italy>", 5, "italy", 42},
        {"an unknown country", "<portugal><chianti multiplier=\"9\"/></portugal>", 0, "france", 14},
    };
    for (const AdviceCase& c : cases) {
        SCOPED_TRACE(c.name);
        WritePrices(c.prices);
        RunCareer([&] {
            MakeProfile("Ann");
            ASSERT_NE(StartHud(), nullptr);
            TPlayerState* player = GetPlayerState();
            for (const char* country : {"italy", "germany", "france"})
                player->UnlockLocation(country);
            player->GetInventory().ClearWines();
            if (c.classification >= 0)
                player->GiveWine("chianti", uint8_t(c.classification), 6);
            const std::string expected = c.country ? Sell("chianti", c.country, c.price)
                                                   : std::string(GameText("giusepe_idle_hint").CStr());
            EXPECT_EQ(std::string(AdviceText().CStr()), expected);
            // Without a request to follow, the hint is the advice.
            EXPECT_EQ(std::string(HintText().CStr()), expected);
        });
    }
}

TEST_F(GoalsTabTest, InFreePlayThePageShowsTheAdviceInsteadOfTheRequests)
{
    RunCareer([&] {
        MakeProfile("Ann");
        GetSettings()->SetCurrentGameMode(kFreeMode);
        TCarreerGUI* hud = StartHud();
        ASSERT_NE(hud, nullptr);
        TInfoGoalsWindow* page = GoalsPage(hud);
        EXPECT_EQ(TextOf(page, "giuseppe_txt"), std::string(AdviceText().CStr()));
        EXPECT_EQ(page->FindChild("request_list_display", -1), nullptr);
        EXPECT_EQ(GetPlayerState()->GetRequestListDisplay(), nullptr);
        KeepScreenshot("career-hud-free.png");
        GetSettings()->SetCurrentGameMode(kCareerMode);
    });
}

TEST_F(GoalsTabTest, AHintReachesTheDialogScriptAsItIsWhateverItHolds)
{
    const char* texts[] = {
        "Italy:<br>- Sell the wine",
        "It's Giuseppe's 'best' wine",
        "a back\\slash and '}' DisplayDialog{'x'} --",
        "two\nlines\r",
        "a bell\a, a tab\t9 and a line feed\n123",
        "",
    };
    RunWindows([&](TWindowManager*) {
        for (const char* text : texts) {
            SCOPED_TRACE(text);
            EXPECT_EQ(Eval(LuaQuote(text).CStr()), text);
        }
    });
}

}  // namespace
