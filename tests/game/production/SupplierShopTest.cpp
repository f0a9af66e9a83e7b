// The supplier's shop in a running career on the game's content: the
// offer's rows and the sliders, the cart's money check (in 64 bits), the
// purchase, returning and removing, the best-price records, leaving with
// and without a cart, the wheel and the scroll arrows, an offer the data
// lacks, and the tutorial's arrow on the shop.
#include "SupplierFixture.h"

#include "core/windows/TText.h"
#include "shell/widgets/TSimpleSlider.h"
#include "shell/widgets/TSpriteButton.h"
#include "state/TSupplyMessage.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

// Italy's supplier in the game's data: supplies, then seeds, in name order.
const char* const kItalianOffers[] = {"bottles",  "capsules",    "corks",  "labels",
                                      "oak_barrels", "screw_caps", "barbera", "cabernet_sauvignon",
                                      "merlot",   "nebbiolo",    "pinot_grigio", "sangiovese",
                                      "trebbiano"};

// Six offers in Italy, seven in France.
constexpr const char kSmallOffers[] = R"(<countries>
  <italy><supplies bottles="2" corks="1" labels="1" capsules="2"/><seeds sangiovese="2" trebbiano="1"/></italy>
  <france><supplies bottles="2" corks="1" labels="1" capsules="2"/><seeds sangiovese="2" trebbiano="1" merlot="3"/></france>
</countries>
)";

// The tests drive the shop the way a player does, through the fixture's Add and Press, and then
// read the outcome from several places: the two cart maps, the total's text, the row windows and
// the player's state. These helpers do the reading. Carts are compared as whole maps, so an
// unexpected extra entry fails a test just as a missing one does.
class SupplierShopTest : public SupplierTest {
protected:
    static std::string Total(TSupplierWindow* shop)
    {
        return shop->GetTotalText() ? shop->GetTotalText()->GetText().CStr() : "<none>";
    }
    // Each cart button has a disabled twin, and just one of the pair may be visible. The call
    // checks that both pairs agree before it answers for the buy button, so every use is also a
    // test that "remove all" and the two twins switched along with it.
    static bool CartButtonsEnabled(TSupplierWindow* shop)
    {
        const bool buy = Visible(shop->GetBuyButton());
        EXPECT_EQ(Visible(shop->GetRemoveAllButton()), buy);
        EXPECT_EQ(Visible(shop->FindChild("buy_cart_disabled", -1)), !buy);
        EXPECT_EQ(Visible(shop->FindChild("remove_all_disabled", -1)), !buy);
        return buy;
    }
    // Joins both carts for one comparison. Insert keeps an entry that is already there, so if a
    // seed and a supply had the same name the seed's quantity would stand and the supply's would
    // be lost. The tests that use this put only distinct names in the cart.
    static std::map<TString, int> Cart(const std::map<TString, int>& seeds, const std::map<TString, int>& supplies)
    {
        std::map<TString, int> both = seeds;
        both.insert(supplies.begin(), supplies.end());
        return both;
    }
    static std::map<TString, int> Cart(TSupplierWindow* shop)
    {
        return Cart(shop->GetSeedsCart(), shop->GetSuppliesCart());
    }
    static bool Overlap(const TRect& a, const TRect& b)
    {
        TRect both;
        both.Intersect(a, b);
        // An intersection without width or without height counts as none, so windows that merely
        // share an edge do not overlap.
        return both.right > both.left && both.bottom > both.top;
    }
    // A press of one of the scroll arrows, which are sprite buttons.
    static void Scroll(TSupplierWindow* shop, const char* arrow)
    {
        // The message is built by hand and given straight to the shop, so the result is there
        // without an Idle, and the return value tells whether the shop knew the arrow's name.
        TMessage press(kButtonPress, arrow);
        EXPECT_TRUE(shop->OnMessage(&press)) << arrow;
    }
};

