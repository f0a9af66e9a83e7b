// Grape pieces in the engine: their sprite, picture and origin from the grape
// catalogue, the speed drawn from the platform's shared generator, and the
// glide toward the target with its last step on the target.
#include "ImageEncoders.h"
#include "platform/app/EngineFixture.h"

#include "core/base/TRandom.h"
#include "platform/app/TPlatform.h"
#include "platform/app/TPlatformData.h"
#include "platform/renderer/TTexture.h"
#include "state/GrapeCatalog.h"
#include "state/TGrapePiece.h"

#include <png.h>

#include <cmath>

namespace {

class GrapePieceTest : public EngineTest {
protected:
    GrapePieceTest()
    {
        mTemp.Write("wd/assets/data/grape.xml",
                    "<data><merlot><imgfile>grapes/merlot_piece</imgfile></merlot><riesling/></data>");
        TPngSpec spec;
        spec.width = 120;
        spec.height = 90;
        spec.colorType = PNG_COLOR_TYPE_RGB;
        spec.data.assign(size_t(spec.width) * spec.height * 3, 0x80);
        mTemp.Write("wd/assets/grapes/merlot_piece.png", EncodePng(spec));
    }

    // The body in the engine with a small display and the grape kinds loaded.
    void RunPieces(const std::function<void(TPlatform*)>& body)
    {
        Run("", [&](TPlatform* platform) {
            platform->SetDisplay(320, 240, false);
            LoadGrapeKinds();
            body(platform);
            FreeGrapeKinds();
        });
    }

    // The platform's generator moves on until its next draw has a random
    // part of `part` (0..1023) for the next speed.
    static void NextRandomPartIs(TPlatform* platform, uint32_t part)
    {
        TRandom& random = platform->GetData()->mRandom;
        for (int i = 0; i < 1000000; ++i) {
            TRandom probe = random;
            if ((probe.NextUInt32() & 1023) == part)
                return;
            random.NextUInt32();
        }
        FAIL() << "no draw with the random part " << part;
    }

