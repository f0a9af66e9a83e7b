// The rows of supplies and seeds on the game's content: an offer row's
// amount field and what its add button sends, Return in the field, the
// click and typing sounds; a cart row's return; an inventory row's short
// name and quantity; and the supply tooltip's stock line.
#include "SupplierFixture.h"

#include "core/windows/TText.h"
#include "platform/app/TStringTable.h"
#include "platform/sound/TSound.h"
#include "production/TInventoryDisplay.h"
#include "production/TSupplyLotDisplay.h"
#include "production/TSupplyTooltipWindow.h"
#include "shell/widgets/TGrapeTooltipWindow.h"
#include "state/GameText.h"
#include "state/TSupplyMessage.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Voices compares these paths with the sound's own name letter by letter, so they must be spelled
// just as the widgets load them.
constexpr const char kClick[] = "audio/sfx/blendsbook/blend_name_click.ogg";
constexpr const char kTyping[] = "audio/sfx/custom_logo/typing.ogg";

// What a supply message carried when it reached the holder.
struct TSent {
    int type;
    // Copied out of the request, which holds only a pointer to its item. The record stays valid
    // after the row changes its item or the message is gone.
    std::string name;
    int quantity;
    int price;
    // Lets a whole list of records be compared at once, so the order and the number of messages
    // are checked together with their contents.
    bool operator==(const TSent&) const = default;
};

// Tests the rows mostly without a shop. A row is hung into the holder, filled, and pressed or sent
// a message, and what it passes up to its parent lands in the two lists. Only the supply requests
// are taken apart; anything else is kept as text, so that an unexpected message can be seen as
// well.
class SupplyRowsTest : public SupplierTest {
protected:
    SupplyRowsTest() : SupplierTest() {}

    // A window at the screen's corner that takes every message and keeps
    // the supply requests.
    TestWindow* Holder()
    {
        auto* holder = new TestWindow("holder", TRect(0, 0, 1024, 768));
        // Consuming the messages ends their way here, so the career behind does not act on a
        // request while a row is tested alone.
        holder->mConsumeMessages = true;
        holder->mOnMessage = [this](TMessage* message) {
            if (auto* request = KindCast<TSupplyMessage>(message))
                mSent.push_back({message->mType, request->mItem->mName.CStr(), request->mItem->mQuantity,
                                 request->mItem->mUnitPrice});
            else
                mOthers.push_back(std::to_string(message->mType) + " " + message->mName.CStr());
        };
        TWindowManager::GetInstance()->GetTopModal()->AddChild(holder, true);
        return holder;
    }

    // Hands the row back with its own type, so that it can be created and hung in one line. The
    // tests fill a row only after this call, when it already has a parent.
    template <class Row>
    static Row* AddRow(TWindow* holder, Row* row)
    {
        EXPECT_TRUE(holder->AddChild(row, true));
        return row;
    }

    static std::string TextOf(TWindow* row, const char* part)
    {
        auto* text = WindowCast<TText>(row->FindChild(part, -1));
        return text ? text->GetText().CStr() : "<none>";
    }

    // Grows over a whole test. A test that checks round by round has to clear it first.
    std::vector<TSent> mSent;
    std::vector<std::string> mOthers;
};

TEST_F(SupplyRowsTest, AnOfferRowSendsTheAmountItsFieldBeginsWithAndClicksEvenWhenItSendsNothing)
{
    RunCareer([&] {
        MakeProfile("Ann");
        ASSERT_NE(StartHud(), nullptr);
        TestWindow* holder = Holder();
        auto* seed = AddRow(holder, new TSupplierItemDisplay());
        seed->SetupSeed("merlot", 3);
        auto* supply = AddRow(holder, new TSupplierItemDisplay());
        supply->SetupSupply("corks", 1);
        ASSERT_NE(seed->GetAmountField(), nullptr);
        EXPECT_EQ(seed->GetAmountField()->GetText(), "1");
        EXPECT_EQ(seed->GetAmountField()->GetName(), "amount_seed");
        EXPECT_EQ(supply->GetAmountField()->GetName(), "amount_supply");
        // The expected text goes through GameText with the same style, so the markup around the
        // name is compared too without being spelled out here.
        EXPECT_EQ(TextOf(supply, "lot_name"), GameText("outline_white", "Corks").CStr());
        EXPECT_EQ(TextOf(supply, "lot_price"), "$1 per cork");
        EXPECT_EQ(TextOf(seed, "lot_price"), "$3 per bunch");
        EXPECT_NE(supply->FindChild("add_supply", -1), nullptr);
        EXPECT_NE(seed->FindChild("add_seed", -1), nullptr);
        // The picture is the tooltip's hover area.
        ASSERT_NE(supply->GetPicture(), nullptr);
        EXPECT_NE(WindowCast<TSupplyTooltipWindow>(supply->GetPicture()->GetParent()), nullptr);
        EXPECT_NE(WindowCast<TGrapeTooltipWindow>(seed->GetPicture()->GetParent()), nullptr);

        // The amount is the number the text begins with: "12abc" gives 12, and the blank before 7
        // is skipped. An empty text, letters, zero and negative numbers give nothing to send.
        const struct {
            const char* typed;
            int sent;  // 0: nothing
        } amounts[] = {{"1", 1}, {"12", 12}, {"12abc", 12}, {"", 0}, {"0", 0}, {"-4", 0}, {"abc", 0}, {" 7", 7}};
        for (TSupplierItemDisplay* row : {seed, supply}) {
            const bool isSeed = row == seed;
            for (const auto& amount : amounts) {
                SCOPED_TRACE(std::string(isSeed ? "seed " : "supply ") + "'" + amount.typed + "'");
                mSent.clear();
                row->GetAmountField()->SetText(amount.typed);
                Press(row, nullptr);
                std::vector<TSent> expected;
                if (amount.sent)
                    expected.push_back({isSeed ? kGameAddSeed : kGameAddSupply, isSeed ? "merlot" : "corks",
                                        amount.sent, isSeed ? 3 : 1});
                EXPECT_EQ(mSent, expected);
                // One voice in every round, also in those where the amount is refused, so the
                // click belongs to the press and not to the sending.
                EXPECT_EQ(Voices(kClick), 1);
                // Without the stop, a click that is still sounding would be counted again in the
                // next round.
                row->GetClickSound()->Stop();
                // The field keeps what was typed.
                EXPECT_EQ(row->GetAmountField()->GetText(), amount.typed);
            }
        }
        // The presses were the rows' own.
        EXPECT_TRUE(mOthers.empty());
        // The supply row goes second through the amounts and ends with " 7", so its item still
        // holds the quantity of the last request.
        EXPECT_EQ(supply->GetItem().mQuantity, 7);
    });
}

