#include "minigames/TClockDial.h"

#include "core/sprites/End2dIfBegun.h"
#include "platform/renderer/TRenderer.h"
#include "platform/renderer/TTexture.h"

#include <cmath>

namespace {

constexpr float kTwoPi = 6.28318530718f;
constexpr float kQuarterTurn = kTwoPi / 4.0f;
// Face under the quarters, the pointer over both.
constexpr int kFaceLayer = 0;
constexpr int kQuarterLayer = 1;
constexpr int kPointerLayer = 2;

// The sprite turned by the angle about its centre, which stays where it is.
void Turn(TSprite& sprite, float angle)
{
    TMat3 turned = TMat3::Rotation(angle);
    turned.m[2][0] = sprite.mDrawSpec.mMatrix.m[2][0];
    turned.m[2][1] = sprite.mDrawSpec.mMatrix.m[2][1];
    sprite.mDrawSpec.mMatrix = turned;
}

}  // namespace

TClockDial::TClockDial() : mRoot(TSprite::Create(0, nullptr)) {}

TClockDial::~TClockDial()
{
    mRoot->RemoveAllChildren();
}

void TClockDial::Load()
{
    mRoot->RemoveAllChildren();
    mQuarters.clear();
    mFace = TSprite::Create(kFaceLayer, TTexture::Get(kFacePicture, 0));
    mRoot->AddChild(mFace);
    for (int quarter = 0; quarter < 4; ++quarter) {
        TSpriteRef sprite = TSprite::Create(kQuarterLayer, TTexture::Get(kQuarterPicture, 0));
        sprite->SetVisible(false);
        mRoot->AddChild(sprite);
        mQuarters.push_back(sprite);
    }
    // The pointer picture stands upright with its pivot at its centre.
    mPointer = TSprite::Create(kPointerLayer, TTexture::Get(kPointerPicture, 0));
    mRoot->AddChild(mPointer);
    Update(0.0f);
}

void TClockDial::SetPosition(int x, int y)
{
    mRoot->mDrawSpec.mMatrix.m[2][0] = float(x);
    mRoot->mDrawSpec.mMatrix.m[2][1] = float(y);
}

void TClockDial::Update(float fraction)
{
    if (!(fraction >= 0.0f) || std::isinf(fraction))
        fraction = 0.0f;
    fraction -= std::floor(fraction);
    mAngle = fraction * kTwoPi;
    if (mPointer)
        Turn(*mPointer, mAngle);
    const int completed = int(fraction * 4.0f);
    for (int quarter = 0; quarter < int(mQuarters.size()); ++quarter) {
        TSprite& sprite = *mQuarters[size_t(quarter)];
        if (quarter < completed) {
            Turn(sprite, float(quarter) * kQuarterTurn);
            sprite.SetVisible(true);
        } else if (quarter == completed && completed > 0) {
            // Trails the pointer over the filled part, so the fill grows
            // smoothly rather than a quarter at a time.
            Turn(sprite, mAngle - kQuarterTurn);
            sprite.SetVisible(true);
        } else {
            sprite.SetVisible(false);
        }
    }
}

int TClockDial::GetQuartersShown() const
{
    int shown = 0;
    for (const TSpriteRef& sprite : mQuarters)
        shown += sprite->IsVisible() ? 1 : 0;
    return shown;
}

void TClockDial::Draw()
{
    if (!TRenderer::HasInstance())
        return;
    End2dIfBegun block(TRenderer::GetInstance()->Begin2d());
    mRoot->Render(TDrawSpec(TVec2(0.0f, 0.0f), 1.0f, 1.0f, 0), -1);
}