TEST_F(SupplierShopTest, OffersStandThreeToALineSuppliesFirstThenSeedsAndTheStockSliderShowsFromSeven)
{
    RunCareer([&] {
        TSupplierWindow* shop = OpenShop("italy", 1000);
        ASSERT_NE(shop, nullptr);
        // The count is asserted before the loop, because finding each expected row would not show
        // that the list holds further ones.
        ASSERT_EQ(shop->GetStockList()->GetChildren().size(), std::size(kItalianOffers));
        for (size_t i = 0; i < std::size(kItalianOffers); ++i) {
            SCOPED_TRACE(kItalianOffers[i]);
            TSupplierItemDisplay* row = Offer(shop, kItalianOffers[i]);
            ASSERT_NE(row, nullptr);
            EXPECT_EQ(row->GetRect().left, int(i % 3) * 150);
            EXPECT_EQ(row->GetRect().top, int(i / 3) * 215 + 20);
            EXPECT_EQ(row->GetAmountField()->GetText(), "1");
        }
        EXPECT_TRUE(shop->IsStockSliderShown());
        EXPECT_TRUE(Visible(shop->GetStockSlider()));
        // The prices come with their units.
        auto* price = WindowCast<TText>(Offer(shop, "oak_barrels")->FindChild("lot_price", -1));
        ASSERT_NE(price, nullptr);
        EXPECT_EQ(price->GetText(), "$4 per barrel share");
        price = WindowCast<TText>(Offer(shop, "sangiovese")->FindChild("lot_price", -1));
        EXPECT_EQ(price->GetText(), "$2 per bunch");
        EXPECT_FALSE(CartButtonsEnabled(shop));
        EXPECT_EQ(Total(shop), "$0");
        EXPECT_FALSE(LogHas("Lua error"));
        EXPECT_FALSE(LogHas("Missing string"));

        // The shop already open keeps the offer it has read, so it is closed and a new one
        // attached to see the replaced data. Italy now has four supplies and two seeds, two full
        // lines without a slider. France has one seed more, which begins a third line and brings
        // the slider.
        ReplaceAsset("data/suppliers.xml", kSmallOffers);
        CloseShop(shop);
        shop = AttachShop("italy");
        EXPECT_EQ(shop->GetStockList()->GetChildren().size(), 6u);
        EXPECT_FALSE(shop->IsStockSliderShown());
        EXPECT_FALSE(Visible(shop->GetStockSlider()));
        CloseShop(shop);
        shop = AttachShop("france");
        EXPECT_EQ(shop->GetStockList()->GetChildren().size(), 7u);
        EXPECT_TRUE(shop->IsStockSliderShown());
    });
}

TEST_F(SupplierShopTest, EveryCountrysSupplierSellsOneOfEachOfItsOffersForTheirPrices)
{
    RunCareer([&] {
        MakeProfile("Ann");
        ASSERT_NE(StartHud(), nullptr);
        for (const char* country : {"italy", "france", "germany", "portugal", "south_africa"}) {
            SCOPED_TRACE(country);
            // Money and stock are set back for every country, so the checks below can use absolute
            // numbers: 1000 less the cost, and exactly one of each item.
            GetPlayerState()->SetMoney(1000);
            GetPlayerState()->ClearSeedsAndSupplies();
            TSupplierWindow* shop = AttachShop(country);
            ASSERT_NE(shop, nullptr);
            // An empty offer would let the loops below pass without buying or checking anything,
            // so it ends the test here.
            ASSERT_FALSE(shop->GetSuppliesOffer().empty());
            ASSERT_FALSE(shop->GetSeedsOffer().empty());
            int cost = 0;
            for (const auto* offer : {&shop->GetSuppliesOffer(), &shop->GetSeedsOffer()})
                for (const auto& [item, price] : *offer) {
                    // Add presses whichever add button the row has, "add_supply" or "add_seed", so
                    // one loop serves both offers. As the amount is 1, each item raises the cost
                    // by just its unit price.
                    Add(shop, item.CStr(), "1");
                    cost += price;
                }
            EXPECT_EQ(shop->GetCartTotal(), cost);
            Press(shop, "buy_cart");
            EXPECT_EQ(Money(), 1000 - cost);
            for (const auto& [item, price] : shop->GetSuppliesOffer())
                EXPECT_EQ(Supplies(item.CStr()), 1) << item.CStr();
            for (const auto& [item, price] : shop->GetSeedsOffer())
                EXPECT_EQ(Seeds(item.CStr()), 1) << item.CStr();
            // The shop is detached and deleted before the next country's is attached, so the
            // career holds one shop at a time.
            CloseShop(shop);
        }
        EXPECT_FALSE(LogHas("Lua error"));
        EXPECT_FALSE(LogHas("Missing string"));
    });
}

