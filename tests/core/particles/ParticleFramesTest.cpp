// Particles drawn from the frames of an animated texture: each quad picks
// its frame's rectangle of the sheet, a frame outside the animation draws
// an empty rectangle, "animatedparticles" sizes and aligns quads by their
// frames, and the test sparks' frames on both vertex paths.
#include "ParticleSystemFixture.h"

#include "core/animation/AnimationAssetKind.h"
#include "core/animation/TAnimatedTexture.h"
#include "core/particles/ParticleRandom.h"
#include "core/particles/T2dParticleRenderer.h"
#include "platform/app/Settings.h"

#include "GoldenImage.h"

namespace {

class ParticleFramesTest : public ParticleSystemTest {
protected:
    // Asset maps load animations as the platform has them do.
    ParticleFramesTest() { RegisterAnimationAssetKind(); }

    // A 24 x 8 sheet: an 8 x 8 white frame, a 6 x 6 orange one and a 4 x 4
    // red one side by side, transparent around them.
    void PutSparkAnimation(const std::string& folder, const std::string& regs)
    {
        std::vector<uint32_t> argb(24 * 8, 0);
        auto fill = [&](int x0, int size, uint32_t colour) {
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x)
                    argb[size_t(y) * 24 + size_t(x0 + x)] = colour;
        };
        fill(0, 8, 0xFFFFFFF0u);
        fill(8, 6, 0xFFFFA030u);
        fill(16, 4, 0xFFE02010u);
        PutAsset(folder + "spark.png", PngOf(24, 8, argb));
        PutAsset(folder + "spark.xml", "<sequence><img name=\"spark.png\"/><framelist>" + regs +
                                           "</framelist></sequence>");
    }

    static std::string CentredFrames()
    {
        return "<frame x=\"0\" y=\"0\" w=\"8\" h=\"8\" regx=\"4\" regy=\"4\"/>"
               "<frame x=\"8\" y=\"0\" w=\"6\" h=\"6\" regx=\"3\" regy=\"3\"/>"
               "<frame x=\"16\" y=\"0\" w=\"4\" h=\"4\" regx=\"2\" regy=\"2\"/>";
    }

    // The surface that holds the animation's sheet.
    static float SheetWidth(const char* name) { return float(TAnimatedTexture::Get(name, "", "")->GetSurfaceSize().x); }
    static float SheetHeight(const char* name) { return float(TAnimatedTexture::Get(name, "", "")->GetSurfaceSize().y); }

    static const TVertex* Quad(int index) { return T2dParticleRenderer::GetSharedVertices() + 4 * index; }

    // Makes one particle per frame number given, in order, and draws them.
    void DrawFrames(TLuaParticleSystem& system, const std::vector<std::string>& frames)
    {
        for (const std::string& frame : frames) {
            Run(system, "pFrame:Init(" + frame + ")");
            system.CreateParticles(1);
        }
        Frame2d([&] { system.Draw(TVec3(16, 16, 0.5f)); });
    }
};

TEST_F(ParticleFramesTest, EachParticleDrawsTheFrameItsNumberNames)
{
    OpenWindow();
    PutSparkAnimation("fx/", CentredFrames());
    ASSERT_TRUE(System().Load("SetNumParticles(8); SetTexture('fx/spark.xml')"));
    DrawFrames(System(), {"0", "1", "2.9", "3", "-1", "Value(0) / 0", "1e30"});
    auto* renderer = static_cast<T2dParticleRenderer*>(System().GetRenderer());
    EXPECT_EQ(renderer->GetTextureSize().x, 8);
    float sw = SheetWidth("fx/spark.xml"), sh = SheetHeight("fx/spark.xml");
    // Frame 1: (8, 0) to (14, 6) of the sheet, on corners TL, TR, BL, BR.
    const TVertex* q = Quad(1);
    EXPECT_FLOAT_EQ(q[0].u, 8 / sw);
    EXPECT_FLOAT_EQ(q[1].u, 14 / sw);
    EXPECT_FLOAT_EQ(q[0].v, 0);
    EXPECT_FLOAT_EQ(q[3].v, 6 / sh);
    // 2.9 truncates to frame 2.
    EXPECT_FLOAT_EQ(Quad(2)[3].u, 20 / sw);
    // Frames 3 and -1 and a huge number are outside: an empty rectangle; NaN is frame 0.
    for (int outside : {3, 4, 6})
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(Quad(outside)[i].u + Quad(outside)[i].v, 0.0f) << outside;
    EXPECT_FLOAT_EQ(Quad(5)[3].u, 8 / sw);
    // Without "animatedparticles" every quad has the size of the texture: 8 x 8.
    EXPECT_FLOAT_EQ(Quad(2)[3].x - Quad(2)[0].x, 8);
}

