// The logo editor in the running window system, opened by the game's own
// "scripts/customlogowindow.lua" on the content the build made, for a
// player with a profile: the name field, the lettering's size and style,
// the choices and their strips, the saved logo replayed, Accept and Cancel,
// and the logo that Accept draws.
#include "core/windows/WindowFixture.h"
#include "game/state/LogoFixture.h"

#include "core/base/TMessage.h"
#include "core/prefs/TPrefs.h"
#include "core/text/TTextLayout.h"
#include "core/windows/TButton.h"
#include "core/windows/TImage.h"
#include "core/windows/TText.h"
#include "platform/sound/TSound.h"
#include "shell/GameMain.h"
#include "shell/logo/TCustomLogo.h"
#include "shell/widgets/TDraggableWindow.h"
#include "state/CustomLogo.h"
#include "state/TPlayerState.h"
#include "state/saves/TProfileManager.h"
#include "state/settings/TSettings.h"

#include <filesystem>
#include <string>

namespace {

// A saved logo of the editor's own kind.
LogoInfo Saved()
{
    // The parts of this record belong together: the text colours carry the number of the ornament,
    // and the scroll value 2 is the index of the temporarium font in the editor's list. A test
    // that changes one part gets the others unchanged, so expectations such as style index 2 or a
    // strip offset of -100 come from here.
    LogoInfo logo;
    logo.mBackground = "backgrounds_03";
    logo.mOrnament = "orna_02";
    logo.mTextStyle = "fonts/temporarium.mvec";
    logo.mTextScroll = 2;
    logo.mCompanyName = "Vinus";
    logo.mTextColors = "orna_02_colorsettings";
    logo.mPosX = 10;
    logo.mPosY = 60;
    logo.mTextSize = 24;
    return logo;
}

// A test passes a logo and a body to RunEditor, and the body gets the editor from Open or, in the
// last test, from the in-game menu. Button presses go straight to the editor's message handler,
// while typed text goes to whichever window has the focus. The helpers work on the running window
// manager and player state, so they belong inside the body, and window pointers must not be kept
// beyond it.
class LogoEditorTest : public WindowTest {
protected:
    LogoEditorTest()
    {
        // Creating a symlink fails if the path already exists, so whatever stands there goes
        // first. If it is itself a link, remove_all removes the link and leaves the directory it
        // points to alone.
        std::filesystem::remove_all(mTemp / "wd/assets");
        std::filesystem::create_directory_symlink(VL_ASSET_DIR, mTemp / "wd/assets");
    }

