// The HUD's wineries tab on the game's content: the six countries' cards
// by what the player owns, each winery's supply warning on the list, a
// winery's page (its blend, one row per grape and supply of a bottle with
// the stock's state, the vineyard), the rows' spacing, "back", and the page
// kept current by the career; a page whose winery is gone shows the list.
#include "BlendsFixture.h"

#include "career/TCarreer.h"
#include "game/state/MainScriptEval.h"
#include "production/TWineryListDisplay.h"
#include "shell/widgets/TItemTooltipWindow.h"
#include "state/GameMessages.h"
#include "state/TInventoryStore.h"
#include "state/TWinery.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr const char kLow[] = "gui/main/lowsupplies";
constexpr const char kHalted[] = "gui/main/nosupplies";

TEST(WineriesRows, RowsStandAGapApartThatMayBeNegative)
{
    struct Case {
        int index;
        int count;
        int width;
        int x;
    };
    const Case cases[] = {
        {0, 6, 536, 16},  {1, 6, 536, 102}, {5, 6, 536, 446}, // (536 - 420) / 7 = 16
        {0, 1, 70, 0},    {0, 2, 300, 53},  {1, 2, 300, 176},
        // Narrower than the rows: -164 / 11 is cut toward zero to -14.
        {0, 10, 536, -14}, {1, 10, 536, 42}, {9, 10, 536, 490},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TWineryListDisplay::RowX(c.index, c.count, c.width), c.x)
            << c.index << " of " << c.count << " in " << c.width;
}

class WineriesTabTest : public BlendsTest {
protected:
    static constexpr int kWineriesTab = 3;

    static TWineryListDisplay* OpenTab(TCarreerGUI* hud)
    {
        if (!hud)
            return nullptr;
        TCarreer::GetInstance()->SetTab("wineries");
        return WindowCast<TWineryListDisplay>(hud->GetTabGroup()->GetPage(kWineriesTab));
    }
    // An owned winery making the blend at the class, bottles a day.
    static TWinery* Own(const char* name, const char* blend = "", int classification = 0, int bottles = 0)
    {
        auto* winery = new TWinery();
        GetPlayerState()->LoadWineryDefinition(name, winery);
        winery->SetLot(TWineLot{WineKind{uint8_t(classification), uint8_t(*blend ? GetBlendId(blend) : 0)},
                                uint32_t(bottles)});
        winery->SetStage(1);
        return winery;
    }
    static bool Shown(TWindow* window) { return window && (window->GetFlags() & kWindowVisible) != 0; }
    static bool Shows(TWindow* root, const std::string& name, const std::string& picture)
    {
        return BlendsTest::Shows(WindowCast<TImage>(root->FindChild(name.c_str(), -1)), picture);
    }
    // Each ingredient row of the page, left to right: its item and the
    // picture of its status.
    static std::vector<std::string> Rows(TWineryListDisplay* tab)
    {
        std::vector<std::string> rows;
        TWindow* supplies = tab->FindChild("supplies", -1);
        if (!supplies)
            return rows;
        std::vector<TWindow*> ordered(supplies->GetChildren().begin(), supplies->GetChildren().end());
        std::sort(ordered.begin(), ordered.end(),
                  [](TWindow* a, TWindow* b) { return a->GetRect().left < b->GetRect().left; });
        for (TWindow* row : ordered) {
            auto* tooltip = WindowCast<TItemTooltipWindow>(row->FindChild("seed_tooltip", -1));
            if (!tooltip)
                tooltip = WindowCast<TItemTooltipWindow>(row->FindChild("supply_tooltip", -1));
            auto* status = WindowCast<TImage>(row->FindChild("status", -1));
            // The script's own picture when neither warning shows.
            std::string state = status && status->GetTexture() ? "supplied" : "none";
            for (const char* picture : {kLow, kHalted})
                if (status && status->GetTexture() == TTexture::Get(picture, 0))
                    state = picture;
            rows.push_back(std::string(tooltip ? tooltip->GetItemName().CStr() : "?") + " " +
                           state.substr(state.rfind('/') + 1) + " x" + std::to_string(row->GetRect().left));
        }
        return rows;
    }
};

