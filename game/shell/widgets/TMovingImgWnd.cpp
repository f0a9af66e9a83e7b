// The floating picture.
#include "shell/widgets/TMovingImgWnd.h"

#include "core/base/DebugLog.h"
#include "core/base/TClock.h"
#include "core/base/TRandom.h"
#include "core/sprites/End2dIfBegun.h"
#include "core/sprites/TSprite.h"
#include "core/windows/TModalWindow.h"
#include "core/windows/TWindowAnim.h"
#include "core/windows/TWindowManager.h"
#include "core/windows/TWindowStyle.h"
#include "platform/app/RunEngine.h"
#include "platform/app/TPlatform.h"
#include "platform/renderer/TRenderer.h"
#include "platform/renderer/TTexture.h"

namespace {

// Amounts per tick: how strongly the spring and the forces change the
// velocity, how fast a picture that reached its box's edge creeps back, and
// the spring and the force of the sway.
constexpr float kPull = 0.005f;
constexpr float kCreep = 0.1f;
constexpr float kUpright = 0.05f;
constexpr float kSwayForce = 0.01f;

// A draw in [0, 1) from the sequence all floating pictures share; made at
// the first use with the generator's fixed seeding, so every run floats
// the same way.
float RandomUnit()
{
    static TRandom random;
    return float(double(random.NextUInt32()) * 2.3283063671497593e-10);
}

}  // namespace

TWindow* TMovingImgWnd::Create()
{
    return new TMovingImgWnd();
}

TMovingImgWnd::TMovingImgWnd() = default;

TMovingImgWnd::~TMovingImgWnd()
{
    mSprite.reset();
    DropOwnClock();
}

void TMovingImgWnd::Init(TWindowStyle& style)
{
    TWindow::Init(style);
    const TString image = style.GetString("image", TString());
    std::shared_ptr<TTexture> texture = TTexture::Get(image, 0);
    if (!texture) {
        DebugLog("Moving image '%s' has no picture '%s': it shows nothing", GetName().CStr(), image.CStr());
        return;
    }
    mSprite = TSprite::Create(0, texture);
    mHome = TVec2(float(style.GetNumber("imgx", 0)), float(style.GetNumber("imgy", 0)));
    mMaxDistance = TVec2(float(style.GetNumber("maxdistx", 0)), float(style.GetNumber("maxdisty", 0)));
    mSprite->mDrawSpec.mMatrix.m[2][0] = mHome.x;
    mSprite->mDrawSpec.mMatrix.m[2][1] = mHome.y;
    SetForceRange(float(style.GetNumber("minforcex", 0)), float(style.GetNumber("maxforcex", 0)),
                  float(style.GetNumber("minforcey", 0)), float(style.GetNumber("maxforcey", 0)));
    SetRotationRange(float(style.GetNumber("minrot", 0)), float(style.GetNumber("maxrot", 0)));
    SetTimer(kTick, true, true, false);
    RunOnOwnClock();
}

void TMovingImgWnd::RunOnOwnClock()
{
    TModalWindow* modal = GetModal();
    if (!mTimer || !modal || !TPlatform::GetInstance())
        return;
    // Out of the list it was put into (the window's own modal, which need
    // not be the top one): a task in two lists would run twice a frame and
    // be deleted twice.
    modal->RemoveTask(mTimer);
    TPlatform::GetInstance()->AddTask(mTimer);
    mClock = new TClock();
    mTimer->SetClock(mClock);
    mClock->Start();
    SetTimer(kTick, true, true, false);
}

void TMovingImgWnd::DropOwnClock()
{
    if (!mClock)
        return;
    if (mTimer)
        mTimer->SetClock(nullptr);
    delete mClock;
    mClock = nullptr;
}

void TMovingImgWnd::SetForceRange(float minX, float maxX, float minY, float maxY)
{
    mForceMinX = minX;
    mForceRangeX = maxX - minX;
    mForceMinY = minY;
    mForceRangeY = maxY - minY;
    mVelocity.x = mForceMinX + RandomUnit() * mForceRangeX;
    mVelocity.y = mForceMinY + RandomUnit() * mForceRangeY;
}

void TMovingImgWnd::SetRotationRange(float minimum, float maximum)
{
    mRotationMin = minimum;
    mRotationRange = maximum - minimum;
    mAngularVelocity = mRotationMin + RandomUnit() * mRotationRange;
}

TVec2 TMovingImgWnd::GetPosition() const
{
    if (!mSprite)
        return TVec2();
    return TVec2(mSprite->mDrawSpec.mMatrix.m[2][0], mSprite->mDrawSpec.mMatrix.m[2][1]);
}

void TMovingImgWnd::StepAxis(float& position, float& velocity, float home, float reach)
{
    const float next = position + velocity;
    if (next < home - reach)
        velocity = kCreep;
    else if (next > home + reach)
        velocity = -kCreep;
    else
        position = next;
}

bool TMovingImgWnd::OnTimer()
{
    if (!mSprite) {
        DropOwnClock();
        return false;
    }
    // A harness that compares pictures of two runs holds the picture at
    // rest; it floats on once nothing holds it.
    if (IsAmbientMotionHeld())
        return true;
    if (TWindowManager* manager = TWindowManager::GetInstance())
        manager->Invalidate();
    TVec2 position = GetPosition();
    const TVec2 spring = mHome - position;
    TVec2 force;
    force.x = mForceMinX + RandomUnit() * mForceRangeX;
    force.y = mForceMinY + RandomUnit() * mForceRangeY;
    mVelocity += (spring + force) * kPull;
    StepAxis(position.y, mVelocity.y, mHome.y, mMaxDistance.y);
    StepAxis(position.x, mVelocity.x, mHome.x, mMaxDistance.x);
    mAngularVelocity -= kUpright * mAngle;
    mAngularVelocity += kSwayForce * (mRotationMin + RandomUnit() * mRotationRange);
    mAngle += mAngularVelocity;
    TMat3 matrix;
    matrix.Rotate(mAngle);
    matrix.m[2][0] = position.x;
    matrix.m[2][1] = position.y;
    mSprite->mDrawSpec.mMatrix = matrix;
    return true;
}

void TMovingImgWnd::Draw()
{
    if (!mSprite || !TRenderer::HasInstance())
        return;
    End2dIfBegun block(TRenderer::GetInstance()->Begin2d());
    mSprite->Render(TDrawSpec(TVec2(0.0f, 0.0f), 1.0f, 1.0f, 0), -1);
}