    // The body runs with the one profile "Anna", for the player of that
    // name (whose profile holds the logo) or for a player without one.
    void RunEditor(const LogoInfo& logo, const std::function<void()>& body, const char* player = "Anna")
    {
        // The body is called as a function of its own, so a fatal assertion in it returns from the
        // body alone and EndGameShell still runs.
        RunWindows([&](TWindowManager*) {
            CreateSettings();
            RegisterGameWindowTypes();
            TPrefs* prefs = GetSettingsPrefs();
            // Preferences can outlast a run, and several tests call RunEditor more than once.
            // Deleting index 0 until the count is zero drops the users of the run before, so that
            // "Anna" is the one profile.
            while (prefs->GetUserCount() > 0)
                prefs->DeleteUser(0);
            GetProfileManager()->CreateProfile("Anna");
            CreatePlayerState();
            // The name is set before the logo is assigned, so the body starts with the given logo
            // whatever the change of name does to the player state. With an empty name the state
            // belongs to no profile, though Anna's still exists for comparison.
            GetPlayerState()->SetProfileName(player);
            GetPlayerState()->GetLogo() = logo;
            body();
            EndGameShell();
        });
    }
    // The dialog as the career opens it: a layer that the script names "customlogo".
    static TCustomLogo* Open()
    {
        // The layer has to be on the modal stack before the script runs on it, and it is the
        // script that renames it from "layer" to "customlogo". Callers check the returned pointer
        // for null before they use it.
        TWindowManager* manager = TWindowManager::GetInstance();
        auto* layer = new TestModal("layer");
        manager->PushModal(layer);
        EXPECT_TRUE(manager->RunScriptFile(layer, "scripts/customlogowindow.lua"));
        EXPECT_EQ(layer->GetName(), "customlogo");
        return WindowCast<TCustomLogo>(layer->FindChild("customlogowindow", -1));
    }
    // Whether a voice of the editor's sound was playing; it is stopped.
    static bool Played(const char* sound)
    {
        // The bare name is expanded to a path, so "font_up" becomes
        // "assets/audio/sfx/custom_logo/font_up.ogg". The loop below stops voices until none is
        // left. Asking therefore also resets: a second call straight after a true one gives false,
        // and tests rely on this to tie a sound to the latest press.
        const TString name = TString("assets/audio/sfx/custom_logo/") + sound + ".ogg";
        bool played = false;
        if (std::shared_ptr<TSound> held = TSound::Get(name, false, 0))
            while (held->Stop())
                played = true;
        return played;
    }
    static void StopSounds()
    {
        // The answers are dropped on purpose; what counts is that Played stops the voices it
        // finds. The "refused" sound is not in this list.
        for (const char* sound : {"changing_style", "font_up", "font_down", "selecting_bg", "changing_bg"})
            Played(sound);
    }
    // Hands the editor a press of its button; whether it was consumed.
    static bool Press(TCustomLogo* editor, const char* name)
    {
        // The message is handed over directly, without a click on the button's window. False means
        // that the editor did not consume the press, which is how tests recognise a size limit or
        // a dialog that is not on top.
        TMessage press(kButtonPress, name);
        return editor->OnMessage(&press);
    }
    static bool Shown(TCustomLogo* editor, const char* name)
    {
        // A picture that does not exist counts as not shown, just like one that exists with its
        // visible flag cleared.
        TWindow* window = editor->GetPreview()->FindChild(name, -1);
        return window && (window->GetFlags() & kWindowVisible) != 0;
    }
    static std::string TitleText(TCustomLogo* editor)
    {
        // The title must have at least one child, since front() on an empty list is undefined. The
        // result is the layout's text with its markup, so tests search it for the name instead of
        // comparing the whole string.
        TText* text = WindowCast<TText>(editor->GetTitle()->GetChildren().front());
        return text ? text->GetLayout()->GetText().CStr() : "(none)";
    }
    static int Type(const std::string& text)
    {
        // Counts the characters the focused window consumed. The focus is looked up anew for each
        // one, because a character such as Return can close the dialog and move it. Characters are
        // passed as single bytes, with unsigned char keeping values above 127 positive; text
        // beyond ASCII is sent as events instead.
        int taken = 0;
        for (unsigned char c : text) {
            TWindow* focus = TWindowManager::GetInstance()->GetFocus();
            taken += focus && focus->OnChar(c);
            Idle();
        }
        return taken;
    }
    static bool DialogOpen()
    {
        // Idle comes first so that pending work is done before the stack is read. Only the top
        // modal is looked at, so a dialog lying under another modal counts as not open.
        Idle();
        TModalWindow* top = TWindowManager::GetInstance()->GetTopModal();
        return top && top->GetName() == "customlogo";
    }
    // The logo stored in Anna's profile, read back.
    static LogoInfo StoredLogo()
    {
        TPlayerState* player = GetPlayerState();
        // LoadLogo writes into the player state's own logo, so the current one is copied, the
        // stored one is loaded and copied out, and the first is put back. With references in place
        // of these copies the call would change the very state that the tests examine.
        const LogoInfo shown = player->GetLogo();
        GetProfileManager()->LoadLogo("Anna");
        const LogoInfo stored = player->GetLogo();
        player->GetLogo() = shown;
        return stored;
    }
};

TEST_F(LogoEditorTest, TheSavedLogoIsReplayedSilentlyIntoTheEditor)
{
    RunEditor(Saved(), [&] {
        TCustomLogo* editor = Open();
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->GetWidth(), 1024);
        EXPECT_GE(editor->GetFonts().size(), 5u);
        EXPECT_EQ(editor->GetStyleIndex(), 2);
        EXPECT_EQ(editor->GetTextStyle(), "fonts/temporarium.mvec");
        // The editor's picture names are the saved thumbnail names with a prefix: "backgrounds_03"
        // becomes "bgbackgrounds_03" and "orna_02" becomes "ornamentorna_02".
        EXPECT_EQ(editor->GetBackgroundName(), "bgbackgrounds_03");
        EXPECT_EQ(editor->GetOrnamentName(), "ornamentorna_02");
        EXPECT_EQ(editor->GetTextColors(), "orna_02_colorsettings");
        EXPECT_TRUE(Shown(editor, "bgbackgrounds_03"));
        EXPECT_TRUE(Shown(editor, "ornamentorna_02"));
        EXPECT_FALSE(Shown(editor, "bgbackgrounds_01"));
        EXPECT_EQ(editor->GetTitle()->GetRect().left, 10);
        EXPECT_EQ(editor->GetTitle()->GetRect().top, 60);
        EXPECT_EQ(editor->GetTitle()->GetWidth(), 240);
        EXPECT_EQ(editor->GetTitle()->GetHeight(), 80);
        EXPECT_EQ(editor->GetPreview()->GetWidth(), 264);
        EXPECT_EQ(editor->GetPreview()->GetHeight(), 202);
        EXPECT_NE(TitleText(editor).find("Vinus"), std::string::npos);
        EXPECT_EQ(TWindowManager::GetInstance()->GetFocus(), editor->GetNameEdit());
        EXPECT_FALSE(Played("selecting_bg")) << "a saved choice is restored silently";
        // Accept and Cancel show their faces side by side.
        TWindow* done = editor->FindChild("customize_done", -1);
        TWindow* cancel = editor->FindChild("customize_cancel", -1);
        ASSERT_NE(done, nullptr);
        ASSERT_NE(cancel, nullptr);
        EXPECT_GE(done->GetWidth(), 100);
        EXPECT_GE(cancel->GetWidth(), 100);
        EXPECT_LE(cancel->GetRect().left + 120, done->GetRect().left);
        // The style strip shows the saved style.
        EXPECT_EQ(editor->FindChild("styles_window", -1)->GetRect().top, -100);
    });
    // The log is read after the run has ended, so lines written while the shell closes count as
    // well.
    EXPECT_EQ(LogText().find("#####"), std::string::npos) << LogText();
    EXPECT_EQ(LogText().find("Failed to find"), std::string::npos) << LogText();
}

