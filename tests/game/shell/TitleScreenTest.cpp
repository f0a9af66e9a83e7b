// The game's start-up on the content the build made: the title screen that
// "scripts/mainloop.lua" builds has the windows the menu works on, its music
// loops in the music's volume group, every label it shows is in the string
// table, nothing is logged as missing or failed, and its Quit button asks
// before the program ends. The first start asks for the player's name.
#include "platform/app/EngineFixture.h"

#include "core/text/TTextLayout.h"
#include "core/windows/TButton.h"
#include "core/windows/TImage.h"
#include "core/windows/TModalWindow.h"
#include "core/windows/TText.h"
#include "core/windows/TTextEdit.h"
#include "core/windows/TWindowManager.h"
#include "platform/app/TPlatform.h"
#include "platform/display/DisplayHardware.h"
#include "platform/display/DisplayPresenter.h"
#include "platform/display/FramePng.h"
#include "platform/sound/TSound.h"
#include "platform/sound/TSoundInstance.h"
#include "platform/sound/TSoundManager.h"
#include "platform/sound/TSoundStream.h"
#include "shell/GameMain.h"
#include "shell/TCustomOptions.h"
#include "shell/TMainMenu.h"
#include "shell/TProfileManagerWnd.h"
#include "shell/logo/TCustomLogo.h"
#include "shell/ranking/TRankingWnd.h"
#include "shell/widgets/TShadowedButton.h"
#include "shell/widgets/TFaderWindow.h"
#include "state/TPlayerState.h"
#include "state/saves/TProfileManager.h"
#include "state/settings/TSettings.h"
#include "core/prefs/TPrefs.h"

#include <chrono>
#include <cstdlib>
#include <mutex>
#include <filesystem>
#include <functional>
#include <string>

namespace {

class TitleScreenTest : public EngineTest {
protected:
    TitleScreenTest()
    {
        std::filesystem::remove_all(mTemp / "wd/assets");
        std::filesystem::create_directory_symlink(VL_ASSET_DIR, mTemp / "wd/assets");
    }

    // Hands events to the game's loop for a while; false once quit came.
    static bool Pump(TPlatform* platform, int milliseconds)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        TWindowManager* manager = TWindowManager::GetInstance();
        TPlatformEvent event;
        event.x = event.y = 0;
        while (std::chrono::steady_clock::now() < end) {
            platform->GetNextEvent(&event);
            if (!HandleGameEvent(platform, event, [manager](const TPlatformEvent& e) { manager->HandleEvent(e); }))
                return false;
        }
        return true;
    }

    // Hands events to the loop until the condition holds (a loaded machine
    // may take its time); false when it never did.
    static bool PumpUntil(TPlatform* platform, const std::function<bool()>& condition, int milliseconds = 10000)
    {
        for (int waited = 0; waited < milliseconds; waited += 50) {
            if (condition())
                return true;
            if (!Pump(platform, 50))
                return condition();
        }
        return condition();
    }

    template <class T>
    static T* Find(const char* name)
    {
        return WindowCast<T>(TWindowManager::GetInstance()->GetScreen()->FindChild(name, -1));
    }
    // The window of that name on the top layer (an open dialog).
    template <class T>
    static T* FindOnTop(const char* name)
    {
        return WindowCast<T>(TWindowManager::GetInstance()->GetTopModal()->FindChild(name, -1));
    }
    // Types the name into the first start's dialog and presses OK; what
    // the next dialog says under its field ("" when none opened).
    static std::string AnswerName(TPlatform* platform, const char* name)
    {
        TTextEdit* field = FindOnTop<TTextEdit>("playername");
        TButton* ok = FindOnTop<TButton>("ok");
        if (!field || !ok)
            return "(no dialog)";
        TModalWindow* asking = TWindowManager::GetInstance()->GetTopModal();
        field->SetText(name);
        ok->Press();
        // The dialog closes; a refusal opens it again.
        PumpUntil(platform, [asking] { return TWindowManager::GetInstance()->GetTopModal() != asking; });
        PumpUntil(platform, [] { return FindOnTop<TTextEdit>("playername") != nullptr; }, 300);
        TText* problem = FindOnTop<TText>("problem");
        return problem && FindOnTop<TTextEdit>("playername") ? problem->GetLayout()->GetText().CStr() : "";
    }

    // Nothing missing, failed or unlabelled on the way.
    void ExpectCleanLog() const
    {
        const std::string log = LogText();
        for (const char* trouble : {"#####", "rror", "Failed", "not found"})
            EXPECT_EQ(log.find(trouble), std::string::npos) << trouble << "\n" << log;
    }

