// The HUD's inventory tab on the game's content: the page rule as a table,
// the wines and the supplies paged through their cells by clicks, each
// cell centred in its place, the list's order (wines by descending kind,
// supplies and seeds merged by name), the row each item gets, the page
// following changes of the stock, and what scripts read of the tab.
#include "BlendsFixture.h"

#include "career/TCarreer.h"
#include "game/state/MainScriptEval.h"
#include "production/TInventoryDisplay.h"
#include "production/TSupplyLotDisplay.h"
#include "production/TSupplyTooltipWindow.h"
#include "production/cellar/TWineLotDisplay.h"
#include "shell/widgets/TGrapeTooltipWindow.h"
#include "state/GameMessages.h"
#include "state/TInventoryStore.h"

#include <string>
#include <vector>

namespace {

using TPage = TInventoryDisplay::TPage;

TEST(InventoryPaging, PagesHoldTenNineOrEightItemsAndGoBackWhereTheyBegan)
{
    struct Case {
        int first;
        int count;
        int end;
    };
    const Case ends[] = {
        {0, 0, 0},   {0, 10, 10},  {0, 11, 9},   {9, 11, 11}, {0, 20, 9}, {9, 20, 17},
        {17, 20, 20}, {9, 19, 17}, {9, 18, 18},  {17, 19, 19},
    };
    for (const Case& c : ends)
        EXPECT_EQ(TInventoryDisplay::PageEnd(c.first, c.count), c.end) << c.first << " of " << c.count;
    // Back from the last page of 20 and from the middle one.
    EXPECT_EQ(TInventoryDisplay::PreviousPage(17, 20), (TPage{9, 17}));
    EXPECT_EQ(TInventoryDisplay::PreviousPage(9, 20), (TPage{0, 9}));
    EXPECT_EQ(TInventoryDisplay::PreviousPage(9, 11), (TPage{0, 9}));
}

TEST(InventoryPaging, AChangeOfTheStockKeepsThePageUntilItWouldHoldOneItemOrNone)
{
    struct Case {
        int first;
        int count;
        TPage page;
    };
    const Case cases[] = {
        {17, 18, {9, 18}}, // 19 -> 18 at start 17: items 9 to 17
        {9, 10, {0, 10}},  // 11 -> 10 at start 9: the first page, whole
        {9, 12, {9, 12}},  // still three items there: the page stays
        {9, 0, {0, 0}},    // everything gone
        {0, 5, {0, 5}},
        {26, 27, {18, 27}}, // back a middle page's room, to a last page of nine
    };
    for (const Case& c : cases)
        EXPECT_EQ(TInventoryDisplay::Repage(c.first, c.count), c.page) << c.first << " of " << c.count;
}

class InventoryTabTest : public BlendsTest {
protected:
    static constexpr int kInventoryTab = 2;

