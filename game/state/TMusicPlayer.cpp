/*
 * Plays a scene's jingle and the career music through one voice, whose callback receives the music
 * to follow. Starting a jingle first stops the previous sounds, and pausing acts on the voice
 * alone. The pop-up sound is separate: it loads on first use, and scripts reach it through a
 * binding that lasts as long as the player.
 */
#include "state/TMusicPlayer.h"

#include "core/scripthost/LuaBinding.h"
#include "core/windows/TWindowScript.h"
#include "platform/app/TPlatform.h"
#include "platform/sound/TSound.h"
#include "platform/sound/TSoundInstance.h"

namespace {

const char kCareerMusic[] = "audio/music/BG_career_mode.ogg";
const char kJingleFormat[] = "audio/music/vinhetas/%s.ogg";
const char kPopupSound[] = "audio/sfx/gui/popup_sound.ogg";
// How long PlayPopupSound holds the caller.
constexpr uint32_t kPopupPauseMs = 100;

}  // namespace

TMusicPlayer::TMusicPlayer()
{
    mCareerMusic = TSound::Get(kCareerMusic, true, kMusicGroup);
    if (lua_State* L = MainScriptState())
        LuaBindMember(L, "PlayPopupSound", this, &TMusicPlayer::PlayPopupSound);
}

TMusicPlayer::~TMusicPlayer()
{
    if (lua_State* L = MainScriptState())
        LuaUnbindObject(L, this);
    if (mCareerMusic)
        mCareerMusic->Stop();
    StopVoices();
    // The loop callback goes next (it is the last member) and detaches
    // itself before the sounds are let go.
}

void TMusicPlayer::PlayJingle(const TString& scene)
{
    if (!mCareerMusic)
        mCareerMusic = TSound::Get(kCareerMusic, true, kMusicGroup);
    // Must come before the handles are replaced, as it can only stop the jingle and voice still
    // held here.
    StopVoices();
    mJingle = TSound::Get(TString::Format(kJingleFormat, scene.CStr()), false, kMusicGroup);
    // Without a jingle the music plays first and is also queued behind itself; with neither sound
    // there is no voice.
    const std::shared_ptr<TSound>& first = mJingle ? mJingle : mCareerMusic;
    mVoice = first ? first->Play(false) : nullptr;
    if (mVoice)
        mVoice->SetCallBack(&mLoop, mCareerMusic);
}

void TMusicPlayer::SetPaused(bool paused)
{
    if (mVoice)
        mVoice->SetPaused(paused);
}

void TMusicPlayer::Stop()
{
    StopVoices();
}

void TMusicPlayer::PlayPopupSound()
{
    if (!mPopup)
        mPopup = TSound::Get(kPopupSound, true, 0);
    if (mPopup)
        mPopup->Play(false);
    if (TPlatform* platform = TPlatform::GetInstance())
        platform->Sleep(kPopupPauseMs);
}

// Both are stopped because the voice may have moved on from the jingle to the music.
void TMusicPlayer::StopVoices()
{
    if (mJingle)
        mJingle->Stop();
    if (mVoice)
        mVoice->Stop();
}