TEST_F(WineriesTabTest, TheListShowsAButtonForEachOwnedWineryAndGreysTheRest)
{
    RunCareer([&] {
        TCarreerGUI* hud = StartHud();
        ASSERT_NE(hud, nullptr);
        Own("italy", "chianti", 1, 5);
        Own("france");
        TWineryListDisplay* tab = OpenTab(hud);
        ASSERT_NE(tab, nullptr);
        EXPECT_EQ(tab->GetName(), "wineries_window");
        const std::map<std::string, bool> owned = {{"italy", true},     {"germany", false}, {"south_africa", false},
                                                   {"portugal", false}, {"france", true},   {"usa", false}};
        for (const auto& [country, mine] : owned) {
            SCOPED_TRACE(country);
            EXPECT_EQ(tab->GetCountryState(country.c_str()), mine ? TWineryListDisplay::kOwned
                                                                  : TWineryListDisplay::kNotOwned);
            EXPECT_EQ(Shown(tab->FindChild(("button_" + country).c_str(), -1)), mine);
            EXPECT_EQ(Shown(tab->FindChild(("image_" + country).c_str(), -1)), !mine);
            EXPECT_TRUE(Shows(tab, "image_" + country,
                              "buttons/wineries/" + country + (mine ? "active" : "disabled")));
        }
        KeepScreenshot("hud-wineries-list.png");
        ClickCentre(tab->FindChild("button_italy", -1));
        EXPECT_EQ(tab->GetWinerySelected(), "italy");
        EXPECT_EQ(EvalInMainScript("GetWinerySelected()"), "italy");
        EXPECT_EQ(tab->GetCountryState("italy"), TWineryListDisplay::kSelected);
        EXPECT_EQ(tab->GetCountryState("france"), TWineryListDisplay::kOwned);
        EXPECT_NE(tab->FindChild("winery_name", -1), nullptr);
        // The winery on show again: nothing is rebuilt, and the press stops.
        TWindow* page = tab->FindChild("winery_name", -1);
        TMessage again(kButtonPress, "button_italy");
        EXPECT_TRUE(tab->OnMessage(&again));
        EXPECT_EQ(tab->FindChild("winery_name", -1), page);
        // "back" shows the list and goes on to the ancestors.
        TMessage back(kButtonPress, "back");
        EXPECT_FALSE(tab->OnMessage(&back));
        EXPECT_EQ(tab->GetWinerySelected(), "");
        EXPECT_TRUE(Shown(tab->FindChild("button_italy", -1)));
        // Hidden and shown again: the list, nothing selected.
        ClickCentre(tab->FindChild("button_france", -1));
        EXPECT_EQ(tab->GetWinerySelected(), "france");
        TCarreer::GetInstance()->SetTab("goals");
        EXPECT_EQ(tab->GetWinerySelected(), "");
        TCarreer::GetInstance()->SetTab("wineries");
        EXPECT_NE(tab->FindChild("button_france", -1), nullptr);
        tab->Refresh();
        EXPECT_NE(tab->FindChild("button_france", -1), nullptr) << "Refresh leaves the list";
    });
    EXPECT_FALSE(LogHas("#####"));
    EXPECT_FALSE(LogHas("Lua error"));
}

TEST_F(WineriesTabTest, EachOwnedWineryCarriesItsSupplyWarning)
{
    RunCareer([&] {
        TCarreerGUI* hud = StartHud();
        ASSERT_NE(hud, nullptr);
        for (const char* name : {"italy", "germany", "portugal", "france"})
            Own(name);
        TWineryListDisplay* tab = OpenTab(hud);
        ASSERT_NE(tab, nullptr);
        tab->ShowStatusIcons({{"italy", 1}, {"france", 2}, {"germany", 0}});
        struct Case {
            const char* winery;
            const char* picture;
            float scale;
            bool moved;
        };
        const Case cases[] = {
            {"italy", kLow, 0.8f, true},
            {"france", kHalted, 0.8f, true},
            {"germany", nullptr, 1.0f, true},
            {"portugal", nullptr, 1.0f, false},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.winery);
            auto* icon = WindowCast<TImage>(tab->FindChild((std::string(c.winery) + "_status").c_str(), -1));
            ASSERT_NE(icon, nullptr);
            if (c.picture)
                EXPECT_EQ(icon->GetTexture(), TTexture::Get(c.picture, 0));
            else
                EXPECT_EQ(icon->GetTexture(), nullptr);
            EXPECT_FLOAT_EQ(icon->GetScale(), c.scale);
            const int corner = icon->GetParent()->GetWidth() - icon->GetWidth();
            EXPECT_EQ(icon->GetRect().left, c.moved ? corner : 0);
            EXPECT_EQ(icon->GetRect().top, 0);
        }
        // The HUD's own table: Italy makes chianti with nothing in stock.
        Own("italy", "chianti", 0, 5);
        hud->RefreshWineriesStatus();
        EXPECT_TRUE(Shows(tab, "italy_status", kHalted));
        KeepScreenshot("hud-wineries-warnings.png");
    });
}

