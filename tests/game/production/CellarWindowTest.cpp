// The cellar in a running career, on the game's built content: its stock
// rows (the amount field, the add button, Return, a click, the sounds), its
// cart rows, the lists' sliders and arrows, selling, putting back, leaving
// with and without wine in the cart, the wheel, and the two mends (a cart
// total beyond the integers, the leaving dialog's functions going with the
// cellar).
#include "game/GameScreenshot.h"
#include "game/career/HudFixture.h"
#include "game/career/SceneFixture.h"

#include "core/windows/TText.h"
#include "core/windows/TTextEdit.h"
#include "platform/app/TPlatform.h"
#include "platform/sound/TSound.h"
#include "production/cellar/TCellarItemDisplay.h"
#include "production/cellar/TCellarWindow.h"
#include "production/cellar/TSoldWineDisplay.h"
#include "production/TInventoryDisplay.h"
#include "production/cellar/TWineLotDisplay.h"
#include "production/TWineTooltipWindow.h"
#include "production/cellar/WineRowParts.h"
#include "shell/widgets/TSimpleSlider.h"
#include "state/BlendCatalog.h"
#include "state/GameText.h"
#include "state/TWineMessage.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>

namespace {

// Chianti sells for 14 in Italy (multiplier 1.0), 19 at class 2.
constexpr int kChiantiPrice = 14;

// Drives the cellar through the messages, button names and mouse calls that its windows answer,
// then checks the cart, the stock and the player's purse. A row pointer belongs to the list as it
// stands now, so the tests ask StockRow or CartRow again after bottles have moved instead of
// keeping the old one.
class CellarTest : public SceneTest {
protected:
    CellarTest() : SceneTest(true)
    {
        namespace fs = std::filesystem;
        // The link lets the game, working in the temporary folder, find the bottle pictures among
        // the built assets. This overload throws if the link already exists or its parent folder
        // is missing, so the base fixture must have laid out wd/assets first.
        fs::create_symlink(fs::path(VL_ASSET_DIR) / "bottles", mTemp / "wd/assets/bottles");
    }

    // The blend goes by name because its id comes from the loaded catalogue; call this inside
    // RunCareer. The class narrows to eight bits.
    static WineKind Kind(const char* blend, int classification)
    {
        return WineKind{uint8_t(classification), GetBlendId(blend)};
    }
    static TWineLot Lot(const char* blend, int classification, int bottles)
    {
        TWineLot lot;
        lot.mKind = Kind(blend, classification);
        // The count becomes unsigned here, so a negative number of bottles would turn into a huge
        // lot.
        lot.mQuantity = uint32_t(bottles);
        return lot;
    }

    // A lot by its blend's name, read once the career has the catalogue.
    struct LotSpec {
        const char* blend;
        int classification;
        int bottles;
    };

    // A career in Italy (started at the first call) with these lots in
    // stock, in its cellar.
    TCellarWindow* OpenCellar(const std::vector<LotSpec>& lots)
    {
        // A test may call this more than once: later calls keep the running career and just
        // replace the stock and open the cellar again. The display and the screen window get the
        // same size before the career starts.
        if (!mCareer) {
            TPlatform::GetInstance()->SetDisplay(1024, 768, false);
            TWindowManager::GetInstance()->GetScreen()->Resize(1024, 768);
            mCareer = StartInItaly();
            ToScene(mCareer);
        }
        TPlayerState* player = GetPlayerState();
        // Clearing first makes the stock exactly the given lots. Money is not reset, which is why
        // the tests read it after this call and compare against that reading.
        player->GetInventory().ClearWines();
        for (const LotSpec& lot : lots)
            player->AddWine(Lot(lot.blend, lot.classification, lot.bottles));
        mCareer->SendMessage(new TMessage(kGameOpenCellar, TString()));
        // The message is sent to the career, not handled on the spot, so the career gets one
        // update before its current screen is read. The tests check the result for null before
        // using it.
        mCareer->Update();
        return WindowCast<TCellarWindow>(mCareer->GetCurrentScreen());
    }

