// TClockDial: the countdown dial of the mini-games, the skip-day night and
// the journey on the world map. A face, a pointer turned by the fraction of
// a turn that its owner gives, and a pie filled clockwise from twelve
// o'clock up to the pointer: the quarters behind the pointer show the
// quarter picture, the one under it shows a wedge of that picture rendered
// into a small texture of its own whenever the fraction changes.
//
// The whole pie repeats every turn (1 and 2 show like 0) while the pointer
// turns by the fraction itself. The quarter picture is 32 x 32 with its
// top-left corner on the dial's centre; the pointer's point (7, 44) lies on
// the centre.
#pragma once

#include "core/base/Geometry.h"
#include "core/sprites/TSprite.h"
#include "core/sprites/TDrawSpec.h"

#include <array>
#include <memory>

class TTexture;

class TClockDial {
public:
    static constexpr const char* kFacePicture = "gui/clock.png";
    static constexpr const char* kQuarterPicture = "gui/quarter.png";
    static constexpr const char* kPointerPicture = "minigame3/clock_pointer.png";
    static constexpr int kPartialSize = 32;
    static constexpr float kPointerPivotX = 7.0f;
    static constexpr float kPointerPivotY = 44.0f;

    TClockDial();
    ~TClockDial();
    TClockDial(const TClockDial&) = delete;
    TClockDial& operator=(const TClockDial&) = delete;

    // Makes the sprites and textures; once, after construction.
    void Load();
    // The dial's centre, in the coordinates Draw is called in.
    void SetPosition(int x, int y);
    // Turns the pointer and rebuilds the pie. Outside a frame's drawing: it
    // renders into a texture. A NaN, infinite or negative fraction changes
    // nothing.
    void Update(float fraction);
    // Face, pie and pointer, in a 2D block of its own when none is open.
    void Draw();

    // For the tests and owners that look.
    int GetFullCount() const { return mFullCount; }
    const TSpriteRef& GetDial() const { return mDial; }
    const TSpriteRef& GetQuarter(int index) const { return mQuarters[size_t(index)]; }
    const TSpriteRef& GetPointer() const { return mPointer; }
    const std::shared_ptr<TTexture>& GetPartial() const { return mPartial; }
    // The pointer's last turn.
    const TMat3& GetPointerRotation() const { return mPointerRotation; }

private:
    // Draws the quarter picture by the spec into the partial texture.
    void RenderPartial(int mode, const TDrawSpec& spec);

    TSpriteRef mDial;
    std::array<TSpriteRef, 4> mQuarters;
    int mFullCount = 0;
    std::shared_ptr<TTexture> mPartial;
    std::shared_ptr<TTexture> mQuarterImage;
    TDrawSpec mPartialSpec;
    TSpriteRef mPointer;
    TMat3 mPointerRotation;
    // The quarter picture at the partial texture's corner, unturned.
    TDrawSpec mUnturnedSpec;
};
