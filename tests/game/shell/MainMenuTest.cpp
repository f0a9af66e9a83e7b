// The title screen's window in the running engine, built by a small menu
// script of the test's own: the stored music and effects volumes (written
// at the first start, read back by the next, a damaged value taken as
// absent), the active profile's name and logo, the credits after a
// finished career (also one that ends over a title screen that stayed
// under it), and the faders it lets the mouse finish again.
#include "core/windows/ScriptedWindowFixture.h"

#include "core/prefs/TPrefs.h"
#include "core/text/TTextLayout.h"
#include "core/windows/TImage.h"
#include "core/windows/TText.h"
#include "platform/sound/TSoundManager.h"
#include "shell/GameMain.h"
#include "shell/TMainMenu.h"
#include "shell/widgets/TFaderWindow.h"
#include "state/TPlayerState.h"
#include "state/saves/TProfileManager.h"
#include "state/settings/TSettings.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

// The children the menu works on, in three faders; the logo in a holder.
const char kMenuScript[] =
    "MakeDialog{ MainMenu{ name = 'menu', x = 0, y = 0, w = 320, h = 240,"
    "  FaderWindow{ name = 'menutitle', x = 0, y = 0, w = 50, h = 20, duration = 320 },"
    "  FaderWindow{ name = 'menulogo', x = 0, y = 30, fit = true, duration = 3200,"
    "    Window{ name = 'holder', x = 0, y = 0, Bitmap{ name = 'activeProfileLogo', x = 0, y = 0 } },"
    "    Text{ name = 'activeProfileName', x = 0, y = 120, w = 10, h = 10, label = '#' } },"
    "  FaderWindow{ name = 'menubuttons', x = 200, y = 30, fit = true, duration = 3200,"
    "    Button{ name = 'menuCredits', x = 0, y = 0, graphics = { 'buttons/up.png' } } } } }";

class MainMenuTest : public ScriptedWindowTest {
protected:
    // The body runs with the game settings made over the stored
    // preferences the test wrote before the start.
    void RunMenu(const std::function<void()>& body)
    {
        RunWindows([&](TWindowManager*) {
            CreateSettings();
            RegisterGameWindowTypes();
            body();
            EndGameShell();
        });
    }
    // The names of the button presses the script has been sent.
    static std::string Presses()
    {
        return Eval("(function() local t = {} for i, m in ipairs(gMessageQueue) do "
                    "if m.type == kButtonPress then table.insert(t, m.name) end end "
                    "return table.concat(t, ' ') end)()");
    }
    static TMainMenu* BuildMenu()
    {
        Build(kMenuScript);
        return Find<TMainMenu>("menu");
    }
    // The preferences file as the next start finds it.
    float StoredFloat(const char* key)
    {
        TPrefs prefs(false);
        float value = -1.0f;
        int size = prefs.GetData(key, nullptr, 0, TPrefs::kGlobalUser);
        if (size != int(sizeof(float)) || prefs.GetData(key, &value, sizeof(value), TPrefs::kGlobalUser) != 0)
            return -1.0f;
        return value;
    }
    // A start that only stores the bytes, as an older or damaged file holds them.
    void StoreBytes(const char* key, const void* bytes, int size)
    {
        RunWindows([&](TWindowManager*) {
            TPrefs prefs(true);
            ASSERT_TRUE(prefs.SetData(key, bytes, size, TPrefs::kGlobalUser, true));
        });
    }
};

TEST_F(MainMenuTest, TheFirstStartWritesTheDefaultVolumesAndTheNextReadsThemBack)
{
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start == 0 ? "first start" : "second start");
        RunMenu([&] {
            ASSERT_NE(BuildMenu(), nullptr);
            // Written at once, before the menu is even closed.
            EXPECT_EQ(StoredFloat("bgVol"), 0.75f);
            EXPECT_EQ(StoredFloat("sfxVol"), 0.85f);
            EXPECT_EQ(GetPlayerState()->GetMusicVolume(), 0.75f);
            EXPECT_EQ(GetPlayerState()->GetEffectsVolume(), 0.85f);
            TSoundManager* sound = TPlatform::GetInstance()->GetSoundManager();
            const float master = sound->GetGroupVolume(12345);
            EXPECT_FLOAT_EQ(sound->GetGroupVolume(1000), 0.75f * master);
            EXPECT_FLOAT_EQ(sound->GetGroupVolume(0), 0.85f * master);
        });
    }
    // A volume the options stored is read back as it is.
    const float quiet = 0.3f;
    StoreBytes("bgVol", &quiet, sizeof(quiet));
    RunMenu([&] {
        ASSERT_NE(BuildMenu(), nullptr);
        EXPECT_EQ(GetPlayerState()->GetMusicVolume(), 0.3f);
        EXPECT_EQ(GetPlayerState()->GetEffectsVolume(), 0.85f);
    });
}

