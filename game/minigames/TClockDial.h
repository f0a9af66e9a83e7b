// TClockDial: the countdown dial of the skip-day transition and of travel on
// the world map. A face, a pointer that turns once for a whole fraction, and
// one quarter picture per completed quarter (the current quarter's picture
// turned to trail the pointer), drawn as one sprite tree centred on the
// dial's position. The mini-games draw their clocks with it as well.
#pragma once

#include "core/sprites/TSprite.h"

#include <vector>

class TClockDial {
public:
    static constexpr const char* kFacePicture = "gui/clock.png";
    static constexpr const char* kQuarterPicture = "gui/quarter.png";
    static constexpr const char* kPointerPicture = "minigame3/clock_pointer.png";

    TClockDial();
    ~TClockDial();
    TClockDial(const TClockDial&) = delete;
    TClockDial& operator=(const TClockDial&) = delete;

    // Loads the pictures; a missing one is left out of the drawing.
    void Load();
    // The centre of the dial, in the drawing's coordinates.
    void SetPosition(int x, int y);
    // Turns the pointer by fraction x 2 pi; a fraction of 1 or more counts
    // modulo 1, so a whole turn shows the empty dial.
    void Update(float fraction);
    // Inside a 2D block of its own when none is open.
    void Draw();

    // For the tests: the pointer's turn in radians and the quarters shown.
    float GetAngle() const { return mAngle; }
    int GetQuartersShown() const;
    const TSpriteRef& GetRoot() const { return mRoot; }

private:
    TSpriteRef mRoot;
    TSpriteRef mFace;
    TSpriteRef mPointer;
    // Four quarters: the completed ones in place, the current one turned.
    std::vector<TSpriteRef> mQuarters;
    float mAngle = 0.0f;
};
