// TMainMenu: the window behind the title screen (script type "MainMenu").
// The menu's script builds its pictures, faders and buttons; the native part
// makes the player state, applies the stored music and effects volumes,
// loops the title music, shows the active profile's name and winery logo,
// binds the menu's script functions and, after a finished career, presses
// its own credits button.
#pragma once

#include "core/windows/TWindow.h"

#include <cstdint>
#include <memory>

class TImage;
class TLuaParticleSystem;
class TSound;
class TText;

class TMainMenu : public TWindow {
    VL_WINDOW_IDENTITY(TMainMenu, TWindow)

public:
    // The period of the menu's timer.
    static constexpr uint32_t kTick = 32;

    // Loads the click sound, makes the player state, applies the volumes,
    // starts the title music and binds "refreshInfo", "reEnableFaders" and
    // the profile store's menu functions.
    TMainMenu();
    // Unbinds "refreshInfo" and "reEnableFaders"; the music plays on.
    ~TMainMenu() override;

    // Finds the name text and the logo image, shows the active profile's
    // name and logo, and opens the credits after a finished career.
    void PostInit(TWindowStyle& style) override;
    // A finished career may also return to a title screen that stayed
    // under it: whenever the screen is on top again, the credits open.
    bool OnTimer() override;
    // The dust over the children: a fixed step of 32 ms per redraw. It asks
    // for no frame itself: the floating pictures redraw the screen every
    // 32 ms, so the motes drift at the speed their script gives them (asking
    // after every frame ran the title at the 12 ms cap, the dust at 2.6
    // times its speed and the game at a third of a core).
    void PostDraw() override;

    // Script functions.
    // The player state's profile name and logo texture on the screen.
    void RefreshInfo();
    // Faders that have not finished listen to the mouse again, so that a
    // click finishes them.
    void ReEnableFaders();

    TText* GetNameText() const { return mNameText; }
    TImage* GetLogoImage() const { return mLogoImage; }

private:
    void AdoptActiveProfile();
    void ApplyStoredVolumes();
    void FindInfoWindows();
    void ShowLogo();
    void PressCreditsAfterCareer();

    std::unique_ptr<TLuaParticleSystem> mDust;
    std::shared_ptr<TSound> mMusic;
    TText* mNameText = nullptr;
    TImage* mLogoImage = nullptr;
    // Kept loaded so that the menu's buttons click without a pause.
    std::shared_ptr<TSound> mClick;
};
