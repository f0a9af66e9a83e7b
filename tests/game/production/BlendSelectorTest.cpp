// The blend chooser's carousel over a career's HUD: the ring of known blends
// with its no-blend place, the bottles each place shows, a turn's eased
// steps, what a turn ignores and hides, the warnings of a blend made
// elsewhere, the book kept on the viewed blend, and the HUD as it was once
// the chooser goes. The production screen's script functions are stood in
// for by the test.
#include "BlendsFixture.h"

#include "career/TCarreer.h"
#include "core/scripthost/LuaLiteral.h"
#include "core/windows/TText.h"
#include "production/TBlendSelector.h"

#include <cmath>

namespace {

// Drives the real chooser script inside a running career and checks it from both sides, through
// the C++ object and through the Lua functions it offers. A test starts a career whose player
// knows given blends, opens the chooser with a blend in production, turns it and compares the
// slots, the parts shown and the book on the HUD. Turns advance by ticks, so a test either runs
// one to its end with Turn or steps through it by hand. Every chooser opened here is also closed
// inside the same career, because it holds the HUD's tabs while it is up.
class BlendSelectorTest : public BlendsTest {
protected:
    // The chooser as the production screen opens it: the script run in a
    // container on the career, the blend in production as given.
    static TBlendSelector* OpenChooser(int inProduction)
    {
        // Defined before the script file runs, so the function is already there when the chooser
        // asks for the blend in production; 0 means none.
        Build("function getBlendInProduction() return " + std::to_string(inProduction) + " end");
        auto* box = new TWindow();
        // CloseChooser finds the container again by this name, so the two must stay the same.
        box->SetName("blend_selector_box");
        TCarreer::GetInstance()->AddChild(box, true);
        TWindowManager::GetInstance()->RunScriptFile(box, "scripts/gui/blendselector.lua");
        // The container has nothing to measure until the script has built its windows.
        box->FitToChildren();
        // Null when the script built no chooser, which is why callers assert on the result before
        // using it.
        return WindowCast<TBlendSelector>(box->FindChild("blend_selector", -1));
    }
    static void CloseChooser()
    {
        TWindow* box = TCarreer::GetInstance()->FindChild("blend_selector_box", 1);
        // A fatal assertion leaves just this helper; the test that called it goes on.
        ASSERT_NE(box, nullptr);
        box->DeleteChildren();
        // The box leaves the career before it is deleted, so the career is not left with a pointer
        // to a dead window.
        TCarreer::GetInstance()->RemoveChild(box);
        delete box;
        // Carries out pending deletes now, so a test can check what closing did without a tick in
        // between.
        TWindowManager::GetInstance()->FlushDeletes();
    }
    // The blends on the previous side, in the centre and on the next side.
    static std::vector<int> Sides(TBlendSelector* chooser)
    {
        // One step back is written as +3, which holds for a ring of four slots and counts on
        // GetSlot wrapping: from slot 2, index 5 is slot 1.
        const int current = chooser->GetCurrentSlot();
        return {chooser->GetSlot(current + 3).mBlend, chooser->GetSlot(current).mBlend,
                chooser->GetSlot(current + 1).mBlend};
    }
    // A turn to its end; the steps it took.
    static int FinishTurn(TBlendSelector* chooser)
    {
        int steps = 0;
        // A progress of exactly 0 means the carousel is at rest, so the result is 0 if no turn was
        // under way. The limit of 100 makes a turn that does not end fail a test instead of
        // hanging it.
        while (chooser->GetProgress() != 0.0f && steps < 100) {
            Tick();
            ++steps;
        }
        return steps;
    }
    // Runs the turn to its end, since a request made while another turn is under way is ignored;
    // calls in a row therefore each count.
    static void Turn(TBlendSelector* chooser, bool forward)
    {
        if (forward)
            chooser->NextBlend();
        else
            chooser->PrevBlend();
        FinishTurn(chooser);
    }
    static std::string Title(TBlendSelector* chooser)
    {
        auto* title = WindowCast<TText>(chooser->FindChild("blend_title", -1));
        return title ? title->GetText().CStr() : "<none>";
    }
};

// The two functions are static and take the known set as an argument, so no career is needed.
// Place 0 lies between the highest and the lowest id: with 2, 5 and 9 known, next after 9 is 0 and
// next after 0 is 2. An id outside the set does not go to its nearest neighbour: from 4 the next
// is 2, not 5.
TEST(BlendRingTest, TheKnownBlendsFormARingWithTheNoBlendPlace)
{
    struct Case {
        std::set<uint8_t> known;
        uint8_t from;
        uint8_t next;
        uint8_t previous;
    };
    const Case cases[] = {
        {{}, 0, 0, 0},
        {{}, 7, 0, 0},
        {{2, 5, 9}, 0, 2, 9},
        {{2, 5, 9}, 2, 5, 0},
        {{2, 5, 9}, 5, 9, 2},
        {{2, 5, 9}, 9, 0, 5},
        // Not known: to the ring's ends.
        {{2, 5, 9}, 4, 2, 9},
        {{2, 5, 9}, 20, 2, 9},
        {{7}, 7, 0, 0},
    };
    for (const Case& c : cases) {
        // Cast to int because a uint8_t would be printed as a character.
        SCOPED_TRACE(int(c.from));
        EXPECT_EQ(TBlendSelector::NextKnownBlend(c.known, c.from), c.next);
        EXPECT_EQ(TBlendSelector::PrevKnownBlend(c.known, c.from), c.previous);
    }
}

TEST_F(BlendSelectorTest, TheCarouselTurnsRoundTheKnownBlendsAndTheNoBlendPlace)
{
    RunCareer([&] {
        ASSERT_NE(StartKnowing({2, 5, 9}), nullptr);
        TBlendSelector* chooser = OpenChooser(5);
        ASSERT_NE(chooser, nullptr);
        EXPECT_EQ(Sides(chooser), (std::vector<int>{2, 5, 9}));
        // Compared again after three turns forward and one back: a net move of two slots, which on
        // a ring of four cannot end where it began.
        const int current = chooser->GetCurrentSlot();
        EXPECT_TRUE(Shows(nullptr, "") == false);
        // Looks up the current slot on each call, so the same offset follows the carousel as it
        // turns.
        auto picture = [&](int offset) { return chooser->GetSlot(chooser->GetCurrentSlot() + offset).mSprite->GetTexture(); };
        // Textures are compared by pointer, which relies on Get handing out the same texture for
        // the same name.
        EXPECT_EQ(picture(0), TTexture::Get("bottles/barolo", 0));
        EXPECT_EQ(picture(1), TTexture::Get("bottles/champagne", 0));
        KeepScreenshot("blend-chooser.png");
        Turn(chooser, true);
        EXPECT_EQ(Sides(chooser), (std::vector<int>{5, 9, 0}));
        EXPECT_EQ(picture(1), TTexture::Get(TBlendSelector::kNoBlendPicture, 0));
        Turn(chooser, true);
        EXPECT_EQ(Sides(chooser), (std::vector<int>{9, 0, 2}));
        Turn(chooser, true);
        EXPECT_EQ(Sides(chooser), (std::vector<int>{0, 2, 5}));
        Turn(chooser, false);
        EXPECT_EQ(Sides(chooser), (std::vector<int>{9, 0, 2})) << "back from 2: no blend";
        EXPECT_NE(chooser->GetCurrentSlot(), current);
        EXPECT_EQ(Eval("getViewingBlend()"), "0");
        CloseChooser();
    });
    // Checked after the career has ended, so errors raised while closing count too.
    EXPECT_FALSE(LogHas("Lua error"));
}

TEST_F(BlendSelectorTest, WithoutKnownBlendsEveryPlaceShowsNoBlend)
{
    RunCareer([&] {
        ASSERT_NE(StartKnowing({}), nullptr);
        TBlendSelector* chooser = OpenChooser(0);
        ASSERT_NE(chooser, nullptr);
        // The places are checked before each turn, so the rounds see the chooser as opened, after
        // a turn forward and after a turn back.
        for (bool forward : {true, false, false}) {
            for (int slot : {chooser->GetCurrentSlot() + 3, chooser->GetCurrentSlot(), chooser->GetCurrentSlot() + 1}) {
                EXPECT_EQ(chooser->GetSlot(slot).mBlend, 0);
                EXPECT_EQ(chooser->GetSlot(slot).mSprite->GetTexture(),
                          TTexture::Get(TBlendSelector::kNoBlendPicture, 0));
            }
            Turn(chooser, forward);
        }
        CloseChooser();
    });
}

TEST_F(BlendSelectorTest, ABlendInProductionThatIsNotKnownIsShownOnce)
{
    RunCareer([&] {
        ASSERT_NE(StartKnowing({2, 5}), nullptr);
        TBlendSelector* chooser = OpenChooser(11);
        ASSERT_NE(chooser, nullptr);
        // Blend 11 is outside the known set, so its neighbours are the ring's ends: 5 before it
        // and 2 after it.
        EXPECT_EQ(Sides(chooser), (std::vector<int>{5, 11, 2}));
        EXPECT_TRUE(IsShownPart(chooser, "keep_blend"));
        std::vector<int> seen;
        // Six turns go twice round the ring of 2, 5 and 0, which shows that 11 does not come back
        // once it is left.
        for (int turn = 0; turn < 6; ++turn) {
            Turn(chooser, true);
            seen.push_back(chooser->GetViewingBlend());
        }
        EXPECT_EQ(seen, (std::vector<int>{2, 5, 0, 2, 5, 0}));
        CloseChooser();
    });
}

TEST_F(BlendSelectorTest, ATurnEasesOutInEighteenStepsAndIgnoresRequestsMeanwhile)
{
    RunCareer([&] {
        ASSERT_NE(StartKnowing({2, 5, 9}), nullptr);
        TBlendSelector* chooser = OpenChooser(5);
        ASSERT_NE(chooser, nullptr);
        EXPECT_TRUE(IsShownPart(chooser, "keep_blend"));
        // Called directly rather than through Turn, because the checks below need the carousel in
        // motion.
        chooser->NextBlend();
        // The current slot changes as soon as the turn starts, so this is already the incoming
        // bottle; its index is kept to follow that one sprite.
        const int incoming = chooser->GetCurrentSlot();
        EXPECT_EQ(Eval("getViewingBlend()"), "9") << "the blend sliding in";
        EXPECT_FALSE(IsShownPart(chooser, "select_blend"));
        EXPECT_FALSE(IsShownPart(chooser, "keep_blend"));
        EXPECT_EQ(Title(chooser), "");
        // The incoming bottle's way from the next place to the centre.
        const CarouselPosition& from = chooser->GetPosition(TBlendSelector::kNext);
        const CarouselPosition& to = chooser->GetPosition(TBlendSelector::kCentre);
        // The distance is the divisor in fraction below, so it must not be zero.
        ASSERT_NE(from.mPosition.x, to.mPosition.x);
        // The share of the way covered, read from the sprite's drawn x: 0 at the next place, 1 at
        // the centre.
        auto fraction = [&] {
            const float x = chooser->GetSlot(incoming).mSprite->mDrawSpec.mMatrix.m[2][0];
            return (x - from.mPosition.x) / (to.mPosition.x - from.mPosition.x);
        };
        // Each step covers a fifth of what is left, so after n steps the share is 1 - 0.8^n: 0.2,
        // then 0.2 + 0.8 * 0.2 = 0.36, and so on.
        const float expected[] = {0.2f, 0.36f, 0.488f, 0.5904f};
        std::vector<float> steps;
        for (int step = 0; step < 100 && chooser->GetProgress() != 0.0f; ++step) {
            Tick();
            steps.push_back(fraction());
            if (step == 3) {
                // Requests while it turns change nothing.
                Eval("NextBlend()");
                chooser->PrevBlend();
                EXPECT_EQ(chooser->GetCurrentSlot(), incoming);
                EXPECT_EQ(chooser->GetViewingBlend(), 9);
            }
        }
        // Fatal, because the checks below index into the list and read its last entry.
        ASSERT_EQ(steps.size(), 18u) << "576 ms";
        for (size_t i = 0; i < 4; ++i)
            EXPECT_NEAR(steps[i], expected[i], 1e-4) << i;
        // The easing rule alone would reach about 0.982 after 18 steps, so the last step has to
        // place the bottle on the centre itself.
        EXPECT_EQ(steps.back(), 1.0f) << "ends exactly in the centre";
        EXPECT_EQ(chooser->GetSlot(incoming).mSprite->mDrawSpec.mAlpha, to.mAlpha);
        // No step may stand still or go back, the final one onto the centre included.
        for (size_t i = 1; i < steps.size(); ++i)
            EXPECT_GT(steps[i] - steps[i - 1], 0.0f);
        EXPECT_EQ(Title(chooser), GameText("outline_black", GameText("champagne")).CStr());
        // Which of the two shows depends on where champagne may be made, so either is accepted
        // here.
        EXPECT_TRUE(IsShownPart(chooser, "select_blend") || IsShownPart(chooser, "region_warning"));
        CloseChooser();
    });
}

TEST_F(BlendSelectorTest, ClosingGivesTheHudItsTabBackAndLeavesNoScriptFunctions)
{
    RunCareer([&] {
        TCarreerGUI* hud = StartKnowing({1});
        ASSERT_NE(hud, nullptr);
        TCarreer* career = TCarreer::GetInstance();
        // A tab other than "blends", so that the switch on opening and the return on closing can
        // both be seen.
        career->SetTab("wineries");
        TBlendSelector* chooser = OpenChooser(1);
        ASSERT_NE(chooser, nullptr);
        EXPECT_EQ(career->GetTab(), "blends");
        EXPECT_TRUE(hud->AreTabsBlocked());
        EXPECT_EQ(chooser->GetSavedTab(), "wineries");
        for (const char* name : {"NextBlend", "PrevBlend", "getViewingBlend"})
            EXPECT_EQ(Eval(std::string("type(") + name + ")"), "function") << name;
        CloseChooser();
        EXPECT_EQ(career->GetTab(), "wineries");
        EXPECT_FALSE(hud->AreTabsBlocked());
        // In Lua the type of a global that is not set is "nil", so this shows the names are gone
        // from the script state.
        for (const char* name : {"NextBlend", "PrevBlend", "getViewingBlend"})
            EXPECT_EQ(Eval(std::string("type(") + name + ")"), "nil") << name;
    });
}

TEST_F(BlendSelectorTest, TheBookFollowsTheViewedBlend)
{
    RunCareer([&] {
        TCarreerGUI* hud = StartKnowing({2, 5});
        ASSERT_NE(hud, nullptr);
        TBlendSelector* chooser = OpenChooser(0);
        ASSERT_NE(chooser, nullptr);
        CBlendTab* tab = BlendsTab(hud);
        // No blend in production: its title, the list, and keep.
        EXPECT_EQ(Title(chooser), GameText("outline_black", GameText("choose_noproduction")).CStr());
        EXPECT_NE(ListPage(tab), nullptr);
        EXPECT_TRUE(IsShownPart(chooser, "keep_blend"));
        EXPECT_FALSE(IsShownPart(chooser, "select_blend"));
        // With 2 and 5 known, the no-blend place has 5 before it and 2 after it.
        EXPECT_EQ(Sides(chooser), (std::vector<int>{5, 0, 2}));
        Turn(chooser, true);
        ASSERT_NE(InfoPage(tab), nullptr);
        EXPECT_EQ(tab->GetSelectedBlend(), BlendName(2).c_str());
        Turn(chooser, false);
        EXPECT_NE(ListPage(tab), nullptr);
        EXPECT_EQ(tab->GetSelectedBlend(), "");
        CloseChooser();
    });
    EXPECT_FALSE(LogHas("Lua error"));
}

// Blends made in one, two and three countries, here, anywhere, and one
// whose name holds quotes, brackets and a line break.
const char kRegionBlends[] =
    "<data>"
    "<one><recipe><merlot/></recipe><avgprice>5</avgprice><regions>france</regions></one>"
    "<two><recipe><merlot/></recipe><avgprice>5</avgprice><regions>germany, france</regions></two>"
    "<three><recipe><merlot/></recipe><avgprice>5</avgprice><regions>portugal, france, germany</regions></three>"
    "<here><recipe><merlot/></recipe><avgprice>5</avgprice><regions>italy, france</regions></here>"
    "<anywhere><recipe><merlot/></recipe><avgprice>5</avgprice></anywhere>"
    "<\"x') os.exit(3) --]] &quot;\n[[y\"><recipe><merlot/></recipe><avgprice>9</avgprice></blend>"
    "</data>";

TEST_F(BlendSelectorTest, ABlendMadeElsewhereShowsWhereInsteadOfTheChoice)
{
    // Replaced before the career starts, so the catalogue is read from this data; ids follow the
    // order of the entries, from 1 for "one" to 6 for the odd name.
    ReplaceAsset("data/blend.xml", kRegionBlends);
    RunCareer([&] {
        ASSERT_NE(StartKnowing({1, 2, 3, 4, 5}), nullptr);
        // The scene decides what counts as elsewhere: blend 4 lists italy and may be chosen,
        // blends 1 to 3 do not.
        ASSERT_EQ(TCarreer::GetInstance()->GetScene(), "italy");
        // The string table keeps the blanks of "and".
        ASSERT_EQ(std::string(GameText("and").CStr()), " and ");
        TBlendSelector* chooser = OpenChooser(0);
        ASSERT_NE(chooser, nullptr);
        // Builds the expected text with the countries in alphabetical order, whatever their order
        // in the data: "three" lists portugal first, but is expected as france, germany and
        // portugal.
        auto warning = [&](std::initializer_list<const char*> regions) {
            TString list;
            size_t index = 0;
            for (const char* region : regions) {
                list += GameText(region);
                // A comma follows all but the last two names, and "and" follows the last but one.
                // With three names, index 0 gives 2 < 3, a comma; index 1 gives 3 == 3, "and";
                // index 2 gives neither. Adding to the index rather than taking 2 from the size
                // keeps the unsigned sum right for a single name.
                if (index + 2 < regions.size())
                    list += ", ";
                else if (index + 2 == regions.size())
                    list += GameText("and");
                ++index;
            }
            return std::string(GameText("restricted_production", list).CStr());
        };
        struct Step {
            int blend;
            std::string warning;
            bool select;
            bool keep;
        };
        // Back at no blend, the one in production: keep it.
        const Step steps[] = {
            {1, warning({"france"}), false, false},
            {2, warning({"france", "germany"}), false, false},
            {3, warning({"france", "germany", "portugal"}), false, false},
            {4, "", true, false},
            {5, "", true, false},
            {0, "", false, true},
        };
        // The steps stand in ring order, as each is reached by one turn forward from the one
        // before: 0 to 1, up to 5, then back to 0.
        for (const Step& step : steps) {
            SCOPED_TRACE(step.blend);
            Turn(chooser, true);
            ASSERT_EQ(chooser->GetViewingBlend(), step.blend);
            auto* text = WindowCast<TText>(chooser->FindChild("region_warning", -1));
            // The warning's window is expected at every step, with empty text where there is
            // nothing to warn of.
            ASSERT_NE(text, nullptr);
            EXPECT_EQ(std::string(text->GetText().CStr()), step.warning);
            EXPECT_EQ(IsShownPart(chooser, "select_blend"), step.select);
            EXPECT_EQ(IsShownPart(chooser, "keep_blend"), step.keep);
        }
        CloseChooser();
    });
}

TEST_F(BlendSelectorTest, AnOddBlendNameReachesTheBookAsDataOnly)
{
    ReplaceAsset("data/blend.xml", kRegionBlends);
    RunCareer([&] {
        TCarreerGUI* hud = StartKnowing({6});
        ASSERT_NE(hud, nullptr);
        const TBlend* odd = GetBlend(6);
        ASSERT_NE(odd, nullptr);
        // Makes sure the line break survived the data reader; without it the test would not cover
        // that case.
        ASSERT_NE(std::string(odd->mName.CStr()).find('\n'), std::string::npos);
        // Must come before the chooser opens. If the name were run as code, its os.exit call would
        // set the flag instead of ending the test program. The whole os table is replaced, so
        // scripts run after this find just exit in it.
        Build("gOddRan = false; os = { exit = function() gOddRan = true end }");
        TBlendSelector* chooser = OpenChooser(0);
        ASSERT_NE(chooser, nullptr);
        Turn(chooser, true);
        ASSERT_EQ(chooser->GetViewingBlend(), 6);
        CBlendTab* tab = BlendsTab(hud);
        EXPECT_EQ(tab->GetSelectedBlend(), odd->mName);
        ASSERT_NE(InfoPage(tab), nullptr);
        // The page must hold the very catalogue entry, so the name has to come through the script
        // unchanged to be looked up.
        EXPECT_EQ(InfoPage(tab)->GetBlend(), odd);
        EXPECT_EQ(Eval("tostring(gOddRan)"), "false");
        CloseChooser();
    });
    // Catches a name that breaks the script text without getting as far as its exit call, which
    // the flag would not show.
    EXPECT_FALSE(LogHas("Lua error"));
}

}  // namespace
