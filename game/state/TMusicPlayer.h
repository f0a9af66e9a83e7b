// TMusicPlayer: the career's music, the country jingles and the pop-up sound
// of dialogs. A jingle and the career music share one voice: the jingle plays
// with the music queued behind it, so the music follows without a gap and
// then repeats (TLoopCallBack). The player state owns the one player; while
// it lives, scripts reach the pop-up sound as PlayPopupSound().
#pragma once

#include "core/base/TString.h"
#include "state/TLoopCallBack.h"

#include <memory>

class TSound;
class TSoundInstance;

class TMusicPlayer {
public:
    // Loads the career music and binds PlayPopupSound in the main window script.
    TMusicPlayer();
    // Stops everything it plays and unbinds PlayPopupSound.
    ~TMusicPlayer();
    TMusicPlayer(const TMusicPlayer&) = delete;
    TMusicPlayer& operator=(const TMusicPlayer&) = delete;

    // Stops what plays, then plays the scene's jingle
    // ("audio/music/vinhetas/<scene>.ogg") with the career music queued
    // behind it; a scene without a jingle starts the music at once.
    void PlayJingle(const TString& scene);
    // Nothing before the first jingle.
    void SetPaused(bool paused);
    void Stop();
    // Plays the pop-up sound once and holds the calling thread for 100 ms,
    // so that a dialog opened next does not cover its start.
    void PlayPopupSound();

    const std::shared_ptr<TSoundInstance>& GetVoice() const { return mVoice; }
    const std::shared_ptr<TSound>& GetCareerMusic() const { return mCareerMusic; }
    const std::shared_ptr<TSound>& GetJingle() const { return mJingle; }
    const TLoopCallBack& GetLoopCallBack() const { return mLoop; }

private:
    void StopVoices();

    std::shared_ptr<TSound> mCareerMusic;
    std::shared_ptr<TSound> mJingle;
    std::shared_ptr<TSoundInstance> mVoice;
    // Kept: a sound that nobody holds dies, and its voices with it.
    std::shared_ptr<TSound> mPopup;
    TLoopCallBack mLoop;
};

// The music's volume group; effects play in group 0.
constexpr int kMusicGroup = 1000;
