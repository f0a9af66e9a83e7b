// TPressureGauge: the dial beside the press. A pointer swings between two
// angles under a frame; the press board sets the value: rising from 0 to 1
// while the next line is awaited, falling back as the piston advances.
#pragma once

#include "core/sprites/TSprite.h"

class TPressureGauge {
public:
    static constexpr const char* kPointerPicture = "minigame3/pressure_pointer.png";
    static constexpr const char* kFramePicture = "minigame3/pressure_frame.png";
    // The pointer turns about this point, 116 px below the top of its
    // picture, on its vertical centre line.
    static constexpr float kPointerPivotY = 116.0f;

    // The gauge's point (126, 176) at (x, y) of its parent.
    TPressureGauge(int x, int y);
    ~TPressureGauge();
    TPressureGauge(const TPressureGauge&) = delete;
    TPressureGauge& operator=(const TPressureGauge&) = delete;

    // The pointer's angles (radians) for the values 0 and 1.
    void SetRange(float minimum, float maximum);
    // Turns the pointer; values beyond 0..1 turn it beyond the range.
    void SetValue(float value);

    const TSpriteRef& GetSprite() const { return mRoot; }
    const TSpriteRef& GetPointer() const { return mPointer; }

private:
    TSpriteRef mRoot;
    TSpriteRef mPointer;
    TSpriteRef mFrame;
    float mMinimum = 0.0f;
    float mMaximum = 0.0f;
};