    // The list comes back by value, so a loop over it keeps its own set of pointers. A null list
    // reads as one without rows.
    static std::vector<TWindow*> Rows(TWindow* list) { return list ? list->GetChildren() : std::vector<TWindow*>(); }
    // The rows by their places: the stock's side by side, 147 apart, the
    // cart's above each other, 116 apart, both in the order of the kinds.
    static TCellarItemDisplay* StockRow(TCellarWindow* cellar, int index)
    {
        // The match is exact: index 2 asks for a left edge of 294. The index follows the order of
        // the kinds, not the order in which a test listed its lots, and a place without a row
        // gives null.
        for (TWindow* row : Rows(cellar->GetStockList()))
            if (row->GetRect().left == 147 * index)
                return WindowCast<TCellarItemDisplay>(row);
        return nullptr;
    }
    static TSoldWineDisplay* CartRow(TCellarWindow* cellar, int index)
    {
        // Index 3 asks for a top edge of 348; no row there gives null.
        for (TWindow* row : Rows(cellar->GetCartList()))
            if (row->GetRect().top == 116 * index)
                return WindowCast<TSoldWineDisplay>(row);
        return nullptr;
    }
    static int Count(const std::map<WineKind, int>& lots, const WineKind& kind)
    {
        // A kind that is absent from the map counts as 0, so a lot sold to its last bottle and one
        // never owned read the same.
        auto found = lots.find(kind);
        return found != lots.end() ? found->second : 0;
    }
    // A missing text gives "(none)", so the comparison fails with a readable value instead of
    // reading through a null pointer.
    static std::string TextOf(TText* text) { return text ? text->GetText().CStr() : "(none)"; }
    // Null counts as not shown, so false covers both an absent and a hidden window. The flag read
    // is the window's own; its parents are not asked.
    static bool Shown(TWindow* window) { return window && (window->GetFlags() & kWindowVisible); }
    static TWindow* Named(TCellarWindow* cellar, const char* name) { return cellar->FindChild(name, -1); }

    // Hands the message straight to the window and returns its answer, without the career's
    // SendMessage. The message lives on the stack and is gone when the call returns.
    static bool Send(TWindow* window, int type, const char* name = "")
    {
        TMessage message(type, name);
        return window->OnMessage(&message);
    }
    // Whether a voice of the sound was playing; it is stopped.
    static bool Played(const char* sound)
    {
        bool played = false;
        // Stop answers true as long as it found a voice to stop, so the loop silences them all.
        // Asking therefore also resets: a second call straight after gives false, and tests call
        // this with the result ignored to drop sounds left from earlier steps.
        if (std::shared_ptr<TSound> held = TSound::Get(sound, false, 0))
            while (held->Stop())
                played = true;
        return played;
    }
    static bool Clicked() { return Played("audio/sfx/blendsbook/blend_name_click.ogg"); }
    static bool Typed() { return Played("assets/audio/sfx/custom_logo/typing.ogg"); }

    // Puts an amount of the row's lot into the cart as the player would:
    // typed into the field, then the add button.
    static void AddFromRow(TCellarItemDisplay* row, const char* amount)
    {
        // A failed ASSERT leaves just this helper, not the test that called it; the test goes on
        // with the failure recorded.
        ASSERT_NE(row, nullptr);
        ASSERT_NE(row->GetAmountField(), nullptr);
        row->GetAmountField()->SetText(amount);
        Send(row, kButtonPress, "add");
    }

