// The career HUD on the game's content: where its parts stand, the status
// bar's buttons, the tab blocker, "gotoMenu", a HUD shown again, and its
// effects waiting under a dialog. A screenshot of the HUD is kept.
#include "HudFixture.h"

#include "career/TCarreerStatusBar.h"
#include "career/TInfoGoalsWindow.h"
#include "career/TRequestListDisplay.h"
#include "core/base/TMessage.h"
#include "core/particles/TLuaParticleSystem.h"
#include "core/windows/TButton.h"
#include "core/windows/TDialog.h"
#include "core/windows/TImage.h"
#include "minigames/FxSprite.h"
#include "shell/widgets/CTabGroup.h"
#include "shell/widgets/TBlockerWindow.h"
#include "shell/widgets/TMoneyDisplay.h"
#include "state/TGameCalendar.h"
#include "state/TPlayerState.h"

namespace {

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
        EXPECT_EQ(blocker->GetRect(), TRect(0, tabs->GetRect().top, 1024, tabs->GetRect().top + 36));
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

TEST_F(HudTest, TheMenuButtonOpensOneMenuAndOtherPressesGoOnToTheCareer)
{
    RunCareer([&] {
        MakeProfile("Ann");
        TCarreerGUI* hud = StartHud();
        ASSERT_NE(hud, nullptr);
        TWindowManager* manager = TWindowManager::GetInstance();
        const int modals = manager->ModalCount();
        // A recorder between the bar and the HUD sees what the bar lets pass.
        auto* recorder = new TestWindow("recorder", TRect(0, 0, 1024, 768));
        TCarreerStatusBar* bar = hud->GetStatusBar();
        hud->RemoveChild(bar);
        recorder->AddChild(bar, false);
        hud->AddChild(recorder, false);
        WindowLog().clear();

        bar->SendMessage(new TMessage(kButtonPress, "main_menu"));
        EXPECT_EQ(manager->ModalCount(), modals + 1) << "exactly one menu";
        ASSERT_NE(Top("ingame_menu"), nullptr);
        EXPECT_TRUE(Messages().empty()) << "the press stopped at the bar";
        // It stands in the middle of the screen, where its script asks.
        const TRect menu = Top("ingame_menu")->GetScreenRect();
        EXPECT_EQ(menu.left, kScreenWidth / 2 - menu.Width() / 2);
        EXPECT_EQ(menu.top, kScreenHeight / 2 - menu.Height() / 2);
        KeepScreenshot("career-ingame-menu.png");
        // The menu's Options entry opens the options over it.
        TButton* options = WindowCast<TButton>(Top("ingame_menu_options"));
        ASSERT_NE(options, nullptr);
        options->Press();
        for (int i = 0; i < 10 && !Top("optionswindow"); ++i)
            Idle();
        EXPECT_NE(Top("optionswindow"), nullptr);
        manager->PopModal();
        Idle();

        manager->PopModal();
        bar->SendMessage(new TMessage(kButtonPress, "next_country"));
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
        player->SetMoney(startMoney + 4321);
        player->SetProfileName("");
        ASSERT_EQ(Eval("type(gotoMenu)"), "function");
        Build("gotoMenu()");
        EXPECT_EQ(TWindowManager::GetInstance()->ModalCount(), 1) << "back at the bottom layer";
        player->SetProfileName("Ann");
        GetProfileManager()->LoadGame("Ann");
        EXPECT_EQ(player->GetMoney(), startMoney) << "nothing was saved without a name";

        TCarreerGUI* again = StartHud();
        ASSERT_NE(again, nullptr);
        player->SetMoney(startMoney + 4321);
        again->GotoMenu();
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
        career->SetTab("inventory");
        ASSERT_EQ(std::string(career->GetTab().CStr()), "inventory");
        career->HideGUI();
        EXPECT_EQ(career->GetGUI(), nullptr);
        career->ShowGUI();
        TCarreerGUI* second = career->GetGUI();
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(std::string(career->GetTab().CStr()), "goals");
        // The first HUD goes after the second was linked: the links stay.
        TWindowManager::GetInstance()->FlushDeletes();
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
        auto effect = SharedSpriteCast<TFxSprite>(hud->GetEffectRoot()->GetChildren().at(0));
        play(500);
        EXPECT_TRUE(effect->IsActive()) << "drawn under the menu";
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
        ASSERT_FALSE(player->GetNewBlends().empty());
        hud->UpdateNewBlendBadge();
        hud->ShowNewLocationMark();
        EXPECT_EQ(badges(), 1) << "one badge, however often it is asked for";
        ASSERT_NE(hud->GetNewBlendsBadge(), nullptr);
        EXPECT_EQ(hud->GetNewBlendsBadge()->GetRect().left, 320);
        EXPECT_EQ(hud->GetNewBlendsBadge()->GetRect().top, 565);
        EXPECT_FLOAT_EQ(hud->GetNewBlendsBadge()->GetScale(), 0.7f);
        player->ClearNewBlends();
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
        TCarreer* career = TCarreer::GetInstance();
        GetPlayerState()->SetTutorialCompleted();
        for (int step = 0; step < 5 && career->GetStateIndex() != TCarreer::kViewingScene; ++step)
            career->Update();
        ASSERT_EQ(career->GetStateIndex(), TCarreer::kViewingScene);
        TCarreerGUI* hud = career->GetGUI();
        ASSERT_NE(hud, nullptr);
        EXPECT_EQ(career->GetChildren().front(), hud) << "in front of the scene";
        TWindowManager* manager = TWindowManager::GetInstance();
        while (manager->GetTopModal() != career->GetModal())
            manager->DoPopModal(manager->GetTopModal()->GetIdString());
        KeepScreenshot("career-hud-italy.png");
    });
}

}  // namespace
