// Hiring the work: the prices from the hiring file, the money taken and the
// result stored for the next tick, and the hires that scripts must not make.
#include "WineryFixture.h"

#include "core/files/TFile.h"
#include "production/HiringProcess.h"
#include "state/BlendCatalog.h"

#include <cmath>

namespace {

// The multipliers are numbered from 1 in the parameters and from 0 in the array, so m1 lands in
// slot 0 and prices class 1.
THiringProcess Process(float m1, float m2, float m3, float m4, int increment, float growth)
{
    THiringProcess process;
    process.mSelectingMultiplier[0] = m1;
    process.mSelectingMultiplier[1] = m2;
    process.mSelectingMultiplier[2] = m3;
    process.mSelectingMultiplier[3] = m4;
    process.mIncrement = increment;
    process.mCombiningMultiplier = growth;
    return process;
}

// Levels 1 to 3 use their own multiplier, and any other level, 0 and negatives included, falls to
// the fourth, hence 450 for 5, 0, 7 and -1. The first case pins the arithmetic: 0.7f is a little
// under 0.7, so 100 times it, kept in double, is about 69.999999 and truncates to 69. A product
// rounded to float would give 70.
TEST(HiringPriceTest, SelectionPricesTruncateTheSinglePrecisionProduct)
{
    const THiringProcess process = Process(0.7f, 2.0f, 3.0f, 4.5f, 5, 1.5f);
    const struct {
        int level;
        int price;
    } cases[] = {{1, 69}, {2, 200}, {3, 300}, {4, 450}, {5, 450}, {0, 450}, {7, 450}, {-1, 450}};
    for (const auto& c : cases)
        EXPECT_EQ(SelectingPrice(100, process, c.level), c.price) << c.level;
}

// The value is average price times production times growth raised to the number of steps,
// truncated. For 7 bottles and steps of 5, production is 10, two steps, so 20 * 10 * 1.5 * 1.5 =
// 450. For 15 bottles it is 20 * 15 * 3.375 = 1012.5, cut to 1012. A count already on a multiple
// stays there, and 0 bottles still costs one step.
TEST(HiringPriceTest, CombiningStartsAtTheNextMultipleOfFiveOrAtOneStep)
{
    const THiringProcess process = Process(0, 0, 0, 0, 5, 1.5f);
    const struct {
        int bottles;
        int production;
        int value;
    } cases[] = {{7, 10, 450}, {0, 5, 150}, {5, 5, 150}, {6, 10, 450}, {15, 15, 1012}, {10, 10, 450}};
    for (const auto& c : cases) {
        const TCombiningStart start = CombiningStart(c.bottles, 20, process);
        EXPECT_EQ(start.mProduction, c.production) << c.bottles;
        EXPECT_EQ(start.mValue, c.value) << c.bottles;
    }
    // A file without a step: one bottle a step instead of a division by 0.
    for (int increment : {0, -3}) {
        // With the step replaced by 1, the start is one bottle at one step of growth: 20 * 1 * 2.0
        // = 40.
        const TCombiningStart start = CombiningStart(0, 20, Process(0, 0, 0, 0, increment, 2.0f));
        EXPECT_EQ(start.mIncrement, 1);
        EXPECT_EQ(start.mProduction, 1);
        EXPECT_EQ(start.mValue, 40);
    }
}

// The comparisons are exact on purpose. Each float multiplication rounds, so a plain loop of five
// multiplications could differ from the grouping expected here in the last bit, and such a bit can
// move a truncated price by one. A negative exponent gives the reciprocal of the positive power.
TEST(HiringPriceTest, IntPowSquaresAndMultipliesInSinglePrecision)
{
    EXPECT_EQ(IntPow(1.5f, 0), 1.0f);
    EXPECT_EQ(IntPow(1.5f, 3), 3.375f);
    EXPECT_EQ(IntPow(2.0f, -2), 0.25f);
    // 5 is 101 in binary: the base, then the base squared twice.
    const float squared = 1.1f * 1.1f;
    EXPECT_EQ(IntPow(1.1f, 5), 1.1f * (squared * squared));
    EXPECT_EQ(IntPow(1.1f, -5), 1.0f / (1.1f * (squared * squared)));
}

// An empty subclass gives these tests a suite name of their own while they keep the winery
// fixture's set-up and clean-up.
class HiringFileTest : public WineryTest {};

TEST_F(HiringFileTest, TheFileIsReadWithItsDefaultsOfNothing)
{
    // Written before the start, which indexes the asset folder.
    mTemp.Write("wd/assets/hiring/good.xml",
                "<data><selecting><price_multiplier1>0.7</price_multiplier1>"
                "<price_multiplier4>9</price_multiplier4></selecting>"
                "<combining><nIncrement>4</nIncrement><price_multiplier>1.25</price_multiplier></combining>"
                "</data>");
    // This text is not XML at all, while the next file is well formed but has a root other than
    // data. Both must end like a missing file.
    mTemp.Write("wd/assets/hiring/broken.xml", "price_multiplier1 = 0.7");
    mTemp.Write("wd/assets/hiring/other.xml", "<hiring><selecting/></hiring>");
    RunWindows([&](TWindowManager*) {
        const THiringProcess good = ReadHiringProcess("hiring/good.xml");
        EXPECT_EQ(good.mSelectingMultiplier[0], 0.7f);
        EXPECT_EQ(good.mSelectingMultiplier[1], 0.0f) << "absent";
        EXPECT_EQ(good.mSelectingMultiplier[3], 9.0f);
        EXPECT_EQ(good.mIncrement, 4);
        EXPECT_EQ(good.mCombiningMultiplier, 1.25f);

        // A failed read yields a process of zeros rather than an error. The zero increment is then
        // what CombiningStart turns into a step of one bottle.
        for (const char* file : {"hiring/none.xml", "hiring/broken.xml", "hiring/other.xml"}) {
            SCOPED_TRACE(file);
            const THiringProcess empty = ReadHiringProcess(file);
            EXPECT_EQ(empty.mSelectingMultiplier[0], 0.0f);
            EXPECT_EQ(empty.mIncrement, 0);
            EXPECT_EQ(empty.mCombiningMultiplier, 0.0f);
        }
    });
}

// The three hires differ in what they accept: the vineyard needs more money than its price, while
// selecting and combining also take exactly the price. In each case the money goes at once, but
// the winery changes at the following OnTimer.
TEST_F(WineryTest, HiredWorkTakesTheMoneyAndIsAppliedAtTheNextTick)
{
    RunCareer([&] {
        // Seven bottles lie between two steps, so the combining part further down has to round up
        // to 10.
        TWineryWindow* screen = OpenWinery(Lot(1, 0, 7), 1);
        TPlayerState* player = GetPlayerState();
        TWinery* winery = screen->GetWinery();
        const int price = winery->GetHireValue();
        ASSERT_GT(price, 0);
        EXPECT_EQ(Eval("GetHiringPriceViniculture()"), std::to_string(price));

        // The vineyard: money equal to the price is not enough.
        player->SetMoney(price);
        Build("HireViniculture()");
        EXPECT_EQ(player->GetMoney(), price);
        EXPECT_EQ(screen->GetState(), TWineryWindow::kIdle);
        EXPECT_EQ(Messages(), Strings{"1021"}) << "sent all the same";
        // One coin above the price is the smallest sum that passes, and it leaves the 1 that
        // availableMoney shows below.
        player->SetMoney(price + 1);
        Build("HireViniculture()");
        EXPECT_EQ(player->GetMoney(), 1);
        EXPECT_EQ(screen->GetState(), TWineryWindow::kApplyVineyard);
        EXPECT_EQ(Messages(), Strings{"1021"});
        EXPECT_EQ(winery->GetGrapesProduction(), 0) << "not before the tick";
        screen->OnTimer();
        EXPECT_EQ(winery->GetGrapesProduction(), winery->GetHireProduction());
        EXPECT_TRUE(GetProfileManager()->AlreadyPlayedMinigame(kVineyardGame)) << "a hire counts as played";
        Build("SetPlantingHireValues()");
        EXPECT_EQ(Eval("curProd"), std::to_string(winery->GetHireProduction()));
        EXPECT_EQ(Eval("hireProd"), std::to_string(winery->GetHireProduction()));
        EXPECT_EQ(Eval("availableMoney"), "1");

        // Selecting: the real file's price, money equal to it leaves 0.
        const int average = GetBlend(1)->mAveragePrice;
        const THiringProcess file = ReadHiringProcess("data/hiringprocess.xml");
        // This repeats the price calculation by hand, with both factors widened to double before
        // the cut to int. Level 2 reads slot 1.
        const int two = int(double(average) * double(file.mSelectingMultiplier[1]));
        ASSERT_GT(two, 0);
        EXPECT_EQ(Eval("GetHiringPriceSelecting(2)"), std::to_string(two));
        // Pricing accepts any level, and both of these fall to the fourth multiplier. Hiring is
        // stricter, as the loop below shows for levels outside 1 to 5.
        EXPECT_EQ(Eval("GetHiringPriceSelecting(0)"), Eval("GetHiringPriceSelecting(7)"));
        player->SetMoney(two);
        for (int level : {0, 6, -2}) {
            Build("HireSelecting(" + std::to_string(level) + ")");
            EXPECT_EQ(player->GetMoney(), two) << level << ": no class of the stars";
        }
        // The refused hires may have left messages in the log, so it is emptied before the real
        // hire is checked.
        Messages();
        Build("HireSelecting(2)");
        EXPECT_EQ(player->GetMoney(), 0);
        EXPECT_EQ(screen->GetState(), TWineryWindow::kApplySelecting);
        EXPECT_EQ(Messages(), Strings{"1021"});
        screen->OnTimer();
        EXPECT_EQ(winery->GetLot().mKind.mClassification, 2);
        player->SetMoney(100000);
        Build("HireSelecting(2)");
        EXPECT_EQ(player->GetMoney(), 100000) << "not above the class";

        // Combining: the globals, then a hire of exactly the money.
        Build("SetCombiningValues()");
        const TCombiningStart start = CombiningStart(7, average, file);
        EXPECT_EQ(Eval("StartProduction"), "10");
        EXPECT_EQ(Eval("StartValue"), std::to_string(start.mValue));
        EXPECT_EQ(Eval("combiningAvPrice"), std::to_string(average));
        EXPECT_EQ(Eval("combiningNInc"), std::to_string(file.mIncrement));
        EXPECT_EQ(Eval("curProd"), "7");
        Messages();
        // The first argument is the price and the second the bottle count. A negative price would
        // pay the player, so the values a script passes are checked before money moves.
        for (const char* refused : {"HireCombining(-5, 10)", "HireCombining(0, 0)", "HireCombining(10, -1)"}) {
            Build(refused);
            EXPECT_EQ(player->GetMoney(), 100000) << refused;
            EXPECT_EQ(screen->GetState(), TWineryWindow::kIdle) << refused;
        }
        player->SetMoney(start.mValue);
        Build("HireCombining(" + std::to_string(start.mValue) + ", 10)");
        EXPECT_EQ(player->GetMoney(), 0);
        EXPECT_EQ(Messages(), Strings{}) << "the hire itself sends nothing";
        screen->OnTimer();
        EXPECT_EQ(winery->GetLot().mQuantity, 10u);
        // For combining, 1021 comes with the applied result, whereas the other two hires send it
        // when they are made.
        EXPECT_EQ(Messages(), (Strings{"1012", "1021"}));
    });
}

// The dialogs are driven through their buttons, and each one is built from the winery's state at
// that moment, so every step here depends on the results applied before it.
TEST_F(WineryTest, TheHireDialogsOfferOnlyWhatImprovesTheWineryAndNoPlayOfAGameNotBuilt)
{
    RunCareer([&] {
        TWineryWindow* screen = OpenWinery(Lot(1, 0, 5), 1);
        TPlayerState* player = GetPlayerState();
        player->SetMoney(100000);
        // An empty factory stands for a game that is not built. The fixture's destructor puts the
        // program's own factory back.
        SetMiniGameFactory(kVineyardGame, {});
        Press(screen, "viniculturing");
        EXPECT_EQ(TopDialog(), "scripts/hiredialog.lua");
        EXPECT_NE(Find<TButton>("hire"), nullptr);
        EXPECT_EQ(Find<TButton>("play"), nullptr) << "the vineyard game is not built";
        Answer("hire");
        EXPECT_EQ(screen->GetState(), TWineryWindow::kApplyVineyard);
        screen->OnTimer();

        // The vineyard yields what a hire would: nothing to hire.
        Press(screen, "viniculturing");
        EXPECT_EQ(Find<TButton>("hire"), nullptr);
        Answer("cancel");

        // Selecting: the classes above the wine's, and the game.
        Press(screen, "selecting");
        // The wine is of class 0, so all five classes are above it. Once class 3 is applied,
        // level3 is gone and level4 remains.
        for (const char* level : {"level1", "level2", "level3", "level4", "level5", "play"})
            EXPECT_NE(Find<TButton>(level), nullptr) << level;
        Answer("level3");
        screen->OnTimer();
        EXPECT_EQ(screen->GetWinery()->GetLot().mKind.mClassification, 3);
        Press(screen, "selecting");
        EXPECT_EQ(Find<TButton>("level3"), nullptr);
        EXPECT_NE(Find<TButton>("level4"), nullptr);
        Answer("play");
        EXPECT_EQ(screen->GetState(), TWineryWindow::kStartSelecting);
        screen->OnTimer();
        // A result of -1 is an abandoned selecting game and leaves the class at 3. One tick then
        // ends the game and the next applies the result, which brings the screen back to idle for
        // the combining button.
        mGames.result = -1;
        Game(screen)->End();
        screen->OnTimer();
        screen->OnTimer();

        // Combining: the next rates above the winery's, at the dialog's price.
        const int money = player->GetMoney();
        Press(screen, "combining");
        EXPECT_EQ(Find<TButton>("rate5"), nullptr) << "no rate the winery has";
        ASSERT_NE(Find<TButton>("rate10"), nullptr);
        Answer("rate10");
        screen->OnTimer();
        EXPECT_EQ(screen->GetWinery()->GetLot().mQuantity, 10u);
        const int average = GetBlend(1)->mAveragePrice;
        const THiringProcess file = ReadHiringProcess("data/hiringprocess.xml");
        // Ten is itself a multiple of the step, so starting from 10 gives the price of the rate10
        // button. Starting from the winery's old 5 bottles would price 5.
        EXPECT_EQ(money - player->GetMoney(), CombiningStart(10, average, file).mValue);
    });
}

}  // namespace