TEST_F(SupplierShopTest, TheCartHoldsSeedsBeforeSuppliesSumsAnItemAddedTwiceAndShowsItsSliderFromThree)
{
    RunCareer([&] {
        TSupplierWindow* shop = OpenShop("italy", 1000);
        ASSERT_NE(shop, nullptr);
        // The supply goes in first on purpose: the rows checked below must still put the seed on
        // top, which shows that the order comes from the kind and not from the time of adding.
        Add(shop, "corks", "5");
        ASSERT_TRUE(CartButtonsEnabled(shop));
        Add(shop, "sangiovese", "4");
        EXPECT_FALSE(shop->IsCartSliderShown());
        EXPECT_FALSE(Visible(shop->GetCartSlider()));
        // The second addition of the same seed joins the first, 4 + 6 = 10, and makes no new
        // entry. The cart therefore stays at two rows, and the slider is still hidden until
        // trebbiano comes in as the third.
        Add(shop, "sangiovese", "6");
        EXPECT_EQ(Cart(shop), (std::map<TString, int>{{"corks", 5}, {"sangiovese", 10}}));
        EXPECT_EQ(shop->GetCartTotal(), 5 * 1 + 10 * 2);
        EXPECT_EQ(Total(shop), "$25");
        // One row per entry, seeds first, 131 pixels apart.
        ASSERT_NE(CartRow(shop, "sangiovese"), nullptr);
        ASSERT_NE(CartRow(shop, "corks"), nullptr);
        EXPECT_EQ(CartRow(shop, "sangiovese")->GetRect().top, 0);
        EXPECT_EQ(CartRow(shop, "corks")->GetRect().top, 131);
        EXPECT_EQ(CartRow(shop, "sangiovese")->GetItem().mQuantity, 10);
        auto* quantity = WindowCast<TText>(CartRow(shop, "sangiovese")->FindChild("lot_qty", -1));
        ASSERT_NE(quantity, nullptr);
        EXPECT_EQ(quantity->GetText(), "x10");
        Add(shop, "trebbiano", "1");
        EXPECT_TRUE(shop->IsCartSliderShown());
        EXPECT_TRUE(Visible(shop->GetCartSlider()));
        // The list is as high as its rows together, 3 * 131 = 393 pixels.
        EXPECT_EQ(shop->GetCartList()->GetHeight(), 3 * 131);
        // The player's money is untouched until the purchase.
        EXPECT_EQ(Money(), 1000);
        KeepScreenshot("supplier-cart.png");
    });
}

TEST_F(SupplierShopTest, ACartThatCostsTheMoneyIsAcceptedAndOneDollarMoreIsRefusedWithTheDialog)
{
    RunCareer([&] {
        TSupplierWindow* shop = OpenShop("italy", 25);
        ASSERT_NE(shop, nullptr);
        // Ten bunches at $2 and five at $1 make 25, the whole of the money, and the check lets an
        // equal amount through. One cork more would make 26.
        Add(shop, "sangiovese", "10");
        Add(shop, "trebbiano", "5");
        EXPECT_EQ(shop->GetCartTotal(), 25);
        EXPECT_EQ(TopDialog(), "");
        Add(shop, "corks", "1");
        EXPECT_EQ(TopDialog(), "scripts/ok.lua");
        // The dialog's body and title are compared by their string keys and not by the shown text,
        // so the wording may change without breaking the test.
        EXPECT_EQ(Eval("gDialogTable.body"), "nomoney");
        EXPECT_EQ(Eval("gDialogTable.title"), "nomoney_title");
        // A refused addition leaves the cart as it was. Neither the corks nor a part of them may
        // stay behind, and the total must not move.
        EXPECT_EQ(Cart(shop), (std::map<TString, int>{{"sangiovese", 10}, {"trebbiano", 5}}));
        EXPECT_EQ(Total(shop), "$25");
        CloseDialog("ok");
        EXPECT_EQ(TopDialog(), "");
        EXPECT_EQ(Money(), 25);
    });
}

