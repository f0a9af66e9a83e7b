// The animation packer: animations packed at build time from SVG frames
// (both forms of one animation, and a masked version 1 file) and packed
// here from PNG frames of known pixels read back into equal records and
// draw equal frames, each frame's pixels around its registration point;
// what the packer refuses.
#include "platform/renderer/TextureFixture.h"

#include "tools/ProgramRun.h"

#include "core/animation/TAnimatedTexture.h"
#include "core/sprites/TDrawSpec.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

constexpr int kScreen = 96;

// The colour of pixel (x, y) of frame image n (n from 1), half transparent
// on its right half.
uint32_t FramePixel(int n, int x, int y)
{
    uint32_t alpha = x >= 4 ? 0x80u : 0xFFu;
    return alpha << 24 | uint32_t(40 * n) << 16 | uint32_t(x * 20) << 8 | uint32_t(y * 30);
}

class VlanimTest : public TextureTest {
protected:
    void SetUp() override { OpenWindow(kScreen, kScreen); }

    static std::string ReadFile(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Copies what the build packed into the assets' "anims" folder.
    void CopyPacked(const char* name)
    {
        fs::create_directories(At("assets/anims"));
        fs::copy_file(fs::path(VL_PACKED_ANIMATION_DIR) / name, At("assets/anims/") + name,
                      fs::copy_options::overwrite_existing);
    }

    // Frame images 1 and 2 of 8 x 6 pixels written as PNG files of the source folder.
    void PutFrames()
    {
        for (int n = 1; n <= 2; ++n) {
            std::vector<uint32_t> words;
            for (int y = 0; y < 6; ++y)
                for (int x = 0; x < 8; ++x)
                    words.push_back(FramePixel(n, x, y));
            mTemp.Write("src/f" + std::to_string(n) + ".png", PngOf(8, 6, words));
        }
    }

    int Pack(const std::vector<std::string>& arguments)
    {
        TProgramRun run(VL_ANIM_TOOL, arguments, {});
        return run.Wait(20000);
    }

    // The back buffer after drawing the frame at the middle of a black screen.
    std::vector<uint32_t> Drawn(const TAnimatedTextureRef& texture, int frame)
    {
        texture->SetCurrentFrame(frame);
        Frame2d([&] {
            Renderer().FillRect(TRect(0, 0, kScreen, kScreen), TColor(0.0f, 0.0f, 0.0f, 1.0f));
            Renderer().SetTextureFilter(0);
            texture->DrawSprite(TDrawSpec(TVec2(48, 48), 1.0f, 1.0f, 0));
        });
        std::vector<uint32_t> pixels;
        for (int y = 0; y < kScreen; ++y)
            for (int x = 0; x < kScreen; ++x)
                pixels.push_back(Rgb(x, y));
        return pixels;
    }

    // Both textures have the same frames and draw each of them alike.
    void ExpectSameFrames(const TAnimatedTextureRef& a, const TAnimatedTextureRef& b)
    {
        ASSERT_EQ(a->GetFrameCount(), b->GetFrameCount());
        for (int frame = 0; frame < a->GetFrameCount(); ++frame) {
            std::vector<uint32_t> drawn = Drawn(a, frame);
            EXPECT_EQ(drawn, Drawn(b, frame)) << "frame " << frame;
            EXPECT_NE(drawn, std::vector<uint32_t>(drawn.size(), 0u)) << "frame " << frame;
        }
    }
};

TEST_F(VlanimTest, TheBuildsPackedFormsOfOneAnimationReadBackAlike)
{
    for (const char* file : {"bounce.xml", "bounce.anm", "bounce.png", "bounce_v1.anm", "bounce_v1.png",
                             "bounce_v1_mask.png"})
        CopyPacked(file);
    BuildAssetIndex();
    TAnimatedTextureRef xml = TAnimatedTexture::Get("anims/bounce.xml", "", "");
    TAnimatedTextureRef anm = TAnimatedTexture::Get("anims/bounce.anm", "", "");
    TAnimatedTextureRef masked = TAnimatedTexture::Get("anims/bounce_v1", "", "");
    ASSERT_TRUE(xml && anm && masked);
    EXPECT_EQ(xml->GetAnimationData(), anm->GetAnimationData());

    const TAnimationData& data = xml->GetAnimationData();
    ASSERT_EQ(data.mFrames.size(), 4u);
    EXPECT_EQ(data.mScript.CStr(), ReadFile(VL_PACKED_ANIMATION_SOURCE "/bounce.lua"));
    // The fourth frame reuses the second image's place with its own point and turn.
    EXPECT_EQ(data.mFrames[3].mX, data.mFrames[1].mX);
    EXPECT_EQ(data.mFrames[3].mRegY, 18);
    EXPECT_EQ(data.mFrames[3].mTransform[0], -1.0f);
    EXPECT_EQ(data.mFrames[2].mTransform[5], -1.0f);
    EXPECT_EQ(data.mFrames[1].mAnchors, (std::vector<TAnimationAnchor>{{"top", 12, 6}}));
    EXPECT_EQ(data.mImageFile, "bounce.png");

    // The masked sheet of version 1 has the same frames, alpha from its mask.
    TAnimationData v1 = masked->GetAnimationData();
    EXPECT_EQ(v1.mMaskFile, "bounce_v1_mask.png");
    v1.mImageFile = data.mImageFile;
    v1.mMaskFile = data.mMaskFile;
    EXPECT_EQ(v1, data);
    ExpectSameFrames(xml, anm);
    ExpectSameFrames(xml, masked);
}

TEST_F(VlanimTest, PackedFramesKeepTheirPixelsAroundTheirRegistrationPoints)
{
    PutFrames();
    mTemp.Write("src/walk.xml",
                "<animation regx=\"2\" regy=\"5\">\n"
                "  <frame image=\"f1\"/>\n"
                "  <frame image=\"f2.png\" regx=\"7\" regy=\"0\" alpha=\"0.5\" xform=\"2 0 0 2\">\n"
                "    <anchor name=\"hand\" x=\"1\" y=\"2\"/>\n"
                "  </frame>\n"
                "  <frame image=\"f1\"/>\n"
                "</animation>\n");
    ASSERT_EQ(Pack({"--xml", "--anm", "2", "--out", At("assets/anims/walk"), At("src/walk.xml")}), 0);
    BuildAssetIndex();
    TAnimatedTextureRef xml = TAnimatedTexture::Get("anims/walk.xml", "", "");
    TAnimatedTextureRef anm = TAnimatedTexture::Get("anims/walk.anm", "", "");
    ASSERT_TRUE(xml && anm);
    EXPECT_EQ(xml->GetAnimationData(), anm->GetAnimationData());
    const TAnimationData& data = xml->GetAnimationData();
    // Without a script element both forms make the default one.
    EXPECT_EQ(data.mScript, "function DoAnim()\n    delay(60);\n    frames{1,2,3};\nend\n");
    ASSERT_EQ(data.mFrames.size(), 3u);
    EXPECT_EQ(data.mFrames[2].mRegX, 7);
    EXPECT_EQ(data.mFrames[2].mX, data.mFrames[0].mX);
    EXPECT_FLOAT_EQ(data.mFrames[1].mAlpha, 0.5f);
    EXPECT_EQ(data.mFrames[1].mTransform[3], 2.0f);
    EXPECT_EQ(data.mFrames[1].mTransform[4], 0.0f);
    ExpectSameFrames(xml, anm);

    // The first frame: its pixel (2, 5) on (48, 48), blended over black.
    std::vector<uint32_t> first = Drawn(xml, 0);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x) {
            uint32_t source = FramePixel(1, x, y), alpha = source >> 24, want = 0;
            for (int shift = 0; shift < 24; shift += 8)
                want |= (2 * ((source >> shift & 0xFF) * alpha) + 255) / 510 << shift;
            EXPECT_EQ(first[size_t(43 + y) * kScreen + size_t(46 + x)], want) << x << "," << y;
        }
    EXPECT_EQ(first[size_t(42) * kScreen + 46], 0u);
}

