// A blend's page in the blends book, over a blend file of the test's own:
// the recipe's entries counted per grape kind in columns of three (kinds
// the grape file lacks left out), one supply icon per unit in balanced
// lines, the marks of what the player has none of, the tooltips' prices,
// the regions note, the title, price and bottle, and what "produce_wine"
// leaves alone.
#include "BlendsFixture.h"

#include "ImageEncoders.h"

#include "career/TCarreer.h"
#include "core/text/TTextLayout.h"
#include "core/windows/TText.h"
#include "shell/widgets/TItemTooltipWindow.h"
#include "state/GameMessages.h"

#include <gmock/gmock.h>

#include <png.h>

#include <tuple>

namespace {

// Grape kinds by index in the game's grape file: 0 nebbiolo, 1 sangiovese,
// 2 barbera, 3 trebbiano, 4 pinot_grigio, 5 cabernet_sauvignon, 6 merlot.
const char kBlends[] =
    "<data>"
    // kinds [2, 5, 2, 2]; one cork and two labels
    "<two_five><recipe><barbera/><cabernet_sauvignon/><barbera/><barbera/></recipe>"
    "<maintenance labels=\"2\" corks=\"1\"/><avgprice>14</avgprice><regions>italy</regions></two_five>"
    // seven kinds; five bottles
    "<seven><recipe><nebbiolo/><sangiovese/><barbera/><trebbiano/><pinot_grigio/><cabernet_sauvignon/><merlot/>"
    "</recipe><maintenance bottles=\"5\"/><avgprice>30</avgprice><regions>france, italy</regions></seven>"
    // a grape the file lacks; no supplies
    "<phantom><recipe><merlot/><no_such_grape/><merlot/></recipe><avgprice>7</avgprice>"
    "<regions>italy, germany, france</regions></phantom>"
    // made anywhere
    "<anywhere><recipe><merlot/></recipe><maintenance corks=\"1\"/><avgprice>5</avgprice></anywhere>"
    "</data>";

class BlendInfoTest : public BlendsTest {
protected:
    static constexpr const char* kSupplies[] = {"bottles", "corks", "labels"};

    // The test's blends, and a picture of each supply they use, so that an
    // icon tells its supply by its picture.
    BlendInfoTest()
    {
        ReplaceAsset("data/blend.xml", kBlends);
        for (const char* supply : kSupplies) {
            TPngSpec spec;
            spec.width = spec.height = 96;
            spec.colorType = PNG_COLOR_TYPE_RGB;
            spec.data.assign(size_t(96 * 96 * 3), uint8_t(supply[0]));
            ReplaceAsset(std::string("supply/") + supply + ".png", EncodePng(spec));
        }
    }
    // The supply an icon shows; "" for none of the test's.
    static std::string SupplyOf(TWindow* icon)
    {
        auto* picture = WindowCast<TImage>(icon->FindChild("supply_image", -1));
        for (const char* supply : kSupplies)
            if (Shows(picture, std::string("supply/") + supply))
                return supply;
        return "";
    }