TEST_F(ParticleFramesTest, OwnFrameSizesStayAlignedWithTheFirstFrame)
{
    SetSetting("animatedparticles", "1");
    OpenWindow();
    // Frame 1 has its registration point at its corner; frame 2 is centred.
    PutSparkAnimation("", "<frame x=\"0\" y=\"0\" w=\"8\" h=\"8\" regx=\"4\" regy=\"4\"/>"
                          "<frame x=\"8\" y=\"0\" w=\"6\" h=\"6\" regx=\"0\" regy=\"0\"/>"
                          "<frame x=\"16\" y=\"0\" w=\"4\" h=\"4\" regx=\"2\" regy=\"2\"/>");
    ASSERT_TRUE(System().Load("SetNumParticles(4); SetTexture('spark.xml'); pScale:Init(2)"));
    DrawFrames(System(), {"0", "1", "2"});
    // Centres: 16 - 0.5 for frame 0; frame 1 moved by ((4 - 0) + (6 - 8) / 2) x 2 = 6.
    EXPECT_FLOAT_EQ(Quad(0)[0].x, 15.5f - 8);
    EXPECT_FLOAT_EQ(Quad(0)[3].x, 15.5f + 8);
    EXPECT_FLOAT_EQ(Quad(1)[0].x, 15.5f + 6 - 6);
    EXPECT_FLOAT_EQ(Quad(1)[3].x, 15.5f + 6 + 6);
    EXPECT_FLOAT_EQ(Quad(1)[0].y, 15.5f + 6 - 6);
    // Frame 2: ((4 - 2) + (4 - 8) / 2) x 2 = 0, a 4 x 4 frame twice as large.
    EXPECT_FLOAT_EQ(Quad(2)[0].x, 15.5f - 4);
    EXPECT_FLOAT_EQ(Quad(2)[3].y, 15.5f + 4);
}

TEST_F(ParticleFramesTest, APlainTextureAfterAnAnimationDrawsItsWholeTexture)
{
    OpenWindow();
    PutSparkAnimation("", CentredFrames());
    TLuaParticleSystem sparks, plain;
    ASSERT_TRUE(sparks.Load("SetNumParticles(4); SetTexture('spark.xml')"));
    ASSERT_TRUE(plain.Load("SetNumParticles(4)"));
    DrawFrames(sparks, {"1"});
    EXPECT_FLOAT_EQ(Quad(0)[1].u, 14 / SheetWidth("spark.xml"));
    plain.GetRenderer()->SetTexture(SolidTexture(4, 4, 0xFFFFFFFFu));
    DrawFrames(plain, {"1"});
    EXPECT_EQ(Quad(0)[1].u, 1);
    EXPECT_EQ(Quad(0)[2].v, 1);
}

TEST_F(ParticleFramesTest, TheSparksFramesAreTheSameOnBothPaths)
{
    for (const char* broken : {"0", "1"}) {
        SetSetting("brokenindexedverts", broken);
        OpenWindow(64, 64);
        PutSparkAnimation("fx/", CentredFrames());
        PutAsset("fx/sparks.lua", ReadFile(VL_PARTICLE_TEST_DIR "/fx/sparks.lua"));
        for (int updates : {2, 6}) {
            TLuaParticleSystem sparks;
            ParticleRandom().Seed(7);
            ASSERT_TRUE(sparks.Load("fx/sparks.lua"));
            for (int i = 0; i < updates; ++i)
                sparks.Update(40);
            Frame2d([&] {
                Renderer().FillRect(TRect(0, 0, 64, 64), TColor(0.08f, 0.06f, 0.12f, 1.0f));
                sparks.Draw(TVec3(32, 40, 0.5f));
            });
            EXPECT_TRUE(MatchesGolden("core/particles/golden", "sparks_" + std::to_string(updates), Picture(64, 64)))
                << broken;
        }
    }
}

}  // namespace