// Unit price x amount left the 32-bit range and came out negative: the
// cart passed the money check and the purchase paid the player.
TEST_F(SupplierShopTest, AnAmountWhoseCostLeavesThe32BitRangeIsRefusedAndTheMoneyStays)
{
    RunCareer([&] {
        TSupplierWindow* shop = OpenShop("italy", 1000);
        ASSERT_NE(shop, nullptr);
        // At $4 a share, 999999999 costs 3999999996, which would wrap to -294967300 in 32 bits,
        // and 2147483647 would wrap to -4. Both would look cheaper than nothing and slip under the
        // 1000. The third amount does not fit into an int even before it is multiplied.
        for (const char* amount : {"999999999", "2147483647", "99999999999"}) {
            SCOPED_TRACE(amount);
            Add(shop, "oak_barrels", amount);
            EXPECT_EQ(TopDialog(), "scripts/ok.lua");
            // The dialog is closed in every round, so that the next round's check of the top
            // dialog sees a new one and not this one left over.
            CloseDialog("ok");
            EXPECT_TRUE(Cart(shop).empty());
            EXPECT_EQ(shop->GetCartTotal(), 0);
        }
        // A cart within the money, then an addition that would overflow it.
        const int bottles = Supplies("bottles");
        const int barrels = Supplies("oak_barrels");
        Add(shop, "bottles", "400");
        // The amount is 2 to the 30th, so at $4 the cost is exactly 2 to the 32nd, which is 0 in
        // 32 bits. The total would then stay at 800 and pass the check against 1000. Only a wider
        // sum shows that the addition is too dear.
        Add(shop, "oak_barrels", "1073741824");
        EXPECT_EQ(TopDialog(), "scripts/ok.lua");
        CloseDialog("ok");
        EXPECT_EQ(shop->GetCartTotal(), 800);
        // The purchase is called directly here, past the button. Only the 400 bottles may be paid
        // for and delivered, which leaves 1000 - 800 = 200.
        shop->BuyCart();
        EXPECT_EQ(Money(), 200);
        EXPECT_EQ(Supplies("bottles"), bottles + 400);
        EXPECT_EQ(Supplies("oak_barrels"), barrels);
    });
}

TEST_F(SupplierShopTest, BuyingPutsTheCartIntoTheInventoryPaysTheTotalAndEmptiesTheCart)
{
    RunCareer([&] {
        TSupplierWindow* shop = OpenShop("italy", 1000);
        ASSERT_NE(shop, nullptr);
        const int seedsBefore = Seeds("sangiovese");
        const int corksBefore = Supplies("corks");
        const int barrelsBefore = Supplies("oak_barrels");
        Add(shop, "sangiovese", "12");
        Add(shop, "corks", "30");
        Add(shop, "oak_barrels", "2");
        Press(shop, "buy_cart");
        EXPECT_EQ(Seeds("sangiovese"), seedsBefore + 12);
        EXPECT_EQ(Supplies("corks"), corksBefore + 30);
        EXPECT_EQ(Supplies("oak_barrels"), barrelsBefore + 2);
        // The parts are 24 for the seeds, 30 for the corks and 8 for the barrel shares, so 938
        // must be left.
        EXPECT_EQ(Money(), 1000 - 12 * 2 - 30 * 1 - 2 * 4);
        EXPECT_TRUE(Cart(shop).empty());
        EXPECT_EQ(Total(shop), "$0");
        EXPECT_FALSE(CartButtonsEnabled(shop));
        // The cart's maps and the total are checked right after the press, but the row windows
        // only after one more Idle, which gives the list time to let go of them.
        Idle();
        EXPECT_TRUE(shop->GetCartList()->GetChildren().empty());
        // The offer stays as it was; the field keeps what was typed.
        EXPECT_EQ(shop->GetStockList()->GetChildren().size(), std::size(kItalianOffers));
        EXPECT_EQ(Offer(shop, "sangiovese")->GetAmountField()->GetText(), "12");
    });
}