    // The book on the blend's page.
    static CBlendInfoDisplay* ShowPage(TCarreerGUI* hud, const char* blend)
    {
        TCarreer::GetInstance()->SetTab("blends");
        CBlendTab* tab = BlendsTab(hud);
        tab->ShowBlendInfo(blend);
        return InfoPage(tab);
    }
    static std::string Text(TWindow* root, const char* name)
    {
        auto* text = WindowCast<TText>(root->FindChild(name, -1));
        return text && text->GetLayout() ? text->GetLayout()->GetText().CStr() : "<none>";
    }
    // Whether the item's picture carries the mark of none in stock.
    static bool Marked(TWindow* item, const char* picture)
    {
        TWindow* image = item->FindChild(picture, -1);
        if (!image)
            return false;
        for (TWindow* child : image->GetChildren())
            if (Shows(WindowCast<TImage>(child), CBlendInfoDisplay::kNoneMark))
                return true;
        return false;
    }
};

using Entry = std::tuple<std::string, std::string, int, int>;  // name, count, x, y

std::vector<Entry> RecipeEntries(CBlendInfoDisplay* page)
{
    std::vector<Entry> entries;
    for (TWindow* entry : page->FindChild("recipe", -1)->GetChildren()) {
        auto text = [&](const char* name) {
            auto* part = WindowCast<TText>(entry->FindChild(name, -1));
            return std::string(part ? part->GetText().CStr() : "<none>");
        };
        entries.emplace_back(text("grape_name"), text("grape_qty"), entry->GetRect().left, entry->GetRect().top);
    }
    return entries;
}

// The string table's text; only while the game runs.
std::string Name(const char* label)
{
    return GameText(label).CStr();
}

// The entries with the grapes' labels turned into their names.
std::vector<Entry> Named(std::vector<Entry> entries)
{
    for (Entry& entry : entries)
        std::get<0>(entry) = Name(std::get<0>(entry).c_str());
    return entries;
}

TEST_F(BlendInfoTest, TheRecipeShowsEachGrapeKindOnceWithItsCountInColumnsOfThree)
{
    struct Case {
        const char* blend;
        std::vector<Entry> entries;
    };
    // The page's script spaces the columns 150 apart and the rows 38.
    const Case cases[] = {
        {"two_five", {{"barbera", "3x", 0, 0}, {"cabernet_sauvignon", "1x", 0, 38}}},
        {"seven",
         {{"nebbiolo", "1x", 0, 0}, {"sangiovese", "1x", 0, 38}, {"barbera", "1x", 0, 76}, {"trebbiano", "1x", 150, 0},
          {"pinot_grigio", "1x", 150, 38}, {"cabernet_sauvignon", "1x", 150, 76}, {"merlot", "1x", 300, 0}}},
        // The grape the file lacks takes no slot and counts nowhere.
        {"phantom", {{"merlot", "2x", 0, 0}}},
    };
    RunCareer([&] {
        TCarreerGUI* hud = StartKnowing({1});
        ASSERT_NE(hud, nullptr);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.blend);
            CBlendInfoDisplay* page = ShowPage(hud, c.blend);
            ASSERT_NE(page, nullptr);
            EXPECT_THAT(RecipeEntries(page), testing::UnorderedElementsAreArray(Named(c.entries)));
        }
    });
    EXPECT_FALSE(LogHas("Lua error"));
}

TEST_F(BlendInfoTest, SupplyIconsStandOnePerUnitInBalancedLines)
{
    struct Case {
        const char* blend;
        // Each icon's supply and the centre of its place: (column, line)
        // in columns of width / n and lines of height / lines.
        std::vector<std::tuple<std::string, int, int>> icons;
        int lines;
        std::vector<int> perLine;
    };
    const Case cases[] = {
        {"two_five", {{"corks", 0, 0}, {"labels", 1, 0}, {"labels", 2, 0}}, 1, {3}},
        {"seven", {{"bottles", 0, 0}, {"bottles", 1, 0}, {"bottles", 2, 0}, {"bottles", 0, 1}, {"bottles", 1, 1}}, 2,
         {3, 2}},
        {"phantom", {}, 1, {}},
    };
    RunCareer([&] {
        TCarreerGUI* hud = StartKnowing({1});
        ASSERT_NE(hud, nullptr);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.blend);
            CBlendInfoDisplay* page = ShowPage(hud, c.blend);
            ASSERT_NE(page, nullptr);
            TWindow* holder = page->FindChild("maintenance", -1);
            ASSERT_NE(holder, nullptr);
            const int lineHeight = holder->GetHeight() / c.lines;
            std::vector<std::tuple<std::string, int, int>> icons;
            for (TWindow* icon : holder->GetChildren()) {
                const TRect r = icon->GetRect();
                const int line = r.top / lineHeight;
                const int width = holder->GetWidth() / c.perLine[size_t(line)];
                const int column = r.left / width;
                // Centred in its place, give or take the halvings' rounding.
                EXPECT_NEAR((r.left + r.right) / 2.0, column * width + width / 2.0, 1.0);
                EXPECT_NEAR((r.top + r.bottom) / 2.0, line * lineHeight + lineHeight / 2.0, 1.0);
                icons.emplace_back(SupplyOf(icon), column, line);
            }
            EXPECT_THAT(icons, testing::UnorderedElementsAreArray(c.icons));
        }
    });
}