TEST_F(WineriesTabTest, AWineryPageShowsItsBlendAndARowPerGrapeAndSupplyOfABottle)
{
    RunCareer([&] {
        TCarreerGUI* hud = StartHud();
        ASSERT_NE(hud, nullptr);
        TWinery* italy = Own("italy", "chianti", 2, 5);
        italy->SetGrapesProduction(12);
        TPlayerState* player = GetPlayerState();
        player->ClearSeedsAndSupplies();
        // Chianti takes two sangiovese, a trebbiano, a bottle, a cork and a
        // label; at 5 bottles a day 40 sangiovese last 4 days, which is the
        // margin (not fewer), 19 trebbiano 3.8 days.
        player->AddSeed("sangiovese", 40);
        player->AddSeed("trebbiano", 19);
        player->AddSupply("corks", 100);
        player->AddSupply("labels", 100);
        TWineryListDisplay* tab = OpenTab(hud);
        ASSERT_NE(tab, nullptr);
        ClickCentre(tab->FindChild("button_italy", -1));
        EXPECT_EQ(TextOf(tab, "winery_name"), GameText("winery_italy").CStr());
        EXPECT_EQ(TextOf(tab, "blend_name"), GameText("chianti").CStr());
        EXPECT_NE(TextOf(tab, "blend_quality").find("bbaaa"), std::string::npos) << TextOf(tab, "blend_quality");
        EXPECT_EQ(TextOf(tab, "blend_quantity"), "5");
        EXPECT_EQ(TextOf(tab, "txt_bottles"), GameText("wineries_bottles").CStr());
        EXPECT_NE(TextOf(tab, "txt_bottles"), GameText("bottles").CStr());
        EXPECT_EQ(TextOf(tab, "txt_needed"), GameText("winery_production_supplies").CStr());
        EXPECT_EQ(TextOf(tab, "grape_production"), GameText("grapes_production", "12").CStr());
        EXPECT_NE(TextOf(tab, "grape_name").find(GameText("sangiovese").CStr()), std::string::npos);
        EXPECT_TRUE(Shows(tab, "grape_image", "grapes/sangiovese"));
        TWindow* bottle = tab->FindChild("bottle_image", -1);
        ASSERT_NE(bottle, nullptr);
        EXPECT_EQ(bottle->GetChildren().size(), 1u);
        const int width = tab->FindChild("supplies", -1)->GetWidth();
        auto x = [&](int i) { return " x" + std::to_string(TWineryListDisplay::RowX(i, 6, width)); };
        EXPECT_EQ(Rows(tab), (std::vector<std::string>{
                                 "sangiovese supplied" + x(0), "sangiovese supplied" + x(1), "trebbiano lowsupplies" + x(2),
                                 "bottles nosupplies" + x(3), "corks supplied" + x(4), "labels supplied" + x(5)}));
        KeepScreenshot("hud-wineries-italy.png");
        // One sangiovese: both of its rows need two.
        player->RemoveSeed("sangiovese", 39);
        tab->Refresh();
        EXPECT_EQ(Rows(tab)[0], "sangiovese nosupplies" + x(0));
        EXPECT_EQ(Rows(tab)[1], "sangiovese nosupplies" + x(1));
    });
    EXPECT_FALSE(LogHas("#####"));
}

TEST_F(WineriesTabTest, TheCareerKeepsThePageCurrentAndAGoneWineryShowsTheList)
{
    RunCareer([&] {
        TCarreerGUI* hud = StartHud();
        ASSERT_NE(hud, nullptr);
        TWinery* italy = Own("italy", "chianti", 0, 5);
        TWineryListDisplay* tab = OpenTab(hud);
        ASSERT_NE(tab, nullptr);
        TCarreer* career = TCarreer::GetInstance();
        ClickCentre(tab->FindChild("button_italy", -1));
        ASSERT_EQ(TextOf(tab, "blend_quantity"), "5");
        // Bought at the scene: the tab and the status bar are refreshed.
        italy->GetLot().mQuantity = 7;
        SendGameMessage(career, kGeneric, "drawWineriesTab");
        EXPECT_EQ(TextOf(tab, "blend_quantity"), "7");
        // A mini-game's result applied, and a change of the stock.
        italy->GetLot().mQuantity = 8;
        SendGameMessage(career, kGameMinigameApplied);
        EXPECT_EQ(TextOf(tab, "blend_quantity"), "8");
        italy->GetLot().mQuantity = 9;
        SendGameMessage(career, kGameStockChanged);
        EXPECT_EQ(TextOf(tab, "blend_quantity"), "9");
        // The page's timer takes the HUD's refresh flag.
        italy->GetLot().mQuantity = 10;
        career->SetRefreshFlag();
        Tick(2);
        EXPECT_EQ(TextOf(tab, "blend_quantity"), "10");
        EXPECT_FALSE(career->NeedsRefresh());
        // A winery without a blend: its name and vineyard, no rows.
        italy->GetLot().mKind.mBlend = 0;
        tab->Refresh();
        EXPECT_TRUE(Rows(tab).empty());
        EXPECT_EQ(TextOf(tab, "winery_name"), GameText("winery_italy").CStr());
        // The winery is gone (another career's state): the list, nothing
        // selected, and no crash.
        GetPlayerState()->ResetPlayerState();
        tab->Refresh();
        EXPECT_EQ(tab->GetWinerySelected(), "");
        EXPECT_EQ(tab->FindChild("winery_name", -1), nullptr);
        EXPECT_NE(tab->FindChild("button_italy", -1), nullptr);
        EXPECT_FALSE(Shown(tab->FindChild("button_italy", -1)));
        TMessage press(kButtonPress, "button_germany");
        EXPECT_TRUE(tab->OnMessage(&press));
        EXPECT_EQ(tab->GetWinerySelected(), "") << "no winery there";
    });
}

}  // namespace
