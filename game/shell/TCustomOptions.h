// TCustomOptions: the options screen (script type "OptionsWindow"): the
// music and effects volume bars, the full-screen check box, their labels,
// a title and the Done button over the script's background picture. The
// volumes change while a bar is dragged, the effects bar plays a test sound
// when it is let go, the box switches the display at once; when the window
// goes, both volumes and the display mode are stored in the global slot of
// the preferences, where the next start reads them.
#pragma once

#include "core/windows/TImage.h"

#include <memory>

class TAdjustBar;
class TSound;
class TSoundManager;

class TCustomOptions : public TImage {
    VL_WINDOW_IDENTITY(TCustomOptions, TImage)

public:
    // The music's volume group; the effects play in group 0.
    static constexpr int kMusicGroup = 1000;
    static constexpr int kEffectsGroup = 0;

    // Builds the labels, the Done button, the check box and both bars
    // (their fractions from the player state), then pops up.
    TCustomOptions();
    // Stores "bgVol", "sfxVol" (the bars' own levels, whatever the master
    // volume or mute) and "fullscreen" when the game settings exist.
    ~TCustomOptions() override;

    bool OnMessage(TMessage* message) override;

    TAdjustBar* GetMusicBar() const { return mMusicBar; }
    TAdjustBar* GetEffectsBar() const { return mEffectsBar; }

private:
    void AddLabel(const char* label, int x, int y, int width, int flags, const TColor& colour);
    void AddDoneButton();
    void AddFullScreenBox();
    // A bar on the rail whose corner is given, named, at the fraction.
    TAdjustBar* AddBar(const char* name, TPoint railCorner, float fraction);
    void StoreSettings();

    TAdjustBar* mMusicBar = nullptr;
    TAdjustBar* mEffectsBar = nullptr;
    std::shared_ptr<TSound> mTestSound;
    std::shared_ptr<TSound> mToggleSound;
    TSoundManager* mSoundManager = nullptr;
    std::shared_ptr<TSound> mPopupSound;
};