    // The random part of the generator's next draw.
    static uint32_t PeekRandomPart(TPlatform* platform)
    {
        TRandom probe = platform->GetData()->mRandom;
        return probe.NextUInt32() & 1023;
    }
};

void ExpectAt(const TGrapePiece& piece, float x, float y)
{
    EXPECT_NEAR(piece.GetPosition().x, x, 1e-4f);
    EXPECT_NEAR(piece.GetPosition().y, y, 1e-4f);
}

TEST_F(GrapePieceTest, APieceShowsItsKindsPictureWithItsPointSixtyAcrossOnThePosition)
{
    RunPieces([](TPlatform*) {
        TGrapePiece merlot(0, TVec2(100, 50));
        const TSpriteRef& sprite = merlot.GetSprite();
        ASSERT_TRUE(sprite);
        ASSERT_TRUE(sprite->GetTexture());
        EXPECT_EQ(sprite->GetTexture()->GetWidth(), 120u);
        EXPECT_EQ(sprite->GetLayer(), 1);
        EXPECT_TRUE(sprite->IsVisible());
        EXPECT_EQ(sprite->mDrawSpec.mOrigin.x, 60.0f);
        EXPECT_EQ(sprite->mDrawSpec.mOrigin.y, 0.0f);
        EXPECT_TRUE(sprite->mDrawSpec.mFlags & kDrawSpecOrigin);
        EXPECT_EQ(sprite->mDrawSpec.mMatrix.m[2][0], 100.0f);
        EXPECT_EQ(sprite->mDrawSpec.mMatrix.m[2][1], 50.0f);
        EXPECT_EQ(sprite->mDrawSpec.mMatrix.m[2][2], 1.0f);
        EXPECT_EQ(merlot.GetKind(), 0);
        // The sprite lies where the piece stands: the picture's top centre.
        TRect bounds;
        sprite->GetBounds(bounds, TDrawSpec(TVec2(0, 0), 1.0f, 1.0f, 0), 0);
        EXPECT_EQ(bounds, TRect(40, 50, 160, 140));

        // A kind without a picture, and an index the file lacks.
        for (uint8_t kind : {uint8_t(1), uint8_t(7), kNoGrapeKind}) {
            TGrapePiece piece(kind, TVec2(0, 0));
            ASSERT_TRUE(piece.GetSprite());
            EXPECT_FALSE(piece.GetSprite()->GetTexture()) << int(kind);
            EXPECT_EQ(piece.GetSprite()->GetLayer(), kind == 1 ? 1 : 0) << int(kind);
        }
    });
}

TEST_F(GrapePieceTest, WithoutRandomPartEachStepIsAnEighthOfTheDistanceAndTheLastLandsOnTheTarget)
{
    RunPieces([](TPlatform* platform) {
        TGrapePiece piece(0, TVec2(20, 30));
        NextRandomPartIs(platform, 0);
        // 80 pixels away: 48 across, 64 down.
        piece.SetTarget(TVec2(68, 94));
        EXPECT_EQ(piece.GetSpeed(), 10.0f);
        for (int step = 1; step <= 7; ++step) {
            SCOPED_TRACE(step);
            EXPECT_TRUE(piece.Step());
            ExpectAt(piece, 20 + 6.0f * float(step), 30 + 8.0f * float(step));
            // The speed stays until the piece arrives.
            EXPECT_EQ(piece.GetSpeed(), 10.0f);
        }
        // The eighth step would reach the target: it lands there exactly.
        EXPECT_FALSE(piece.Step());
        EXPECT_EQ(piece.GetPosition().x, 68.0f);
        EXPECT_EQ(piece.GetPosition().y, 94.0f);
        // Arrived, the speed is only the random part.
        EXPECT_LT(piece.GetSpeed(), 2.5f);
        EXPECT_FALSE(piece.Step());
    });
}

TEST_F(GrapePieceTest, APieceOnItsTargetArrivesAtOnce)
{
    RunPieces([](TPlatform*) {
        TGrapePiece piece(0, TVec2(33, 44));
        EXPECT_FALSE(piece.Step());
        ExpectAt(piece, 33, 44);
        piece.SetPosition(TVec2(5, 5));
        piece.SetTarget(TVec2(5, 5));
        EXPECT_FALSE(piece.Step());
        ExpectAt(piece, 5, 5);
    });
}

TEST_F(GrapePieceTest, TheRandomPartAddsUpToTwoAndAHalfPixelsAndIsDrawnWhenPositionOrTargetIsSet)
{
    RunPieces([](TPlatform* platform) {
        TGrapePiece piece(0, TVec2(0, 0));
        for (uint32_t part : {1023u, 512u, 1u}) {
            NextRandomPartIs(platform, part);
            piece.SetTarget(TVec2(40, 0));
            EXPECT_EQ(piece.GetSpeed(), float(5.0 + part * 2.5 / 1024)) << part;
        }
        uint32_t next = PeekRandomPart(platform);
        piece.SetPosition(TVec2(40, 16));
        EXPECT_EQ(piece.GetSpeed(), float(2.0 + next * 2.5 / 1024));
        // Steps draw nothing until the piece arrives.
        TGrapePiece far(0, TVec2(0, 0));
        far.SetTarget(TVec2(1000, 0));
        uint32_t before = PeekRandomPart(platform);
        EXPECT_TRUE(far.Step());
        EXPECT_EQ(PeekRandomPart(platform), before);
    });
}

TEST_F(GrapePieceTest, CellAndRelease)
{
    RunPieces([](TPlatform*) {
        TGrapePiece piece(0, TVec2(10, 10));
        piece.SetCell({3, 5});
        EXPECT_EQ(piece.GetColumn(), 3);
        piece.GetCell().row = 6;
        EXPECT_EQ(piece.GetCell().row, 6);
        std::weak_ptr<TSprite> sprite = piece.GetSprite();
        piece.SetTarget(TVec2(50, 10));
        piece.Release();
        EXPECT_TRUE(sprite.expired());
        // Released, the piece stands at its target and moves no more.
        EXPECT_FALSE(piece.Step());
        ExpectAt(piece, 50, 10);
    });
}

}  // namespace