    // Null until OpenCellar has started the career; that is also how OpenCellar knows its first
    // call.
    TCarreer* mCareer = nullptr;
};

TEST_F(CellarTest, AStockRowOffersItsWholeLotAndNeverSendsMoreThanItShows)
{
    RunCareer([&] {
        TCellarWindow* cellar = OpenCellar({{"chianti", 0, 12}});
        ASSERT_NE(cellar, nullptr);
        TCellarItemDisplay* row = StockRow(cellar, 0);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(std::string(row->GetAmountField()->GetText().CStr()), "12");
        EXPECT_EQ(TextOf(row->GetBottlesText()), "x12");
        EXPECT_EQ(TextOf(row->GetPriceText()), "$" + std::to_string(kChiantiPrice));

        // The amount sent is held between 0 and the lot's size: "20" sends 12 and leaves 0, with a
        // total of 12 x 14 = 168, while "-3" and "abc" send nothing and leave 12.
        const struct {
            const char* typed;
            int sent;
        } cases[] = {{"12", 12}, {"20", 12}, {"5", 5}, {"0", 0}, {"-3", 0}, {"abc", 0}};
        for (const auto& c : cases) {
            SCOPED_TRACE(c.typed);
            // Refreshing puts the previous case's bottles back, so each case starts from 12 in the
            // stock and an empty cart.
            cellar->Refresh();
            // Drops the click of the case before, so the check below hears this case's button
            // alone.
            Clicked();
            AddFromRow(StockRow(cellar, 0), c.typed);
            EXPECT_EQ(Count(cellar->GetCart(), Kind("chianti", 0)), c.sent);
            EXPECT_EQ(Count(cellar->GetStock(), Kind("chianti", 0)), 12 - c.sent);
            EXPECT_EQ(cellar->GetCartTotal(), int64_t(c.sent) * kChiantiPrice);
            EXPECT_TRUE(Clicked()) << "the add button clicks whatever it sends";
        }
    });
}

TEST_F(CellarTest, ReturnAddsLikeTheButtonTypingSoundsAndAClickEmptiesTheField)
{
    RunCareer([&] {
        TCellarWindow* cellar = OpenCellar({{"chianti", 0, 12}});
        ASSERT_NE(cellar, nullptr);
        TCellarItemDisplay* row = StockRow(cellar, 0);
        ASSERT_NE(row, nullptr);
        Clicked();
        // With nothing to add, Return is still taken by the row but stays silent, unlike the
        // button, which clicks for a 0 too.
        row->GetAmountField()->SetText("0");
        EXPECT_TRUE(Send(row, kDefaultAction));
        EXPECT_TRUE(cellar->GetCart().empty());
        EXPECT_FALSE(Clicked()) << "Return clicks only when it adds";
        row->GetAmountField()->SetText("4");
        EXPECT_TRUE(Send(row, kDefaultAction));
        EXPECT_EQ(Count(cellar->GetCart(), Kind("chianti", 0)), 4);
        EXPECT_TRUE(Clicked());

        // Four bottles have moved to the cart, so the row is looked up again before it is used.
        row = StockRow(cellar, 0);
        ASSERT_NE(row, nullptr);
        Typed();
        // The row plays the typing sound and still answers false, leaving the message unclaimed. A
        // button name it does not know is refused in the same way.
        EXPECT_FALSE(Send(row, kTextEditChanged));
        EXPECT_TRUE(Typed());
        EXPECT_FALSE(Send(row, kButtonPress, "other"));

        // The click goes to the row itself, not to its field; the row then moves the focus to the
        // field and empties it, ready for a new amount.
        EXPECT_TRUE(row->OnMouseDown(TPoint{10, 10}));
        EXPECT_EQ(TWindowManager::GetInstance()->GetFocus(), row->GetAmountField());
        EXPECT_EQ(std::string(row->GetAmountField()->GetText().CStr()), "");
    });
}

TEST_F(CellarTest, ACartRowReturnsItsWholeLotAtItsPrice)
{
    RunCareer([&] {
        TCellarWindow* cellar = OpenCellar({{"chianti", 2, 12}});
        ASSERT_NE(cellar, nullptr);
        // 14 x 1.4 = 19.6 pays 19.
        EXPECT_EQ(TextOf(StockRow(cellar, 0)->GetPriceText()), "$19");
        // The first add leaves 7 in the stock and the second leaves 4. The row is fetched anew for
        // each.
        AddFromRow(StockRow(cellar, 0), "5");
        AddFromRow(StockRow(cellar, 0), "3");
        ASSERT_EQ(Rows(cellar->GetCartList()).size(), 1u) << "two adds of a kind make one cart row";
        TSoldWineDisplay* cartRow = CartRow(cellar, 0);
        ASSERT_NE(cartRow, nullptr);
        EXPECT_EQ(TextOf(cartRow->GetBottlesText()), "x8");
        // The price is cut to whole dollars per bottle before it is multiplied: 8 x 19 = 152,
        // where 8 x 19.6 would have given 156.
        EXPECT_EQ(cartRow->GetItem().mUnitPrice, 19);
        EXPECT_EQ(cellar->GetCartTotal(), 8 * 19);
        EXPECT_EQ(TextOf(cellar->GetTotalText()), "$152");
        EXPECT_EQ(TextOf(StockRow(cellar, 0)->GetBottlesText()), "x4") << "the rest stays in the stock";

        EXPECT_TRUE(Send(cartRow, kButtonPress, "return"));
        EXPECT_TRUE(cellar->GetCart().empty());
        EXPECT_EQ(Count(cellar->GetStock(), Kind("chianti", 2)), 12);
        // The returned bottles join the 4 that stayed behind, in one row, instead of making a
        // second row of the same kind.
        ASSERT_EQ(Rows(cellar->GetStockList()).size(), 1u);
        EXPECT_EQ(cellar->GetCartTotal(), 0);
        EXPECT_FALSE(Shown(Named(cellar, "sell_cart"))) << "an emptied cart disables its buttons";
        // The greyed button is a window of its own that takes the place of "sell_cart", so both
        // have to be checked.
        EXPECT_TRUE(Shown(Named(cellar, "buy_cart_disabled")));
    });
}

TEST_F(CellarTest, TheStarsShowTheClassAndNoneForClassZero)
{
    // One "b" per class, padded with "a" to five: class 3 gives "bbbaa". Class 0 gives an empty
    // text, not five times "a".
    EXPECT_EQ(std::string(ClassStars(3).CStr()), "bbbaa");
    EXPECT_EQ(std::string(ClassStars(5).CStr()), "bbbbb");
    EXPECT_EQ(std::string(ClassStars(0).CStr()), "");
    RunCareer([&] {
        TCellarWindow* cellar = OpenCellar({{"chianti", 0, 2}, {"chianti", 3, 2}});
        ASSERT_NE(cellar, nullptr);
        auto HasStars = [&](TWindow* row, const char* stars) {
            // The wanted stars pass through the same text style as the row's, so whole finished
            // texts are compared. Children that are not texts are skipped.
            const std::string wanted = GameText("outline_wooden", stars).CStr();
            for (TWindow* child : row->GetChildren())
                if (auto* text = WindowCast<TText>(child))
                    if (std::string(text->GetText().CStr()) == wanted)
                        return true;
            return false;
        };
        EXPECT_FALSE(HasStars(StockRow(cellar, 0), "aaaaa"));
        EXPECT_TRUE(HasStars(StockRow(cellar, 1), "bbbaa"));
    });
}

TEST_F(CellarTest, TheInventorysRowShowsTheLotByItsScriptWithASpaceBeforeTheCount)
{
    RunCareer([&] {
        TCellarWindow* cellar = OpenCellar({{"chianti", 3, 7}});
        ASSERT_NE(cellar, nullptr);
        EXPECT_EQ(TextOf(StockRow(cellar, 0)->GetBottlesText()), "x7");
        // The row is made by hand and hung under the cellar, which lets one lot be seen in both
        // forms: "x7" in the cellar's row and "x 7" in this one.
        auto* row = AdoptChild(cellar, new TWineLotDisplay());
        ASSERT_NE(row, nullptr);
        row->SetWineLot(Lot("chianti", 3, 7));
        auto Text = [&](const char* name) { return TextOf(WindowCast<TText>(row->FindChild(name, -1))); };
        EXPECT_EQ(Text("lot_qty"), "x 7");
        EXPECT_EQ(Text("bottle_name"), GameText("chianti").CStr());
        EXPECT_EQ(Text("bottle_class"), GameText("outline_white", "bbbaa").CStr());
        auto* tooltip = WindowCast<TWineTooltipWindow>(row->FindChild("bottle_tooltip", -1));
        ASSERT_NE(tooltip, nullptr);
        EXPECT_EQ(tooltip->GetChildren().size(), 1u) << "the bottle is what the pointer hovers";
        // The frame's size, which fits a cell of the inventory tab.
        EXPECT_EQ(row->GetWidth(), 86);
        EXPECT_LE(row->GetWidth(), TInventoryDisplay::kCellWidth);
        EXPECT_LE(row->GetHeight(), TInventoryDisplay::kCellHeight);
    });
}

TEST_F(CellarTest, WithoutWineTheNoticeShowsOnceAndGoesWithTheFirstLot)
{
    RunCareer([&] {
        TCellarWindow* cellar = OpenCellar({});
        ASSERT_NE(cellar, nullptr);
        // Counting the notices, instead of looking for one, catches a second notice stacked on the
        // first by a repeated Refresh.
        auto Notices = [&] {
            int count = 0;
            for (TWindow* child : cellar->GetStockFrame()->GetChildren())
                count += child->GetName() == "no_more_wines";
            return count;
        };
        EXPECT_EQ(Notices(), 1);
        EXPECT_EQ(cellar->GetStockFrame()->FindChild("no_more_wines", 1)->GetRect().top, 100);
        KeepGameScreenshot("cellar-empty.png", 1024);
        cellar->Refresh();
        cellar->Refresh();
        EXPECT_EQ(Notices(), 1);
        EXPECT_FALSE(Shown(cellar->GetStockSlider()));
        // This changes the player's stock behind the cellar's back; the cellar takes it up at the
        // next Refresh.
        GetPlayerState()->AddWine(Lot("chianti", 1, 3));
        cellar->Refresh();
        EXPECT_EQ(Notices(), 0);
        EXPECT_EQ(Rows(cellar->GetStockList()).size(), 1u);
    });
}

TEST_F(CellarTest, TheSlidersAndArrowsShowOnlyWhereAListGoesOn)
{
    RunCareer([&] {
        const char* blends[] = {"chianti", "barolo", "barbera_d_asti", "super_tuscan", "pinot_grigio_veneto"};
        std::vector<LotSpec> lots;
        for (const char* blend : blends)
            lots.push_back({blend, 1, 10});
        // The fifth blend is held back, so the cellar opens with four lots; it joins by its name
        // further down.
        lots.pop_back();
        TCellarWindow* cellar = OpenCellar(lots);
        ASSERT_NE(cellar, nullptr);
        // The arrows are brought up to date by the timer, so it is run by hand before each look at
        // them. The sliders' visibility is already right after a Refresh or an add.
        cellar->OnTimer();
        EXPECT_FALSE(Shown(cellar->GetStockSlider())) << "four lots fit";
        EXPECT_FALSE(Shown(Named(cellar, "scroll_left")));
        EXPECT_FALSE(Shown(Named(cellar, "scroll_right")));

        GetPlayerState()->AddWine(Lot(blends[4], 1, 10));
        cellar->Refresh();
        cellar->OnTimer();
        EXPECT_TRUE(Shown(cellar->GetStockSlider()));
        EXPECT_FALSE(Shown(Named(cellar, "scroll_left"))) << "at the start";
        EXPECT_TRUE(Shown(Named(cellar, "scroll_right")));
        // 1.0 is the far end of the list, where the arrows change sides.
        cellar->GetStockSlider()->SetValue(1.0f);
        cellar->OnTimer();
        EXPECT_TRUE(Shown(Named(cellar, "scroll_left")));
        EXPECT_FALSE(Shown(Named(cellar, "scroll_right"))) << "at the end";

        // Three cart rows fit; a fourth scrolls.
        for (int i = 0; i < 3; ++i)
            AddFromRow(StockRow(cellar, 0), "10");
        EXPECT_FALSE(Shown(cellar->GetCartSlider()));
        // Each add so far sent a whole lot of 10, which removed that row and moved the next kind
        // to place 0. The same call therefore puts a fourth different kind into the cart, and with
        // it a fourth row.
        AddFromRow(StockRow(cellar, 0), "10");
        EXPECT_TRUE(Shown(cellar->GetCartSlider()));
        cellar->OnTimer();
        EXPECT_FALSE(Shown(Named(cellar, "scroll_up")));
        EXPECT_TRUE(Shown(Named(cellar, "scroll_down")));
        ASSERT_EQ(Rows(cellar->GetCartList()).size(), 4u);
        for (int row = 0; row < 4; ++row)
            EXPECT_NE(CartRow(cellar, row), nullptr) << row;
    });
}

TEST_F(CellarTest, TheWheelScrollsOnlyTheListUnderThePointer)
{
    RunCareer([&] {
        TCellarWindow* cellar = OpenCellar({{"chianti", 0, 2}});
        ASSERT_NE(cellar, nullptr);
        // One point over each list and one over neither. The single lot needs no scrolling, yet
        // the wheel still moves the slider's target.
        const TPoint overStock{100, 150};
        const TPoint overCart{700, 200};
        const TPoint elsewhere{300, 450};
        EXPECT_TRUE(cellar->OnMouseButton(overStock, 7));
        EXPECT_FLOAT_EQ(cellar->GetStockSlider()->GetTarget(), 0.25f);
        EXPECT_FLOAT_EQ(cellar->GetCartSlider()->GetTarget(), 0.0f);
        EXPECT_TRUE(cellar->OnMouseButton(overCart, 7));
        EXPECT_TRUE(cellar->OnMouseButton(overCart, 7));
        // Code 7 moves the target on by 0.25 and code 6 takes it back by as much: 0.25 + 0.25 -
        // 0.25 leaves the cart's at 0.25, with the stock's untouched.
        EXPECT_TRUE(cellar->OnMouseButton(overCart, 6));
        EXPECT_FLOAT_EQ(cellar->GetCartSlider()->GetTarget(), 0.25f);
        EXPECT_FLOAT_EQ(cellar->GetStockSlider()->GetTarget(), 0.25f);
        // Away from both lists the cellar answers false and leaves the wheel unclaimed.
        EXPECT_FALSE(cellar->OnMouseButton(elsewhere, 7));
        EXPECT_FALSE(cellar->OnMouseButton(overStock, 5)) << "only the wheel's codes";
    });
}

TEST_F(CellarTest, SellingRemovesTheCartsBottlesAndPaysItsTotal)
{
    RunCareer([&] {
        TCellarWindow* cellar = OpenCellar({{"chianti", 0, 12}, {"chianti", 2, 6}});
        ASSERT_NE(cellar, nullptr);
        TPlayerState* player = GetPlayerState();
        const int money = player->GetMoney();
        AddFromRow(StockRow(cellar, 0), "5");
        // The first row keeps 7 bottles and so keeps its place, which leaves the class 2 lot at
        // index 1.
        AddFromRow(StockRow(cellar, 1), "6");
        KeepGameScreenshot("cellar-cart.png", 1024);
        EXPECT_TRUE(Shown(Named(cellar, "sell_cart")));
        EXPECT_FALSE(Shown(Named(cellar, "buy_cart_disabled")));
        // The cart is the cellar's own account until the sale: the player still holds both kinds
        // in full.
        EXPECT_EQ(player->GetInventory().GetWines().size(), 2u) << "nothing leaves before the sale";
        EXPECT_EQ(player->GetMoney(), money);

        EXPECT_TRUE(Send(cellar, kButtonPress, "sell_cart"));
        // 5 x 14 + 6 x 19 = 70 + 114 = 184 on top of the money before.
        EXPECT_EQ(player->GetMoney(), money + 5 * kChiantiPrice + 6 * 19);
        EXPECT_EQ(Count(player->GetInventory().GetWines(), Kind("chianti", 0)), 7);
        EXPECT_EQ(Count(player->GetInventory().GetWines(), Kind("chianti", 2)), 0);
        EXPECT_TRUE(cellar->GetCart().empty());
        EXPECT_EQ(TextOf(cellar->GetTotalText()), "$0");
        EXPECT_FALSE(Shown(Named(cellar, "sell_cart")));
        EXPECT_FALSE(Shown(Named(cellar, "remove_all")));
        EXPECT_TRUE(Shown(Named(cellar, "buy_cart_disabled")));
        EXPECT_TRUE(Shown(Named(cellar, "remove_all_disabled")));
        // The class 2 lot sold out and lost its row; the 7 bottles of class 0 keep theirs.
        ASSERT_EQ(Rows(cellar->GetStockList()).size(), 1u);
        // The price keeps the best-price record, with the country.
        PriceRecord record;
        ASSERT_TRUE(player->GetPriceRecord(Kind("chianti", 2), record));
        EXPECT_EQ(record.mPrice, 19);
        EXPECT_EQ(std::string(record.mCountry.CStr()), "italy");
    });
}

TEST_F(CellarTest, PuttingBackAndARefreshLeaveMoneyAndStockAlone)
{
    RunCareer([&] {
        TCellarWindow* cellar = OpenCellar({{"chianti", 0, 12}});
        ASSERT_NE(cellar, nullptr);
        TPlayerState* player = GetPlayerState();
        const int money = player->GetMoney();
        // The second round starts from what the first left, so it also relies on all 7 bottles
        // being back in the stock.
        for (const char* how : {"remove_all", "refresh"}) {
            SCOPED_TRACE(how);
            AddFromRow(StockRow(cellar, 0), "7");
            if (std::string(how) == "refresh")
                cellar->Refresh();
            else
                EXPECT_TRUE(Send(cellar, kButtonPress, how));
            EXPECT_TRUE(cellar->GetCart().empty());
            EXPECT_EQ(Count(cellar->GetStock(), Kind("chianti", 0)), 12);
            EXPECT_EQ(Count(player->GetInventory().GetWines(), Kind("chianti", 0)), 12);
            EXPECT_EQ(player->GetMoney(), money);
            EXPECT_FALSE(Shown(Named(cellar, "sell_cart")));
        }
    });
}

TEST_F(CellarTest, LeavingWithWineInTheCartAsksFirstAndTheAnswerSellsOrPutsBack)
{
    RunCareer([&] {
        StartMessageLoop();
        for (const char* answer : {"sell", "clear"}) {
            SCOPED_TRACE(answer);
            TCellarWindow* cellar = OpenCellar({{"chianti", 0, 12}});
            ASSERT_NE(cellar, nullptr);
            TPlayerState* player = GetPlayerState();
            // Read anew in each round, because the "sell" round has already paid out 140.
            // OpenCellar has set the stock back to 12 bottles.
            const int money = player->GetMoney();
            AddFromRow(StockRow(cellar, 0), "10");
            EXPECT_TRUE(Send(cellar, kButtonPress, "close"));
            EXPECT_EQ(mCareer->GetStateIndex(), TCarreer::kViewingCellar) << "not before the question";
            EXPECT_EQ(TopDialog(), "scripts/quitcellarverify.lua");
            Answer(answer);
            EXPECT_EQ(TopDialog(), "");
            // The answer has just set the state that asks for the scene; the career enters it at
            // the Update below, which moves it on to kViewingScene.
            EXPECT_EQ(mCareer->GetStateIndex(), TCarreer::kViewScene);
            const bool sold = std::string(answer) == "sell";
            // Selling pays 10 x 14 = 140 and leaves 2 bottles; clearing changes neither the money
            // nor the 12 bottles.
            EXPECT_EQ(player->GetMoney(), sold ? money + 10 * kChiantiPrice : money);
            EXPECT_EQ(Count(player->GetInventory().GetWines(), Kind("chianti", 0)), sold ? 2 : 12);
            mCareer->Update();
            EXPECT_EQ(mCareer->GetStateIndex(), TCarreer::kViewingScene);
            // The cellar has gone, and its functions with it.
            for (const char* function : {"ClearCart", "SellCart", "CloseCellarWindow"})
                EXPECT_EQ(Eval(std::string("type(") + function + ")"), "nil") << function;
        }
        // An empty cart leaves at once.
        TCellarWindow* cellar = OpenCellar({{"chianti", 0, 12}});
        ASSERT_NE(cellar, nullptr);
        EXPECT_TRUE(Send(cellar, kButtonPress, "close"));
        EXPECT_EQ(mCareer->GetStateIndex(), TCarreer::kViewScene);
        EXPECT_EQ(TopDialog(), "");
    });
    // Read after the career has ended, so a script error from either dialog or from leaving the
    // cellar is seen too.
    EXPECT_FALSE(LogHas("Lua error"));
}

TEST_F(CellarTest, ACartWorthMoreThanTheIntegersPaysAtMostTheTopMoneyAndNeverLess)
{
    RunCareer([&] {
        TCellarWindow* cellar = OpenCellar({{"chianti", 0, 12}});
        ASSERT_NE(cellar, nullptr);
        TPlayerState* player = GetPlayerState();
        player->SetMoney(1000);
        // The item is built by hand, since a row would send no more than its 12 bottles. AddToCart
        // takes the lot and the price as they are given.
        WineSaleItem item;
        item.mLot = Lot("chianti", 0, 2000000000);
        item.mUnitPrice = 2000;
        cellar->AddToCart(item);
        // 4,000,000,000,000 is far beyond a 32-bit integer's 2,147,483,647, so the product must be
        // formed in 64 bits. The sale then stops at kMaxMoney instead of adding the sum to the
        // 1000.
        EXPECT_EQ(cellar->GetCartTotal(), int64_t(2000000000) * 2000) << "no wrap";
        cellar->SellCart();
        EXPECT_EQ(player->GetMoney(), kMaxMoney);

        // A negative total (a price file's negative multiplier) pays nothing.
        player->SetMoney(1000);
        // The sale above emptied the cart, so this total is 3 x -50 = -150 alone. Paid as it
        // stands, it would leave 850.
        item.mLot = Lot("chianti", 0, 3);
        item.mUnitPrice = -50;
        cellar->AddToCart(item);
        cellar->SellCart();
        EXPECT_EQ(player->GetMoney(), 1000);
    });
}

// The cellar in a career with the HUD, as the tutorial shows it.
class CellarTutorialTest : public HudTest {};

TEST_F(CellarTutorialTest, TheTutorialsNoteStandsClearOfTheListsTheirHeadingsAndTheCartsButtons)
{
    RunCareer([&] {
        // A chapter that waits elsewhere: the note sends the player back.
        auto* cellar = WindowCast<TCellarWindow>(ToScreenInChapter("chapter3", TCarreer::kViewCellar));
        ASSERT_NE(cellar, nullptr);
        TCarreer* career = TCarreer::GetInstance();
        ASSERT_NE(career->GetTutorialWindow(), nullptr);
        // The paper is what covers the cellar, so its rectangle is measured and not that of the
        // whole tutorial window.
        TWindow* paper = career->GetTutorialWindow()->FindChild("tutorial_note_bg", -1);
        ASSERT_NE(paper, nullptr);
        // The note and the cellar's parts hang under different parents; screen coordinates make
        // their rectangles comparable.
        const TRect note = paper->GetScreenRect();
        std::vector<TWindow*> parts = {cellar->GetStockFrame(), cellar->GetCartFrame()};
        // The buttons are compared by their places, whether or not they are visible at the moment.
        for (const char* name : {"stock_title", "cart_title", "total_label", "remove_all", "sell_cart"})
            parts.push_back(cellar->FindChild(name, -1));
        for (TWindow* part : parts) {
            ASSERT_NE(part, nullptr);
            TRect both;
            // Apart from each other, two rectangles leave no positive width or no positive height
            // in common. Edges that merely touch count as clear, as the comparisons are strict.
            both.Intersect(note, part->GetScreenRect());
            EXPECT_FALSE(both.right > both.left && both.bottom > both.top) << part->GetName().CStr();
        }
        Tick(20);  // the note fades in
        KeepScreenshot("cellar-tutorial-note.png");
    });
}

}  // namespace
