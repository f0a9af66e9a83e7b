// The 2D particle renderer on the software display device: its init text,
// the shared buffers, quad geometry and colours, options, both vertex paths,
// systems larger than one indexed draw, and the test smoke's frames.
#include "ParticleSystemFixture.h"

#include "core/particles/ParticleRandom.h"
#include "core/particles/T2dParticleRenderer.h"
#include "core/particles/TParticleCollection.h"
#include "platform/app/Settings.h"

#include "GoldenImage.h"

#include <cmath>

namespace {

// Tests read results in two ways: from the shared vertex buffer, for exact geometry and packed
// colours, or from the window's pixels, for what reaches the screen.
class T2dParticleRendererTest : public ParticleSystemTest {
protected:
    // One particle's corners as drawn: (x, y) of each vertex of its quad.
    static std::vector<TVec2> Corners(int quad, int perQuad = 4)
    {
        // The buffer is shared by the renderers, so this shows whatever was drawn last. The stride
        // must fit the vertex path in use: four vertices a quad, or six when UsesSixVertices()
        // holds.
        const TVertex* v = T2dParticleRenderer::GetSharedVertices() + quad * perQuad;
        std::vector<TVec2> out;
        for (int i = 0; i < perQuad; ++i)
            out.push_back(TVec2(v[i].x, v[i].y));
        return out;
    }

    void DrawAt(TLuaParticleSystem& system, float x, float y)
    {
        Frame2d([&] { system.Draw(TVec3(x, y, 0.5f)); });
    }

    // A soft round puff: white, its alpha falling from the centre.
    std::string PuffPng(unsigned size)
    {
        std::vector<uint32_t> argb;
        float centre = float(size - 1) / 2;
        for (unsigned y = 0; y < size; ++y)
            for (unsigned x = 0; x < size; ++x) {
                // Distance is scaled so that 1 lies half a pixel beyond the outermost pixel
                // centre. With size 16 the centre is 7.5 and the divisor 8: pixel (7, 7) gets
                // alpha 253, pixel (0, 7) gets 29, and the corner, at about 1.33, gets 0.
                float d = std::hypot(float(x) - centre, float(y) - centre) / (centre + 0.5f);
                // Without the test for d >= 1 the corners would give a negative float, whose
                // conversion to an unsigned integer is undefined.
                auto alpha = uint32_t(d >= 1 ? 0 : 255 * (1 - d * d));
                argb.push_back(alpha << 24 | 0xF0F0E8u);
            }
        return PngOf(size, size, argb);
    }

