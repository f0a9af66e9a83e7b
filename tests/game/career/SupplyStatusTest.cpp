// The wineries' supply warning on the game's data: each owned winery's
// status against the stock as a table (chianti takes two sangiovese, one
// trebbiano, a bottle, a cork and a label a bottle; the wineries make 10
// bottles a day and the margin is 4 days), the icon for the worst one, the
// tooltip's lines in name order, and everything gone once solved.
#include "HudFixture.h"

#include "state/GameText.h"
#include "core/windows/TImage.h"
#include "platform/renderer/TTexture.h"
#include "shell/widgets/TTooltipWindow.h"
#include "state/BlendCatalog.h"
#include "state/TPlayerState.h"
#include "state/TWinery.h"

#include <map>
#include <string>
#include <vector>

namespace {

constexpr int kBottlesADay = 10;

class SupplyStatusTest : public HudTest {
protected:
    // An owned winery making the blend (0: none), its production running.
    static TWinery* Own(const char* name, const char* blend)
    {
        TPlayerState* player = GetPlayerState();
        auto* winery = new TWinery();
        player->LoadWineryDefinition(name, winery);
        TWineLot lot;
        lot.mKind.mBlend = *blend ? GetBlendId(blend) : 0;
        lot.mQuantity = kBottlesADay;
        winery->SetLot(lot);
        winery->SetStage(1);
        return winery;
    }
    // Stock for the days of chianti at 10 bottles a day, less the missing
    // units of one item.
    static void Stock(int days, const char* short_ = "", int missing = 0)
    {
        TPlayerState* player = GetPlayerState();
        player->ClearSeedsAndSupplies();
        const std::map<std::string, int> perBottle = {
            {"sangiovese", 2}, {"trebbiano", 1}, {"bottles", 1}, {"corks", 1}, {"labels", 1}};
        for (const auto& [item, units] : perBottle) {
            const int count = units * kBottlesADay * days - (item == short_ ? missing : 0);
            if (count <= 0)
                continue;
            if (item == "sangiovese" || item == "trebbiano")
                player->AddSeed(item.c_str(), count);
            else
                player->AddSupply(item.c_str(), count);
        }
    }
    // Which of the two warnings the icon shows ("" for none).
    static std::string IconPicture(TCarreerGUI* hud)
    {
        TImage* icon = hud->GetSupplyIcon();
        if (!icon || !icon->GetTexture())
            return "";
        for (const char* picture : {"gui/main/nosupplies", "gui/main/lowsupplies"})
            if (icon->GetTexture() == TTexture::Get(picture, 0))
                return picture;
        return "another picture";
    }
};

struct StatusCase {
    const char* name;
    int days;
    const char* shortItem;
    int missing;
    int status;
};

TEST_F(SupplyStatusTest, EachWineryIsLowOrHaltedByItsShortestStock)
{
    const StatusCase cases[] = {
        {"plenty", 10, "", 0, 0},
        // Exactly the margin is not low; a day less is.
        {"days equal to the margin", 4, "", 0, 0},
        {"a grape a unit short of the margin", 4, "trebbiano", 1, kWineryStatusLow},
        {"a supply a unit short of the margin", 4, "corks", 1, kWineryStatusLow},
        // Two sangiovese a bottle: one in stock does not cover it.
        {"a grape used twice", 0, "", 0, kWineryStatusHalted},
        {"one of a grape used twice", 1, "sangiovese", 19, kWineryStatusHalted},
        {"two of a grape used twice, for one bottle", 1, "sangiovese", 18, kWineryStatusLow},
        // The first grape low, the second missing: halted.
        {"low then missing", 1, "trebbiano", 10, kWineryStatusHalted},
        {"a supply missing", 3, "labels", 30, kWineryStatusHalted},
    };
    RunCareer([&] {
        MakeProfile("Ann");
        TCarreerGUI* hud = StartHud();
        ASSERT_NE(hud, nullptr);
        Own("italy", "chianti");
        for (const StatusCase& c : cases) {
            SCOPED_TRACE(c.name);
            Stock(c.days, c.shortItem, c.missing);
            hud->RefreshWineriesStatus();
            const std::map<TString, int> status = hud->GetWineriesStatus();
            if (c.status == 0) {
                EXPECT_TRUE(status.empty());
                EXPECT_EQ(hud->GetSupplyIcon(), nullptr);
            } else {
                EXPECT_EQ(status, (std::map<TString, int>{{"italy", c.status}}));
                EXPECT_EQ(IconPicture(hud), c.status == kWineryStatusHalted ? "gui/main/nosupplies"
                                                                             : "gui/main/lowsupplies");
            }
        }
    });
}

TEST_F(SupplyStatusTest, TheWorstWineryChoosesTheIconAndTheTooltipListsEveryOneInNameOrder)
{
    RunCareer([&] {
        MakeProfile("Ann");
        TCarreerGUI* hud = StartHud();
        ASSERT_NE(hud, nullptr);
        Own("portugal", "chianti");
        Own("france", "");
        Own("italy", "chianti");
        Own("germany", "chianti");
        GetPlayerState()->FindWinery("germany")->SetPaused(true);
        // Without labels no winery can bottle, paused or not.
        Stock(4);
        GetPlayerState()->RemoveSupply("labels", 40);
        hud->RefreshWineriesStatus();
        const std::map<TString, int> status = hud->GetWineriesStatus();
        EXPECT_EQ(status.count("france"), 0u) << "a winery without a blend is never listed";
        EXPECT_EQ(status, (std::map<TString, int>{{"germany", kWineryStatusHalted},
                                                   {"italy", kWineryStatusHalted},
                                                   {"portugal", kWineryStatusHalted}}));
        EXPECT_EQ(IconPicture(hud), "gui/main/nosupplies");
        EXPECT_EQ(hud->GetSupplyIcon()->GetRect().left, 650);
        EXPECT_EQ(hud->GetSupplyIcon()->GetRect().top, 550);

        // The tooltip over the icon's area lists every winery concerned.
        auto* tooltip = WindowCast<TTooltipWindow>(hud->GetSupplyTooltip());
        ASSERT_NE(tooltip, nullptr);
        EXPECT_EQ(std::string(tooltip->GetName().CStr()), "wineries_status_tooltip");
        EXPECT_EQ(tooltip->GetRect(), TRect(555, 565, 555 + 186, 565 + 32));
        ASSERT_NE(tooltip->GetContent(), nullptr);
        EXPECT_EQ(TextOf(tooltip->GetContent(), "wineries_status_text"),
                  std::string(SupplyStatusText(status).CStr()));
        MouseTo(600, 580);
        EXPECT_TRUE(tooltip->IsTooltipShown());
        KeepScreenshot("career-hud-supplies.png");

        const std::map<TString, int> mixed = {{"portugal", kWineryStatusLow}, {"italy", kWineryStatusHalted}};
        EXPECT_EQ(std::string(SupplyStatusText(mixed).CStr()),
                  std::string(GameText("italy").CStr()) + ": " + GameText("halted").CStr() + "<br>" +
                      GameText("portugal").CStr() + ": " + GameText("low_on_supplies").CStr());

        // Solved: the next refresh takes the icon away and empties the map.
        Stock(30);
        hud->RefreshWineriesStatus();
        EXPECT_TRUE(hud->GetWineriesStatus().empty());
        EXPECT_EQ(hud->GetSupplyIcon(), nullptr);
        EXPECT_EQ(hud->FindChild("supply_status_icon", -1), nullptr);
        EXPECT_EQ(hud->GetSupplyTooltip(), nullptr);
        EXPECT_EQ(hud->FindChild("wineries_status_tooltip", -1), nullptr);
        EXPECT_EQ(Top("wineries_status_panel"), nullptr) << "its panel went with it";
    });
}

TEST_F(SupplyStatusTest, TheStockTellsTheHudWhenItChanges)
{
    RunCareer([&] {
        MakeProfile("Ann");
        TCarreerGUI* hud = StartHud();
        ASSERT_NE(hud, nullptr);
        Own("italy", "chianti");
        Stock(30);
        EXPECT_EQ(hud->GetSupplyIcon(), nullptr);
        GetPlayerState()->RemoveSupply("corks", 300);
        EXPECT_EQ(IconPicture(hud), "gui/main/nosupplies");
    });
}

}  // namespace