TEST_F(LogoEditorTest, APlayerWithoutOrnamentOrBackgroundHearsTheNinthChoice)
{
    LogoInfo logo = Saved();
    // An empty name stands for the ninth choice. The text colours of the saved record still say
    // "orna_02_colorsettings", and the expectation below shows that the ninth ornament's colours
    // replace them.
    logo.mBackground = "";
    logo.mOrnament = "";
    RunEditor(logo, [&] {
        TCustomLogo* editor = Open();
        ASSERT_NE(editor, nullptr);
        EXPECT_TRUE(Played("selecting_bg")) << "the ninth choices sound even while restoring";
        EXPECT_EQ(editor->GetBackgroundName(), "");
        EXPECT_EQ(editor->GetOrnamentName(), "");
        EXPECT_EQ(editor->GetTextColors(), "orna_09_colorsettings");
        for (int n = 1; n <= 9; ++n) {
            EXPECT_FALSE(Shown(editor, ("bgbackgrounds_0" + std::to_string(n)).c_str()));
            EXPECT_FALSE(Shown(editor, ("ornamentorna_0" + std::to_string(n)).c_str()));
        }
    });
}

// A damaged save: a style outside the list and sizes the editor never makes.
TEST_F(LogoEditorTest, ASavedStyleOutsideTheListAndASizeOutOfRangeAreBroughtIntoThem)
{
    LogoInfo logo = Saved();
    // The first run takes the style above its range and the size below its range; the second run
    // swaps the two, so both ends of both ranges are covered.
    logo.mTextScroll = 1000;
    logo.mTextSize = -5;
    RunEditor(logo, [&] {
        TCustomLogo* editor = Open();
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->GetStyleIndex(), int(editor->GetFonts().size()) - 1);
        EXPECT_EQ(editor->GetTextSize(), TCustomLogo::kLeastTitleSize);
        EXPECT_TRUE(Press(editor, "styles_down"));
        // No sounds were stopped after opening, so this covers the restoring of the style as well
        // as the press at the end of the list.
        EXPECT_FALSE(Played("changing_style"));
    });
    logo.mTextScroll = -7;
    logo.mTextSize = 100000;
    // A saved name far longer than the field allows never fits: the
    // shrinking stops at the least size.
    logo.mCompanyName = std::string(100, 'W').c_str();
    RunEditor(logo, [&] {
        TCustomLogo* editor = Open();
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->GetStyleIndex(), 0);
        // From the largest odd size down by twos: the last size at or above the least.
        EXPECT_GE(editor->GetTextSize(), TCustomLogo::kLeastTitleSize);
        // Steps of two keep a size odd or even, so shrinking ends on the least size or on the one
        // just above it, depending on where it began.
        EXPECT_LE(editor->GetTextSize(), TCustomLogo::kLeastTitleSize + 1);
        EXPECT_TRUE(editor->IsTitleShrunk());
    });
}