TEST_F(SupplierShopTest, ReturningAnEntryTakesItWholeAndRemoveAllEmptiesTheCartWithoutTouchingTheMoney)
{
    RunCareer([&] {
        TSupplierWindow* shop = OpenShop("italy", 1000);
        ASSERT_NE(shop, nullptr);
        const int labels = Supplies("labels");
        Add(shop, "nebbiolo", "7");
        Add(shop, "labels", "9");
        // The button is looked for inside the entry's own row and not in the whole shop, because
        // every seed row of the cart names its button "return_seed" and a wider search could find
        // another row's.
        Press(CartRow(shop, "nebbiolo"), "return_seed");
        EXPECT_EQ(Cart(shop), (std::map<TString, int>{{"labels", 9}}));
        EXPECT_EQ(Total(shop), "$9");
        EXPECT_TRUE(CartButtonsEnabled(shop));
        Press(CartRow(shop, "labels"), "return_supply");
        // With the last entry gone the cart must look just as it does after "remove all": no
        // entries, a total of $0 and the disabled twins showing.
        EXPECT_TRUE(Cart(shop).empty());
        EXPECT_EQ(Total(shop), "$0");
        EXPECT_FALSE(CartButtonsEnabled(shop));

        Add(shop, "nebbiolo", "2");
        Add(shop, "labels", "3");
        Press(shop, "remove_all");
        EXPECT_TRUE(Cart(shop).empty());
        EXPECT_EQ(Total(shop), "$0");
        EXPECT_FALSE(CartButtonsEnabled(shop));
        EXPECT_EQ(Money(), 1000);
        EXPECT_EQ(Supplies("labels"), labels);
    });
}

TEST_F(SupplierShopTest, OpeningTheShopKeepsTheLowestPriceSeenWithItsCountry)
{
    RunCareer([&] {
        MakeProfile("Ann");
        ASSERT_NE(StartHud(), nullptr);
        TPlayerState* player = GetPlayerState();
        // The old records are wiped and four planted before the shop is attached, since opening
        // the shop is what writes the records. This is why the test starts the career itself and
        // does not use OpenShop, which does both in one go.
        player->ClearSupplyPriceRecords();
        player->SetSupplyPriceRecord("sangiovese", "france", 3);  // Italy sells it for 2
        player->SetSupplyPriceRecord("trebbiano", "france", 1);   // and this for 1
        player->SetSupplyPriceRecord("corks", "germany", 1);      // and these for 1 too
        player->SetSupplyPriceRecord("bottles", "germany", 1);    // and these for 2
        TSupplierWindow* shop = AttachShop("italy");
        ASSERT_NE(shop, nullptr);
        // Only a strictly lower price replaces a record. Sangiovese goes from 3 to Italy's 2.
        // Trebbiano and corks tie at 1 and keep their first country, and bottles at 2 do not
        // displace Germany's 1. Nebbiolo and oak barrels have no record yet, so Italy's price
        // becomes theirs.
        const struct {
            const char* item;
            const char* country;
            int price;
        } records[] = {
            {"sangiovese", "italy", 2}, {"trebbiano", "france", 1}, {"corks", "germany", 1},
            {"bottles", "germany", 1},  {"nebbiolo", "italy", 3},   {"oak_barrels", "italy", 4},
        };
        for (const auto& expected : records) {
            SCOPED_TRACE(expected.item);
            PriceRecord record;
            ASSERT_TRUE(player->GetSupplyPriceRecord(expected.item, record));
            EXPECT_EQ(record.mCountry, expected.country);
            EXPECT_EQ(record.mPrice, expected.price);
        }
        // Nothing is recorded for what the shop does not sell.
        PriceRecord none;
        EXPECT_FALSE(player->GetSupplyPriceRecord("pinotage", none));

        // A name given twice keeps its first price, in the offer and in
        // the record.
        CloseShop(shop);
        ReplaceAsset("data/suppliers.xml",
                     "<countries><germany><supplies yeast=\"3\" yeast=\"1\"/><seeds riesling=\"2\"/></germany>"
                     "</countries>");
        shop = AttachShop("germany");
        // The second price, 1, is the lower one, yet the first stands in the offer, and the record
        // follows the offer. The lowest-price rule thus compares shops with each other, not
        // repeated entries inside one shop.
        EXPECT_EQ(shop->GetSuppliesOffer(), (std::map<TString, int>{{"yeast", 3}}));
        PriceRecord yeast;
        ASSERT_TRUE(player->GetSupplyPriceRecord("yeast", yeast));
        EXPECT_EQ(yeast.mPrice, 3);
        EXPECT_EQ(yeast.mCountry, "germany");
    });
}

