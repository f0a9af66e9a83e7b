// The wine's tooltip: the item tooltip's name, price and stamp with no stock
// line, made directly or by a script through its window type.
#include "game/shell/TooltipFixture.h"

#include "core/text/TTextLayout.h"
#include "core/windows/TImage.h"
#include "core/windows/TText.h"
#include "production/TWineTooltipWindow.h"
#include "shell/GameMain.h"
#include "state/TPlayerState.h"

namespace {

// Gives "(none)" when the child is missing, is not a TText or has no layout. An empty string
// therefore means the text window is there and shows nothing, which is what the stock checks below
// rely on.
std::string Text(TWindow* frame, const char* name)
{
    auto* text = WindowCast<TText>(frame->FindChild(name, -1));
    return text && text->GetLayout() ? text->GetLayout()->GetText().CStr() : "(none)";
}

TEST_F(TooltipTest, TheWineTooltipShowsNamePriceAndStampButNoStock)
{
    RunWindows([&](TWindowManager*) {
        CreatePlayerState();
        // A stock of the name must not leak into a wine's tooltip.
        GetPlayerState()->AddSeed("Chianti", 9);
        auto* tooltip = new TWineTooltipWindow();
        tooltip->Resize(100, 150);
        Stage()->AddChild(tooltip, true);

        tooltip->SetItem("merlot", "Best price: $31", "gui/main/bestprice.png", "gui/main/bestprice.png");
        TWindow* frame = tooltip->GetContent();
        ASSERT_NE(frame, nullptr);
        // The item goes in as "merlot" and comes out as "Merlot", so the name shown is not the raw
        // key, while the price line appears just as it was passed.
        EXPECT_EQ(Text(frame, "item_name"), "Merlot");
        EXPECT_EQ(Text(frame, "best_price"), "Best price: $31");
        auto* stamp = WindowCast<TImage>(frame->FindChild("location_image", -1));
        ASSERT_NE(stamp, nullptr);
        EXPECT_GT(stamp->GetWidth(), 0);
        EXPECT_EQ(Text(frame, "in_stock"), "");
        // A mouse move must not fill in the stock line either, so it is read again afterwards.
        tooltip->OnMouseMove(TPoint{5, 5});
        EXPECT_EQ(Text(frame, "in_stock"), "");
        DestroyPlayerState();
    });
    EXPECT_FALSE(LogHas("#####"));
}

TEST_F(TooltipTest, AScriptMadeWineTooltipIsAnItemTooltip)
{
    RunWindows([&](TWindowManager*) {
        RegisterGameWindowTypes();
        TestWindow* row = Stage("row");
        // The window is built under the row and found again by the name given in the script's
        // table.
        Build("WineTooltipWindow{ name = 'bottle_tooltip', x = 4, y = 6, w = 40, h = 60 }()", row);
        TWindow* found = row->FindChild("bottle_tooltip", -1);
        ASSERT_NE(found, nullptr);
        EXPECT_TRUE(found->IsKindOf(TWineTooltipWindow::ClassId()));
        // The cast matters as much as the class id: code that looks for a TItemTooltipWindow must
        // also find a wine's tooltip.
        auto* item = WindowCast<TItemTooltipWindow>(found);
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(found->IsKindOf(TTooltipWindow::ClassId()));
        EXPECT_EQ(std::string(found->GetClassName()), "TWineTooltipWindow");
    });
}

}  // namespace
