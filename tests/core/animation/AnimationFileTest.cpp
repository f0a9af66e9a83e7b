// The two file forms of an animation read into the animation record: the
// default script, what XML frames take from the frame before them, the
// ".anm" versions, missing chunks, the XML reader's log lines, damaged
// ".anm" files whose counts claim more than the file holds, and which file
// a name finds.
#include "AnimationFixture.h"

#include "core/xml/Zxml.h"

namespace {

// GoogleTest constructs a new fixture for each test, so the sheet is already on disk before a test
// body writes any animation that names it.
class AnimationFileTest : public AnimationTest {
protected:
    AnimationFileTest() { PutSheet("anims/sheet.png"); }

    // The name is given without an extension, so each load also goes through the search that turns
    // it into the file just written. Tests give each load a name of its own, so that no load is
    // answered by an animation still alive from an earlier one.
    TAnimatedTextureRef Load(const std::string& name, const std::string& file, const std::string& bytes)
    {
        PutAsset(file, bytes);
        return TAnimatedTexture::Get(name.c_str(), "", "");
    }

    // One frame record of an ".anm" file.
    static void AnmFrame(AnmBytes& bytes, int version, std::initializer_list<int32_t> regXYWH, float alpha,
                         const float transform[6], const std::string& image,
                         const std::vector<TAnimationAnchor>& anchors = {})
    {
        // The record starts with the registration point, then the rectangle: {10, 11, 64, 0, 32,
        // 32} is regX 10, regY 11, x 64, y 0, width 32, height 32.
        bytes.Ints(regXYWH);
        // Version 1 records have no alpha field. Writing one would shift all later fields by four
        // bytes, so the caller's value is dropped.
        if (version > 1)
            bytes.Float(alpha);
        for (int i = 0; i < 6; ++i)
            bytes.Float(transform[i]);
        // An anchor is stored as x, y, name, while TAnimationAnchor's braces take the name first.
        bytes.Str(image).Int(int32_t(anchors.size()));
        for (const TAnimationAnchor& anchor : anchors)
            bytes.Int(anchor.mX).Int(anchor.mY).Str(anchor.mName.CStr());
    }