TEST_F(SupplyRowsTest, ReturnInTheFieldAddsAsThePressDoesAndGoesOn)
{
    RunCareer([&] {
        MakeProfile("Ann");
        ASSERT_NE(StartHud(), nullptr);
        TestWindow* holder = Holder();
        auto* seed = AddRow(holder, new TSupplierItemDisplay());
        seed->SetupSeed("syrah", 2);
        seed->GetAmountField()->SetText("5");
        TMessage enter(kDefaultAction, "");
        // The row adds the five bunches and yet reports the message as not taken, so Return can
        // still reach whoever else waits for it.
        EXPECT_FALSE(seed->OnMessage(&enter));
        EXPECT_EQ(mSent, (std::vector<TSent>{{kGameAddSeed, "syrah", 5, 2}}));
        // Typing plays the field's own sound, once a letter.
        TWindowManager::GetInstance()->SetFocus(seed->GetAmountField());
        // Setting the text by code has made no typing sound. This is the zero from which the one
        // voice below is counted.
        ASSERT_EQ(Voices(kTyping), 0);
        Send(kEventChar, 0, 0, '3');
        EXPECT_EQ(seed->GetAmountField()->GetText(), "53");
        EXPECT_EQ(Voices(kTyping), 1);
    });
}

TEST_F(SupplyRowsTest, AClickOnTheRowEmptiesTheFieldAndGivesItTheFocus)
{
    RunCareer([&] {
        TSupplierWindow* shop = OpenShop("italy", 1000);
        ASSERT_NE(shop, nullptr);
        TSupplierItemDisplay* row = Offer(shop, "labels");
        ASSERT_NE(row, nullptr);
        const TRect place = row->GetScreenRect();
        // The card's margin under the price, beside its parts.
        Click(place.left + 3, place.top + 150);
        EXPECT_EQ(row->GetAmountField()->GetText(), "");
        EXPECT_EQ(TWindowManager::GetInstance()->GetFocus(), row->GetAmountField());
        // The field began with "1". Had the click not emptied it, these two keys would give 142 or
        // 421 and not 42. The carriage return then adds as the button does.
        Send(kEventChar, 0, 0, '4');
        Send(kEventChar, 0, 0, '2');
        Send(kEventChar, 0, 0, '\r');
        Idle();
        EXPECT_EQ(shop->GetSuppliesCart(), (std::map<TString, int>{{"labels", 42}}));
    });
}

TEST_F(SupplyRowsTest, ACartRowSendsItsWholeEntryBackAtItsPrice)
{
    RunCareer([&] {
        MakeProfile("Ann");
        ASSERT_NE(StartHud(), nullptr);
        TestWindow* holder = Holder();
        auto* supply = AddRow(holder, new TSoldSupplyDisplay());
        // The item's fields are name, quantity and unit price: fourteen capsules at $2 each.
        supply->SetupSupply(SupplyItem{"capsules", 14, 2});
        auto* seed = AddRow(holder, new TSoldSupplyDisplay());
        seed->SetupSeed(SupplyItem{"pinotage", 6, 2});
        EXPECT_EQ(TextOf(supply, "lot_qty"), "x14");
        EXPECT_EQ(TextOf(seed, "lot_name"), GameText("outline_white", "Pinotage").CStr());
        Press(supply, "return_supply");
        Press(seed, "return_seed");
        EXPECT_EQ(mSent, (std::vector<TSent>{{kGameReturnSupply, "capsules", 14, 2}, {kGameReturnSeed, "pinotage", 6, 2}}));
        // A row filled again holds the new entry only.
        seed->SetupSeed(SupplyItem{"pinotage", 9, 2});
        // The idle comes between filling and counting so that the parts of the first filling are
        // gone before the children are looked at.
        Idle();
        EXPECT_EQ(TextOf(seed, "lot_qty"), "x9");
        EXPECT_EQ(seed->FindChild("return_seed", -1)->GetParent(), seed);
        // FindChild stops at one match and would not notice a second button left from the first
        // filling, so the children are counted by hand.
        int buttons = 0;
        for (TWindow* child : seed->GetChildren())
            buttons += child->GetName() == "return_seed";
        EXPECT_EQ(buttons, 1);
        // A name that only begins like a return button's must not set off a return.
        TMessage other(kButtonPress, "return_supply_not");
        EXPECT_FALSE(seed->OnMessage(&other));
    });
}

