// TBlendSelector: the blend chooser of the production screen (script type
// "BlendSelector", made by "scripts/gui/blendselector.lua"). The blends the
// player knows stand as bottles on a carousel: the viewed one in the
// centre, its neighbours beside it, and a fourth bottle that slides in
// from or out to a hidden place beyond them; after the last known blend
// comes the no-blend place, which stands for producing nothing. Scripts
// turn it with "NextBlend" and "PrevBlend" and ask "getViewingBlend". It
// tells whether the viewed blend may be made in this country, and keeps
// the HUD's blends book on the blend's page while it is open; the tab bar
// is blocked meanwhile. The choice itself goes to the production screen.
#pragma once

#include "core/base/Geometry.h"
#include "core/sprites/TSprite.h"
#include "core/windows/TWindow.h"

#include <array>
#include <cstdint>
#include <memory>
#include <set>

class TButton;
class TSound;
class TText;
struct TBlend;

// One place on the carousel, in the window's drawing frame.
struct CarouselPosition {
    TVec2 mPosition;
    float mAlpha = 0.0f;
    float mScale = 0.0f;
};

// One of the four bottles.
struct BlendSlot {
    // 0: no blend; 255 until first set.
    uint8_t mBlend = 255;
    TSpriteRef mSprite;

    // The identifier and its picture: the bottle, or "gui/winery/noblend"
    // for 0 and for a blend the catalogue lacks.
    void SetBlend(uint8_t id);
    // The sprite's alpha, scale and place from the position.
    void Place(const CarouselPosition& position);
};

class TBlendSelector : public TWindow {
    VL_WINDOW_IDENTITY(TBlendSelector, TWindow)

public:
    static constexpr const char* kPaperSound = "audio/sfx/gui/paper.ogg";
    static constexpr const char* kNoBlendPicture = "gui/winery/noblend";
    static constexpr uint32_t kStepMs = 32;
    static constexpr float kDefaultSlideFactor = 0.8f;
    static constexpr float kDefaultSlideTolerance = 0.02f;

    enum Place : int { kCentre, kPrevious, kNext, kHiddenPrevious, kHiddenNext, kPlaceCount };

    // The sprites, the script functions, and the HUD on its blends tab with
    // its tab bar blocked.
    TBlendSelector();
    // The script functions go; the HUD gets its tab back, unblocked.
    ~TBlendSelector() override;

    // The positions from the style keys, and the initial blend.
    void Init(TWindowStyle& style) override;
    // Finds the texts and buttons and arranges the carousel.
    void PostInit(TWindowStyle& style) override;
    // The bottles.
    void Draw() override;
    // One 32 ms step of a turn.
    bool OnTimer() override;

    // "NextBlend" and "PrevBlend": one blend forward or back; nothing while
    // a turn runs.
    void NextBlend();
    void PrevBlend();
    // "getViewingBlend": the blend in (or sliding into) the centre, 0 for
    // the no-blend place.
    int GetViewingBlend() const { return mSlots[size_t(mCurrent)].mBlend; }

    // The ring 0, b1, ..., bn, 0 over the known blends: the one after or
    // before the blend; an identifier that is not known (0 among them)
    // goes to the first or last known one; 0 for no known blends.
    static uint8_t NextKnownBlend(const std::set<uint8_t>& known, uint8_t id);
    static uint8_t PrevKnownBlend(const std::set<uint8_t>& known, uint8_t id);

    const BlendSlot& GetSlot(int index) const { return mSlots[size_t(index & 3)]; }
    int GetCurrentSlot() const { return mCurrent; }
    const CarouselPosition& GetPosition(Place place) const { return mPositions[size_t(place)]; }
    float GetProgress() const { return mProgress; }
    uint8_t GetInitialBlend() const { return mInitialBlend; }
    // The HUD tab selected when the chooser opened.
    const TString& GetSavedTab() const { return mSavedTab; }

private:
    int SlotAt(int offset) const { return (mCurrent + offset + 4) % 4; }
    void ArrangeAround(uint8_t id);
    void RefreshViewedBlend();
    void ShowRegionWarning(const TBlend& blend);
    // Hides both buttons and empties both texts while a turn runs.
    void ClearChoice();
    void StartTurn(float progress);

    TString mSavedTab;
    TSpriteRef mRoot;
    std::array<BlendSlot, 4> mSlots;
    int mCurrent = 0;
    std::array<CarouselPosition, kPlaceCount> mPositions;
    float mSlideFactor = kDefaultSlideFactor;
    float mSlideTolerance = kDefaultSlideTolerance;
    float mProgress = 0.0f;
    TButton* mSelectButton = nullptr;
    TButton* mKeepButton = nullptr;
    TText* mRegionWarning = nullptr;
    TText* mTitle = nullptr;
    uint8_t mInitialBlend = 0;
    std::shared_ptr<TSound> mPaperSound;
};