TEST_F(LogoEditorTest, TheNameFieldTakesTwelveCharactersIgnoresMarkupAndReturnAccepts)
{
    LogoInfo logo = Saved();
    logo.mCompanyName = "";
    RunEditor(logo, [&] {
        TCustomLogo* editor = Open();
        ASSERT_NE(editor, nullptr);
        Type("<>~\\#^+=|[{]}");
        EXPECT_EQ(editor->GetCompanyName(), "");
        EXPECT_STREQ(editor->GetNameEdit()->GetText().CStr(), "");
        // "Chateau Vinus" has thirteen characters. Twelve are consumed and the final "s" is left,
        // which gives "Chateau Vinu".
        EXPECT_EQ(Type("Chateau Vinus"), 12);
        EXPECT_EQ(editor->GetCompanyName(), "Chateau Vinu");
        EXPECT_NE(TitleText(editor).find("Chateau Vinu"), std::string::npos);
        Type("\b");
        EXPECT_EQ(editor->GetCompanyName(), "Chateau Vin");
        // The "<" that follows the name in the title's markup proves that the last letter is gone.
        // A search for "Chateau Vin" alone would also match the old "Chateau Vinu".
        EXPECT_NE(TitleText(editor).find("Chateau Vin<"), std::string::npos);
        // Return acts as Accept: the name is stored and the dialog closes.
        Type("\r");
        EXPECT_FALSE(DialogOpen());
        EXPECT_EQ(GetPlayerState()->GetLogo().mCompanyName, "Chateau Vin");
        EXPECT_EQ(StoredLogo().mCompanyName, "Chateau Vin");
    });
}

// The window system gives a character of the program's code page as one
// byte and any other as itself: the field keeps each one its fonts draw, as
// UTF-8 into the logo and the profile, and knocks at one they lack.
TEST_F(LogoEditorTest, TheNameFieldKeepsAccentsAndKnocksAtACharacterTheFontsLack)
{
    LogoInfo logo = Saved();
    logo.mCompanyName = "";
    RunEditor(logo, [&] {
        TCustomLogo* editor = Open();
        ASSERT_NE(editor, nullptr);
        // These go in as window events and not through Type, so that the window system's own
        // conversion of a byte to a character is part of the test. 0xEB and 0xFC are e with
        // diaeresis and u with diaeresis.
        for (int c : {int('Z'), int('o'), 0xEB, int(' '), int('M'), 0xFC})
            Send(kEventChar, 0, 0, c);
        Send(kEventCharWide, 0, 0, 0x151);  // o with double acute, of Latin Extended-A
        EXPECT_FALSE(Played("refused"));
        // Seven characters in ten bytes of UTF-8: 0xEB becomes C3 AB, 0xFC becomes C3 BC and 0x151
        // becomes C5 91.
        const std::string typed = "Zo\xc3\xab M\xc3\xbc\xc5\x91";
        EXPECT_EQ(editor->GetCompanyName().CStr(), typed);
        for (int c : {0x1F600, 0x4E2D}) {
            Send(kEventCharWide, 0, 0, c);
            // Played stops the sound it finds, so the second character has to cause a knock of its
            // own.
            EXPECT_TRUE(Played("refused")) << std::hex << c;
        }
        EXPECT_EQ(editor->GetCompanyName().CStr(), typed);
        EXPECT_EQ(editor->GetNameEdit()->GetText().CStr(), typed);
        EXPECT_NE(TitleText(editor).find(typed), std::string::npos);
        // Backspace takes the whole last character.
        Type("\b");
        EXPECT_EQ(editor->GetCompanyName().CStr(), std::string("Zo\xc3\xab M\xc3\xbc"));
        // Twelve characters fit, the thirteenth knocks.
        EXPECT_EQ(Type("ller AG"), 6);
        EXPECT_TRUE(Played("refused"));
        EXPECT_EQ(editor->GetCompanyName().CStr(), std::string("Zo\xc3\xab M\xc3\xbcller A"));
        Type("\r");
        EXPECT_EQ(StoredLogo().mCompanyName.CStr(), std::string("Zo\xc3\xab M\xc3\xbcller A"));
    });
}

