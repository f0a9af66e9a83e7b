// Grape pieces of the press board.
#include "state/TGrapePiece.h"

#include "platform/app/TPlatform.h"
#include "platform/renderer/TTexture.h"
#include "state/GrapeCatalog.h"

namespace {

// The picture's point that sits on the piece's position.
const TVec2 kPictureOrigin(60, 0);

// The platform's shared generator, masked to 0..1023; 0 without a platform.
uint32_t RandomPart()
{
    TPlatform* platform = TPlatform::GetInstance();
    return platform ? platform->Random() & 1023 : 0;
}

}  // namespace

// The sprite is created for any kind, but one the catalogue lacks gets no texture and is not made
// visible here.
TGrapePiece::TGrapePiece(uint8_t kind, const TVec2& position)
    : mSprite(TSprite::Create(0, nullptr)), mKind(kind), mTarget(position)
{
    mSprite->mDrawSpec.mOrigin = kPictureOrigin;
    mSprite->mDrawSpec.mFlags |= kDrawSpecOrigin;
    PlaceSprite(position);
    if (const GrapeKind* grape = GetGrapeKind(kind)) {
        mSprite->SetTexture(TTexture::Get(grape->mImageFile, 0));
        mSprite->SetVisible(true);
        mSprite->SetLayer(1);
    }
}

// Row 2 of the matrix carries the translation. The position is kept nowhere else; GetPosition
// reads it back from there.
void TGrapePiece::PlaceSprite(const TVec2& position)
{
    if (!mSprite)
        return;
    TMat3& matrix = mSprite->mDrawSpec.mMatrix;
    matrix.m[2][0] = position.x;
    matrix.m[2][1] = position.y;
    matrix.m[2][2] = 1.0f;
}

TVec2 TGrapePiece::GetPosition() const
{
    // A released piece has nowhere else to be.
    if (!mSprite)
        return mTarget;
    const TMat3& matrix = mSprite->mDrawSpec.mMatrix;
    return TVec2(matrix.m[2][0], matrix.m[2][1]);
}

void TGrapePiece::SetPosition(const TVec2& position)
{
    PlaceSprite(position);
    UpdateSpeed();
}

void TGrapePiece::SetTarget(const TVec2& target)
{
    mTarget = target;
    UpdateSpeed();
}

void TGrapePiece::UpdateSpeed()
{
    double distance = (mTarget - GetPosition()).Length();
    // An eighth of the distance plus a random part below 2.5: a target 80 away gives 10 to just
    // under 12.5 per step.
    mSpeed = float(distance * 0.125 + double(RandomPart()) * 2.5 / 1024);
}

bool TGrapePiece::Step()
{
    TVec2 way = mTarget - GetPosition();
    float length = way.Length();
    // Lands exactly on the target instead of passing it, and keeps a piece already there from
    // dividing by a zero length below. The new speed is then the random part alone.
    if (mSpeed >= length) {
        PlaceSprite(mTarget);
        UpdateSpeed();
        return false;
    }
    // The speed is not worked out anew on the way, so the piece moves in even steps.
    PlaceSprite(GetPosition() + way * (mSpeed / length));
    return true;
}