TEST_F(BlendInfoTest, WhatThePlayerHasNoneOfCarriesAMark)
{
    RunCareer([&] {
        TCarreerGUI* hud = StartKnowing({1});
        ASSERT_NE(hud, nullptr);
        TPlayerState* player = GetPlayerState();
        player->ClearSeedsAndSupplies();
        player->AddSupply("corks", 1);
        player->AddSeed("barbera", 1);
        CBlendInfoDisplay* page = ShowPage(hud, "two_five");
        ASSERT_NE(page, nullptr);
        for (TWindow* entry : page->FindChild("recipe", -1)->GetChildren()) {
            const std::string grape = Text(entry, "grape_name");
            EXPECT_EQ(Marked(entry, "grape_image"), grape != Name("barbera")) << grape;
        }
        int marked = 0;
        for (TWindow* icon : page->FindChild("maintenance", -1)->GetChildren()) {
            const bool none = SupplyOf(icon) != "corks";
            EXPECT_EQ(Marked(icon, "supply_image"), none) << SupplyOf(icon);
            marked += none ? 1 : 0;
        }
        EXPECT_EQ(marked, 2) << "both labels";
    });
}

TEST_F(BlendInfoTest, TooltipsTellTheBestPriceSeenOrThatNoneIsKnown)
{
    RunCareer([&] {
        TCarreerGUI* hud = StartKnowing({1});
        ASSERT_NE(hud, nullptr);
        GetPlayerState()->ClearSupplyPriceRecords();
        GetPlayerState()->SetSupplyPriceRecord("barbera", "france", 23);
        CBlendInfoDisplay* page = ShowPage(hud, "two_five");
        ASSERT_NE(page, nullptr);
        std::map<std::string, std::string> prices;
        for (TWindow* entry : page->FindChild("recipe", -1)->GetChildren()) {
            auto* tooltip = WindowCast<TItemTooltipWindow>(entry->FindChild("grape_tooltip", -1));
            ASSERT_NE(tooltip, nullptr);
            ASSERT_NE(tooltip->GetContent(), nullptr);
            prices[tooltip->GetItemName().CStr()] = Text(tooltip->GetContent(), "best_price");
            // The picture is the hover area.
            EXPECT_EQ(tooltip->GetWidth(), entry->FindChild("grape_image", -1)->GetWidth());
        }
        EXPECT_EQ(prices["barbera"], GameText("best_price", "23").CStr());
        EXPECT_EQ(prices["cabernet_sauvignon"], GameText("price_unknown").CStr());
    });
}

TEST_F(BlendInfoTest, TheTitlePriceBottleAndRegionsNote)
{
    struct Case {
        const char* blend;
        const char* price;
        const char* regions;  // the note's list; null for no note
    };
    // The word between the last two is " and " as it stands.
    const Case cases[] = {
        {"two_five", "$ 14", "Italy"},
        {"seven", "$ 30", "France and Italy"},
        {"phantom", "$ 7", "France, Germany and Italy"},
        {"anywhere", "$ 5", nullptr},
    };
    RunCareer([&] {
        TCarreerGUI* hud = StartKnowing({1});
        ASSERT_NE(hud, nullptr);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.blend);
            CBlendInfoDisplay* page = ShowPage(hud, c.blend);
            ASSERT_NE(page, nullptr);
            EXPECT_EQ(Text(page, "avgprice"), c.price);
            EXPECT_EQ(Text(page, "blend_notes"), c.regions ? GameText("blendregionsnote", c.regions).CStr() : "");
            EXPECT_EQ(Text(page, "title"), GameText("outline_inventorytitle", GameText(c.blend)).CStr());
        }
        // A name the catalogue lacks leaves the page as it was.
        CBlendInfoDisplay* page = InfoPage(BlendsTab(hud));
        SendGameMessage(page, kGameShowBlend, "no_such_blend");
        ASSERT_NE(page->GetBlend(), nullptr);
        EXPECT_EQ(std::string(page->GetBlend()->mName.CStr()), "anywhere");
        EXPECT_EQ(Text(page, "avgprice"), "$ 5");
    });
}

TEST_F(BlendInfoTest, ProduceWineIsTakenButChangesNothingAwayFromAProductionScreen)
{
    RunCareer([&] {
        TCarreerGUI* hud = StartKnowing({1});
        ASSERT_NE(hud, nullptr);
        CBlendInfoDisplay* page = ShowPage(hud, "two_five");
        ASSERT_NE(page, nullptr);
        TMessage press(kButtonPress, "produce_wine");
        EXPECT_TRUE(page->OnMessage(&press));
        TMessage other(kButtonPress, "elsewhere");
        EXPECT_FALSE(page->OnMessage(&other));
        EXPECT_TRUE(GetPlayerState()->GetWineries().empty());
    });
}

}  // namespace