TEST_F(LogoEditorTest, TheSizeStepsByTwoBetweenItsLimitsAndLeavesThePressAtALimit)
{
    struct Case {
        int start;
        const char* press;
        int stop;
    };
    // Even and odd starts end on different sizes, because steps of two keep the parity: 20, 18,
    // 16, 14 but 21, 19, 17, 15, and likewise 40 or 41 at the upper end.
    for (const Case c : {Case{20, "fontsize--", 14}, Case{21, "fontsize--", 15}, Case{30, "fontsize++", 40},
                         Case{31, "fontsize++", 41}}) {
        SCOPED_TRACE(std::to_string(c.start) + " " + c.press);
        LogoInfo logo = Saved();
        logo.mTextSize = c.start;
        // The name is kept short so that the title still fits at the largest sizes. A wide one
        // would be set smaller and the upper limit could not be reached.
        logo.mCompanyName = "Vin";
        RunEditor(logo, [&] {
            TCustomLogo* editor = Open();
            ASSERT_NE(editor, nullptr);
            const char* sound = c.stop < c.start ? "font_down" : "font_up";
            int steps = 0;
            while (Press(editor, c.press)) {
                ++steps;
                EXPECT_TRUE(Played(sound));
                // Ends the loop if the editor goes on consuming presses, which would otherwise run
                // forever.
                ASSERT_LT(steps, 20);
            }
            EXPECT_EQ(editor->GetTextSize(), c.stop);
            // The divisor takes the sign of the direction, so the count is positive both ways: (20
            // - 14) / 2 = 3 and (30 - 40) / -2 = 5.
            EXPECT_EQ(steps, (c.start - c.stop) / (c.stop < c.start ? 2 : -2));
            EXPECT_FALSE(Played(sound)) << "the press at the limit changes nothing";
        });
    }
}

TEST_F(LogoEditorTest, ATitleWiderThanTheLogoIsSetSmallerAndTheNextGrowthIsSilent)
{
    LogoInfo logo = Saved();
    // One word of twelve wide letters: too wide for the logo at 30.
    logo.mCompanyName = "WWWWWWWWWWWW";
    logo.mTextSize = 30;
    RunEditor(logo, [&] {
        TCustomLogo* editor = Open();
        ASSERT_NE(editor, nullptr);
        EXPECT_TRUE(editor->IsTitleShrunk());
        const int fitted = editor->GetTextSize();
        EXPECT_LT(fitted, 30);
        // An even difference shows that the fitting went down in steps of two from the saved 30.
        EXPECT_EQ((30 - fitted) % 2, 0);
        TRect bounds;
        WindowCast<TText>(editor->GetTitle()->GetChildren().front())->GetTextBounds(bounds);
        EXPECT_LE(bounds.Width(), TCustomLogo::kWidestTitle);
        // Two larger no longer fits either: shrunk back, without the growing sound.
        EXPECT_TRUE(Press(editor, "fontsize++"));
        EXPECT_FALSE(Played("font_up"));
        EXPECT_EQ(editor->GetTextSize(), fitted);
        // The reduced size is what Accept stores.
        EXPECT_TRUE(Press(editor, "customize_done"));
        EXPECT_EQ(StoredLogo().mTextSize, fitted);
    });
}

