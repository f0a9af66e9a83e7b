// The hover region and its content: where the content goes near the
// pointer, when it shows and hides, the message that drops it, the walk that
// deletes the contents of a page, and the item tooltip's texts.
#include "TooltipFixture.h"

#include "core/base/TMessage.h"
#include "core/windows/TText.h"
#include "core/text/TTextLayout.h"
#include "shell/widgets/TGrapeTooltipWindow.h"
#include "shell/widgets/TTooltipKiller.h"
#include "shell/widgets/TTooltipWindow.h"
#include "state/GameMessages.h"
#include "state/TPlayerState.h"

namespace {

// A region that counts the times it is about to show its content.
class CountingTooltip : public TTooltipWindow {
public:
    // The base version is not called, and the content still becomes visible in the test below, so
    // showing it does not depend on this hook.
    void OnShow() override { ++mShows; }
    int mShows = 0;
};

// Reads the window's own flag only; a hidden parent makes no difference to the answer.
bool Visible(const TWindow* window)
{
    return (window->GetFlags() & kWindowVisible) != 0;
}

// A missing child, a child of another type and a text without a layout all give "(none)", so a
// failed lookup appears as a readable mismatch. `frame` itself must not be null.
std::string Text(TWindow* frame, const char* name)
{
    auto* text = WindowCast<TText>(frame->FindChild(name, -1));
    return text && text->GetLayout() ? text->GetLayout()->GetText().CStr() : "(none)";
}

TEST_F(TooltipTest, TheContentFollowsThePointerInsideTheScreen)
{
    struct Case {
        TPoint pointer;
        TPoint offset;
        int width, height;
        TPoint expected;
    };
    // The corner is pointer plus offset, then clamped to 1024 x 768. In the first case 1020 + 200
    // passes the right edge, giving 1024 - 200 = 824, and 700 + 100 passes the bottom, giving 668.
    // In the second, 5 - 90 is negative and becomes 0. In the third, 1024 - 1100 = -76 is raised
    // to 0.
    const Case cases[] = {
        {{1000, 700}, {20, 0}, 200, 100, {824, 668}},
        {{5, 5}, {0, -90}, 150, 80, {5, 0}},
        // Wider than the screen: the far edge first, then the near one.
        {{300, 300}, {10, 0}, 1100, 40, {0, 300}},
    };
    RunWindows([&](TWindowManager*) {
        TestWindow* stage = Stage();
        for (const Case& c : cases) {
            // Each case adds another full-screen region over the earlier ones. They do not disturb
            // each other, because the moves are sent to the new region directly.
            auto* region = new TTooltipWindow();
            region->Resize(1024, 768);
            stage->AddChild(region, true);
            region->SetOffset(c.offset.x, c.offset.y);
            auto* content = new TestWindow("content", TRect(0, 0, c.width, c.height));
            region->SetContent(content);
            region->OnMouseMove(c.pointer);
            EXPECT_EQ(Corner(content), std::make_pair(c.expected.x, c.expected.y))
                << c.pointer.x << "," << c.pointer.y;
            region->OnMouseLeave();
        }
    });
}

TEST_F(TooltipTest, TheContentShowsOnEntryHidesOnLeavingAndLivesInTheLayer)
{
    RunWindows([&](TWindowManager* manager) {
        TestWindow* stage = Stage();
        auto* region = new CountingTooltip();
        region->Resize(100, 100);
        // The region has to be on the stage before it gets its content; only then is there a layer
        // to put the content into at once.
        stage->AddChild(region, true);
        EXPECT_EQ(region->GetTooltipModal(), manager->GetTopModal());
        auto* content = new TestWindow("content", TRect(0, 0, 50, 20));
        region->SetContent(content);
        EXPECT_EQ(content->GetParent(), manager->GetTopModal());
        EXPECT_EQ(manager->GetTopModal()->GetChildren().front(), content) << "in front of the layer's children";
        EXPECT_FALSE(Visible(content));

        region->OnMouseMove(TPoint{10, 10});
        // A second move within the same hover must not count as another entry.
        region->OnMouseMove(TPoint{20, 10});
        EXPECT_EQ(region->mShows, 1);
        EXPECT_TRUE(Visible(content));
        // The region is registered with the manager just for the length of the hover, as the
        // opposite check after leaving shows.
        EXPECT_TRUE(manager->IsMouseListener(region));
        region->OnMouseLeave();
        EXPECT_FALSE(Visible(content));
        EXPECT_FALSE(manager->IsMouseListener(region));
        region->OnMouseMove(TPoint{10, 10});
        EXPECT_EQ(region->mShows, 2) << "each entry shows it again";

        // A new content while shown waits for the next entry.
        auto* next = new TestWindow("next", TRect(0, 0, 50, 20));
        // Replacing the content deletes the old window at once, so `content` must not be used
        // after this line. The new one stays hidden although the pointer is still inside.
        region->SetContent(next);
        EXPECT_EQ(WindowLog().back(), "content:Deleted");
        EXPECT_FALSE(Visible(next));
        region->OnMouseLeave();
    });
}

// A page built before it joins its layer (a screen filling its panel as it
// is made): the region's content goes to the layer when the pointer first
// comes, and a region that never joins one deletes its content.
TEST_F(TooltipTest, AContentGivenBeforeTheRegionIsInALayerShowsThereOrGoesWithTheRegion)
{
    RunWindows([&](TWindowManager* manager) {
        auto* page = new TestWindow("page", TRect(0, 0, 200, 200));
        auto* region = new TTooltipWindow();
        region->Resize(100, 100);
        page->AddChild(region, true);
        auto* content = new TestWindow("content", TRect(0, 0, 50, 20));
        // The page has no layer yet, so the content gets no parent and stays in the region's care.
        region->SetContent(content);
        EXPECT_EQ(region->GetTooltipModal(), nullptr);
        EXPECT_EQ(content->GetParent(), nullptr);
        Stage()->AddChild(page, true);
        // Joining the stage alone does not move the content; this first move finds the layer and
        // puts the content there.
        region->OnMouseMove(TPoint{10, 10});
        EXPECT_EQ(region->GetTooltipModal(), manager->GetTopModal());
        EXPECT_EQ(content->GetParent(), manager->GetTopModal());
        EXPECT_TRUE(Visible(content));
        region->OnMouseLeave();

        auto* lonely = new TTooltipWindow();
        lonely->SetContent(new TestWindow("lonely content", TRect(0, 0, 50, 20)));
        // Replaced, and at the end, a content the region owns is deleted.
        lonely->SetContent(new TestWindow("second content", TRect(0, 0, 50, 20)));
        EXPECT_EQ(WindowLog().back(), "lonely content:Deleted");
        // This region never got a parent, so the test has to delete it itself.
        delete lonely;
        EXPECT_EQ(WindowLog().back(), "second content:Deleted");
    });
}

TEST_F(TooltipTest, Message1023DropsTheContentAndGoesOnBubbling)
{
    RunWindows([&](TWindowManager*) {
        TestWindow* stage = Stage();
        auto* region = new TTooltipWindow();
        region->Resize(100, 100);
        stage->AddChild(region, true);
        region->SetContent(new TestWindow("content", TRect(0, 0, 50, 20)));
        // Clearing the log lets the comparison below cover exactly what the message causes.
        WindowLog().clear();
        region->SendMessage(new TMessage(kGameCloseTooltip, TString()));
        EXPECT_EQ(region->GetContent(), nullptr);
        // The order matters: the content is already deleted when the message reaches the stage.
        EXPECT_EQ(WindowLog(), (std::vector<std::string>{"content:Deleted", "stage:Message 1023 "}));
        // Entering and leaving must also work for a region that has no content left.
        region->OnMouseMove(TPoint{10, 10});
        region->OnMouseLeave();
    });
}

TEST_F(TooltipTest, TheKillerDeletesTheContentsOfAPageAtAnyDepthOnly)
{
    RunWindows([&](TWindowManager*) {
        TestWindow* stage = Stage();
        auto* page = new TestWindow("page", TRect(0, 0, 200, 200));
        auto* row = new TestWindow("row", TRect(0, 0, 200, 50));
        stage->AddChild(page, true);
        page->AddChild(row, true);
        auto* near = new TTooltipWindow();
        auto* deep = new TTooltipWindow();
        auto* outside = new TTooltipWindow();
        page->AddChild(near, true);
        row->AddChild(deep, true);
        stage->AddChild(outside, true);
        // The regions are all in the layer by now, so their contents become children of the layer,
        // not of the page. A walk over the page finds them only through their regions.
        near->SetContent(new TestWindow("nearContent"));
        deep->SetContent(new TestWindow("deepContent"));
        outside->SetContent(new TestWindow("outsideContent"));
        WindowLog().clear();
        TTooltipKiller killer;
        // The walk starts below `page`, so it reaches `near` and, through `row`, `deep`. `outside`
        // is a sibling of the page and keeps its content.
        page->VisitChildren(killer, false);
        EXPECT_EQ(near->GetContent(), nullptr);
        EXPECT_EQ(deep->GetContent(), nullptr);
        ASSERT_NE(outside->GetContent(), nullptr);
        // Exactly two deletions are expected, but their order is left open, so each entry is
        // searched for.
        EXPECT_EQ(WindowLog().size(), 2u);
        for (const char* deleted : {"nearContent:Deleted", "deepContent:Deleted"})
            EXPECT_NE(std::find(WindowLog().begin(), WindowLog().end(), deleted), WindowLog().end()) << deleted;
    });
}

TEST_F(TooltipTest, TheGrapeTooltipShowsItsNameItsStockAndAPriceOrThatNoneIsKnown)
{
    RunWindows([&](TWindowManager*) {
        // The tooltip reads its stock from the player state, so the state must exist before the
        // first item is set and last until the final check.
        CreatePlayerState();
        GetPlayerState()->AddSeed("merlot", 12);
        TestWindow* stage = Stage();
        auto* tooltip = new TGrapeTooltipWindow();
        tooltip->Resize(60, 60);
        stage->AddChild(tooltip, true);

        // A price text is passed here too, yet the label says that none is known. The riesling
        // call below, whose last argument names a picture, does show its price.
        tooltip->SetItem("merlot", "Best price: $40", "gui/main/bestprice.png", "");
        // The content is built by setting the item, so its texts can be read before any hover.
        TWindow* frame = tooltip->GetContent();
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(Text(frame, "item_name"), "Merlot");
        EXPECT_EQ(Text(frame, "in_stock"), "In stock: 12");
        EXPECT_EQ(Text(frame, "best_price"), "No price known yet");
        EXPECT_GE(frame->GetWidth(), 176);
        EXPECT_GE(frame->GetHeight(), 84);

        // A purchase meanwhile: the next show tells the stock again.
        GetPlayerState()->AddSeed("merlot", 3);
        // The stock text is renewed on entry, 12 + 3 = 15, within the same content, which is why
        // `frame` is still valid here.
        tooltip->OnMouseMove(TPoint{5, 5});
        EXPECT_EQ(Text(frame, "in_stock"), "In stock: 15");
        tooltip->OnMouseLeave();

        // A second item: a new content, the old one gone with its texts.
        tooltip->SetItem("riesling", "Best price: $55", "gui/main/bestprice.png", "gui/main/bestprice.png");
        // The old content is gone, so `frame` serves only as an address to compare and must not be
        // read through.
        EXPECT_NE(tooltip->GetContent(), frame);
        EXPECT_EQ(Text(tooltip->GetContent(), "best_price"), "Best price: $55");
        // No riesling was ever added; an unknown seed counts as 0 and still gets its stock line.
        EXPECT_EQ(Text(tooltip->GetContent(), "in_stock"), "In stock: 0");
        DestroyPlayerState();
    });
    // Checked once the windows have run, when the texts of both items have been asked for.
    EXPECT_FALSE(LogHas("#####"));
}

}  // namespace