    // The test smoke after some 40 ms updates, drawn on a dark green ground.
    TPicture SmokeFrame(int updates)
    {
        PutAsset("fx/smoke.lua", ReadFile(VL_PARTICLE_TEST_DIR "/fx/smoke.lua"));
        PutAsset("fx/puff.png", PuffPng(16));
        TLuaParticleSystem smoke;
        // The seed has to follow the system's construction, because the shared generator exists
        // only while some system does. It comes before Load so that random numbers drawn by the
        // script while loading repeat as well.
        ParticleRandom().Seed(2026);
        EXPECT_TRUE(smoke.Load("fx/smoke.lua"));
        for (int i = 0; i < updates; ++i)
            smoke.Update(40);
        Frame2d([&] {
            // The ground covers the whole 64 x 64 picture, so nothing of an earlier frame shows
            // through the translucent puffs.
            Renderer().FillRect(TRect(0, 0, 64, 64), TColor(0.15f, 0.25f, 0.12f, 1.0f));
            smoke.Draw(TVec3(32, 58, 0.5f));
        });
        return Picture(64, 64);
    }
};

TEST_F(T2dParticleRendererTest, TheInitTextAllocatesTheRenderersMembersFirst)
{
    T2dParticleRenderer renderer;
    EXPECT_STREQ(renderer.GetInitScript().CStr(), "pPosition = Allocate(2);\npUp = Allocate(2);\npScale = Allocate(1);\n"
                                                  "pColor = Allocate(4);\npFrame = Allocate(1);\n");
    EXPECT_EQ(renderer.GetValueCount(), 10);
    // In the order of the init text: position at 0, up vector (0, -1) at 2, scale 1 at 4, opaque
    // white at 5 and frame 0 at 9. Other tests index records by these offsets.
    EXPECT_EQ(std::vector<float>(renderer.GetDefaults(), renderer.GetDefaults() + 10),
              (std::vector<float>{0, 0, 0, -1, 1, 1, 1, 1, 1, 0}));
    EXPECT_EQ(renderer.GetTextureSize().x, 1);
}

TEST_F(T2dParticleRendererTest, OptionsSetTheBlendModeWhichEveryDrawSetsBack)
{
    OpenWindow();
    // The option arrives as a float and is cut to an integer, so 2.9 selects mode 2. The name
    // 'other' sets nothing checked here and does not make the load fail.
    ASSERT_TRUE(System().Load("SetNumParticles(1); SetRendererOption1('blendmode', 2.9); SetRendererOption2('other', 1, 1)"));
    auto* renderer = static_cast<T2dParticleRenderer*>(System().GetRenderer());
    EXPECT_EQ(renderer->GetBlendMode(), 2);
    Run("SetBlendMode(kBlendSubtractive)");
    EXPECT_EQ(renderer->GetBlendMode(), 3);
    System().CreateParticles(1);
    DrawAt(System(), 10, 10);
    // The draw used mode 3, so finding the normal mode here shows that it was put back afterwards.
    EXPECT_EQ(State().mBlendMode, kBlendNormal);
}

TEST_F(T2dParticleRendererTest, TheSharedBufferGrowsToTwiceTheLargestCapacity)
{
    OpenWindow();
    TLuaParticleSystem small, large;
    Run(small, "SetNumParticles(100)");
    Run(large, "SetNumParticles(300)");
    small.CreateParticles(1);
    large.CreateParticles(1);
    DrawAt(small, 5, 5);
    // The size follows the capacity, not the one live particle: 100 particles x 4 vertices x 2 is
    // 800, and 300 give 2400 below.
    EXPECT_EQ(T2dParticleRenderer::GetSharedVertexCount(), 800);
    DrawAt(large, 5, 5);
    EXPECT_EQ(T2dParticleRenderer::GetSharedVertexCount(), 2400);
    const TVertex* buffer = T2dParticleRenderer::GetSharedVertices();
    // A smaller system drawn after a larger one must reuse the buffer; an unchanged pointer shows
    // that it was neither shrunk nor reallocated.
    DrawAt(small, 5, 5);
    EXPECT_EQ(T2dParticleRenderer::GetSharedVertices(), buffer);
    EXPECT_EQ(buffer[1].rhw, 0.5f);
    EXPECT_EQ(buffer[1].specular, 0xFFFFFFFFu);
    // Vertex 7 is the last corner of the second quad. Neither system has a second particle, so its
    // texture coordinates were filled in without one being drawn.
    EXPECT_EQ(buffer[7].u, 1);
    EXPECT_EQ(buffer[7].v, 1);
}

TEST_F(T2dParticleRendererTest, QuadsAreTheTextureScaledAndTurnedByTheUpVector)
{
    OpenWindow();
    // The drawn centre is particle position plus system position minus half a pixel, here 3 + 10 -
    // 0.5 = 12.5, so a one-pixel quad spans 12 to 13.
    ASSERT_TRUE(System().Load("SetNumParticles(4); pPosition:Init(Vec2(3, 4))"));
    System().CreateParticles(1);
    DrawAt(System(), 10, 20);
    // Without a texture a particle of scale 1 covers one pixel.
    EXPECT_EQ(Corners(0)[0].x, 12.0f);
    EXPECT_EQ(Corners(0)[3].x, 13.0f);
    System().GetRenderer()->SetTexture(SolidTexture(32, 16, 0xFFFFFFFFu));
    Run("pScale:Anim(2)");
    // An Anim statement changes records during Update, so drawing straight after Run would still
    // show the old scale. The same step follows each change below.
    System().Update(1);
    DrawAt(System(), 10, 20);
    std::vector<TVec2> c = Corners(0);
    // 64 x 32 around (3, 4) + (10, 20) - 0.5.
    EXPECT_EQ(c[0].x, 12.5f - 32);
    EXPECT_EQ(c[0].y, 23.5f - 16);
    EXPECT_EQ(c[3].x, 12.5f + 32);
    EXPECT_EQ(c[3].y, 23.5f + 16);
    Run("pUp:Anim(Vec2(0, -2))");
    System().Update(1);
    DrawAt(System(), 10, 20);
    // The up vector's length scales the quad too: at length 2 the half width of 32 becomes 64.
    EXPECT_EQ(Corners(0)[3].x, 12.5f + 64);
    // A quarter turn clockwise: the top-left corner goes to the top right.
    Run("pUp:Anim(Vec2(1, 0))");
    System().Update(1);
    DrawAt(System(), 10, 20);
    c = Corners(0);
    // The corner's offset from the centre, (-32, -16), turns into (16, -32).
    EXPECT_EQ(c[0].x, 12.5f + 16);
    EXPECT_EQ(c[0].y, 23.5f - 32);
}

TEST_F(T2dParticleRendererTest, ColoursArePackedAndFadedByTheirAlpha)
{
    OpenWindow();
    ASSERT_TRUE(System().Load("SetNumParticles(2); pColor:Init(Color(1, 0.5, 0, 0.5))"));
    System().CreateParticles(1);
    // This is added behind the first Init statement and overrides it for particles created from
    // now on. The first particle keeps its colour, so the buffer holds one quad of each kind.
    Run("pColor:Init(Color(2, -1, 0.2, 7))");
    System().CreateParticles(1);
    DrawAt(System(), 10, 10);
    const TVertex* v = T2dParticleRenderer::GetSharedVertices();
    // Channels are packed as alpha, red, green, blue and cut, not rounded: 0.5 x 255 = 127.5
    // becomes 0x7F. Green keeps its own 0x7F, so alpha is not multiplied into the colour.
    EXPECT_EQ(v[0].diffuse, 0x7FFF7F00u);
    EXPECT_EQ(v[3].diffuse, 0x7FFF7F00u);
    // Out-of-range channels are held at their ends.
    EXPECT_EQ(v[4].diffuse, 0xFFFF0033u);
}

// The last particle of a system larger than one indexed draw can index
// lands on pixel (5, 5), all others off the screen.
TEST_F(T2dParticleRendererTest, SystemsBeyondOneIndexedDrawAreDrawnInChunks)
{
    for (const char* broken : {"0", "1"}) {
        SetSetting("brokenindexedverts", broken);
        OpenWindow();
        TLuaParticleSystem system;
        // At four vertices each, 20000 quads need 80000 vertices, more than the 65536 that a
        // 16-bit index can tell apart.
        ASSERT_TRUE(system.Load("SetNumParticles(20000); pPosition:Init(Vec2(-50, -50))"));
        EXPECT_EQ(static_cast<T2dParticleRenderer*>(system.GetRenderer())->UsesSixVertices(), broken[0] == '1');
        system.CreateParticles(19999);
        // The last particle's centre is 5 + 1 - 0.5 = 5.5, so its one-pixel quad covers exactly 5
        // to 6. A chunk drawn with the wrong vertex offset would leave that pixel black.
        Run(system, "pPosition:Init(Vec2(5, 5)); pColor:Init(Color(1, 0, 0, 1))");
        system.CreateParticles(1);
        Frame2d([&] {
            Renderer().FillRect(TRect(0, 0, 32, 32), TColor(0.0f, 0.0f, 0.0f, 1.0f));
            system.Draw(TVec3(1, 1, 0.5f));
        });
        EXPECT_EQ(Rgb(5, 5), 0xFF0000u) << broken;
        EXPECT_EQ(Rgb(4, 4), 0u) << broken;
        EXPECT_EQ(Rgb(6, 6), 0u) << broken;
    }
}

TEST_F(T2dParticleRendererTest, TheSmokesFirstFramesAreTheSameOnBothPaths)
{
    for (const char* broken : {"0", "1"}) {
        SetSetting("brokenindexedverts", broken);
        OpenWindow(64, 64);
        Renderer().SetTextureFilter(1);
        // Both passes compare with the same stored pictures, which ties the two vertex paths to
        // each other as well as to the reference.
        EXPECT_TRUE(MatchesGolden("core/particles/golden", "smoke_4", SmokeFrame(4))) << broken;
        // This starts again from a new system and the same seed; it does not continue the run of
        // four updates. The picture shows the smoke after 20 x 40 = 800 ms.
        EXPECT_TRUE(MatchesGolden("core/particles/golden", "smoke_20", SmokeFrame(20))) << broken;
    }
}

}  // namespace