TEST_F(SupplyRowsTest, AnInventoryRowShowsTheShortNameOrTheNameAndTheQuantityInAWhiteOutline)
{
    RunCareer([&] {
        MakeProfile("Ann");
        ASSERT_NE(StartHud(), nullptr);
        TestWindow* holder = Holder();
        const struct {
            const char* name;
            bool seed;
            const char* shown;
        } lots[] = {
            {"grape_spirit", false, "Spirit"}, {"cabernet_sauvignon", true, "Cab. Sauv."},
            // No "_short" label: the name's own.
            {"france", false, "France"},
        };
        for (const auto& lot : lots) {
            SCOPED_TRACE(lot.name);
            auto* row = AddRow(holder, new TSupplyLotDisplay());
            // The frame's width, which fits a cell of the inventory tab.
            EXPECT_EQ(row->GetWidth(), 86);
            EXPECT_LE(row->GetWidth(), TInventoryDisplay::kCellWidth);
            const SupplyItem item{lot.name, 23, 0};
            if (lot.seed)
                row->SetupSeed(item);
            else
                row->SetupSupply(item);
            EXPECT_EQ(TextOf(row, "lot_name"), lot.shown);
            // Unlike the name, the quantity is compared with its markup written out, which fixes
            // the outline's colour and size.
            EXPECT_EQ(TextOf(row, "lot_qty"), "<outline color=\"ffffff\" size=1>x23</outline>");
            auto* tooltip = WindowCast<TItemTooltipWindow>(row->FindChild("lot_tooltip", -1));
            ASSERT_NE(tooltip, nullptr);
            EXPECT_EQ(tooltip->GetChildren().size(), 1u) << "the picture";
        }
        EXPECT_FALSE(LogHas("Lua error"));
    });
}

TEST_F(SupplyRowsTest, TheSupplyTooltipCountsTheSupplyInStockAndZeroWithoutAny)
{
    RunCareer([&] {
        MakeProfile("Ann");
        ASSERT_NE(StartHud(), nullptr);
        // Clears what the career starts with, so that the counts below are exactly what is added
        // here.
        GetPlayerState()->ClearSeedsAndSupplies();
        GetPlayerState()->AddSupply("wire_cages", 17);
        // A grape of the same name in the seeds does not count.
        GetPlayerState()->AddSeed("wire_cages", 5);
        TestWindow* holder = Holder();
        auto* tooltip = AddRow(holder, new TSupplyTooltipWindow());
        tooltip->SetItem("wire_cages", "", "gui/main/bestprice.png", "");
        EXPECT_EQ(tooltip->GetStockText(), "In stock: 17");
        tooltip->SetItem("sugar", "", "gui/main/bestprice.png", "");
        EXPECT_EQ(tooltip->GetStockText(), "In stock: 0");
        // The row's best-price line: the record's price and stamp, or none.
        GetPlayerState()->ClearSupplyPriceRecords();
        // The record is planted before the row is set up, because the row's tooltip takes its
        // best-price line during the setup.
        GetPlayerState()->SetSupplyPriceRecord("sugar", "germany", 1);
        auto* sugar = AddRow(holder, new TSupplierItemDisplay());
        sugar->SetupSupply("sugar", 1);
        auto* shown = WindowCast<TSupplyTooltipWindow>(sugar->FindChild("lot_tooltip", -1));
        ASSERT_NE(shown, nullptr);
        ASSERT_NE(shown->GetFrame(), nullptr);
        EXPECT_EQ(TextOf(shown->GetFrame(), "best_price"), "Best price: $1");
        auto* yeast = AddRow(holder, new TSupplierItemDisplay());
        yeast->SetupSupply("yeast", 1);
        shown = WindowCast<TSupplyTooltipWindow>(yeast->FindChild("lot_tooltip", -1));
        // Nothing has been recorded for yeast since the clearing. The row's own price of 1 is not
        // taken as a best price; the line shows the string table's text for an unknown one.
        EXPECT_EQ(TextOf(shown->GetFrame(), "best_price"), TPlatform::GetInstance()->GetStringTable()->GetString("price_unknown").CStr());
    });
}

}  // namespace
