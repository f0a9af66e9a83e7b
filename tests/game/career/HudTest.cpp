// The career HUD on the game's content: where its parts stand, the status
// bar's buttons, the tab blocker, "gotoMenu", a HUD shown again, and its
// effects waiting under a dialog. A screenshot of the HUD is kept.
#include "HudFixture.h"

#include "career/TCarreerStatusBar.h"
#include "career/TInfoGoalsWindow.h"
#include "career/TRequestListDisplay.h"
#include "career/TSceneWindow.h"
#include "core/base/TMessage.h"
#include "core/particles/TLuaParticleSystem.h"
#include "core/text/TTextLayout.h"
#include "core/windows/TButton.h"
#include "core/windows/TDialog.h"
#include "core/windows/TImage.h"
#include "minigames/FxSprite.h"
#include "platform/images/ImageReaders.h"
#include "shell/widgets/CTabGroup.h"
#include "shell/widgets/TBlockerWindow.h"
#include "shell/widgets/TMoneyDisplay.h"
#include "state/GameMessages.h"
#include "state/TGameCalendar.h"
#include "state/TPlayerState.h"

#include <algorithm>
#include <utility>

namespace {

// These tests check the HUD by its rectangles, its drawn pixels, the messages it lets pass and the
// links other objects keep to it. Each makes the profile Ann and starts the HUD through the
// fixture, which releases the career's timer; after that the career moves only where ToItalysScene
// or a test calls Update. Time moves only by explicit steps as well, so a test decides when
// timers, effects and delayed deletions get their turn.
bool Overlap(const TRect& a, const TRect& b)
{
    // Rectangles that only touch do not overlap: with a right edge of 100 against a left edge of
    // 100 the test is 100 < 100, which is false.
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// The click goes to a point on the screen and not to the window itself, so whatever stands in
// front there gets it first, as with a player's click.
void ClickCentre(TWindow* window)
{
    const TRect rect = window->GetScreenRect();
    const int x = (rect.left + rect.right) / 2, y = (rect.top + rect.bottom) / 2;
    ScriptedWindowTest::Click(x, y);
    ScriptedWindowTest::Idle();
}

TEST_F(HudTest, ThePartsStandWhereThePlayerExpectsThem)
{
    RunCareer([&] {
        MakeProfile("Ann");
        TCarreerGUI* hud = StartHud();
        ASSERT_NE(hud, nullptr);
        EXPECT_EQ(ScreenRect(hud), TRect(0, 0, 1024, 768));

        TCarreerStatusBar* bar = hud->GetStatusBar();
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->GetRect().left, 0);
        EXPECT_EQ(bar->GetRect().top, 0);
        EXPECT_EQ(bar->GetWidth(), 1024);
        // The picture's 28 rows (the scene begins below 26 of them), its
        // buttons inside them, then 300 more.
        EXPECT_EQ(bar->GetHeight(), 28 + 300);
        EXPECT_NE(WindowCast<TButton>(bar->FindChild("main_menu", -1)), nullptr);
        EXPECT_NE(WindowCast<TButton>(bar->FindChild("help_button", -1)), nullptr);

        TMoneyDisplay* money = hud->GetMoneyDisplay();
        ASSERT_NE(money, nullptr);
        // The right edge is 795 + 286 = 1081, which is 57 past the screen's width, so a check
        // against the visible area has to stop at the screen's edge.
        EXPECT_EQ(money->GetRect(), TRect(795, 552, 795 + 286, 552 + 72));
        EXPECT_EQ(GetPlayerState()->GetMoneyDisplay(), money);
        EXPECT_FALSE(money->GetTiles().empty()) << "the money shows at once";

        CTabGroup* tabs = hud->GetTabGroup();
        ASSERT_NE(tabs, nullptr);
        EXPECT_EQ(tabs->GetRect().bottom, 768) << "resting on the screen's bottom edge";
        EXPECT_EQ(tabs->GetWidth(), 1024);
        for (int index = 0; index < 4; ++index)
            EXPECT_NE(tabs->GetButton(index), nullptr) << index;
        EXPECT_EQ(tabs->GetSelectedTab(), 0);
        EXPECT_NE(WindowCast<TInfoGoalsWindow>(tabs->GetPage(0)), nullptr);

        TBlockerWindow* blocker = hud->GetTabBlocker();
        ASSERT_NE(blocker, nullptr);
        // The blocker spans the whole width but only the first 36 rows of the tab group, so the
        // pages below it are not covered.
        EXPECT_EQ(blocker->GetRect(), TRect(0, tabs->GetRect().top, 1024, tabs->GetRect().top + 36));
        // The blocker window exists from the start; whether the tabs are blocked is a matter of
        // its state and not of its presence.
        EXPECT_FALSE(hud->AreTabsBlocked());
        // The four tab buttons lie under the blocker's row.
        for (int index = 0; index < 4; ++index) {
            const TRect button = ScreenRect(tabs->GetButton(index));
            EXPECT_GE(button.top, tabs->GetRect().top);
            EXPECT_LE(button.bottom, tabs->GetRect().top + 36);
        }
        KeepScreenshot("career-hud.png");
    });
}

// The columns of the tile picture that its face covers on the row, from
// the first opaque one to the last.
std::pair<int, int> TileFaceColumns(int row)
{
    uint8_t* pixels = nullptr;
    unsigned width = 0, height = 0, side = 0;
    int hasAlpha = 0;
    std::pair<int, int> span{-1, -1};
    // A picture that cannot be read gives {-1, -1}, the same as a row without a solid pixel; the
    // caller's check for a start of at least 0 catches both.
    if (!ReadPngImage("assets/gui/main/digit.png", &pixels, &width, &height, &side, &hasAlpha))
        return span;
    // The row is tested along with the column, so a row outside the picture ends the loop at once
    // and leaves the span empty.
    for (unsigned x = 0; x < width && row >= 0 && unsigned(row) < height; ++x)
        if (pixels[(size_t(row) * side + x) * 4 + 3] > 128) {
            if (span.first < 0)
                span.first = int(x);
            // The end is one past the last solid column, and it moves on with each one, so a clear
            // gap inside the face still belongs to the span. Rows lie "side" pixels apart with
            // four bytes to a pixel: for row 2, side 64 and column 5 the alpha byte is at (2 * 64
            // + 5) * 4 + 3 = 535.
            span.second = int(x) + 1;
        }
    // The picture's memory comes from the reader and has to go back to it once the columns are
    // known.
    FreePngImage(pixels);
    return span;
}

TEST_F(HudTest, TheMoneyStandsOnItsTilesAndOnThePlaqueAtEveryAmount)
{
    RunCareer([&] {
        MakeProfile("Ann");
        TCarreerGUI* hud = StartHud();
        ASSERT_NE(hud, nullptr);
        TMoneyDisplay* money = hud->GetMoneyDisplay();
        const TRect plaque = money->FindChild("money_plaque", -1)->GetScreenRect();
        for (int amount : {0, 7, 42, 950, 2500, 12345, 1000000, 99999999, 999999999}) {
            SCOPED_TRACE(amount);
            money->SetValue(amount);
            // The tiles are fetched again after each SetValue, because their number follows the
            // amount. They run from right to left: the first holds the last figures and tiles[i +
            // 1] is the neighbour on the left.
            const std::vector<TDigitDisplay*>& tiles = money->GetTiles();
            for (size_t i = 0; i < tiles.size(); ++i) {
                TText* text = WindowCast<TText>(tiles[i]->GetChildren().front());
                ASSERT_NE(text, nullptr);
                const TRect tile = tiles[i]->GetScreenRect();
                TRect extent;
                // The extent is measured from the text window's corner, so the window's place on
                // the screen is added before it is compared with the tile.
                text->GetLayout()->GetTextExtent(extent, 1.0f);
                const TRect at = text->GetScreenRect();
                const int left = at.left + extent.left, right = at.left + extent.right;
                // The face under the text's middle row, inside its 2-pixel
                // edge; a tile's neighbour on the left covers its left part.
                const std::pair<int, int> face =
                    TileFaceColumns(at.top - tile.top + (extent.top + extent.bottom) / 2);
                ASSERT_GE(face.first, 0);
                int faceLeft = tile.left + face.first + 2;
                // The later of the two limits counts. Take a tile at 900 whose face covers columns
                // 3 to 40, with its neighbour at 870: its own limit is 900 + 3 + 2 = 905, but the
                // neighbour's face reaches to 870 + 40 = 910, so the text may not start before
                // 910. The leftmost tile has no neighbour and keeps its own limit.
                if (i + 1 < tiles.size())
                    faceLeft = std::max(faceLeft, tiles[i + 1]->GetScreenRect().left + face.second);
                // A thousands' comma may reach over the edge.
                const bool comma = text->GetText().CStr()[text->GetText().Length() - 1] == ',';
                // The face's end is already one past its last column, so taking off 2 keeps the
                // text clear of the edge; with a comma the limit moves 4 to the right, ending 2
                // beyond the face.
                const int faceRight = tile.left + face.second - 2 + (comma ? 4 : 0);
                EXPECT_GE(left, faceLeft) << "'" << text->GetText().CStr() << "' " << left << ".." << right;
                EXPECT_LE(right, faceRight) << "'" << text->GetText().CStr() << "' " << left << ".." << right;
                // Whole on the plaque and on the screen; nine figures need
                // more than the plaque's width at the tiles' pitch.
                if (amount <= 99999999) {
                    EXPECT_GE(tile.left + face.first, plaque.left + 2) << text->GetText().CStr();
                    // The smaller of the two edges is used because the money display runs past the
                    // right side of the screen, where a figure would be on the plaque but not
                    // visible.
                    EXPECT_LE(tile.left + face.second, std::min(plaque.right, kScreenWidth) - 2)
                        << text->GetText().CStr();
                }
            }
            if (amount == 0 || amount == 999999999)
                KeepScreenshot(("career-hud-money-" + std::to_string(amount) + ".png").c_str());
        }
    });
}

TEST_F(HudTest, TheMenuButtonOpensOneMenuAndOtherPressesGoOnToTheCareer)
{
    RunCareer([&] {
        MakeProfile("Ann");
        ASSERT_NE(StartHud(), nullptr);
        // Over Italy's scene, as the player opens it.
        TCarreerGUI* hud = ToItalysScene();
        ASSERT_NE(hud, nullptr);
        TWindowManager* manager = TWindowManager::GetInstance();
        // This frame is the measure for the comparison below, so it has to be drawn after the
        // scene has settled and before the menu is opened.
        const std::vector<uint32_t> before = FramePixels();
        // Only the difference from this count is checked, so it does not matter how many layers
        // the career itself stands on.
        const int modals = manager->ModalCount();
        // A recorder between the bar and the HUD sees what the bar lets pass.
        auto* recorder = new TestWindow("recorder", TRect(0, 0, 1024, 768));
        TCarreerStatusBar* bar = hud->GetStatusBar();
        // The bar is moved under the recorder, and the recorder takes the bar's place in the HUD.
        // What the bar does not handle goes up to its parent and so lands in the log.
        hud->RemoveChild(bar);
        recorder->AddChild(bar, false);
        hud->AddChild(recorder, false);
        // Moving the windows may itself have been logged; with the log cleared, what is found
        // later comes from the presses.
        WindowLog().clear();

        bar->SendMessage(new TMessage(kButtonPress, "main_menu"));
        EXPECT_EQ(manager->ModalCount(), modals + 1) << "exactly one menu";
        ASSERT_NE(Top("ingame_menu"), nullptr);
        EXPECT_TRUE(Messages().empty()) << "the press stopped at the bar";
        // It stands in the middle of the screen, where its script asks.
        const TRect menu = Top("ingame_menu")->GetScreenRect();
        // Both halves are whole numbers: a menu 301 wide would start at 512 - 150 = 362.
        EXPECT_EQ(menu.left, kScreenWidth / 2 - menu.Width() / 2);
        EXPECT_EQ(menu.top, kScreenHeight / 2 - menu.Height() / 2);
        // Nothing the menu makes on its way (the winery's logo is drawn
        // into its texture) shows beside it.
        const std::vector<uint32_t> after = FramePixels();
        ASSERT_EQ(after.size(), before.size());
        int changed = 0;
        for (int y = 0; y < kScreenHeight; ++y)
            for (int x = 0; x < kScreenWidth; ++x) {
                // The frame is one list of pixels, row after row, so the point x = 10, y = 2 is at
                // 2 * 1024 + 10 = 2058.
                const size_t at = size_t(y * kScreenWidth + x);
                if (!menu.Contains(TPoint{x, y}) && after[at] != before[at])
                    ++changed;
            }
        EXPECT_EQ(changed, 0) << "pixels changed outside the menu";
        KeepScreenshot("career-ingame-menu.png");
        // The menu's Options entry opens the options over it.
        TButton* options = WindowCast<TButton>(Top("ingame_menu_options"));
        ASSERT_NE(options, nullptr);
        options->Press();
        // The options need not be there as soon as the button is pressed; they get up to ten
        // rounds of messages, and the wait ends early once they are the top window.
        for (int i = 0; i < 10 && !Top("optionswindow"); ++i)
            Idle();
        EXPECT_NE(Top("optionswindow"), nullptr);
        // This closes the options and the second PopModal the menu beneath them. Both must be gone
        // for the layer count to be back at its first value at the end.
        manager->PopModal();
        Idle();

        manager->PopModal();
        bar->SendMessage(new TMessage(kButtonPress, "next_country"));
        // Comparing the whole log shows two things at once: the bar let this press through, and
        // nothing of the earlier menu press arrived late.
        EXPECT_EQ(Messages(), (std::vector<std::string>{"recorder:Message 3 next_country"}));
        EXPECT_EQ(manager->ModalCount(), modals);
    });
}

TEST_F(HudTest, BlockingTheTabsIsAFlagAndKeepsTheTabsFromSwitching)
{
    RunCareer([&] {
        MakeProfile("Ann");
        TCarreerGUI* hud = StartHud();
        ASSERT_NE(hud, nullptr);
        CTabGroup* tabs = hud->GetTabGroup();
        hud->SetTabsBlocked(true);
        hud->SetTabsBlocked(true);
        // Aiming at the button's place on the screen is what brings the blocker into play; a press
        // sent to the button directly would pass it by.
        ClickCentre(tabs->GetButton(2));
        EXPECT_EQ(tabs->GetSelectedTab(), 0) << "blocked";
        hud->SetTabsBlocked(false);
        EXPECT_FALSE(hud->AreTabsBlocked()) << "one call unblocks, however many blocked";
        ClickCentre(tabs->GetButton(2));
        EXPECT_EQ(tabs->GetSelectedTab(), 2);
    });
}

TEST_F(HudTest, GotoMenuSavesUnderTheProfilesNameOnlyAndReturnsToTheTitleScreen)
{
    RunCareer([&] {
        MakeProfile("Ann");
        TCarreerGUI* hud = StartHud();
        ASSERT_NE(hud, nullptr);
        TPlayerState* player = GetPlayerState();
        const int startMoney = player->GetMoney();
        // The changed amount differs from the one in the save, so loading will show whether
        // gotoMenu wrote anything.
        player->SetMoney(startMoney + 4321);
        player->SetProfileName("");
        ASSERT_EQ(Eval("type(gotoMenu)"), "function");
        Build("gotoMenu()");
        EXPECT_EQ(TWindowManager::GetInstance()->ModalCount(), 1) << "back at the bottom layer";
        // The name is given back before loading. If the nameless gotoMenu had saved under Ann
        // after all, the load would bring the raised amount.
        player->SetProfileName("Ann");
        GetProfileManager()->LoadGame("Ann");
        EXPECT_EQ(player->GetMoney(), startMoney) << "nothing was saved without a name";

        // The first HUD went away with the return to the title screen, so the second half of the
        // test needs a new career and its HUD.
        TCarreerGUI* again = StartHud();
        ASSERT_NE(again, nullptr);
        player->SetMoney(startMoney + 4321);
        again->GotoMenu();
        // The amount in memory is wiped, so the raised sum found after loading can only have come
        // from the save.
        player->SetMoney(0);
        GetProfileManager()->LoadGame("Ann");
        EXPECT_EQ(player->GetMoney(), startMoney + 4321);
    });
}

TEST_F(HudTest, AHudShownAgainStartsOnTheGoalsTabAndKeepsItsOwnLinks)
{
    RunCareer([&] {
        MakeProfile("Ann");
        TCarreerGUI* first = StartHud();
        ASSERT_NE(first, nullptr);
        TCarreer* career = TCarreer::GetInstance();
        // Leaving the goals tab first makes the later check meaningful: a new HUD that took over
        // the old one's tab would show the inventory.
        career->SetTab("inventory");
        ASSERT_EQ(std::string(career->GetTab().CStr()), "inventory");
        // The career lets go of its HUD at once, but the window itself is deleted only when the
        // waiting deletes are flushed, so for a while the old and the new HUD both exist.
        career->HideGUI();
        EXPECT_EQ(career->GetGUI(), nullptr);
        career->ShowGUI();
        TCarreerGUI* second = career->GetGUI();
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(std::string(career->GetTab().CStr()), "goals");
        // The first HUD goes after the second was linked: the links stay.
        TWindowManager::GetInstance()->FlushDeletes();
        // Each of these links was set by the second HUD while the first was still alive. If a HUD
        // cleared them on its way out without looking whose they are, they would be null here.
        TPlayerState* player = GetPlayerState();
        EXPECT_EQ(player->GetMoneyDisplay(), second->GetMoneyDisplay());
        EXPECT_EQ(player->GetStatusBar(), second->GetStatusBar());
        EXPECT_EQ(player->GetCareerGui(), second);
        auto* goals = WindowCast<TInfoGoalsWindow>(second->GetTabGroup()->GetPage(0));
        EXPECT_EQ(GetGameCalendar()->GetDisplay(), goals);
        EXPECT_EQ(player->GetRequestListDisplay(), goals->GetRequestList());
        EXPECT_NE(goals->GetRequestList(), nullptr);
        EXPECT_EQ(Eval("type(gotoMenu)"), "function");
        player->SetMoney(777);
        // The tiles run from right to left, so the last one holds the highest figure with the
        // dollar sign in front: 777 ends in a tile that reads "$7".
        EXPECT_EQ(std::string(second->GetMoneyDisplay()->GetTiles().back()->GetText().CStr()), "$7");
    });
}

TEST_F(HudTest, EffectsPlayOverTheHudAndWaitWhileADialogCoversIt)
{
    RunCareer([&] {
        MakeProfile("Ann");
        TCarreerGUI* hud = StartHud();
        ASSERT_NE(hud, nullptr);
        // Frames as the running game makes them: the effects' passes, then
        // a drawing, which is what lets an effect move on.
        auto play = [](uint32_t ms) {
            // The time is cut into steps of 15 ms, with the last one run in full: play(60) makes 4
            // steps and play(500) makes 34, which is 510 ms.
            for (uint32_t t = 0; t < ms; t += 15) {
                Advance(15);
                TPlatform::GetInstance()->GetTaskList()->Run(0);
                DrawFrame();
            }
        };
        // Each of the game's three effects loads, stands where it belongs
        // and runs there.
        hud->PlayMoneyEffect();
        hud->PlayAddWineEffect();
        hud->PlayNewGoalEffect();
        ASSERT_EQ(hud->GetEffectRoot()->GetChildren().size(), 3u);
        play(60);
        // The places are in the order in which the effects were started above: money, wine, goal.
        // The effects are found by their position in the list, so the two orders must stay the
        // same.
        const TPoint places[] = {{935, 581}, {415, 583}, {95, 572}};
        for (size_t i = 0; i < 3; ++i) {
            auto effect = SharedSpriteCast<TFxSprite>(hud->GetEffectRoot()->GetChildren().at(i));
            ASSERT_NE(effect, nullptr);
            EXPECT_EQ(effect->GetLocus().X(), float(places[i].x)) << i;
            EXPECT_EQ(effect->GetLocus().Y(), float(places[i].y)) << i;
            EXPECT_GT(effect->GetParticleSystem().GetParticleCount(), 0) << i;
        }
        KeepScreenshot("career-hud-effects.png");
        play(3000);
        EXPECT_TRUE(hud->GetEffectRoot()->GetChildren().empty()) << "each effect ends and leaves";

        // Under the in-game menu an effect is drawn but waits.
        TWindowManager* manager = TWindowManager::GetInstance();
        TDialog* menu = manager->DoDialog("scripts/menu.lua", "", "", "");
        ASSERT_NE(menu, nullptr);
        hud->PlayMoneyEffect();
        // The list was empty before this effect was started, so it is the first entry. Holding the
        // shared pointer lets the test go on asking the same effect after the menu is closed.
        auto effect = SharedSpriteCast<TFxSprite>(hud->GetEffectRoot()->GetChildren().at(0));
        play(500);
        EXPECT_TRUE(effect->IsActive()) << "drawn under the menu";
        // The 500 ms are far more than the 60 that were enough for particles without a menu, so a
        // count of 0 means that the effect is held back and not merely slow to start.
        EXPECT_EQ(effect->GetParticleSystem().GetParticleCount(), 0);
        manager->DoPopModal(menu->GetIdString());
        play(60);
        EXPECT_GT(effect->GetParticleSystem().GetParticleCount(), 0);
    });
}

TEST_F(HudTest, TheNewBlendsBadgeShowsOnceWhileBlendsAreNewAndGoesWithThem)
{
    RunCareer([&] {
        MakeProfile("Ann");
        TCarreerGUI* hud = StartHud();
        ASSERT_NE(hud, nullptr);
        // The badges are counted among the HUD's children and not read from its pointer, because a
        // second badge added by mistake would not show in a single pointer.
        auto badges = [&] {
            int count = 0;
            for (TWindow* child : hud->GetChildren())
                count += child->GetName() == "new_blends_badge";
            return count;
        };
        TPlayerState* player = GetPlayerState();
        player->ClearNewBlends();
        hud->ShowNewLocationMark();
        EXPECT_EQ(badges(), 0);
        player->GiveBlend("barolo");
        // Without a new blend the following checks would have no badge to expect, so the test
        // stops here if the gift was not marked as new.
        ASSERT_FALSE(player->GetNewBlends().empty());
        hud->UpdateNewBlendBadge();
        hud->ShowNewLocationMark();
        EXPECT_EQ(badges(), 1) << "one badge, however often it is asked for";
        ASSERT_NE(hud->GetNewBlendsBadge(), nullptr);
        EXPECT_EQ(hud->GetNewBlendsBadge()->GetRect().left, 320);
        EXPECT_EQ(hud->GetNewBlendsBadge()->GetRect().top, 565);
        EXPECT_FLOAT_EQ(hud->GetNewBlendsBadge()->GetScale(), 0.7f);
        player->ClearNewBlends();
        // Clearing the blends touches only the player state; this call lets the HUD notice it, and
        // both the window and the HUD's pointer to it have to go.
        hud->ShowNewLocationMark();
        EXPECT_EQ(badges(), 0);
        EXPECT_EQ(hud->GetNewBlendsBadge(), nullptr);
    });
}

TEST_F(HudTest, TheHudStandsOverItalysScene)
{
    RunCareer([&] {
        MakeProfile("Ann");
        ASSERT_NE(StartHud(), nullptr);
        TCarreerGUI* hud = ToItalysScene();
        ASSERT_NE(hud, nullptr);
        TCarreer* career = TCarreer::GetInstance();
        // The first child in the list is the one in front, so the HUD has to come before the scene
        // window.
        EXPECT_EQ(career->GetChildren().front(), hud) << "in front of the scene";
        KeepScreenshot("career-hud-italy.png");
    });
}

TEST_F(HudTest, TheArrivalHintsStandWholeOnTheSceneClearOfTheHud)
{
    RunCareer([&] {
        MakeProfile("Ann");
        ASSERT_NE(StartHud(), nullptr);
        ASSERT_NE(ToItalysScene(), nullptr);
        TCarreer* career = TCarreer::GetInstance();
        TWindowManager* manager = TWindowManager::GetInstance();
        for (const char* country : {"italy", "france", "germany", "portugal", "south_africa"}) {
            SCOPED_TRACE(country);
            // Every building stands: the winery is for sale.
            GetPlayerState()->UnlockWinery(country);
            // The arrival is handed to the career directly, in place of a journey on the map, and
            // names the country whose scene is to come up.
            TMessage arrived(kGameArrived, country);
            career->OnMessage(&arrived);
            for (int step = 0; step < 5 && career->GetStateIndex() != TCarreer::kViewingScene; ++step)
                career->Update();
            ASSERT_EQ(career->GetStateIndex(), TCarreer::kViewingScene);
            // Pop-ups opened on arrival are closed from the top down until the career's own layer
            // is uppermost; the screenshot would otherwise show them over the hints.
            while (manager->GetTopModal() != career->GetModal())
                manager->DoPopModal(manager->GetTopModal()->GetIdString());
            // The HUD and the scene are asked for anew in each country, so no pointer from the
            // previous scene is used after the career has moved on.
            TCarreerGUI* hud = career->GetGUI();
            TSceneWindow* scene = career->GetSceneWindow();
            ASSERT_NE(scene, nullptr);
            const TRect name = scene->GetNameText()->GetScreenRect();
            for (const char* building : {"winery", "guild", "port"}) {
                TWindow* hint = scene->GetBackground()->FindChild((std::string(building) + "_tooltip").c_str(), -1);
                ASSERT_NE(hint, nullptr) << building;
                const TRect note = hint->GetScreenRect();
                EXPECT_GE(note.left, 0) << building;
                EXPECT_LE(note.right, kScreenWidth) << building;
                // The limit is the 28 rows of the bar's picture. The bar's window is 300 rows
                // taller than that, so its bottom edge would rule out a large part of the scene.
                EXPECT_GE(note.top, hud->GetStatusBar()->GetRect().top + 28) << building;
                EXPECT_LE(note.bottom, hud->GetTabGroup()->GetRect().top) << building;
                EXPECT_FALSE(Overlap(note, hud->GetMoneyDisplay()->GetScreenRect())) << building;
                EXPECT_FALSE(Overlap(note, name)) << building;
            }
            KeepScreenshot((std::string("career-hints-") + country + ".png").c_str());
        }
    });
}

}  // namespace