TEST_F(VlanimTest, ScriptsKeepEveryByteAndMasksGoBesideTheSheet)
{
    PutFrames();
    const std::string script = "-- a comment ends at its line\nfunction DoAnim()\n\tframes{2, 1} -- <&>\"'\nend\n";
    mTemp.Write("src/go.lua", script);
    mTemp.Write("src/go.xml", "<animation><frame image=\"f1\"/><frame image=\"f2\"/><script file=\"go.lua\"/>"
                              "</animation>");
    ASSERT_EQ(Pack({"--xml", "--anm", "1", "--mask", "--out", At("assets/go"), At("src/go.xml")}), 0);
    EXPECT_TRUE(fs::exists(At("assets/go_mask.png")));
    BuildAssetIndex();
    TAnimatedTextureRef xml = TAnimatedTexture::Get("go.xml", "", "");
    TAnimatedTextureRef anm = TAnimatedTexture::Get("go.anm", "", "");
    ASSERT_TRUE(xml && anm);
    EXPECT_EQ(xml->GetScript().CStr(), script);
    EXPECT_EQ(xml->GetAnimationData(), anm->GetAnimationData());
    EXPECT_EQ(xml->GetAnimationData().mMaskFile, "go_mask.png");
    ExpectSameFrames(xml, anm);
}

TEST_F(VlanimTest, ThePackerRefusesWhatItCannotWriteFaithfully)
{
    PutFrames();
    mTemp.Write("src/alpha.xml", "<animation><frame image=\"f1\" alpha=\"0.5\"/></animation>");
    mTemp.Write("src/missing.xml", "<animation><frame image=\"f1\"/><frame image=\"nothing\"/></animation>");
    mTemp.Write("src/empty.xml", "<animation/>");
    struct Case {
        std::vector<std::string> arguments;
        int status;
    };
    const Case cases[] = {
        // Version 1 keeps no frame alpha.
        {{"--anm", "1", "--out", At("out/a"), At("src/alpha.xml")}, 1},
        {{"--xml", "--out", At("out/b"), At("src/missing.xml")}, 1},
        {{"--xml", "--out", At("out/c"), At("src/empty.xml")}, 1},
        {{"--xml", "--out", At("out/d"), At("src/none.xml")}, 1},
        // No form, no output, a version that does not exist.
        {{"--out", At("out/e"), At("src/alpha.xml")}, 2},
        {{"--xml", At("src/alpha.xml")}, 2},
        {{"--anm", "3", "--out", At("out/f"), At("src/alpha.xml")}, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Pack(c.arguments), c.status) << c.arguments.back();
    EXPECT_FALSE(fs::exists(At("out/a.anm")));
    EXPECT_FALSE(fs::exists(At("out/b.xml")));
}

}  // namespace