    // The first number marks a frame without a transform. The other five are still written, since
    // a record holds six floats either way.
    static constexpr float kNone[6] = {kNoFrameTransform, 0, 0, 0, 0, 0};
};

TEST_F(AnimationFileTest, WithoutAScriptBothFormsGetTheDefaultDoAnim)
{
    // The comparison is exact, spaces and line ends included. The script counts frames from 1,
    // although mFrames is indexed from 0.
    const char* threeFrames = "function DoAnim()\n    delay(60);\n    frames{1,2,3};\nend\n";
    TAnimatedTextureRef xml = Load("anims/a", "anims/a.xml",
                                   Xml("<frame x='0' w='8' h='8'/><frame x='8' w='8' h='8'/><frame x='16' w='8' h='8'/>"));
    ASSERT_TRUE(xml);
    EXPECT_EQ(xml->GetScript(), threeFrames);

    AnmBytes anm = AnmBytes::Head(2);
    anm.Tag("FRMS").Int(3);
    // Only x changes, giving 0, 8 and 16, the same rectangles as the XML frames above.
    for (int i = 0; i < 3; ++i)
        AnmFrame(anm, 2, {0, 0, 8 * i, 0, 8, 8}, 1.0f, kNone, "f");
    TAnimatedTextureRef chunked = Load("anims/b", "anims/b.anm", anm.mBytes);
    ASSERT_TRUE(chunked);
    EXPECT_EQ(chunked->GetScript(), threeFrames);

    // No frames at all: a DoAnim that only sets the delay.
    AnmBytes empty = AnmBytes::Head(2);
    empty.Tag("FRMS").Int(0);
    TAnimatedTextureRef none = Load("anims/c", "anims/c.anm", empty.mBytes);
    ASSERT_TRUE(none);
    EXPECT_EQ(none->GetScript(), "function DoAnim()\n    delay(60);\nend\n");
    EXPECT_EQ(none->GetFrameCount(), 0);
}

TEST_F(AnimationFileTest, TheScriptElementGivesItsAttributeOrItsTextEvenWhenEmpty)
{
    struct Case {
        const char* element;
        const char* script;
    };
    // A non-empty attribute wins over the element's text, and an empty one counts as absent, so
    // the text is taken. An empty script element still counts as a script: the result is an empty
    // string, not the default DoAnim.
    const Case cases[] = {
        {"<script></script>", ""},
        {"<script/>", ""},
        {"<script luascript='function DoAnim() end'>ignored</script>", "function DoAnim() end"},
        {"<script luascript=''>function Go() end</script>", "function Go() end"},
    };
    int n = 0;
    for (const Case& c : cases) {
        std::string name = "anims/s" + std::to_string(n++);
        // The element goes in as Xml's extra text, which places it after the frame list but still
        // inside the sequence. Xml also turns the single quotes into the double quotes the reader
        // needs.
        TAnimatedTextureRef texture = Load(name, name + ".xml", Xml("<frame w='8' h='8'/>", c.element));
        ASSERT_TRUE(texture) << c.element;
        EXPECT_EQ(texture->GetScript(), c.script) << c.element;
    }
}

TEST_F(AnimationFileTest, AnXmlFrameTakesTheRegistrationPointAndTransformOfTheFrameBefore)
{
    // The second frame sets what the third must inherit, and the fourth overrides both again. The
    // element that is not a frame sits between them to show that it neither counts as a frame nor
    // breaks the inheritance.
    TAnimatedTextureRef texture = Load("anims/r", "anims/r.xml",
                                       Xml("<frame x='1' y='2' w='40' h='30' alpha='0.25'/>\n"
                                           "<frame w='8' h='8' regx='5' regy='6' xform='1 0.5 -0.5 1 3 4'>\n"
                                           "  <anchor name='hand' x='7' y='-2'/><other/><anchor name='foot'/>\n"
                                           "</frame>\n"
                                           "<frame w='8' h='9'/>\n"
                                           "<notaframe w='99'/>\n"
                                           "<frame w='8' h='8' regx=' -7' xform='2 0 0 2'/>\n"));
    ASSERT_TRUE(texture);
    const TAnimationData& data = texture->GetAnimationData();
    ASSERT_EQ(data.mFrames.size(), 4u);
    const TAnimationFrame& first = data.mFrames[0];
    // With no frame before it, the first frame's registration point starts at 0, 0. It does not
    // take the 3, 4 of the img element.
    EXPECT_EQ(std::vector<int>({first.mX, first.mY, first.mW, first.mH, first.mRegX, first.mRegY}),
              std::vector<int>({1, 2, 40, 30, 0, 0}));
    EXPECT_FLOAT_EQ(first.mAlpha, 0.25f);
    EXPECT_FALSE(first.HasTransform());

    const TAnimationFrame& second = data.mFrames[1];
    EXPECT_EQ(second.mRegX, 5);
    EXPECT_EQ(second.mRegY, 6);
    // Alpha is not inherited: the frame before has 0.25, yet a frame without the attribute gets 1.
    EXPECT_FLOAT_EQ(second.mAlpha, 1.0f);
    const float expected[6] = {1, 0.5f, -0.5f, 1, 3, 4};
    EXPECT_TRUE(std::equal(second.mTransform, second.mTransform + 6, expected));
    // The unknown element between the two anchors is skipped, and the anchor without x and y lands
    // at 0, 0.
    ASSERT_EQ(second.mAnchors.size(), 2u);
    EXPECT_EQ(second.mAnchors[0], (TAnimationAnchor{"hand", 7, -2}));
    EXPECT_EQ(second.mAnchors[1], (TAnimationAnchor{"foot", 0, 0}));

    // This frame gives neither regx nor xform, so both come from the second frame. Its anchors are
    // not compared here.
    const TAnimationFrame& third = data.mFrames[2];
    EXPECT_EQ(third.mRegX, 5);
    EXPECT_EQ(third.mRegY, 6);
    EXPECT_TRUE(std::equal(third.mTransform, third.mTransform + 6, expected));

    // Four numbers fill the linear part; regy without regx is not read.
    const TAnimationFrame& fourth = data.mFrames[3];
    // The blank before the number is accepted. As this frame has a regx of its own, nothing is
    // inherited, and the missing regy becomes 0 instead of the 6 of the frame before.
    EXPECT_EQ(fourth.mRegX, -7);
    EXPECT_EQ(fourth.mRegY, 0);
    const float scaled[6] = {2, 0, 0, 2, 0, 0};
    EXPECT_TRUE(std::equal(fourth.mTransform, fourth.mTransform + 6, scaled));
    // Both maxima come from the first frame, 40 by 30. The skipped element's width of 99 must not
    // show up here.
    EXPECT_EQ(data.mWidestFrame, 40);
    EXPECT_EQ(data.mTallestFrame, 30);
    // This is the point of the img element, which stays apart from the points of the frames.
    EXPECT_EQ(texture->GetRegPoint().x, 3);
    EXPECT_EQ(texture->GetRegPoint().y, 4);
    EXPECT_EQ(data.mImageWidth, 96);
}

TEST_F(AnimationFileTest, Version1ReadsFourMoreImageFloatsAndNoFrameAlphaVersion2AnAlphaPerFrame)
{
    const float shift[6] = {1, 0, 0, 1, 2, 3};
    const std::vector<TAnimationAnchor> anchors = {{"tip", 4, 5}, {"", -1, 0}};
    // Both versions get the same arguments. AnmBytes::Head adds the four floats for version 1 and
    // AnmFrame adds the alpha for version 2, so the expectations below differ only in alpha.
    for (int version : {1, 2}) {
        AnmBytes bytes = AnmBytes::Head(version);
        bytes.Tag("FRMS").Int(2);
        AnmFrame(bytes, version, {10, 11, 64, 0, 32, 32}, 0.5f, shift, "one", anchors);
        AnmFrame(bytes, version, {1, 2, 0, 0, 16, 8}, 0.75f, kNone, "two");
        bytes.Tag("SCRP").Str("function DoAnim() end");
        std::string name = "anims/v" + std::to_string(version);
        TAnimatedTextureRef texture = Load(name, name + ".anm", bytes.mBytes);
        ASSERT_TRUE(texture) << version;
        const TAnimationData& data = texture->GetAnimationData();
        // In version 1 the four extra floats stand between the image numbers and this name. A
        // reader that did not step over them would take a float's bits for the length of the name.
        EXPECT_EQ(data.mImageFile, "sheet.png");
        EXPECT_EQ(data.mRegX, 3);
        EXPECT_EQ(data.mImageHeight, 32);
        ASSERT_EQ(data.mFrames.size(), 2u) << version;
        // The expected frame starts from the record's defaults and sets only what differs. mY is
        // left alone because the file holds 0 there.
        TAnimationFrame first;
        first.mRegX = 10, first.mRegY = 11, first.mX = 64, first.mW = 32, first.mH = 32;
        std::copy(shift, shift + 6, first.mTransform);
        first.mAnchors = anchors;
        // The 0.5 passed to AnmFrame never reaches a version 1 file, so the frame keeps full
        // alpha.
        first.mAlpha = version == 1 ? 1.0f : 0.5f;
        EXPECT_EQ(data.mFrames[0], first) << version;
        EXPECT_FLOAT_EQ(data.mFrames[1].mAlpha, version == 1 ? 1.0f : 0.75f);
        EXPECT_FALSE(data.mFrames[1].HasTransform());
        EXPECT_EQ(data.mScript, "function DoAnim() end");
    }
}

TEST_F(AnimationFileTest, TheXmlReaderSaysWhatIsMissing)
{
    struct Case {
        const char* text;
        const char* line;
    };
    // The digit in each expected line is the position of the case, because the loop numbers the
    // names from 0. A case put in the middle means renumbering those after it.
    const Case cases[] = {
        {"<animation/>", "Animation anims/x0 does not contain a sequence node"},
        {"<sequence><framelist><frame w='1' h='1'/></framelist></sequence>",
         "Animation anims/x1 does not contain an img node"},
        {"<sequence><img name='sheet.png'/></sequence>", "Animation anims/x2 does not contain a framelist node"},
        {"<sequence><img name='sheet.png'/><framelist><other/></framelist></sequence>",
         "Animation anims/x3 does not contain any frames!"},
    };
    int n = 0;
    for (const Case& c : cases) {
        std::string name = "anims/x" + std::to_string(n++);
        EXPECT_FALSE(Load(name, name + ".xml", Quoted(c.text))) << c.text;
        EXPECT_TRUE(LogHas(c.line)) << c.line;
        // A failed load leaves nothing alive under its key.
        EXPECT_FALSE(assets.Find((name + "::").c_str()));
    }
    // The rest is still read: a missing img does not hide a missing framelist.
    EXPECT_FALSE(Load("anims/y", "anims/y.xml", "<sequence/>"));
    EXPECT_TRUE(LogHas("Animation anims/y does not contain an img node"));
    EXPECT_TRUE(LogHas("Animation anims/y does not contain a framelist node"));
}

TEST_F(AnimationFileTest, DamagedAnmFilesFailWithoutReadingWhatTheirCountsClaim)
{
    struct Case {
        const char* what;
        std::string bytes;
        const char* line;  // null: a silent failure
    };
    const float none[6] = {kNoFrameTransform, 0, 0, 0, 0, 0};
    // One record is written whatever the count says, so any count above 1 claims more than the
    // file holds.
    auto frames = [&](int32_t count) {
        AnmBytes bytes = AnmBytes::Head(2);
        bytes.Tag("FRMS").Int(count);
        AnmFrame(bytes, 2, {0, 0, 0, 0, 8, 8}, 1.0f, none, "f");
        return bytes.mBytes;
    };
    // One frame with a single anchor, 1, 2, "a", whatever count stands before it. The frame is
    // written by hand because AnmFrame would store the true number of anchors.
    auto anchors = [&](int32_t count) {
        AnmBytes bytes = AnmBytes::Head(2);
        bytes.Tag("FRMS").Int(1).Ints({0, 0, 0, 0, 8, 8}).Float(1.0f);
        for (float value : none)
            bytes.Float(value);
        bytes.Str("f").Int(count).Ints({1, 2}).Str("a");
        return bytes.mBytes;
    };
    AnmBytes longName;
    // The four fields take 16 bytes, and 16 + 0x7FFFFFF0 is 0x80000000, one more than an int32_t
    // can hold. A bounds check that added position and length in 32 signed bits would wrap and let
    // the length through.
    longName.Tag("ANIM").Int(0).Int(2).Int(0x7FFFFFF0);
    AnmBytes longImage;
    // The header and image numbers are whole here, so the reader gets as far as the image name
    // before it meets a length of 1 << 30 with nothing behind it.
    longImage.Tag("ANIM").Int(0).Int(2).Str("s").Str("s").Tag("IMGN").Ints({0, 0, 0, 0}).Int(1 << 30);
    AnmBytes longScript = AnmBytes::Head(2);
    // The 100 is read as the script's length. What follows is only 5 bytes, the length word and
    // the letter of Str("x").
    longScript.Tag("FRMS").Int(0).Tag("SCRP").Int(100).Str("x");
    AnmBytes wrongTag = AnmBytes::Head(2);
    wrongTag.Tag("FRMZ").Int(0);
    // Cases with a line are damaged in a count or a length. The last three fail at a tag or on an
    // empty file, and those failures are not logged.
    const Case cases[] = {
        {"a billion frames", frames(1000000000), "Animation anims/d0: damaged .anm file (frame count)"},
        {"two frames, one there", frames(2), "Animation anims/d1: damaged .anm file (frame count)"},
        {"a huge anchor count", anchors(0x10000000), "Animation anims/d2: damaged .anm file (anchor count)"},
        {"two anchors, one there", anchors(2), "Animation anims/d3: damaged .anm file (anchor count)"},
        {"a sequence name longer than the file", longName.mBytes,
         "Animation anims/d4: damaged .anm file (sequence name)"},
        {"an image name longer than the file", longImage.mBytes, "Animation anims/d5: damaged .anm file (image name)"},
        {"a script longer than the file", longScript.mBytes, "Animation anims/d6: damaged .anm file (script)"},
        {"a wrong chunk tag", wrongTag.mBytes, nullptr},
        {"no ANIM tag", "MINA", nullptr},
        {"nothing", "", nullptr},
    };
    int n = 0;
    for (const Case& c : cases) {
        std::string name = "anims/d" + std::to_string(n++);
        EXPECT_FALSE(Load(name, name + ".anm", c.bytes)) << c.what;
        if (c.line)
            EXPECT_TRUE(LogHas(c.line)) << c.what;
    }
    // These are the names of the last three cases, by position. The colon matches the form of the
    // damage lines, so a new case before them moves these numbers too.
    for (const char* silent : {"anims/d7:", "anims/d8:", "anims/d9:"})
        EXPECT_FALSE(LogHas(silent)) << silent;
}

TEST_F(AnimationFileTest, AFrameBeyondAnySheetFailsTheLoadInEitherForm)
{
    // Measuring these would overflow (a rectangle's right edge, its bounds).
    struct Case {
        const char* what;
        // The list does not own its numbers. Brace-initialising the array below keeps them alive
        // as long as the array itself, which copying the cases into a longer-lived container would
        // not.
        std::initializer_list<int32_t> regXYWH;
        const char* xmlFrame;
    };
    // In the first case x plus width is 4000000000, beyond the 2147483647 of an int32_t. In the
    // last, the right bound is the width less the registration point, 8 + 2147483647, which is too
    // large as well.
    const Case cases[] = {
        {"a far right edge", {0, 0, 2000000000, 0, 2000000000, 8}, "<frame x='2000000000' w='2000000000' h='8'/>"},
        {"a negative width", {0, 0, 0, 0, -8, 8}, "<frame w='-8' h='8'/>"},
        {"a negative height", {0, 0, 0, 0, 8, -1}, "<frame w='8' h='-1'/>"},
        {"a far registration point", {-2147483647, 0, 0, 0, 8, 8}, "<frame w='8' h='8' regx='-2147483647'/>"},
    };
    int n = 0;
    for (const Case& c : cases) {
        std::string name = "anims/far" + std::to_string(n++);
        AnmBytes anm = AnmBytes::Head(2);
        anm.Tag("FRMS").Int(2);
        // A good frame goes first so that the bad one is frame 1, which shows that the log counts
        // from 0 and that one bad frame is enough to fail the whole load.
        AnmFrame(anm, 2, {0, 0, 0, 0, 8, 8}, 1.0f, kNone, "f");
        AnmFrame(anm, 2, c.regXYWH, 1.0f, kNone, "f");
        EXPECT_FALSE(Load(name, name + ".anm", anm.mBytes)) << c.what;
        EXPECT_TRUE(LogHas("Animation " + name + ": frame 1 lies outside any sheet")) << c.what;
        // The added letter gives the XML form its own name, and so its own log line. Without it
        // the line logged for the ".anm" form would satisfy the check.
        EXPECT_FALSE(Load(name + "x", name + "x.xml", Xml(std::string("<frame w='8' h='8'/>") + Quoted(c.xmlFrame))))
            << c.what;
        EXPECT_TRUE(LogHas("Animation " + name + "x: frame 1 lies outside any sheet")) << c.what;
    }
    // The largest frame that may be is read.
    AnmBytes edge = AnmBytes::Head(2);
    edge.Tag("FRMS").Int(1);
    // Each field is at 1 << 24 in size or at 0, so a height of 0 is allowed too.
    AnmFrame(edge, 2, {-(1 << 24), 1 << 24, 1 << 24, 0, 1 << 24, 0}, 1.0f, kNone, "f");
    TAnimatedTextureRef texture = Load("anims/edge", "anims/edge.anm", edge.mBytes);
    ASSERT_TRUE(texture);
    // The bounds are the rectangle moved by minus the registration point. Left is 1 << 24 and
    // right is that plus the width, 1 << 25. Top is -(1 << 24), and bottom is the same because the
    // height is 0.
    EXPECT_EQ(texture->GetFrameBounds(0), TRect(1 << 24, -(1 << 24), 1 << 25, -(1 << 24)));
}

TEST_F(AnimationFileTest, AnmFieldsPastTheEndReadAsZeroAndTextStopsAtANul)
{
    // The file ends after the frame chunk's tag: no frames, the default script.
    AnmBytes cut = AnmBytes::Head(2);
    // The frame count is missing and reads as 0, which is a valid empty list. Only a count that
    // claims too much is damage.
    cut.Tag("FRMS");
    TAnimatedTextureRef texture = Load("anims/cut", "anims/cut.anm", cut.mBytes);
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->GetFrameCount(), 0);
    EXPECT_EQ(texture->GetScript(), "function DoAnim()\n    delay(60);\nend\n");