TEST_F(LogoEditorTest, ChoicesShowTheirPictureTheNinthHidesItAndAcceptStoresTheThumbnailNames)
{
    RunEditor(Saved(), [&] {
        TCustomLogo* editor = Open();
        ASSERT_NE(editor, nullptr);
        // The item is given beforehand so that the end of this run can show Accept taking it away
        // and giving "close_custom_logo" in its place.
        GetPlayerState()->GiveItem("open_custom_logo");
        EXPECT_TRUE(Press(editor, "backgrounds_05"));
        EXPECT_TRUE(Played("selecting_bg"));
        EXPECT_TRUE(Shown(editor, "bgbackgrounds_05"));
        EXPECT_FALSE(Shown(editor, "bgbackgrounds_03"));
        EXPECT_TRUE(Press(editor, "orna_07"));
        EXPECT_TRUE(Shown(editor, "ornamentorna_07"));
        EXPECT_EQ(editor->GetTextColors(), "orna_07_colorsettings");
        EXPECT_TRUE(Press(editor, "styles_down"));
        EXPECT_TRUE(Played("changing_style"));
        // The saved style has index 2, so one step down leads to index 3. The name is copied
        // because Accept closes the dialog, and the editor must not be used after that.
        const TString fourth = editor->GetFonts()[3];
        EXPECT_EQ(editor->GetTextStyle(), fourth);

        EXPECT_TRUE(Press(editor, "customize_done"));
        EXPECT_FALSE(DialogOpen());
        const LogoInfo& logo = GetPlayerState()->GetLogo();
        EXPECT_EQ(logo.mBackground, "backgrounds_05");
        EXPECT_EQ(logo.mOrnament, "orna_07");
        EXPECT_EQ(logo.mTextColors, "orna_07_colorsettings");
        EXPECT_EQ(logo.mTextScroll, 3);
        EXPECT_EQ(logo.mTextStyle, fourth);
        EXPECT_EQ(logo.mLogoCreated, 1);
        const LogoInfo stored = StoredLogo();
        EXPECT_EQ(stored.mBackground, "backgrounds_05");
        EXPECT_EQ(stored.mOrnament, "orna_07");
        EXPECT_EQ(stored.mTextScroll, 3);
        EXPECT_FALSE(GetPlayerState()->HasItem("open_custom_logo"));
        EXPECT_TRUE(GetPlayerState()->HasItem("close_custom_logo"));
    });
    RunEditor(Saved(), [&] {
        TCustomLogo* editor = Open();
        ASSERT_NE(editor, nullptr);
        EXPECT_TRUE(Press(editor, "backgrounds_09"));
        EXPECT_TRUE(Press(editor, "orna_09"));
        EXPECT_FALSE(Shown(editor, "bgbackgrounds_03"));
        EXPECT_FALSE(Shown(editor, "ornamentorna_02"));
        EXPECT_TRUE(Press(editor, "customize_done"));
        // The ninth choices are stored as empty names, the form in which a logo without background
        // and ornament is read back, while the text colours keep the ninth ornament's name.
        EXPECT_EQ(GetPlayerState()->GetLogo().mBackground, "");
        EXPECT_EQ(GetPlayerState()->GetLogo().mOrnament, "");
        EXPECT_EQ(GetPlayerState()->GetLogo().mTextColors, "orna_09_colorsettings");
    });
}

TEST_F(LogoEditorTest, PressesAtTheStripsEndsAreTakenSilentlyAndTheStripsSlideToTheirPlace)
{
    LogoInfo logo = Saved();
    logo.mTextScroll = 0;
    RunEditor(logo, [&] {
        TCustomLogo* editor = Open();
        ASSERT_NE(editor, nullptr);
        // Sounds left from opening are stopped first, since the loop below expects silence from
        // its own presses.
        StopSounds();
        for (const char* name : {"scroll_ornaments_left", "scroll_backgrounds_left", "styles_up"}) {
            SCOPED_TRACE(name);
            EXPECT_TRUE(Press(editor, name));
            EXPECT_FALSE(Played("changing_bg"));
            EXPECT_FALSE(Played("changing_style"));
        }
        EXPECT_EQ(editor->GetStyleIndex(), 0);
        // Five presses are more than the strip has places for: it stops at the largest scroll, and
        // the surplus presses are still consumed.
        for (int i = 0; i < 5; ++i)
            EXPECT_TRUE(Press(editor, "scroll_backgrounds_right"));
        EXPECT_EQ(editor->GetBackgroundScroll(), TCustomLogo::kMaxScroll);
        EXPECT_TRUE(Played("changing_bg"));
        Press(editor, "scroll_ornaments_right");
        // This makes two presses more than the way from the first style to the last needs. With 5
        // fonts it is 6 presses for 4 steps.
        for (size_t i = 1; i < editor->GetFonts().size() + 2; ++i)
            EXPECT_TRUE(Press(editor, "styles_down"));
        EXPECT_EQ(editor->GetStyleIndex(), int(editor->GetFonts().size()) - 1);
        // The slides arrive exactly, then the timer ends.
        for (int tick = 0; tick < 60; ++tick) {
            Advance(TCustomLogo::kSlideTick);
            Idle();
        }
        // A place is 100 pixels wide on this strip and on the ornaments' strip, so the backgrounds
        // end three places along and the ornaments, pressed once, one place along.
        EXPECT_EQ(editor->FindChild("backgrounds_window", -1)->GetRect().left, -300);
        EXPECT_EQ(editor->FindChild("ornaments_window", -1)->GetRect().left, -100);
        // The cast to int matters: multiplied by an unsigned size, -50 would wrap to a huge
        // positive number. With 5 fonts the strip ends at -200.
        EXPECT_EQ(editor->FindChild("styles_window", -1)->GetRect().top,
                  -50 * (int(editor->GetFonts().size()) - 1));
    });
}

