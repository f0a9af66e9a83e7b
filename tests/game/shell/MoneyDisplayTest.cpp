// The money display in the running engine: the tiles' texts for a value as
// a table, where the tiles stand (26 pixels apart leftwards from the digits
// window's width less 40, each 2 to 6 pixels up), tiles that stay keeping
// their offsets as the number grows or shrinks, and two displays drawing
// the same offsets.
#include "core/windows/ScriptedWindowFixture.h"

#include "shell/widgets/TMoneyDisplay.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kDigitsWidth = 248;

class MoneyDisplayTest : public ScriptedWindowTest {
protected:
    MoneyDisplayTest()
    {
        WritePicture("gui/main/digit.png", 40, 50, kYellow);
        mTemp.Write("wd/assets/scripts/gui/moneydisplay.lua",
                    "MakeDialog{ Window{ name = 'digits', x = 0, y = 10, w = " + std::to_string(kDigitsWidth) + ", h = 56 } }");
    }

    static TMoneyDisplay* MakeDisplay()
    {
        auto* display = new TMoneyDisplay();
        TWindowManager::GetInstance()->GetTopModal()->AddChild(display, true);
        display->LoadLayout();
        return display;
    }
    // The tiles' texts from left to right.
    static std::vector<std::string> Texts(const TMoneyDisplay& display)
    {
        std::vector<std::string> texts;
        for (auto tile = display.GetTiles().rbegin(); tile != display.GetTiles().rend(); ++tile)
            texts.push_back((*tile)->GetText().CStr());
        return texts;
    }
    // Each tile's left-top corner, right-most first.
    static std::vector<std::pair<int, int>> Places(const TMoneyDisplay& display)
    {
        std::vector<std::pair<int, int>> places;
        for (TDigitDisplay* tile : display.GetTiles())
            places.emplace_back(tile->GetRect().left, tile->GetRect().top);
        return places;
    }
};

struct ValueCase {
    int value;
    std::vector<std::string> tiles;
};

TEST_F(MoneyDisplayTest, AValueShowsOneTileACharacterWithTheDollarAndThousandsCommas)
{
    const ValueCase cases[] = {
        {0, {"$0"}},
        {7, {"$7"}},
        {1234, {"$1,", "2", "3", "4"}},
        {1234567, {"$1,", "2", "3", "4,", "5", "6", "7"}},
        // Every third character from the right carries the comma, so the
        // nine nines read $9 / 9 / 9, / 9 / 9 / 9, / 9 / 9 / 9.
        {999999999, {"$9", "9", "9,", "9", "9", "9,", "9", "9", "9"}},
    };
    RunWindows([&](TWindowManager*) {
        Build("MakeDialog{}");
        TMoneyDisplay* display = MakeDisplay();
        ASSERT_NE(display->GetDigitsWindow(), nullptr);
        EXPECT_EQ(display->GetWidth(), 286);
        EXPECT_EQ(display->GetHeight(), 72);
        for (const ValueCase& c : cases) {
            SCOPED_TRACE(c.value);
            display->SetValue(c.value);
            EXPECT_EQ(Texts(*display), c.tiles);
            // Right to left from the width less 40, 26 apart, 2 to 6 up,
            // each a child of the digits window.
            const std::vector<std::pair<int, int>> places = Places(*display);
            for (size_t i = 0; i < places.size(); ++i) {
                EXPECT_EQ(places[i].first, kDigitsWidth - 40 - 26 * int(i));
                EXPECT_GE(places[i].second, -6);
                EXPECT_LE(places[i].second, -2);
                EXPECT_EQ(display->GetTiles()[i]->GetParent(), display->GetDigitsWindow());
            }
        }
        EXPECT_EQ(Places(*display).back().first, kDigitsWidth - 40 - 208);
    });
}

TEST_F(MoneyDisplayTest, TilesThatStayKeepTheirPlacesAsTheNumberGrowsOrShrinks)
{
    RunWindows([&](TWindowManager*) {
        Build("MakeDialog{}");
        TMoneyDisplay* display = MakeDisplay();
        display->SetValue(99);
        const std::vector<std::pair<int, int>> before = Places(*display);
        const std::vector<TDigitDisplay*> tiles = display->GetTiles();

        display->SetValue(100);
        EXPECT_EQ(Texts(*display), (std::vector<std::string>{"$1", "0", "0"}));
        std::vector<std::pair<int, int>> after = Places(*display);
        ASSERT_EQ(after.size(), 3u);
        EXPECT_EQ(after[0].second, before[0].second);
        EXPECT_EQ(after[1].second, before[1].second);
        EXPECT_EQ(display->GetTiles()[0], tiles[0]) << "the same tiles, only new texts";
        EXPECT_EQ(after[2].first, kDigitsWidth - 40 - 52);

        display->SetValue(100000);
        display->SetValue(5);
        EXPECT_EQ(Texts(*display), (std::vector<std::string>{"$5"}));
        EXPECT_EQ(display->GetDigitsWindow()->GetChildren().size(), 1u);
        EXPECT_EQ(Places(*display)[0].second, before[0].second);
    });
}

TEST_F(MoneyDisplayTest, TwoDisplaysDrawTheSameOffsets)
{
    RunWindows([&](TWindowManager*) {
        Build("MakeDialog{}");
        TMoneyDisplay* first = MakeDisplay();
        TMoneyDisplay* second = MakeDisplay();
        first->SetValue(999999999);
        second->SetValue(999999999);
        EXPECT_EQ(Places(*first), Places(*second));
        // The offsets are not all alike: each tile drew its own.
        const std::vector<std::pair<int, int>> places = Places(*first);
        EXPECT_TRUE(std::any_of(places.begin(), places.end(), [&](const std::pair<int, int>& p) { return p.second != places[0].second; }));
    });
}

TEST_F(MoneyDisplayTest, WithoutItsDigitsWindowTheDisplayShowsNothing)
{
    RunWindows([&](TWindowManager*) {
        mTemp.Write("wd/assets/scripts/gui/moneydisplay.lua", "MakeDialog{ Window{ name = 'other', w = 10, h = 10 } }");
        Build("MakeDialog{}");
        TMoneyDisplay* display = MakeDisplay();
        EXPECT_EQ(display->GetDigitsWindow(), nullptr);
        display->SetValue(1234);
        EXPECT_TRUE(display->GetTiles().empty());
    });
}

}  // namespace