    AnmBytes nul = AnmBytes::Head(2);
    // The explicit length of 9 covers four characters, the NUL and four more. Without it
    // std::string would stop at the NUL, and the file would not hold the text behind it.
    nul.Tag("FRMS").Int(0).Tag("SCRP").Str(std::string("go()\0rest", 9));
    texture = Load("anims/nul", "anims/nul.anm", nul.mBytes);
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->GetScript(), "go()");
}

TEST_F(AnimationFileTest, AZxmlPackedXmlFileReadsAsItsText)
{
    std::string text = Xml("<frame x='8' w='8' h='4' regx='1' regy='2'/><frame w='8' h='4'/>",
                           "<script>function DoAnim() end</script>");
    // The two forms get different names so that the second load reads its own file instead of
    // sharing the first one's asset.
    TAnimatedTextureRef plain = Load("anims/plain", "anims/plain.xml", text);
    std::vector<char> block = PackZxml(text.data(), text.size());
    // Built from a range, the string keeps any zero bytes of the packed block.
    TAnimatedTextureRef packed = Load("anims/packed", "anims/packed.xml", std::string(block.begin(), block.end()));
    ASSERT_TRUE(plain && packed);
    EXPECT_EQ(packed->GetAnimationData(), plain->GetAnimationData());
    EXPECT_EQ(packed->GetFrameCount(), 2);
}

TEST_F(AnimationFileTest, ABareNameFindsTheXmlFormBeforeTheAnmForm)
{
    // The XML form has one frame and the ".anm" form none, so the frame count tells which file was
    // read.
    PutAsset("anims/both.xml", Xml("<frame w='1' h='1'/>"));
    AnmBytes anm = AnmBytes::Head(2);
    anm.Tag("FRMS").Int(0);
    PutAsset("anims/both.anm", anm.mBytes);
    TAnimatedTextureRef bare = TAnimatedTexture::Get("anims/both", "", "");
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->GetFrameCount(), 1);
    TAnimatedTextureRef chunked = TAnimatedTexture::Get("anims/both.anm", "", "");
    ASSERT_TRUE(chunked);
    EXPECT_EQ(chunked->GetFrameCount(), 0);
    EXPECT_NE(bare, chunked);
    // A name that is neither form, and a name with no file.
    PutAsset("anims/plain.txt", "x");
    // The file exists, but its extension belongs to neither form, so being found is not enough to
    // load.
    EXPECT_FALSE(TAnimatedTexture::Get("anims/plain.txt", "", ""));
    EXPECT_FALSE(TAnimatedTexture::Get("anims/nothing", "", ""));
}

}  // namespace
