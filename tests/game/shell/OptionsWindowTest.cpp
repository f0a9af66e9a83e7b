// The options screen in the running window system, with a rail and a knob
// of the test's own and the game's sounds: where the volume knobs sit and
// how dragging moves them, the volumes that change while dragging, the test
// sound at the release only, the full-screen box, and the three
// preferences written when the window goes, read back from the file.
#include "core/windows/ScriptedWindowFixture.h"

#include "BuiltAssets.h"

#include "core/prefs/TPrefs.h"
#include "core/windows/TButton.h"
#include "platform/sound/TSound.h"
#include "platform/sound/TSoundManager.h"
#include "shell/GameMain.h"
#include "shell/TCustomOptions.h"
#include "shell/widgets/TAdjustBar.h"
#include "state/TPlayerState.h"
#include "state/settings/TSettings.h"

#include <string>

namespace {

constexpr const char* kTestSound = "audio/sfx/custom_options/sfx_test.ogg";

// Every test runs inside RunOptions, and stored preferences are read only after Close, through a
// fresh TPrefs and not the live settings.
class OptionsWindowTest : public ScriptedWindowTest {
protected:
    // The picture sizes fix the numbers the tests expect: a 200 pixel rail less a 20 pixel knob
    // leaves 180 pixels of travel, so 18 pixels of dragging are a tenth of the volume.
    OptionsWindowTest()
    {
        WritePicture("gui/customoptions/bg.png", 320, 240, kGreen);
        WritePicture("gui/customoptions/rail.png", 200, 10, kBlue);
        WritePicture("gui/customoptions/bar.png", 20, 10, kRed);
        for (const char* sound : {kTestSound, "audio/sfx/custom_options/toggle_fullscreen.ogg"})
            CopyBuiltAsset(mTemp, sound);
    }
    // The body runs with the settings and a player state of those volumes.
    void RunOptions(float music, float effects, const std::function<void()>& body)
    {
        RunWindows([&](TWindowManager*) {
            CreateSettings();
            RegisterGameWindowTypes();
            CreatePlayerState();
            // Both volumes are set before the body opens the window, because the knobs take their
            // starting places from them.
            GetPlayerState()->SetMusicVolume(music);
            GetPlayerState()->SetEffectsVolume(effects);
            body();
            EndGameShell();
        });
    }
    static TCustomOptions* Open()
    {
        auto* modal = new TestModal("layer");
        TWindowManager::GetInstance()->PushModal(modal);
        Build("OptionsWindow{ name = 'options', image = 'gui/customoptions/bg.png', x = 0, y = 0 }()", modal);
        auto* options = Find<TCustomOptions>("options");
        // A missing window is recorded with the script type of its constructor, which shows
        // whether that name was registered at all. The null still goes back, so callers assert on
        // it before use.
        if (!options)
            ADD_FAILURE() << Eval("type(OptionsWindow)");
        return options;
    }
    static void Close()
    {
        TWindowManager::GetInstance()->PopModal();
        Idle();
    }
    static TSoundManager* Sound() { return TPlatform::GetInstance()->GetSoundManager(); }
    // Counts the voices of the test sound that exist now, or 0 when the sound cannot be had. Tests
    // compare it with a count taken earlier, so only the difference matters.
    static size_t TestSoundVoices()
    {
        std::shared_ptr<TSound> sound = TSound::Get(kTestSound, false, 0);
        return sound ? sound->GetData()->mInstances.size() : 0;
    }
    // The preferences file as the next start finds it.
    static float StoredFloat(const char* key)
    {
        TPrefs prefs(false);
        float value = -1.0f;
        // The first call passes no buffer and must answer with the stored size; the second must
        // return 0 once it has copied the value. An entry of another size or a failed read gives
        // -1, which no volume can be.
        if (prefs.GetData(key, nullptr, 0, TPrefs::kGlobalUser) != int(sizeof(float)) ||
            prefs.GetData(key, &value, sizeof(value), TPrefs::kGlobalUser) != 0)
            return -1.0f;
        return value;
    }
    static int StoredInt(const char* key)
    {
        TPrefs prefs(false);
        return prefs.GetInt(key, -1, TPrefs::kGlobalUser);
    }
    // Presses the knob at its middle, moves it by dx and lets it go.
    static void Drag(TAdjustBar* bar, int dx)
    {
        // The offsets are half of the 20 by 10 knob. The place is read anew at each call, so a
        // second drag starts where the first one left the knob.
        const TPoint at{bar->GetRect().left + 10, bar->GetRect().top + 5};
        Send(kEventMouseMove, at.x, at.y);
        Send(kEventMouseDown, at.x, at.y);
        Send(kEventMouseMove, at.x + dx, at.y);
        Send(kEventMouseUp, at.x + dx, at.y);
    }
};

TEST_F(OptionsWindowTest, TheKnobsSitAtTheirFractionsAndDragWithinTheirRails)
{
    RunOptions(0.5f, 0.0f, [] {
        TCustomOptions* options = Open();
        ASSERT_NE(options, nullptr);
        TAdjustBar* music = options->GetMusicBar();
        TAdjustBar* effects = options->GetEffectsBar();
        ASSERT_NE(music, nullptr);
        ASSERT_NE(effects, nullptr);
        EXPECT_STREQ(music->GetName().CStr(), "bgVolume");
        EXPECT_EQ(music->GetRange(), TRect(83, 132, 283, 142));
        EXPECT_EQ(music->GetRect(), TRect(173, 132, 193, 142)) << "83 + trunc(180 x 0.5)";
        EXPECT_EQ(effects->GetRect().left, 83);
        // The knob starts at 173 and would reach 273, but its last place is 283 - 20 = 263.
        Drag(music, 100);
        EXPECT_EQ(music->GetRect().left, 263);
        EXPECT_EQ(music->GetFraction(), 1.0f);
        // No volume is set for group 424242 here, so it serves as the reading of the master
        // volume.
        EXPECT_FLOAT_EQ(Sound()->GetGroupVolume(1000), Sound()->GetGroupVolume(424242)) << "full: the master volume";
        Drag(music, -200);
        EXPECT_EQ(music->GetRect().left, 83);
        EXPECT_EQ(music->GetFraction(), 0.0f);
        EXPECT_EQ(Sound()->GetGroupVolume(1000), 0.0f);
        Drag(music, 45);
        EXPECT_EQ(music->GetRect().left, 128);
        EXPECT_FLOAT_EQ(music->GetFraction(), 0.25f);
    });
}

TEST_F(OptionsWindowTest, TheEffectsVolumeFollowsTheDragAndTheTestSoundPlaysOnlyAtTheRelease)
{
    RunOptions(0.5f, 0.5f, [] {
        TCustomOptions* options = Open();
        ASSERT_NE(options, nullptr);
        TAdjustBar* effects = options->GetEffectsBar();
        // The press point is kept for the whole drag, and both moves are measured from it, not
        // from each other. The knob starts 90 pixels along: 90 - 36 = 54 gives 54 / 180 = 0.3,
        // then 90 - 18 = 72 gives 0.4.
        const TPoint at{effects->GetRect().left + 10, effects->GetRect().top + 5};
        const size_t before = TestSoundVoices();
        Send(kEventMouseMove, at.x, at.y);
        Send(kEventMouseDown, at.x, at.y);
        Send(kEventMouseMove, at.x - 36, at.y);
        EXPECT_FLOAT_EQ(effects->GetFraction(), 0.3f);
        EXPECT_FLOAT_EQ(Sound()->GetGroupVolume(0), 0.3f * Sound()->GetGroupVolume(424242)) << "while dragging";
        Send(kEventMouseMove, at.x - 18, at.y);
        EXPECT_FLOAT_EQ(Sound()->GetGroupVolume(0), 0.4f * Sound()->GetGroupVolume(424242));
        EXPECT_EQ(TestSoundVoices(), before) << "no test sound while dragging";
        Send(kEventMouseUp, at.x - 18, at.y);
        EXPECT_EQ(TestSoundVoices(), before + 1) << "the release plays it";
        // A click without a move plays it too.
        Send(kEventMouseDown, at.x - 18, at.y);
        Send(kEventMouseUp, at.x - 18, at.y);
        EXPECT_EQ(TestSoundVoices(), before + 2);
        EXPECT_FLOAT_EQ(effects->GetFraction(), 0.4f);
    });
}

TEST_F(OptionsWindowTest, ClosingStoresBothVolumesAndTheDisplayModeEvenWhenUntouched)
{
    RunOptions(0.5f, 0.25f, [] {
        ASSERT_NE(Open(), nullptr);
        Close();
        // Exact comparison works because 0.5 and 0.25 are exact floats and fall on whole pixels of
        // the travel, 90 and 45.
        EXPECT_EQ(StoredFloat("bgVol"), 0.5f);
        EXPECT_EQ(StoredFloat("sfxVol"), 0.25f);
        EXPECT_EQ(StoredInt("fullscreen"), TPlatform::GetInstance()->IsFullScreen() ? 1 : 0);
    });
}

TEST_F(OptionsWindowTest, WithTheSoundMutedOrTurnedDownTheBarsOwnLevelsAreStored)
{
    for (float master : {0.0f, 0.5f}) {
        SCOPED_TRACE(master);
        RunOptions(0.5f, 0.25f, [&] {
            // Group volumes are scaled by the master, so at 0.0 or 0.5 a level read back from the
            // sound manager would be 0 or half of the knob's. The stored values must therefore
            // come from the bars.
            Sound()->SetVolume(master);
            TCustomOptions* options = Open();
            ASSERT_NE(options, nullptr);
            Drag(options->GetMusicBar(), 36);  // to 0.7
            Close();
            EXPECT_FLOAT_EQ(StoredFloat("bgVol"), 0.7f);
            EXPECT_EQ(StoredFloat("sfxVol"), 0.25f);
            EXPECT_FLOAT_EQ(GetPlayerState()->GetMusicVolume(), 0.7f);
            EXPECT_EQ(GetPlayerState()->GetEffectsVolume(), 0.25f);
            Sound()->SetVolume(1.0f);
        });
    }
}

TEST_F(OptionsWindowTest, AKnobAsLongAsItsRailHasNoTravelAndStaysAtZero)
{
    // The knob picture is replaced before the window loads it. Travel is then 200 - 200 = 0, so no
    // fraction can be worked out by dividing by it, and 0 is expected whatever the volume was.
    WritePicture("gui/customoptions/bar.png", 200, 10, kRed);
    RunOptions(0.5f, 1.0f, [] {
        TCustomOptions* options = Open();
        ASSERT_NE(options, nullptr);
        TAdjustBar* music = options->GetMusicBar();
        EXPECT_EQ(music->GetRect().left, 83);
        Drag(music, 40);
        EXPECT_EQ(music->GetRect().left, 83);
        EXPECT_EQ(music->GetFraction(), 0.0f);
        Close();
        EXPECT_EQ(StoredFloat("bgVol"), 0.0f);
    });
}

TEST_F(OptionsWindowTest, TheBoxSwitchesTheDisplayAtOnceAndTheModeIsStoredAtTheClose)
{
    RunOptions(0.5f, 0.5f, [] {
        TPlatform* platform = TPlatform::GetInstance();
        // A size that the display modes have in full screen too.
        platform->SetDisplay(640, 480, false);
        const bool started = platform->IsFullScreen();
        TCustomOptions* options = Open();
        ASSERT_NE(options, nullptr);
        auto* box = WindowCast<TButton>(options->FindChild("toggleFS", -1));
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->IsChecked(), started);
        box->Press();
        // The press is delivered by Idle, so the display may be checked only after it. Two presses
        // bring the mode back to where it started, which is what the close must store.
        Idle();
        EXPECT_EQ(platform->IsFullScreen(), !started);
        box->Press();
        Idle();
        EXPECT_EQ(platform->IsFullScreen(), started);
        Close();
        EXPECT_EQ(StoredInt("fullscreen"), started ? 1 : 0);
    });
}

}  // namespace