TEST_F(LogoEditorTest, CancelOnlyMarksTheLogoAsMade)
{
    RunEditor(Saved(), [&] {
        // Read before the editor opens, as the measure of what the profile must still hold after
        // Cancel. The background, the name and the size are then changed, so that a leak of any of
        // them would show.
        const LogoInfo before = StoredLogo();
        TCustomLogo* editor = Open();
        ASSERT_NE(editor, nullptr);
        Press(editor, "backgrounds_06");
        Type("Other");
        Press(editor, "fontsize--");
        EXPECT_TRUE(Press(editor, "customize_cancel"));
        EXPECT_FALSE(DialogOpen());
        const LogoInfo& logo = GetPlayerState()->GetLogo();
        EXPECT_EQ(logo.mLogoCreated, 1);
        EXPECT_EQ(logo.mBackground, "backgrounds_03");
        EXPECT_EQ(logo.mCompanyName, "Vinus");
        EXPECT_EQ(logo.mTextSize, 24);
        EXPECT_EQ(StoredLogo().mBackground, before.mBackground);
        EXPECT_EQ(StoredLogo().mCompanyName, before.mCompanyName);
    });
}

TEST_F(LogoEditorTest, AcceptUnderAnotherModalWritesButLeavesTheDialogAndWithoutAProfileOnlyDraws)
{
    RunEditor(Saved(), [&] {
        TCustomLogo* editor = Open();
        ASSERT_NE(editor, nullptr);
        Press(editor, "backgrounds_04");
        TWindowManager::GetInstance()->PushModal(new TestModal("above"));
        // The record is written both to the player state and to the profile before the press is
        // passed on, so an unconsumed press does not mean that nothing happened.
        EXPECT_FALSE(Press(editor, "customize_done")) << "the press goes on to the script";
        EXPECT_EQ(GetPlayerState()->GetLogo().mBackground, "backgrounds_04");
        EXPECT_EQ(StoredLogo().mBackground, "backgrounds_04");
        EXPECT_EQ(TWindowManager::GetInstance()->GetTopModal()->GetName(), "above");
        EXPECT_FALSE(Press(editor, "customize_cancel"));
        // With the upper modal gone, the editor's dialog is on top again, which proves that
        // neither press closed it.
        TWindowManager::GetInstance()->PopModal();
        EXPECT_TRUE(DialogOpen());
    });
    RunEditor(
        Saved(),
        [&] {
            TCustomLogo* editor = Open();
            ASSERT_NE(editor, nullptr);
            // The handle is emptied first, so that a texture found there after Accept must have
            // been drawn by it.
            GetPlayerState()->GetLogoTextureHandle().reset();
            const LogoInfo stored = StoredLogo();
            Press(editor, "backgrounds_04");
            EXPECT_TRUE(Press(editor, "customize_done"));
            EXPECT_NE(GetPlayerState()->GetLogoTextureHandle(), nullptr);
            EXPECT_EQ(GetPlayerState()->GetLogo().mBackground, "backgrounds_04");
            EXPECT_EQ(StoredLogo().mBackground, stored.mBackground) << "no profile's logo is written";
        },
        "");
}

