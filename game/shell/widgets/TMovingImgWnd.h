// TMovingImgWnd: a picture that floats (script type "MovingImage"). It
// drifts and sways around its home ("imgx", "imgy": where its centre rests,
// in the window's coordinates), pushed by small random forces ("minforcex"
// to "maxforcey"), pulled home by a spring, kept inside a box of
// "maxdistx" by "maxdisty" around home, and turned by a random angular force
// ("minrot", "maxrot") with a spring back to upright. The window must be
// large enough to hold the picture wherever it drifts: it is clipped to it.
//
// Its timer runs on a clock of its own in the platform's per-frame tasks,
// so that the picture goes on floating under a dialog, which stops the
// clock of the screen below it. Every tick takes fixed steps, whatever time
// passed. All windows draw from one random sequence, the same in every run.
#pragma once

#include "core/base/Geometry.h"
#include "core/windows/TWindow.h"

#include <memory>

class TClock;
class TSprite;

class TMovingImgWnd : public TWindow {
    VL_WINDOW_IDENTITY(TMovingImgWnd, TWindow)

public:
    // The timer's period: every tick is one step of the motion.
    static constexpr uint32_t kTick = 32;

    TMovingImgWnd();
    // Lets the picture go and deletes the window's own clock.
    ~TMovingImgWnd() override;

    // The window's keys, then the picture and its ranges; without a picture
    // the window stays still and draws nothing (no timer, no clock).
    void Init(TWindowStyle& style) override;
    // The picture, placed and turned by its own draw specification.
    void Draw() override;
    // One step of the motion; without a picture the timer ends.
    bool OnTimer() override;

    // The random force on each axis lies between the minimum and the maximum;
    // the velocity starts as one such force.
    void SetForceRange(float minX, float maxX, float minY, float maxY);
    // The same for the angular force and the angular velocity.
    void SetRotationRange(float minimum, float maximum);

    // The picture's centre now, in the window's coordinates.
    TVec2 GetPosition() const;
    TVec2 GetHome() const { return mHome; }
    TVec2 GetVelocity() const { return mVelocity; }
    float GetAngle() const { return mAngle; }
    float GetAngularVelocity() const { return mAngularVelocity; }
    bool HasPicture() const { return mSprite != nullptr; }
    TClock* GetOwnClock() const { return mClock; }

private:
    // Moves the timer from the modal's tasks to the platform's, on a clock
    // of the window's own.
    void RunOnOwnClock();
    void DropOwnClock();
    // One axis of a step: the move when it stays in the box, else the
    // velocity turns to creep back inside.
    static void StepAxis(float& position, float& velocity, float home, float reach);

    float mForceRangeX = 1.0f;
    float mForceMinX = 0.0f;
    float mForceRangeY = 1.0f;
    float mForceMinY = 0.0f;
    TVec2 mHome;
    TVec2 mVelocity;
    TVec2 mMaxDistance;
    float mAngle = 0.0f;
    float mAngularVelocity = 0.0f;
    float mRotationRange = 0.0f;
    float mRotationMin = 0.0f;
    std::shared_ptr<TSprite> mSprite;
    TClock* mClock = nullptr;  // owned; the timer runs on it
};