TEST_F(MainMenuTest, AStoredVolumeOfTheWrongSizeNotANumberOrOutOfRangeCountsAsAbsent)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    auto bytesOf = [](float value) {
        std::vector<uint8_t> bytes(sizeof(value));
        std::memcpy(bytes.data(), &value, sizeof(value));
        return bytes;
    };
    const Case cases[] = {
        {"two bytes", {0x00, 0x3F}},
        {"eight bytes", std::vector<uint8_t>(8, 0x3F)},
        {"not a number", bytesOf(std::numeric_limits<float>::quiet_NaN())},
        {"infinite", bytesOf(std::numeric_limits<float>::infinity())},
        {"below 0", bytesOf(-0.25f)},
        {"above 1", bytesOf(7.5f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StoreBytes("bgVol", c.bytes.data(), int(c.bytes.size()));
        RunMenu([&] {
            ASSERT_NE(BuildMenu(), nullptr);
            EXPECT_EQ(GetPlayerState()->GetMusicVolume(), 0.75f);
            EXPECT_EQ(StoredFloat("bgVol"), 0.75f) << "the damaged value is replaced";
        });
    }
}

TEST_F(MainMenuTest, TheActiveProfilesNameAndLogoAreShown)
{
    RunMenu([&] {
        CreatePlayerState();
        GetProfileManager()->CreateProfile("Vintner");
        GetPlayerState()->SetProfileName("Vintner");
        TMainMenu* menu = BuildMenu();
        ASSERT_NE(menu, nullptr);

        TText* name = menu->GetNameText();
        ASSERT_NE(name, nullptr);
        ASSERT_NE(name->GetLayout(), nullptr);
        EXPECT_EQ(name->GetWidth(), 200);
        EXPECT_EQ(name->GetHeight(), 50);
        EXPECT_STREQ(name->GetLayout()->GetText().CStr(), "Vintner");
        EXPECT_EQ(name->GetLayout()->GetAlignment(), 5);
        EXPECT_STREQ(name->GetLayout()->GetFontName().CStr(), "fonts/cbox.mvec");
        EXPECT_EQ(name->GetLayout()->GetSize(), 25);
        const TColor& colour = name->GetLayout()->GetColor();
        EXPECT_EQ(colour.r + colour.g + colour.b + colour.a, 4.0f) << "white";

        TImage* logo = menu->GetLogoImage();
        ASSERT_NE(logo, nullptr);
        EXPECT_STREQ(logo->GetName().CStr(), "custom_logo_window");
        EXPECT_EQ(logo->GetTexture(), GetPlayerState()->GetLogoTextureHandle());
        EXPECT_EQ(logo->GetScale(), 0.5f);
        EXPECT_EQ(logo->GetWidth(), 132);
        EXPECT_EQ(logo->GetHeight(), 101);
        EXPECT_GE(Find<TWindow>("holder")->GetWidth(), 132) << "the logo's parent fits around it";

        // The script's refreshInfo shows a renamed profile.
        GetPlayerState()->SetProfileName("Cellar Master");
        Build("refreshInfo()");
        EXPECT_STREQ(name->GetLayout()->GetText().CStr(), "Cellar Master");
    });
}

TEST_F(MainMenuTest, ALaterStartShowsTheProfileThePreferencesKeepAsActive)
{
    RunMenu([&] {
        CreatePlayerState();
        GetProfileManager()->CreateProfile("Anna");
        GetProfileManager()->CreateProfile("Vintner");
        GetProfileManager()->SetActiveProfile("Vintner");
        GetPlayerState()->GetLogo().mCompanyName = "Vintner Estates";
        GetProfileManager()->SaveLogo("Vintner");
        // The last saved game was Anna's; the player has chosen Vintner since.
        GetSettingsPrefs()->SetInt("last_user", 0, TPrefs::kGlobalUser, true);
    });
    // The next start has a new player state; "active_profile" names Vintner.
    RunMenu([&] {
        TMainMenu* menu = BuildMenu();
        ASSERT_NE(menu, nullptr);
        EXPECT_STREQ(GetPlayerState()->GetProfileName().CStr(), "Vintner");
        ASSERT_NE(menu->GetNameText(), nullptr);
        ASSERT_NE(menu->GetNameText()->GetLayout(), nullptr);
        EXPECT_STREQ(menu->GetNameText()->GetLayout()->GetText().CStr(), "Vintner");
        EXPECT_STREQ(GetPlayerState()->GetLogo().mCompanyName.CStr(), "Vintner Estates") << "its logo is loaded";
        EXPECT_EQ(menu->GetLogoImage()->GetTexture(), GetPlayerState()->GetLogoTextureHandle());
    });
    // A player state that already names a profile keeps it.
    RunMenu([&] {
        CreatePlayerState();
        GetPlayerState()->SetProfileName("Anna");
        ASSERT_NE(BuildMenu(), nullptr);
        EXPECT_STREQ(GetPlayerState()->GetProfileName().CStr(), "Anna");
    });
}

TEST_F(MainMenuTest, AProfileThatIsNotStoredShowsTheClearedLogo)
{
    RunMenu([&] {
        CreatePlayerState();
        LogoInfo& logo = GetPlayerState()->GetLogo();
        logo.mBackground = "backgrounds_01";
        logo.mCompanyName = "Ghost Wines";
        logo.mTextColors = "orna_01_colorsettings";
        GetPlayerState()->SetProfileName("Nobody");
        ASSERT_NE(BuildMenu(), nullptr);
        EXPECT_TRUE(GetPlayerState()->GetLogo().mBackground.IsEmpty());
        EXPECT_TRUE(GetPlayerState()->GetLogo().mCompanyName.IsEmpty());
        EXPECT_TRUE(GetPlayerState()->GetLogo().mTextColors.IsEmpty());
    });
    EXPECT_FALSE(LogHas("#####")) << "the cleared logo looks up no colour style";
}

TEST_F(MainMenuTest, AfterAFinishedCareerTheCreditsButtonIsPressedOnce)
{
    RunMenu([&] {
        GetSettings()->QuitToMainMenuCredits();
        ASSERT_NE(BuildMenu(), nullptr);
        Idle();
        EXPECT_EQ(ScriptQueue(), "3 menuCredits");
        Build("DestroyWindow('menu') gMessageQueue = {}");
        Idle();
        ASSERT_NE(BuildMenu(), nullptr);
        Idle();
        EXPECT_EQ(ScriptQueue(), "") << "a second return opens no credits";
    });
}

TEST_F(MainMenuTest, ACareerEndingOverTheTitleScreenRollsTheCreditsOnceTheScreenIsOnTopAgain)
{
    RunMenu([&] {
        ASSERT_NE(BuildMenu(), nullptr);
        TWindowManager* manager = TWindowManager::GetInstance();
        manager->PushModal(new TestModal("career"));
        for (int tick = 0; tick < 5; ++tick) {
            Advance(TMainMenu::kTick);
            Idle();
        }
        EXPECT_EQ(Presses(), "") << "nothing while the game lies over the menu";
        // The career's end takes its layers away and asks for the credits.
        GetSettings()->QuitToMainMenuCredits();
        ASSERT_EQ(manager->GetTopModal(), manager->GetScreen());
        Advance(TMainMenu::kTick);
        Idle();
        EXPECT_EQ(Presses(), "menuCredits");
        Build("gMessageQueue = {}");
        for (int tick = 0; tick < 5; ++tick) {
            Advance(TMainMenu::kTick);
            Idle();
        }
        EXPECT_EQ(Presses(), "") << "once";
    });
}

TEST_F(MainMenuTest, ReEnableFadersListensOnlyToFadesThatHaveNotEnded)
{
    RunMenu([&] {
        ASSERT_NE(BuildMenu(), nullptr);
        TWindowManager* manager = TWindowManager::GetInstance();
        TFaderWindow* title = Find<TFaderWindow>("menutitle");
        TFaderWindow* buttons = Find<TFaderWindow>("menubuttons");
        for (int i = 0; i < 12; ++i) {
            Advance(TFaderWindow::kTick);
            Idle();
        }
        ASSERT_GE(title->GetAlpha(), 0.999f);
        manager->RemoveMouseListener(buttons);
        Build("reEnableFaders()");
        EXPECT_TRUE(manager->IsMouseListener(buttons));
        EXPECT_TRUE(manager->IsMouseListener(Find<TFaderWindow>("menulogo")));
        EXPECT_FALSE(manager->IsMouseListener(title));
    });
}

TEST_F(MainMenuTest, TheMenusOwnScriptFunctionsLeaveWithIt)
{
    RunMenu([&] {
        ASSERT_NE(BuildMenu(), nullptr);
        EXPECT_EQ(Eval("type(refreshInfo) .. type(reEnableFaders) .. type(CreateProfile) .. type(HasPlayed)"),
                  "functionfunctionfunctionfunction");
        Build("DestroyWindow('menu')");
        Idle();
        EXPECT_EQ(Eval("type(refreshInfo) .. type(reEnableFaders) .. type(CreateProfile)"), "nilnilfunction");
    });
}

}  // namespace