// A scene the file has no offer for, or an offer without supplies or
// seeds, was read through a missing element.
TEST_F(SupplierShopTest, AMissingOfferLeavesItsPartOfTheShopEmptyWithOneLogLine)
{
    RunCareer([&] {
        MakeProfile("Ann");
        ASSERT_NE(StartHud(), nullptr);
        // The data covers three kinds of gap: Italy has no seeds element, France no supplies
        // element, and Germany, opened last, no element at all.
        ReplaceAsset("data/suppliers.xml",
                     "<countries><italy><supplies corks=\"1\"/></italy><france><seeds merlot=\"2\"/></france>"
                     "</countries>");
        TSupplierWindow* shop = AttachShop("italy");
        ASSERT_NE(shop, nullptr);
        EXPECT_EQ(shop->GetSuppliesOffer().size(), 1u);
        EXPECT_TRUE(shop->GetSeedsOffer().empty());
        EXPECT_TRUE(LogHas("has no seeds for 'italy'"));
        CloseShop(shop);
        shop = AttachShop("france");
        EXPECT_TRUE(shop->GetSuppliesOffer().empty());
        EXPECT_EQ(shop->GetSeedsOffer().size(), 1u);
        EXPECT_TRUE(LogHas("has no supplies for 'france'"));
        CloseShop(shop);
        shop = AttachShop("germany");
        EXPECT_TRUE(shop->GetSuppliesOffer().empty());
        EXPECT_TRUE(shop->GetSeedsOffer().empty());
        EXPECT_TRUE(shop->GetStockList()->GetChildren().empty());
        EXPECT_TRUE(LogHas("offers nothing in 'germany'"));
        // The empty shop still leaves.
        Press(shop, "close");
        EXPECT_EQ(TCarreer::GetInstance()->GetStateIndex(), TCarreer::kViewScene);
    });
}

TEST_F(SupplierShopTest, LeavingWithAnEmptyCartClosesAtOnceAndWithACartAsksFirst)
{
    RunCareer([&] {
        TSupplierWindow* shop = OpenShop("italy", 1000);
        ASSERT_NE(shop, nullptr);
        TCarreer* career = TCarreer::GetInstance();
        const int seeds = Seeds("sangiovese");
        Press(shop, "close");
        EXPECT_EQ(TopDialog(), "");
        EXPECT_EQ(career->GetStateIndex(), TCarreer::kViewScene);

        // The seeds are what each answer adds to the starting stock; the money and the state are
        // absolute. Buying must come last, because money and seeds carry over between the rounds:
        // 5 * 2 leaves 990, and a round after it would no longer find 1000.
        const struct {
            const char* answer;
            int seeds;
            int money;
            int state;
        } answers[] = {
            {"stay", 0, 1000, TCarreer::kViewingSupplier},
            {"leave", 0, 1000, TCarreer::kViewScene},
            {"buy_and_leave", 5, 990, TCarreer::kViewScene},
        };
        for (const auto& answer : answers) {
            SCOPED_TRACE(answer.answer);
            // Leaving only changes the career's state, and the shop object stays attached until
            // the test removes it. A new shop starts each round with an empty cart, even after
            // "stay" kept the old one full, and attaching it sets the state back to viewing the
            // supplier.
            CloseShop(shop);
            shop = AttachShop("italy");
            Add(shop, "sangiovese", "5");
            Press(shop, "close");
            EXPECT_EQ(TopDialog(), "scripts/quitsupplierverify.lua");
            EXPECT_EQ(career->GetStateIndex(), TCarreer::kViewingSupplier);
            CloseDialog(answer.answer);
            EXPECT_EQ(TopDialog(), "");
            EXPECT_EQ(Seeds("sangiovese"), seeds + answer.seeds);
            EXPECT_EQ(Money(), answer.money);
            EXPECT_EQ(career->GetStateIndex(), answer.state);
            // The cart is empty exactly when the shop was left, whether it was bought or dropped.
            // "stay" keeps the five bunches.
            EXPECT_EQ(Cart(shop).empty(), answer.state == TCarreer::kViewScene);
        }
        EXPECT_FALSE(LogHas("Lua error"));
        // The dialog's functions go with the shop.
        EXPECT_EQ(Eval("type(BuyCart)"), "function");
        CloseShop(shop);
        for (const char* global : {"BuyCart", "ClearCart", "CloseSupplierWindow"})
            EXPECT_EQ(Eval(std::string("type(") + global + ")"), "nil") << global;
    });
}