// The title dragged inside the preview keeps its place: Accept stores it,
// the next opening shows it there, and the logo Accept draws is the one
// the logo's own renderer draws from the same record.
TEST_F(LogoEditorTest, ADraggedTitleIsStoredWhereItWasLeftAndTheLogoIsDrawnFromTheRecord)
{
    RunEditor(Saved(), [&] {
        TCustomLogo* editor = Open();
        ASSERT_NE(editor, nullptr);
        TDraggableWindow* title = editor->GetTitle();
        ASSERT_NE(title, nullptr);
        title->OnMouseDown(TPoint{20, 20});
        // The mouse moves by -15 and +70, which would take the title from (10, 60) to (-5, 130).
        // It is held inside the preview instead: left stops at 0, and top at 202 - 80 = 122, the
        // preview's height less the title's.
        title->OnMouseMove(TPoint{5, 90});
        title->OnMouseUp(TPoint{5, 90});
        EXPECT_EQ(title->GetRect().left, 0);
        EXPECT_EQ(title->GetRect().top, 122);
        // A change of the name puts the new title where the old one was.
        Type("s");
        EXPECT_EQ(editor->GetTitle()->GetRect().left, 0);
        EXPECT_EQ(editor->GetTitle()->GetRect().top, 122);
        EXPECT_TRUE(Press(editor, "customize_done"));
        // A copy, so the expected values and the second drawing stay independent of what a later
        // opening does to the player state's logo.
        const LogoInfo record = GetPlayerState()->GetLogo();
        EXPECT_EQ(record.mPosX, 0);
        EXPECT_EQ(record.mPosY, 122);
        EXPECT_EQ(record.mCompanyName, "Vinuss");

        std::shared_ptr<TTexture> again;
        RenderCustomLogo(record, again);
        ASSERT_NE(again, nullptr);
        const TPicture drawn = TexturePixels(GetPlayerState()->GetLogoTextureHandle());
        EXPECT_EQ(drawn.width, 264);
        EXPECT_EQ(drawn.height, 202);
        // Without this check two empty pictures would pass as equal in the comparison that
        // follows.
        EXPECT_FALSE(IsBlank(drawn));
        EXPECT_TRUE(drawn.argb == TexturePixels(again).argb);

        // This opening reads the player state that Accept has just written, within the same run,
        // and not a profile loaded at a later start.
        TCustomLogo* reopened = Open();
        ASSERT_NE(reopened, nullptr);
        EXPECT_EQ(reopened->GetTitle()->GetRect().left, 0);
        EXPECT_EQ(reopened->GetTitle()->GetRect().top, 122);
    });
}

// The in-game menu's entry opens the editor over the menu, which is there
// again when the editor closes.
TEST_F(LogoEditorTest, TheInGameMenusEntryOpensTheEditorOverTheMenu)
{
    RunEditor(Saved(), [&] {
        TWindowManager* manager = TWindowManager::GetInstance();
        auto* menu = new TestModal("menu");
        manager->PushModal(menu);
        ASSERT_TRUE(manager->RunScriptFile(menu, "scripts/menu.lua"));
        ASSERT_TRUE(manager->RunScriptString(manager->GetScreen(), "return function() while true do WaitForMessage() end end"));
        TButton* entry = WindowCast<TButton>(menu->FindChild("ingame_menu_logo", -1));
        ASSERT_NE(entry, nullptr);
        // Five entries, one under the other, all inside the panel's frame.
        TWindow* panel = menu->FindChild("ingame_menu", -1);
        ASSERT_NE(panel, nullptr);
        // Holds the lower edge of the entry before. An entry may start at that edge but not above
        // it, and after the loop the value is the last entry's bottom, which must stay 18 pixels
        // clear of the panel's height.
        int bottom = 0;
        for (const char* name : {"ingame_menu_resume", "ingame_menu_options", "ingame_menu_logo", "ingame_menu_help",
                                 "ingame_menu_title_screen"}) {
            TWindow* button = panel->FindChild(name, -1);
            ASSERT_NE(button, nullptr) << name;
            EXPECT_GE(button->GetRect().top, bottom) << name;
            bottom = button->GetRect().bottom;
        }
        EXPECT_LE(bottom, panel->GetHeight() - 18);
        entry->Press();
        Idle();
        Idle();
        EXPECT_TRUE(DialogOpen());
        // The menu opened the dialog here, not Open, so the editor is looked up in the top modal.
        TCustomLogo* editor = WindowCast<TCustomLogo>(manager->GetTopModal()->FindChild("customlogowindow", -1));
        ASSERT_NE(editor, nullptr);
        EXPECT_TRUE(Press(editor, "customize_cancel"));
        EXPECT_FALSE(DialogOpen());
        // Comparing the pointer shows that the same menu is back on top, and not a new one built
        // in its place.
        EXPECT_EQ(manager->GetTopModal(), menu);
    });
}

}  // namespace
