// The settings' display mode, sound levels, mute, pop-up sound and the way
// back to the main menu.
#include "state/settings/TSettings.h"

#include "core/prefs/TPrefs.h"
#include "core/windows/TModalWindow.h"
#include "core/windows/TWindowManager.h"
#include "platform/app/TPlatform.h"
#include "platform/host/TGameState.h"
#include "platform/sound/TSound.h"
#include "platform/sound/TSoundManager.h"
#include "state/TPlayerState.h"

namespace {

constexpr int kGlobal = TPrefs::kGlobalUser;
constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;
// Sound levels are stored in thousandths.
constexpr int kDefaultLevel = 750;
// The groups the levels apply to: effects and the interface take the sound
// level, 1001 the music level.
constexpr int kEffectsGroup = 1000;
constexpr int kInterfaceGroup = 0;
constexpr int kMusicLevelGroup = 1001;

const char kPopupSound[] = "audio/sfx/gui/popup_sound.ogg";
constexpr uint32_t kPopupPauseMs = 100;

// The default of 750 gives a volume of 0.75, and 1000 gives full volume.
float Level(int thousandths)
{
    return float(double(thousandths) / 1000.0);
}

}  // namespace

void TSettings::StoreFullscreen()
{
    TPlatform* platform = TPlatform::GetInstance();
    // Stores the mode the platform is in now, without changing it. With no platform it stores
    // windowed.
    mPrefs->SetInt("fullscreen", platform && platform->IsFullScreen() ? 1 : 0, kGlobal, true);
}

bool TSettings::ToggleFullScreen()
{
    TPlatform* platform = TPlatform::GetInstance();
    if (!platform)
        return false;
    const bool fullScreen = !platform->IsFullScreen();
    // The preference is written only after the platform has accepted the switch, so a refused one
    // leaves the stored mode matching the screen.
    if (!platform->SetFullScreen(fullScreen))
        return false;
    mPrefs->SetInt("fullscreen", fullScreen ? 1 : 0, kGlobal, true);
    return true;
}

void TSettings::ApplyDisplayMode()
{
    // With nothing stored the game starts in full screen. Only the value 1 counts as full screen.
    const int fullScreen = mPrefs->GetInt("fullscreen", 1, kGlobal);
    if (TPlatform* platform = TPlatform::GetInstance())
        platform->SetDisplay(kScreenWidth, kScreenHeight, fullScreen == 1);
    ApplySoundLevels();
}

void TSettings::ApplySoundLevels()
{
    TSoundManager* sound = PlatformSoundManager();
    if (!sound)
        return;
    // Levels and mute belong to the current user, so they have to be applied again whenever the
    // user changes; SetCurrentUser does that.
    const int user = mPrefs->GetInt("curuser", -1, kGlobal);
    const float effects = Level(mPrefs->GetInt("soundlevel", kDefaultLevel, user));
    const float music = Level(mPrefs->GetInt("musiclevel", kDefaultLevel, user));
    sound->SetGroupVolume(kEffectsGroup, effects);
    sound->SetGroupVolume(kInterfaceGroup, effects);
    sound->SetGroupVolume(kMusicLevelGroup, music);
    // Mute works on the overall volume and leaves the group levels alone, so they still hold when
    // the sound comes back.
    sound->SetVolume(mPrefs->GetInt("soundoff", 0, user) == 0 ? 1.0f : 0.0f);
}

void TSettings::ToggleSoundMute()
{
    const int user = mPrefs->GetInt("curuser", -1, kGlobal);
    // Flips the stored value: 0 gives 1, and 1 gives (1 + 1) % 2 = 0.
    const int muted = (mPrefs->GetInt("soundoff", 0, user) + 1) % 2;
    TGameState* state = TGameState::GetInstance();
    if (state)
        state->SetStateInt("mute", muted);
    mPrefs->SetInt("soundoff", muted, user, true);
    // The volume follows the game state's answer, so the state must be given the new mute value
    // before it is asked.
    if (TSoundManager* sound = PlatformSoundManager())
        sound->SetVolume(state && state->QueryMuteGame() ? 0.0f : 1.0f);
}

void TSettings::PlayPopupSound()
{
    // Loaded on first use and kept; if loading fails, the next call tries again.
    if (!mPopup)
        mPopup = TSound::Get(kPopupSound, true, kInterfaceGroup);
    if (mPopup)
        mPopup->Play(false);
    // This holds up the caller for 100 ms after the sound has started.
    if (TPlatform* platform = TPlatform::GetInstance())
        platform->Sleep(kPopupPauseMs);
}

void TSettings::QuitToMainMenu()
{
    if (TWindowManager* manager = TWindowManager::GetInstance()) {
        // The bottom layer, the screen itself, has no parent and stays.
        for (TModalWindow* top = manager->GetTopModal(); top && top->GetParent(); top = manager->GetTopModal()) {
            // The top is fetched anew after each pop. If it is still the same window, the pop had
            // no effect, and the loop stops rather than run for ever.
            manager->DoPopModal(top->GetIdString());
            if (manager->GetTopModal() == top)
                break;
        }
    }
    if (TPlayerState* player = GetPlayerState())
        player->GetMusicPlayer().Stop();
}

void TSettings::QuitToMainMenuCredits()
{
    QuitToMainMenu();
    // Stays set until TakeCreditsOnReturn reads and clears it.
    mCreditsOnReturn = 1;
}
