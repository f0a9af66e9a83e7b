// The blends book on the HUD's blends tab: the list of every blend five to
// a page (the known ones first, as buttons), its page arrows, free play's
// missing legendary wine, newly learnt blends flagged until the tab is
// left, a blend's page and back, the page kept current by the timer, and
// names that reach script text as data only.
#include "BlendsFixture.h"

#include "career/TCarreer.h"
#include "core/scripthost/LuaLiteral.h"
#include "state/settings/TSettings.h"

#include <gmock/gmock.h>

namespace {

struct PageCase {
    int page;
    std::vector<int> blends;
    bool previous;
    bool next;
};

TEST_F(BlendsTest, TheListShowsTheKnownBlendsFirstFiveToAPage)
{
    const PageCase cases[] = {
        {0, {3, 7, -1, -2, -4}, false, true},
        {1, {-5, -6, -8, -9, -10}, true, true},
        {2, {-11, -12, -13, -14, -15}, true, true},
        {3, {-16, -17, -18, -19, -20}, true, false},
    };
    RunCareer([&] {
        TCarreerGUI* hud = StartKnowing({3, 7});
        ASSERT_NE(hud, nullptr);
        ASSERT_EQ(GetBlendCount(), 20);
        TCarreer::GetInstance()->SetTab("blends");
        CBlendTab* tab = BlendsTab(hud);
        CBlendsListDisplay* list = ListPage(tab);
        ASSERT_NE(list, nullptr);
        for (const PageCase& c : cases) {
            SCOPED_TRACE(c.page);
            while (list->GetPage() < c.page)
                ClickCentre(list->FindChild("next_page", -1));
            ASSERT_EQ(list->GetPage(), c.page);
            EXPECT_EQ(PageBlends(tab), c.blends);
            EXPECT_EQ(IsShownPart(list, "prev_page"), c.previous);
            EXPECT_EQ(IsShownPart(list, "next_page"), c.next);
            if (c.page == 0)
                KeepScreenshot("blends-book-list.png");
        }
        // Past the last page and before the first the book stays, and the
        // press goes no further.
        TMessage next(kButtonPress, "next_page");
        EXPECT_TRUE(list->OnMessage(&next));
        EXPECT_EQ(list->GetPage(), 3);
        while (list->GetPage() > 0)
            ClickCentre(list->FindChild("prev_page", -1));
        TMessage previous(kButtonPress, "prev_page");
        EXPECT_TRUE(list->OnMessage(&previous));
        EXPECT_EQ(list->GetPage(), 0);
        EXPECT_EQ(PageBlends(tab), cases[0].blends);
        // The known blends carry their names; the greyed ones none.
        std::vector<std::string> names;
        for (TWindow* entry : list->FindChild("blends_list", -1)->GetChildren())
            names.push_back(TextOf(entry, "blend_name"));
        EXPECT_THAT(names, testing::UnorderedElementsAre(GameText("barbera_d_asti").CStr(),
                                                         GameText("loire_blanc").CStr(), "<none>", "<none>", "<none>"));
    });
    EXPECT_FALSE(LogHas("#####"));
    EXPECT_FALSE(LogHas("Lua error"));
}

TEST_F(BlendsTest, InFreePlayTheLegendaryWinesColumnStaysEmpty)
{
    RunCareer([&] {
        GetSettings()->SetCurrentGameMode(kFreeMode);
        TCarreerGUI* hud = StartKnowing({3, 7});
        ASSERT_NE(hud, nullptr);
        TCarreer::GetInstance()->SetTab("blends");
        CBlendTab* tab = BlendsTab(hud);
        CBlendsListDisplay* list = ListPage(tab);
        ASSERT_NE(list, nullptr);
        const std::set<uint8_t>& known = GetPlayerState()->GetKnownBlends();
        ASSERT_EQ(known.count(20), 0u);
        while (list->GetPage() < 3)
            ClickCentre(list->FindChild("next_page", -1));
        std::vector<int> last = PageBlends(tab);
        ASSERT_EQ(last.size(), 5u);
        EXPECT_EQ(last[4], 0) << "the legendary wine's column";
        for (size_t column = 0; column < 4; ++column)
            EXPECT_NE(last[column], 0) << column;
        GetSettings()->SetCurrentGameMode(kCareerMode);
    });
}

TEST_F(BlendsTest, ANewBlendIsFlaggedUntilTheTabIsLeft)
{
    RunCareer([&] {
        TCarreerGUI* hud = StartKnowing({1});
        ASSERT_NE(hud, nullptr);
        TPlayerState* player = GetPlayerState();
        player->ClearNewBlends();
        player->GiveBlend("barolo");
        hud->UpdateNewBlendBadge();
        ASSERT_NE(hud->GetNewBlendsBadge(), nullptr);
        TCarreer::GetInstance()->SetTab("blends");
        CBlendTab* tab = BlendsTab(hud);
        ASSERT_EQ(PageBlends(tab), (std::vector<int>{1, 5, -2, -3, -4}));
        auto flagOf = [&](int column) {
            TWindow* list = tab->FindChild("blends_list", -1);
            for (TWindow* entry : list->GetChildren())
                if ((entry->GetRect().left + entry->GetWidth() / 2) / (list->GetWidth() / 5) == column)
                    return IsShownPart(entry, "new_blend_image");
            return false;
        };
        EXPECT_FALSE(flagOf(0));
        EXPECT_TRUE(flagOf(1)) << "barolo is new";
        // Leaving the tab: the player has seen it.
        TCarreer::GetInstance()->SetTab("goals");
        EXPECT_TRUE(player->GetNewBlends().empty());
        EXPECT_FALSE(player->AreNewBlendsPending());
        EXPECT_EQ(hud->GetNewBlendsBadge(), nullptr);
        EXPECT_EQ(tab->FindChild("blends_list_page", -1), nullptr) << "a hidden tab keeps no page";
        TCarreer::GetInstance()->SetTab("blends");
        EXPECT_FALSE(flagOf(1));
    });
}

TEST_F(BlendsTest, NewBlendsRebuildTheListOnceAndAgainWhenMoreAreLearnt)
{
    RunCareer([&] {
        TCarreerGUI* hud = StartKnowing({1});
        ASSERT_NE(hud, nullptr);
        TPlayerState* player = GetPlayerState();
        player->ClearNewBlends();
        TCarreer* career = TCarreer::GetInstance();
        career->SetTab("blends");
        CBlendTab* tab = BlendsTab(hud);
        // A blend's page shows when a blend is learnt: the next step lists.
        tab->ShowBlendInfo("chianti");
        Idle();
        ASSERT_NE(InfoPage(tab), nullptr);
        player->GiveBlend("barolo");
        Tick();
        ASSERT_NE(ListPage(tab), nullptr);
        EXPECT_EQ(tab->GetSelectedBlend(), "");
        EXPECT_EQ(PageBlends(tab), (std::vector<int>{1, 5, -2, -3, -4}));
        // Once listed, it is not listed again while the count stays...
        tab->ShowBlendInfo("chianti");
        Tick(3);
        EXPECT_NE(InfoPage(tab), nullptr);
        // ...but another blend learnt lists again.
        player->GiveBlend("champagne");
        Tick();
        ASSERT_NE(ListPage(tab), nullptr);
        EXPECT_EQ(PageBlends(tab), (std::vector<int>{1, 5, 9, -2, -3}));
    });
}

TEST_F(BlendsTest, ABlendsButtonOpensItsPageAndTheBookReturnsToTheList)
{
    RunCareer([&] {
        TCarreerGUI* hud = StartKnowing({1, 5});
        ASSERT_NE(hud, nullptr);
        // Some of barolo's grapes and supplies in stock, for the picture.
        GetPlayerState()->AddSeed("nebbiolo", 3);
        GetPlayerState()->AddSupply("capsules", 2);
        TCarreer::GetInstance()->SetTab("blends");
        CBlendTab* tab = BlendsTab(hud);
        EXPECT_EQ(Eval("GetSelectedBlend()"), "");
        TWindow* list = tab->FindChild("blends_list", -1);
        ASSERT_NE(list, nullptr);
        TWindow* barolo = nullptr;
        for (TWindow* entry : list->GetChildren())
            if (Shows(WindowCast<TImage>(entry->FindChild("bottle_image", -1)), "bottles/barolo_blend"))
                barolo = entry->FindChild("blend_button", -1);
        ClickCentre(barolo);
        CBlendInfoDisplay* page = InfoPage(tab);
        ASSERT_NE(page, nullptr);
        ASSERT_NE(page->GetBlend(), nullptr);
        EXPECT_EQ(std::string(page->GetBlend()->mName.CStr()), "barolo");
        EXPECT_EQ(Eval("GetSelectedBlend()"), "barolo");
        KeepScreenshot("blends-book-barolo.png");
        EXPECT_EQ(ListPage(tab), nullptr);
        ClickCentre(tab->FindChild("blends_list", -1));
        EXPECT_NE(ListPage(tab), nullptr);
        EXPECT_EQ(ListPage(tab)->GetPage(), 0);
        EXPECT_EQ(Eval("GetSelectedBlend()"), "");
        // The scripts reach the same pages.
        Build("showBlendInfo('chianti')");
        ASSERT_NE(InfoPage(tab), nullptr);
        EXPECT_EQ(std::string(InfoPage(tab)->GetBlend()->mName.CStr()), "chianti");
        Build("showBlendsList()");
        EXPECT_NE(ListPage(tab), nullptr);
        // Chianti's facts over the game.
        Build("showBlendInfo('chianti')");
        ClickCentre(InfoPage(tab)->FindChild("wine_facts", -1));
        EXPECT_EQ(TextOf(TWindowManager::GetInstance()->GetTopModal(), "body"), GameText("chianti_facts").CStr());
        KeepScreenshot("blends-book-facts.png");
    });
    EXPECT_FALSE(LogHas("Lua error")) << LogText();
}

TEST_F(BlendsTest, AChangedPlayerStateRebuildsTheBlendsPageWithinOneStep)
{
    RunCareer([&] {
        TCarreerGUI* hud = StartKnowing({1});
        ASSERT_NE(hud, nullptr);
        TCarreer* career = TCarreer::GetInstance();
        career->SetTab("blends");
        CBlendTab* tab = BlendsTab(hud);
        tab->ShowBlendInfo("chianti");
        Idle();
        CBlendInfoDisplay* before = InfoPage(tab);
        ASSERT_NE(before, nullptr);
        career->ClearRefreshFlag();
        GetPlayerState()->AddSupply("corks", 5);
        ASSERT_TRUE(career->NeedsRefresh());
        Tick();
        EXPECT_FALSE(career->NeedsRefresh());
        CBlendInfoDisplay* after = InfoPage(tab);
        ASSERT_NE(after, nullptr);
        EXPECT_NE(after, before) << "built anew";
        EXPECT_EQ(std::string(after->GetBlend()->mName.CStr()), "chianti");
        // On the list the flag is left to others.
        tab->ShowBlendsList();
        GetPlayerState()->AddSupply("corks", 5);
        Tick();
        EXPECT_TRUE(career->NeedsRefresh());
    });
}

TEST_F(BlendsTest, NamesWithQuotesBracketsAndLineBreaksAreShownAndNeverRun)
{
    // A blend file in a user folder may name a blend anything; its name
    // must reach the scripts as text, never as code.
    const std::string odd = "x') os.exit(3) --]] \"\n[[y";
    // The data reader takes a quoted element name as it stands.
    ReplaceAsset("data/blend.xml",
                 "<data><chianti><recipe><sangiovese/></recipe><maintenance corks=\"1\"/><avgprice>14</avgprice>"
                 "<regions>italy</regions></chianti>"
                 "<\"x') os.exit(3) --]] &quot;\n[[y\"><recipe><merlot/></recipe><avgprice>9</avgprice></blend>"
                 "</data>");
    RunCareer([&] {
        TCarreerGUI* hud = StartKnowing({1, 2});
        ASSERT_NE(hud, nullptr);
        const TBlend* blend = GetBlend(2);
        ASSERT_NE(blend, nullptr);
        ASSERT_EQ(std::string(blend->mName.CStr()), odd);
        Build("gOddRan = false; os = { exit = function() gOddRan = true end }");
        TCarreer::GetInstance()->SetTab("blends");
        CBlendTab* tab = BlendsTab(hud);
        Build("showBlendInfo(" + std::string(LuaQuoted(blend->mName).CStr()) + ")");
        CBlendInfoDisplay* page = InfoPage(tab);
        ASSERT_NE(page, nullptr);
        ASSERT_EQ(page->GetBlend(), blend) << "the page shows the blend";
        EXPECT_EQ(Eval("GetSelectedBlend()"), odd);
        EXPECT_EQ(TextOf(page, "avgprice"), "$ 9");
        // Its facts open with the name as the labels, as data.
        ClickCentre(page->FindChild("wine_facts", -1));
        EXPECT_EQ(Eval("gDialogTable.title"), odd);
        EXPECT_EQ(Eval("gDialogTable.body"), odd + "_facts");
        EXPECT_EQ(Eval("tostring(gOddRan)"), "false");
    });
    EXPECT_FALSE(LogHas("Lua error"));
}

}  // namespace