    // The next frame the program presents, kept as a picture for people to
    // look at.
    static void Screenshot(TPlatform* platform, const char* name)
    {
        bool taken = false;
        DisplayHardware::Current()->SetFrameListener([&](const PresentedFrame& frame) {
            if (taken)
                return;
            taken = true;
            WriteFramePng((std::string(VL_SCREENSHOT_DIR) + "/" + name + ".png").c_str(), frame.pixels, frame.width,
                          frame.height, frame.pitchPixels);
        });
        TWindowManager::GetInstance()->Invalidate();
        PumpUntil(platform, [&] { return taken; });
        DisplayHardware::Current()->SetFrameListener(nullptr);
        EXPECT_TRUE(taken) << name;
    }
    // Presses the menu's button and waits for the window it opens.
    template <class T>
    static T* Open(TPlatform* platform, const char* button, const char* window)
    {
        TButton* press = Find<TButton>(button);
        if (!press)
            return nullptr;
        press->Press();
        PumpUntil(platform, [window] { return FindOnTop<T>(window) != nullptr; });
        return FindOnTop<T>(window);
    }

    // The looping voices that play, as "name group" texts.
    static std::vector<std::string> PlayingMusic(TPlatform* platform)
    {
        std::vector<std::string> playing;
        TSoundManager* sound = platform->GetSoundManager();
        TSoundLock lock;
        for (const auto& stream : sound->GetState()->streams) {
            std::shared_ptr<TSoundInstance> voice = stream->GetInstance();
            std::shared_ptr<TSound> played = voice ? voice->GetSound() : nullptr;
            if (played && voice->IsPlaying())
                playing.push_back(std::string(played->GetName().CStr()) + " " + std::to_string(stream->GetGroup()));
        }
        return playing;
    }
};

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
        size_t changed = 0;
        int strongest = 0;
        for (size_t at = 0; at < first.size(); ++at) {
            if (first[at] == last[at])
                continue;
            ++changed;
            for (int shift = 0; shift < 24; shift += 8)
                strongest = std::max(strongest, std::abs(int((first[at] >> shift) & 0xFF) - int((last[at] >> shift) & 0xFF)));
        }
        EXPECT_GT(changed, 200u) << "the motes moved";
        EXPECT_LT(changed, first.size() / 10) << "a few motes, not a veil";
        EXPECT_LT(strongest, 160) << "soft light, not sparks";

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
        Screenshot(platform, "players");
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
        Screenshot(platform, "players-new-name");
        WindowCast<TButton>(ok)->Press();
        ASSERT_TRUE(PumpUntil(platform, [] { return FindOnTop<TTextEdit>("playername") == nullptr; }));
        EXPECT_STREQ(players->GetSelectedName().CStr(), "Anna");
        EXPECT_EQ(players->GetNames().size(), 7u);
        EXPECT_TRUE(players->FindChild("scroll_names_down", -1)->GetFlags() & kWindowVisible);
        Screenshot(platform, "players-two");
        WindowCast<TButton>(players->FindChild("profile_ok", -1))->Press();
        ASSERT_TRUE(PumpUntil(platform, [] { return FindOnTop<TProfileManagerWnd>("profilewindow") == nullptr; }));
        EXPECT_STREQ(Find<TText>("activeProfileName")->GetLayout()->GetText().CStr(), "Anna");
        EXPECT_STREQ(GetProfileManager()->GetActiveProfileName().CStr(), "Anna");
        // A player's pace: the closed layer goes before the next click.
        Pump(platform, 300);

        // The options: Done closes them and the volumes are stored.
        auto* options = Open<TCustomOptions>(platform, "menuOptions", "optionswindow");
        ASSERT_NE(options, nullptr) << LogText();
        Screenshot(platform, "options");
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
        Screenshot(platform, "ranking");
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
        Screenshot(platform, "ranking-free-mode");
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
        Screenshot(platform, "logo-editor");

        for (const char* choice : {"backgrounds_02", "orna_05", "styles_down"}) {
            TButton* button = FindOnTop<TButton>(choice);
            ASSERT_NE(button, nullptr) << choice;
            button->Press();
            Pump(platform, 50);
        }
        Pump(platform, 600);
        Screenshot(platform, "logo-editor-chosen");
        TButton* done = FindOnTop<TButton>("customize_done");
        ASSERT_NE(done, nullptr);
        done->Press();
        ASSERT_TRUE(PumpUntil(platform, [] { return FindOnTop<TCustomLogo>("customlogowindow") == nullptr; }));
        EXPECT_EQ(logo.mBackground, "backgrounds_02");
        EXPECT_EQ(logo.mOrnament, "orna_05");
        EXPECT_EQ(logo.mTextScroll, 1);
        EXPECT_EQ(logo.mLogoCreated, 1);
        Pump(platform, 300);
        Screenshot(platform, "title-screen-new-logo");
        EndGameShell();
    });
    ExpectCleanLog();
}

}  // namespace