TEST_F(SupplierShopTest, TheWheelScrollsTheListItTurnsOverAndTheArrowsFollowTheSliders)
{
    RunCareer([&] {
        TSupplierWindow* shop = OpenShop("italy", 1000);
        ASSERT_NE(shop, nullptr);
        // Three entries are the fewest that give the cart its slider, which the checks on the cart
        // below need.
        for (const char* item : {"sangiovese", "merlot", "corks"})
            Add(shop, item, "1");
        const TRect stock = shop->GetStockFrame()->GetRect();
        const TRect cart = shop->GetCartFrame()->GetRect();
        // Button 7 moves a list on by a quarter of its slider and button 6 moves it back. The
        // target changes at once while the value follows over time, so the target is what is read
        // here.
        EXPECT_TRUE(shop->OnMouseButton(TPoint{stock.left + 5, stock.top + 5}, 7));
        EXPECT_FLOAT_EQ(shop->GetStockSlider()->GetTarget(), 0.25f);
        EXPECT_FLOAT_EQ(shop->GetCartSlider()->GetTarget(), 0.0f);
        // The last pixel inside the frame still counts, while the right edge itself, tried further
        // down, is already outside. Left and top belong to the frame.
        EXPECT_TRUE(shop->OnMouseButton(TPoint{cart.right - 1, cart.bottom - 1}, 7));
        EXPECT_FLOAT_EQ(shop->GetStockSlider()->GetTarget(), 0.25f);
        EXPECT_FLOAT_EQ(shop->GetCartSlider()->GetTarget(), 0.25f);
        EXPECT_TRUE(shop->OnMouseButton(TPoint{cart.left, cart.top}, 6));
        EXPECT_FLOAT_EQ(shop->GetCartSlider()->GetTarget(), 0.0f);
        // Beside the lists, and other buttons, go on.
        EXPECT_FALSE(shop->OnMouseButton(TPoint{cart.right, cart.top}, 7));
        EXPECT_FALSE(shop->OnMouseButton(TPoint{stock.left + 5, stock.top + 5}, 1));

        // Calls OnTimer first, since that is where the arrows are brought in line with the
        // sliders. The answers come in the order cart up, cart down, stock up, stock down.
        auto arrows = [&] {
            shop->OnTimer();
            std::vector<bool> shown;
            for (const char* name : {"scroll_cart_up", "scroll_cart_down", "scroll_stock_up", "scroll_stock_down"})
                shown.push_back(Visible(shop->FindChild(name, -1)));
            return shown;
        };
        shop->GetCartSlider()->SetValue(0.0f);
        shop->GetStockSlider()->SetValue(0.0f);
        // At the top there is nothing to scroll up to and at the bottom nothing to scroll down to,
        // so an arrow hides at its own end. In between both show.
        EXPECT_EQ(arrows(), (std::vector<bool>{false, true, false, true}));
        shop->GetCartSlider()->SetValue(1.0f);
        shop->GetStockSlider()->SetValue(0.5f);
        EXPECT_EQ(arrows(), (std::vector<bool>{true, false, true, true}));
        // The arrows scroll their lists, clicked as the player does.
        const TRect down = shop->FindChild("scroll_stock_down", -1)->GetScreenRect();
        Click((down.left + down.right) / 2, (down.top + down.bottom) / 2);
        // Half way plus one step of 0.25. SetValue must have moved the target along with the
        // value, for a step from the older target of 0 or 0.25 would end elsewhere.
        EXPECT_FLOAT_EQ(shop->GetStockSlider()->GetTarget(), 0.75f);
        // Gives the slider time to glide, after which its value must have reached the target.
        Tick(30);
        EXPECT_FLOAT_EQ(shop->GetStockSlider()->GetValue(), 0.75f);
        Scroll(shop, "scroll_cart_up");
        EXPECT_FLOAT_EQ(shop->GetCartSlider()->GetTarget(), 0.75f);
        // Without a cart slider, no cart arrows.
        Press(shop, "remove_all");
        EXPECT_EQ(arrows(), (std::vector<bool>{false, false, true, true}));
    });
}

