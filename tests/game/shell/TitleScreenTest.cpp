// The game's start-up on the content the build made: the title screen that
// "scripts/mainloop.lua" builds has the windows the menu works on, its music
// loops in the music's volume group, every label it shows is in the string
// table, nothing is logged as missing or failed, and its Quit button asks
// before the program ends. The first start asks for the player's name.
#include "TitleScreenFixture.h"

#include "shell/TChoosePlayer.h"
#include "shell/TCreditsWindow.h"
#include "shell/widgets/TMovingImgWnd.h"
#include "state/settings/TSettings.h"

namespace {

TEST_F(TitleScreenTest, TheTitleScreenShowsItsWindowsPlaysItsMusicAndAsksBeforeQuitting)
{
    Run("", [&](TPlatform* platform) {
        StartGameShell(platform);
        ASSERT_TRUE(PumpUntil(platform, [] { return FindOnTop<TTextEdit>("playername") != nullptr; }));

        // The first start asks for the player's name until it gets one that is free.
        EXPECT_EQ(AnswerName(platform, "  "), "Please enter a name.");
        GetProfileManager()->CreateProfile("Taken");
        EXPECT_EQ(AnswerName(platform, "TAKEN"), "Another player already has that name.");
        EXPECT_EQ(AnswerName(platform, "Vintner"), "");
        ASSERT_NE(Find<TText>("activeProfileName"), nullptr);
        EXPECT_STREQ(Find<TText>("activeProfileName")->GetLayout()->GetText().CStr(), "Vintner");
        EXPECT_TRUE(GetProfileManager()->IsProfileName("Vintner"));
        EXPECT_STREQ(GetPlayerState()->GetProfileName().CStr(), "Vintner");

        EXPECT_NE(Find<TMainMenu>("mainmenu"), nullptr);
        for (const char* fader : {"menutitle", "menulogo", "menubuttons"})
            EXPECT_NE(Find<TFaderWindow>(fader), nullptr) << fader;
        EXPECT_NE(Find<TText>("activeProfileName"), nullptr);
        EXPECT_NE(Find<TImage>("custom_logo_window"), nullptr);
        EXPECT_EQ(Find<TImage>("activeProfileLogo"), nullptr) << "the logo image takes its window name";
        EXPECT_EQ(PlayingMusic(platform), std::vector<std::string>{"audio/music/bg_main_theme.ogg 1000"});

        // Nothing else moves now, yet the dust drifts: frames keep coming
        // and differ, softly and in small spots.
        std::vector<std::vector<uint32_t>> frames;
        int width = 0, height = 0;
        DisplayHardware::Current()->SetFrameListener([&](const PresentedFrame& frame) {
            width = frame.width;
            height = frame.height;
            std::vector<uint32_t> pixels(size_t(frame.width) * size_t(frame.height));
            for (int y = 0; y < frame.height; ++y)
                for (int x = 0; x < frame.width; ++x)
                    pixels[size_t(y) * size_t(frame.width) + size_t(x)] =
                        frame.pixels[size_t(y) * size_t(frame.pitchPixels) + size_t(x)];
            frames.push_back(std::move(pixels));
        });
        PumpUntil(platform, [&] { return frames.size() >= 40; });
        DisplayHardware::Current()->SetFrameListener(nullptr);
        ASSERT_GE(frames.size(), 40u) << "the dust keeps frames coming";
        const std::vector<uint32_t>& first = frames.front();
        const std::vector<uint32_t>& last = frames.back();
        WriteFramePng((std::string(VL_SCREENSHOT_DIR) + "/title-screen-dust.png").c_str(), last.data(), width,
                      height, width);
        // The floating pictures move as well; the dust is judged around them.
        const std::vector<TRect> floating = FloatingRects();
        ASSERT_EQ(floating.size(), 4u);
        size_t changed = 0, floated = 0;
        int strongest = 0;
        for (size_t at = 0; at < first.size(); ++at) {
            if (first[at] == last[at])
                continue;
            if (InAny(floating, int(at % size_t(width)), int(at / size_t(width)))) {
                ++floated;
                continue;
            }
            ++changed;
            for (int shift = 0; shift < 24; shift += 8)
                strongest = std::max(strongest, std::abs(int((first[at] >> shift) & 0xFF) - int((last[at] >> shift) & 0xFF)));
        }
        EXPECT_GT(changed, 200u) << "the motes moved";
        EXPECT_LT(changed, first.size() / 10) << "a few motes, not a veil";
        EXPECT_LT(strongest, 160) << "soft light, not sparks";
        EXPECT_GT(floated, 500u) << "the pictures drift";

        // Quit asks first; the answer ends the loop.
        TButton* quit = Find<TButton>("menuQuit");
        ASSERT_NE(quit, nullptr);
        quit->Press();
        ASSERT_TRUE(PumpUntil(platform, [] { return FindOnTop<TButton>("yes") != nullptr; }));
        TButton* yes = WindowCast<TButton>(TWindowManager::GetInstance()->GetTopModal()->FindChild("yes", -1));
        ASSERT_NE(yes, nullptr) << LogText();
        yes->Press();
        EXPECT_FALSE(Pump(platform, 10000)) << "the quit never came" << LogText();
        EndGameShell();
    });
    ExpectCleanLog();
    EXPECT_EQ(LogText().find("dust"), std::string::npos) << LogText();
}

TEST_F(TitleScreenTest, PlayersAndOptionsOpenFromTheMenuAndTheTitleScreenFollowsTheChosenPlayer)
{
    Run("", [&](TPlatform* platform) {
        StartGameShell(platform);
        ASSERT_TRUE(PumpUntil(platform, [] { return FindOnTop<TTextEdit>("playername") != nullptr; }));
        ASSERT_EQ(AnswerName(platform, "Vintner"), "");

        // More players than the list shows at once: it scrolls.
        for (const char* name : {"Bruno", "Chiara", "Dario", "Elena", "Fabio"})
            GetProfileManager()->CreateProfile(name);
        GetProfileManager()->SetActiveProfile("Vintner");
        // The players' screen lists the player; New asks for a name in the
        // game's field, whose OK goes while no letter is left.
        auto* players = Open<TProfileManagerWnd>(platform, "menuProfiles", "profilewindow");
        ASSERT_NE(players, nullptr) << LogText();
        EXPECT_STREQ(players->GetSelectedName().CStr(), "Vintner");
        KeepScreenshot(platform, "players.png");
        WindowCast<TButton>(players->FindChild("profile_new", -1))->Press();
        ASSERT_TRUE(PumpUntil(platform, [] { return FindOnTop<TTextEdit>("playername") != nullptr; }));
        TTextEdit* field = FindOnTop<TTextEdit>("playername");
        TWindow* ok = FindOnTop<TWindow>("ok");
        ASSERT_NE(ok, nullptr);
        field->OnChar('X');
        field->OnChar('\b');
        EXPECT_FALSE(ok->GetFlags() & kWindowVisible) << "no OK once every letter is erased";
        for (char c : std::string("Anna"))
            field->OnChar(uint8_t(c));
        EXPECT_TRUE(ok->GetFlags() & kWindowVisible);
        KeepScreenshot(platform, "players-new-name.png");
        WindowCast<TButton>(ok)->Press();
        ASSERT_TRUE(PumpUntil(platform, [] { return FindOnTop<TTextEdit>("playername") == nullptr; }));
        EXPECT_STREQ(players->GetSelectedName().CStr(), "Anna");
        EXPECT_EQ(players->GetNames().size(), 7u);
        EXPECT_TRUE(players->FindChild("scroll_names_down", -1)->GetFlags() & kWindowVisible);
        KeepScreenshot(platform, "players-two.png");
        WindowCast<TButton>(players->FindChild("profile_ok", -1))->Press();
        ASSERT_TRUE(PumpUntil(platform, [] { return FindOnTop<TProfileManagerWnd>("profilewindow") == nullptr; }));
        EXPECT_STREQ(Find<TText>("activeProfileName")->GetLayout()->GetText().CStr(), "Anna");
        EXPECT_STREQ(GetProfileManager()->GetActiveProfileName().CStr(), "Anna");
        // A player's pace: the closed layer goes before the next click.
        Pump(platform, 300);

        // The options: Done closes them and the volumes are stored.
        auto* options = Open<TCustomOptions>(platform, "menuOptions", "optionswindow");
        ASSERT_NE(options, nullptr) << LogText();
        KeepScreenshot(platform, "options.png");
        TShadowedButton* done = nullptr;
        for (TWindow* child : options->GetChildren())
            done = done ? done : WindowCast<TShadowedButton>(child);
        ASSERT_NE(done, nullptr);
        done->Press();
        ASSERT_TRUE(PumpUntil(platform, [] { return FindOnTop<TCustomOptions>("optionswindow") == nullptr; }));
        EndGameShell();
    });
    ExpectCleanLog();
}

// The menu's Ranking button opens the ranking over the title screen: the
// players by their score, the arrow switching to the free games; Close
// goes back to the title screen.
TEST_F(TitleScreenTest, TheRankingButtonShowsThePlayersByScoreAndClosesAgain)
{
    Run("", [&](TPlatform* platform) {
        StartGameShell(platform);
        ASSERT_TRUE(PumpUntil(platform, [] { return FindOnTop<TTextEdit>("playername") != nullptr; }));
        EXPECT_EQ(AnswerName(platform, "Vintner"), "");
        // Two more players, one of whom has earned every bonus.
        TProfileManager* profiles = GetProfileManager();
        for (const char* name : {"Rosalind", "Bertrand"})
            profiles->CreateProfile(name);
        TPrefs* prefs = GetSettingsPrefs();
        const std::string career = "<carreer_mode><total_income>48000</total_income><game_days>3</game_days>"
                                   "<game_weeks>2</game_weeks><special_blends>5</special_blends><wineries><italy/>"
                                   "<france/><germany/><portugal/><south_africa/><spain/></wineries>"
                                   "<vinoultimae_complete>1</vinoultimae_complete></carreer_mode>";
        prefs->SetString("SAVE", ("<profile>" + career + "</profile>").c_str(), 1, true);
        prefs->SetInt("active_profile", 0, TPrefs::kGlobalUser, true);

        TRankingWnd* table = Open<TRankingWnd>(platform, "menuRanking", "ranking");
        ASSERT_NE(table, nullptr);
        Pump(platform, 300);
        KeepScreenshot(platform, "ranking.png");
        ASSERT_EQ(table->GetRecords().size(), 3u);
        // 7 x (48000 / 24) + 12000, then the two new players in the store's order.
        EXPECT_EQ(table->GetRecords()[0].mEntry.mName, "Rosalind");
        EXPECT_EQ(table->GetRecords()[0].mScore, 26000);
        EXPECT_EQ(table->GetRecords()[1].mEntry.mName, "Vintner");
        EXPECT_EQ(table->GetRows()->GetChildren().size(), 3u);
        TButton* mode = FindOnTop<TButton>("change_mode");
        ASSERT_NE(mode, nullptr);
        mode->Press();
        // The free mode's title slides into the strip and rests there.
        EXPECT_TRUE(PumpUntil(platform, [table] { return table->GetFreeTitle()->GetRect().left == 0; }));
        KeepScreenshot(platform, "ranking-free-mode.png");
        EXPECT_EQ(table->GetMode(), TRankingWnd::kFreeMode);
        EXPECT_EQ(profiles->GetActiveProfileName(), "Vintner");

        TButton* close = FindOnTop<TButton>("ranking_close");
        ASSERT_NE(close, nullptr);
        close->Press();
        ASSERT_TRUE(PumpUntil(platform, [] { return FindOnTop<TWindow>("ranking") == nullptr; }));
        EXPECT_NE(FindOnTop<TMainMenu>("mainmenu"), nullptr);
        EndGameShell();
    });
    ExpectCleanLog();
}

// The logo editor as a dialog over the title screen: the player's saved
// logo in the preview, another background and ornament chosen, Accept; the
// plaque then shows the new logo.
TEST_F(TitleScreenTest, TheLogoEditorShowsTheSavedLogoAndAcceptPutsTheNewOneOnThePlaque)
{
    Run("", [&](TPlatform* platform) {
        StartGameShell(platform);
        ASSERT_TRUE(PumpUntil(platform, [] { return FindOnTop<TTextEdit>("playername") != nullptr; }));
        EXPECT_EQ(AnswerName(platform, "Vintner"), "");
        LogoInfo& logo = GetPlayerState()->GetLogo();
        logo.mCompanyName = "Vinus & Co";
        logo.mTextSize = 30;

        TWindowManager* manager = TWindowManager::GetInstance();
        auto* layer = new TModalWindow();
        manager->PushModal(layer);
        ASSERT_TRUE(manager->RunScriptFile(layer, "scripts/customlogowindow.lua"));
        ASSERT_NE(FindOnTop<TCustomLogo>("customlogowindow"), nullptr);
        Pump(platform, 300);
        KeepScreenshot(platform, "logo-editor.png");

        for (const char* choice : {"backgrounds_02", "orna_05", "styles_down"}) {
            TButton* button = FindOnTop<TButton>(choice);
            ASSERT_NE(button, nullptr) << choice;
            button->Press();
            Pump(platform, 50);
        }
        Pump(platform, 600);
        KeepScreenshot(platform, "logo-editor-chosen.png");
        TButton* done = FindOnTop<TButton>("customize_done");
        ASSERT_NE(done, nullptr);
        done->Press();
        ASSERT_TRUE(PumpUntil(platform, [] { return FindOnTop<TCustomLogo>("customlogowindow") == nullptr; }));
        EXPECT_EQ(logo.mBackground, "backgrounds_02");
        EXPECT_EQ(logo.mOrnament, "orna_05");
        EXPECT_EQ(logo.mTextScroll, 1);
        EXPECT_EQ(logo.mLogoCreated, 1);
        Pump(platform, 300);
        KeepScreenshot(platform, "title-screen-new-logo.png");
        EndGameShell();
    });
    ExpectCleanLog();
}

// The pictures floating over the title screen; the credits from their
// button and again when a career ends over the title screen; the player
// chooser from the name on the plaque, which then shows the chosen player.
TEST_F(TitleScreenTest, TheCreditsRollFromTheirButtonAndAfterACareerAndTheNameOpensThePlayerChooser)
{
    Run("", [&](TPlatform* platform) {
        StartGameShell(platform);
        ASSERT_TRUE(PumpUntil(platform, [] { return FindOnTop<TTextEdit>("playername") != nullptr; }));
        ASSERT_EQ(AnswerName(platform, "Vintner"), "");
        // A second player, as the profile screen would make one.
        GetProfileManager()->CreateProfile("Anna");

        // Four pictures float over the title screen.
        std::vector<TVec2> before;
        for (const char* name : {"balloon_far", "balloon", "butterfly", "bee"}) {
            TMovingImgWnd* image = Find<TMovingImgWnd>(name);
            ASSERT_NE(image, nullptr) << name;
            EXPECT_TRUE(image->HasPicture()) << name;
            before.push_back(image->GetPosition());
        }
        Pump(platform, 500);
        int moved = 0;
        const char* const floating[] = {"balloon_far", "balloon", "butterfly", "bee"};
        for (size_t i = 0; i < before.size(); ++i) {
            const TVec2 now = Find<TMovingImgWnd>(floating[i])->GetPosition();
            moved += now.x != before[i].x || now.y != before[i].y;
        }
        EXPECT_EQ(moved, 4);
        KeepScreenshot(platform, "title-screen-floating.png");

        // The credits button rolls the credits: the panel rises; Back ends them.
        TCreditsWindow* roll = Open<TCreditsWindow>(platform, "menuCredits", "credits_window");
        ASSERT_NE(roll, nullptr);
        ASSERT_NE(roll->GetContent(), nullptr);
        EXPECT_GT(roll->GetContent()->GetChildren().size(), 40u);
        EXPECT_GT(roll->GetContent()->GetHeight(), 1500);
        const int start = roll->GetContent()->GetRect().top;
        EXPECT_EQ(start, 768);
        ASSERT_TRUE(PumpUntil(platform, [&] { return roll->GetContent()->GetRect().top < 768 - 250; }, 30000));
        KeepScreenshot(platform, "credits.png");
        // Every line of the roll fits the scroll's width; the fonts and
        // libraries with their licences, brought up for a look.
        TWindow* libraries = nullptr;
        for (TWindow* child : roll->GetContent()->GetChildren()) {
            TText* line = WindowCast<TText>(child);
            ASSERT_NE(line, nullptr);
            ASSERT_NE(line->GetLayout(), nullptr);
            EXPECT_EQ(line->GetLayout()->GetLineCount(), 1) << line->GetLayout()->GetText().CStr();
            if (line->GetLayout()->GetText() == TString("Libraries"))
                libraries = line;
        }
        ASSERT_NE(libraries, nullptr);
        roll->GetContent()->MoveTo(roll->GetContent()->GetRect().left, 200 - libraries->GetRect().top);
        KeepScreenshot(platform, "credits-licences.png");
        TButton* back = FindOnTop<TButton>("back");
        ASSERT_NE(back, nullptr);
        back->Press();
        ASSERT_TRUE(PumpUntil(platform, OnTop));
        // The menu's script takes the dialog's end before the next click.
        Pump(platform, 500);

        // The player's name opens the chooser with both players, the
        // current one chosen; choosing Anna makes her the active player.
        ASSERT_NE(Open<TChoosePlayer>(platform, "menuChoosePlayer", "chooser"), nullptr);
        EXPECT_EQ(FindOnTop<TButton>("button0")->GetLabel(), TString("Vintner"));
        EXPECT_EQ(FindOnTop<TButton>("button1")->GetLabel(), TString("Anna"));
        EXPECT_TRUE(FindOnTop<TButton>("button0")->IsChecked());
        EXPECT_TRUE(FindOnTop<TButton>("button1")->IsShown());
        EXPECT_FALSE(FindOnTop<TButton>("button2")->IsShown());
        FindOnTop<TButton>("button1")->SetChecked(true);
        EXPECT_FALSE(FindOnTop<TButton>("button0")->IsChecked());
        KeepScreenshot(platform, "player-chooser.png");
        FindOnTop<TButton>("ok")->Press();
        ASSERT_TRUE(PumpUntil(platform, OnTop));
        PumpUntil(platform, [] { return GetPlayerState()->GetProfileName() == TString("Anna"); });
        EXPECT_STREQ(GetPlayerState()->GetProfileName().CStr(), "Anna");
        EXPECT_STREQ(Find<TText>("activeProfileName")->GetLayout()->GetText().CStr(), "Anna");
        EXPECT_EQ(GetSettings()->GetCurrentUser(), 1);
        EXPECT_STREQ(GetProfileManager()->GetActiveProfileName().CStr(), "Anna");

        // A career that ends over the title screen rolls the credits once
        // the title screen is on top again.
        TWindowManager::GetInstance()->PushModal(new TModalWindow());
        Pump(platform, 200);
        GetSettings()->QuitToMainMenuCredits();
        ASSERT_TRUE(PumpUntil(platform, [] { return FindOnTop<TCreditsWindow>("credits_window") != nullptr; }));
        FindOnTop<TButton>("back")->Press();
        ASSERT_TRUE(PumpUntil(platform, OnTop));
        Pump(platform, 300);
        EXPECT_EQ(FindOnTop<TCreditsWindow>("credits_window"), nullptr) << "once";
        EndGameShell();
    });
    ExpectCleanLog();
    EXPECT_FALSE(LogHas("has no picture"));
}

}  // namespace