    static TInventoryDisplay* OpenTab()
    {
        TCarreerGUI* hud = StartHud();
        if (!hud)
            return nullptr;
        GetPlayerState()->GetInventory().Clear();
        TCarreer::GetInstance()->SetTab("inventory");
        return WindowCast<TInventoryDisplay>(hud->GetTabGroup()->GetPage(kInventoryTab));
    }
    // The wine kinds, first to last in the store's order: blend by blend,
    // six classes each. A lot's bottles are its place counted from the
    // list's top (the last kind) plus one, which its row shows.
    static void StockWines(int kinds)
    {
        TInventoryStore& stock = GetPlayerState()->GetInventory();
        for (int i = 0; i < kinds; ++i)
            stock.AddWine(TWineLot{WineKind{uint8_t(i % 6), uint8_t(1 + i / 6)}, uint32_t(kinds - i)});
    }
    static void Press(TInventoryDisplay* tab, const char* button) { ClickCentre(tab->FindChild(button, -1)); }
    // The holder's cells as the player reads them, left to right: "prev",
    // "next", "back", a wine row's bottles ("x 3"), a supply row's name
    // after "supply " or "seed " by its tooltip.
    static std::vector<std::string> Cells(TInventoryDisplay* tab)
    {
        std::vector<std::string> cells(TInventoryDisplay::kCells);
        TWindow* holder = tab->GetHolder();
        if (!holder)
            return {};
        size_t used = 0;
        for (TWindow* child : holder->GetChildren()) {
            const TRect rect = child->GetRect();
            const int cell = (rect.left + rect.right) / 2 - TInventoryDisplay::kOriginX;
            const size_t index = size_t(cell / TInventoryDisplay::kCellWidth);
            // Centred in its cell, across and down.
            EXPECT_EQ(rect.left, TInventoryDisplay::kOriginX + TInventoryDisplay::kCellWidth * int(index) +
                                     (TInventoryDisplay::kCellWidth - child->GetWidth()) / 2)
                << child->GetName().CStr();
            EXPECT_EQ(rect.top, TInventoryDisplay::kOriginY + (TInventoryDisplay::kCellHeight - child->GetHeight()) / 2)
                << child->GetName().CStr();
            if (index >= cells.size())
                return {"a cell beyond the row"};
            std::string what = child->GetName().CStr();
            if (WindowCast<TWineLotDisplay>(child))
                what = TextOf(child, "lot_qty");
            else if (WindowCast<TSupplyLotDisplay>(child))
                what = std::string(WindowCast<TSupplyTooltipWindow>(child->FindChild("lot_tooltip", -1)) ? "supply "
                                                                                                           : "seed ") +
                       WindowCast<TItemTooltipWindow>(child->FindChild("lot_tooltip", -1))->GetItemName().CStr();
            cells[index] = what;
            used = std::max(used, index + 1);
        }
        cells.resize(used);
        return cells;
    }
    // The cells of a wines page of items first..last (counted from 0).
    static std::vector<std::string> WinesPage(int first, int last, int count)
    {
        std::vector<std::string> cells;
        if (first > 0)
            cells.push_back("prev_page");
        for (int i = first; i <= last; ++i)
            cells.push_back("x " + std::to_string(i + 1));
        if (last < count - 1)
            cells.push_back("next_page");
        cells.push_back("back");
        return cells;
    }
};

TEST_F(InventoryTabTest, TheWinesGoPageByPageHighestKindFirst)
{
    struct Case {
        int kinds;
        std::vector<std::pair<int, int>> pages;
    };
    const Case cases[] = {
        {10, {{0, 9}}},
        {11, {{0, 8}, {9, 10}}},
        {20, {{0, 8}, {9, 16}, {17, 19}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kinds);
        RunCareer([&] {
            TInventoryDisplay* tab = OpenTab();
            ASSERT_NE(tab, nullptr);
            StockWines(c.kinds);
            Press(tab, "show_wines");
            for (size_t page = 0; page < c.pages.size(); ++page) {
                if (page > 0)
                    Press(tab, "next_page");
                const auto [first, last] = c.pages[page];
                EXPECT_EQ(Cells(tab), WinesPage(first, last, c.kinds)) << "page " << page;
                if (c.kinds == 20 && page == 1)
                    KeepScreenshot("hud-inventory-wines.png");
            }
            for (size_t page = c.pages.size() - 1; page > 0; --page) {
                Press(tab, "prev_page");
                const auto [first, last] = c.pages[page - 1];
                EXPECT_EQ(Cells(tab), WinesPage(first, last, c.kinds)) << "back to page " << page - 1;
            }
        });
    }
    EXPECT_FALSE(LogHas("#####"));
    EXPECT_FALSE(LogHas("Lua error"));
}

TEST_F(InventoryTabTest, SuppliesAndSeedsMergeByNameAndTheirPicturesDecideTheRow)
{
    const std::vector<std::string> supplies = {"bottles", "capsules", "corks", "grape_spirit", "labels",
                                               "oak_barrels", "screw_caps", "sugar", "wire_cages", "yeast"};
    const std::vector<std::string> seeds = {"alvarinho", "arinto", "barbera", "cabernet_franc", "chardonnay",
                                            "merlot", "nebbiolo", "riesling", "sangiovese"};
    RunCareer([&] {
        TInventoryDisplay* tab = OpenTab();
        ASSERT_NE(tab, nullptr);
        TInventoryStore& stock = GetPlayerState()->GetInventory();
        for (const std::string& name : supplies)
            stock.AddSupply(name.c_str(), 5);
        for (const std::string& name : seeds)
            stock.AddSeed(name.c_str(), 7);
        // A supply without its stock picture shows as a seed's row.
        stock.AddSupply("quince_jelly", 3);
        Press(tab, "show_supplies");
        EXPECT_EQ(tab->GetInventoryDisplayStatus(), "supplies");
        std::vector<std::string> all;
        while (true) {
            std::vector<std::string> cells = Cells(tab);
            ASSERT_FALSE(cells.empty());
            for (const std::string& cell : cells)
                if (cell.find(' ') != std::string::npos)
                    all.push_back(cell);
            if (cells.size() < 2 || cells[cells.size() - 2] != "next_page")
                break;
            Press(tab, "next_page");
        }
        std::vector<std::string> expected;
        for (const std::string& name : supplies)
            expected.push_back("supply " + name);
        for (const std::string& name : seeds)
            expected.push_back("seed " + name);
        expected.push_back("seed quince_jelly");
        std::sort(expected.begin(), expected.end(),
                  [](const std::string& a, const std::string& b) { return a.substr(a.find(' ')) < b.substr(b.find(' ')); });
        EXPECT_EQ(all, expected);
        // 20 items: the third page holds 17 to 19 behind "prev_page".
        EXPECT_EQ(tab->GetPage(), (TPage{17, 20}));
        EXPECT_EQ(Cells(tab).front(), "prev_page");
        EXPECT_EQ(Cells(tab).size(), 5u);
        Press(tab, "prev_page");
        Press(tab, "prev_page");
        EXPECT_EQ(tab->GetPage(), (TPage{0, 9}));
        KeepScreenshot("hud-inventory-supplies.png");
    });
    EXPECT_FALSE(LogHas("Lua error"));
}

TEST_F(InventoryTabTest, ThePageFollowsTheStockAndTheOtherListWaits)
{
    RunCareer([&] {
        TInventoryDisplay* tab = OpenTab();
        ASSERT_NE(tab, nullptr);
        TInventoryStore& stock = GetPlayerState()->GetInventory();
        StockWines(19);
        Press(tab, "show_wines");
        Press(tab, "next_page");
        Press(tab, "next_page");
        ASSERT_EQ(tab->GetPage(), (TPage{17, 19}));
        // The last kind in the list (the store's first) sold out.
        stock.RemoveWine(TWineLot{WineKind{0, 1}, 19});
        EXPECT_EQ(tab->GetPage(), (TPage{9, 18}));
        EXPECT_EQ(Cells(tab), WinesPage(9, 17, 18));
        // Supplies change: the wines page stays as it is.
        stock.AddSupply("corks", 4);
        EXPECT_EQ(tab->GetPage(), (TPage{9, 18}));
        // Message 1021 builds the page again, and goes no further.
        TMessage changed(kGameStockChanged, "");
        EXPECT_TRUE(tab->OnMessage(&changed));
        EXPECT_EQ(Cells(tab), WinesPage(9, 17, 18));

        stock.Clear();
        StockWines(11);
        Press(tab, "back");
        Press(tab, "show_wines");
        Press(tab, "next_page");
        ASSERT_EQ(tab->GetPage(), (TPage{9, 11}));
        stock.RemoveWine(TWineLot{WineKind{4, 2}, 1});
        EXPECT_EQ(tab->GetPage(), (TPage{0, 10}));
        EXPECT_EQ(Cells(tab).size(), 11u) << "ten rows and back";

        // A wine added while the supplies show leaves their page alone.
        Press(tab, "back");
        Press(tab, "show_supplies");
        const std::vector<std::string> before = Cells(tab);
        stock.AddWine(TWineLot{WineKind{3, 7}, 6});
        EXPECT_EQ(Cells(tab), before);
        stock.ClearSupplies();
        EXPECT_EQ(Cells(tab), (std::vector<std::string>{"back"})) << "an empty list";
    });
}

TEST_F(InventoryTabTest, ScriptsReadTheListOnShowAndAHiddenTabLeavesTheStockAlone)
{
    RunCareer([&] {
        TInventoryDisplay* tab = OpenTab();
        ASSERT_NE(tab, nullptr);
        TInventoryStore& stock = GetPlayerState()->GetInventory();
        EXPECT_EQ(stock.GetDisplay(), tab);
        EXPECT_EQ(EvalInMainScript("GetInventoryDisplayStatus()"), "");
        Press(tab, "show_wines");
        EXPECT_EQ(EvalInMainScript("GetInventoryDisplayStatus()"), "wines");
        Press(tab, "back");
        EXPECT_EQ(EvalInMainScript("GetInventoryDisplayStatus()"), "");
        EXPECT_NE(tab->FindChild("show_supplies", -1), nullptr) << "the start page again";
        KeepScreenshot("hud-inventory-start.png");
        Press(tab, "show_supplies");
        EXPECT_EQ(EvalInMainScript("GetInventoryDisplayStatus()"), "supplies");
        // Another button goes on to the ancestors.
        TMessage other(kButtonPress, "somewhere_else");
        EXPECT_FALSE(tab->OnMessage(&other));
        TCarreer::GetInstance()->SetTab("goals");
        EXPECT_EQ(stock.GetDisplay(), nullptr);
        EXPECT_TRUE(tab->GetChildren().empty());
        stock.AddSupply("corks", 2);
        EXPECT_TRUE(tab->GetChildren().empty());
    });
}

}  // namespace