TEST_F(SupplierShopTest, AMessageOfASupplyTypeThatCarriesNoItemRequestIsLeftToOthers)
{
    RunCareer([&] {
        TSupplierWindow* shop = OpenShop("italy", 1000);
        ASSERT_NE(shop, nullptr);
        // The type alone is not enough. These plain messages have the right numbers but no item to
        // read, so the shop must refuse them instead of treating them as requests.
        for (int type : {kGameAddSupply, kGameReturnSupply, kGameAddSeed, kGameReturnSeed}) {
            TMessage plain(type, "corks");
            EXPECT_FALSE(shop->OnMessage(&plain)) << type;
        }
        TMessage other(kButtonPress, "no_such_button");
        EXPECT_FALSE(shop->OnMessage(&other));
        SupplyItem corks{"corks", 3, 1};
        TSupplyMessage request;
        request.SetAddSupply();
        // The request only points to the item, so the item has to live until OnMessage returns.
        // The cart is changed within the call, and no Idle is needed before the check.
        request.mItem = &corks;
        EXPECT_TRUE(shop->OnMessage(&request));
        EXPECT_EQ(shop->GetSuppliesCart(), (std::map<TString, int>{{"corks", 3}}));
    });
}

TEST_F(SupplierShopTest, TheTutorialsArrowStandsOnTheFirstOfferAndItsNoteClearOfTheLists)
{
    RunCareer([&] {
        auto* shop = WindowCast<TSupplierWindow>(ToScreenInChapter("chapter3", TCarreer::kViewSupplier));
        ASSERT_NE(shop, nullptr);
        TCarreer* career = TCarreer::GetInstance();
        TImage* arrow = career->GetTutorialPointer();
        ASSERT_NE(arrow, nullptr);
        // The tip, in the middle of the arrow's foot, touches the first
        // offer's top edge.
        const TRect pointer = arrow->GetScreenRect();
        const TPoint tip{(pointer.left + pointer.right) / 2, pointer.bottom};
        const TRect first = Offer(shop, "bottles")->GetScreenRect();
        // Asks for a point two pixels below the tip to lie in the offer, which allows a small gap
        // between arrow and card but none wider than that.
        EXPECT_TRUE(first.Contains(TPoint{tip.x, tip.y + 2})) << tip.x << "," << tip.y;
        EXPECT_LE(first.top - tip.y, 4);
        EXPECT_FALSE(Overlap(pointer, shop->FindChild("supplier_stock", -1)->GetScreenRect()));
        TWindow* note = career->GetTutorialWindow();
        ASSERT_NE(note, nullptr);
        TWindow* paper = note->FindChild("tutorial_note_bg", -1);
        ASSERT_NE(paper, nullptr);
        // The casts give all the entries of the braced list the same type, without which the loop
        // does not compile.
        for (TWindow* part : {shop->GetStockFrame(), shop->GetCartFrame(), static_cast<TWindow*>(shop->GetBuyButton()),
                              static_cast<TWindow*>(shop->GetRemoveAllButton()), shop->FindChild("cart_total", -1)})
            EXPECT_FALSE(Overlap(paper->GetScreenRect(), part->GetScreenRect())) << part->GetName().CStr();
    });
}

}  // namespace
