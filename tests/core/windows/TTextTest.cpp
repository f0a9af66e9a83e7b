// Text windows built from script tables: their font defaults, labels as
// string-table keys, the window that has no size, links that press
// buttons, hover colours and scrolling.
#include "ScriptedWindowFixture.h"

#include "core/text/TTextLayout.h"
#include "core/windows/TButton.h"
#include "core/windows/TText.h"

#include <string>

namespace {

// Builds text windows from script tables and checks them through their layout, the script's
// message queue, the log and the drawn pixels. The constructor writes the string table before a
// test starts the window system, so that labels can be looked up as keys. Tests that use the mouse
// ask RunMiddle where a piece of text landed on the screen, then send events there.
class TextTest : public ScriptedWindowTest {
protected:
    TextTest()
    {
        // The first cell of a row is the key and the second its text; GREETING is the only key, so
        // others count as missing.
        mTemp.Write("wd/assets/strings.xml",
                    "<Workbook><Table><Row><Cell><Data>GREETING</Data></Cell><Cell><Data>Hello</Data></Cell></Row>"
                    "</Table></Workbook>");
    }

    static std::string Colour(const TColor& c)
    {
        return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," + std::to_string(c.a);
    }
    static std::string Shown(const char* name) { return Find<TText>(name)->GetText().CStr(); }

    // The middle of the nth run that holds characters on the text window's
    // first line, in screen pixels.
    static TPoint RunMiddle(TText* text, int nth)
    {
        const TTextLine& line = *text->GetLayout()->GetLines().at(0);
        float origin = float(line.x) + line.xOffset;
        // Runs without width hold no characters and are skipped without using up nth, because the
        // width is tested before nth is counted down. A change of link or style starts a new run,
        // and the spaces between links are runs too.
        for (const TTextRun& run : line.runs)
            if (run.endX > run.startX && nth-- == 0)
                return text->ClientToScreen(TPoint{int(origin + float(run.startX + run.endX) / 2), line.height / 2});
        ADD_FAILURE() << "no such run";
        return TPoint{};
    }
};

TEST_F(TextTest, AStyleWithoutFontGivesTheBuiltInFontAt16PixelsInGreen)
{
    RunWindows([](TWindowManager*) {
        // The styles differ in what they leave out: no font at all gives the built-in one, a size
        // of 0 gives 12 pixels, and a font with only a name gets 16 pixels and green.
        Build("Text{ name = 'plain', w = 100, h = 20, label = '#x' }()"
              "Text{ name = 'sized', w = 100, h = 20, font = { 'fonts/default.mvec', 0, Color(255, 0, 0) } }()"
              "Text{ name = 'faced', w = 100, h = 20, font = { 'fonts/default.mvec' } }()");
        TTextLayout* plain = Find<TText>("plain")->GetLayout();
        ASSERT_TRUE(plain);
        EXPECT_EQ(std::string(plain->GetFontName().CStr()), "__DEFAULT");
        EXPECT_EQ(plain->GetSize(), 16);
        EXPECT_EQ(Colour(plain->GetColor()), Colour(TColor(0.0f, 1.0f, 0.0f, 1.0f)));
        TTextLayout* sized = Find<TText>("sized")->GetLayout();
        EXPECT_EQ(std::string(sized->GetFontName().CStr()), "fonts/default.mvec");
        EXPECT_EQ(sized->GetSize(), 12);
        EXPECT_EQ(Colour(sized->GetColor()), Colour(TColor(1.0f, 0.0f, 0.0f, 1.0f)));
        TTextLayout* faced = Find<TText>("faced")->GetLayout();
        EXPECT_EQ(faced->GetSize(), 16);
        EXPECT_EQ(Colour(faced->GetColor()), Colour(TColor(0.0f, 1.0f, 0.0f, 1.0f)));
    });
}

TEST_F(TextTest, LabelsAreStringTableKeysExceptMarkedWordsAndNumbers)
{
    RunWindows([](TWindowManager* manager) {
        ASSERT_TRUE(manager->GetUseStringTable());
        // A leading # marks literal text and is dropped, so a lone # gives an empty text. Numbers
        // pass unchanged, and a key that the table lacks shows as #####.
        const char* const cases[][2] = {
            {"#word", "word"}, {"12.5", "12.5"}, {"GREETING", "Hello"}, {"NOT_THERE", "#####"}, {"#", ""},
        };
        for (const auto& c : cases) {
            Build(std::string("Text{ name = 'label', w = 100, h = 20, label = '") + c[0] + "' }()");
            EXPECT_EQ(Shown("label"), c[1]) << c[0];
            // The next case builds another window named 'label', so this one has to be gone before
            // Find looks for it.
            manager->GetScreen()->DeleteChildren();
            Idle();
        }
        manager->SetUseStringTable(false);
        Build("Text{ name = 'raw', w = 100, h = 20, label = 'GREETING' }()");
        EXPECT_EQ(Shown("raw"), "GREETING");
    });
}

TEST_F(TextTest, AWindowWithoutSizeLogsItAndStaysEmpty)
{
    RunWindows([this](TWindowManager*) {
        // The height is left out, and that alone stops the layout from being made; the log then
        // gives the size as (0,0) although w is 40.
        Build("Text{ name = 'empty', label = '#nothing', w = 40 }()");
        auto* text = Find<TText>("empty");
        EXPECT_TRUE(LogHas("ERROR: Attempting to create text window of size(0,0): named 'empty', label 'nothing'"));
        EXPECT_EQ(text->GetLayout(), nullptr);
        // Without a layout the new text is dropped and the mouse handlers return false instead of
        // using the missing layout.
        text->SetText("more");
        EXPECT_EQ(std::string(text->GetText().CStr()), "");
        EXPECT_EQ(text->GetLineCount(), 0);
        EXPECT_FALSE(text->OnMouseDown(TPoint{1, 1}));
        EXPECT_FALSE(text->OnMouseUp(TPoint{1, 1}));
        EXPECT_FALSE(text->OnMouseMove(TPoint{1, 1}));
        EXPECT_FALSE(text->Setup("x", 0, 10, 0, nullptr, 12, nullptr));
    });
}

TEST_F(TextTest, ALinkPressesTheButtonItNames)
{
    RunWindows([this](TWindowManager*) {
        Build("Button{ name = 'go', x = 200, y = 100, w = 20, h = 10 }()"
              "Window{ name = 'notAButton', w = 1, h = 1 }()"
              "Text{ name = 'links', w = 300, h = 30, label = "
              "'#<a id=\"go\">go</a> <a id=\"notAButton\">panel</a> <a id=\"nowhere\">lost</a> plain' }()");
        auto* text = Find<TText>("links");
        // Runs 1 and 3 are the spaces between the links, so 0, 2 and 4 are the links themselves.
        // Only the first names a button and reaches the script; the other two just log an error.
        for (int run : {0, 2, 4}) {
            TPoint at = RunMiddle(text, run);
            Click(at.x, at.y);
        }
        EXPECT_EQ(ScriptQueue(), "3 go");
        EXPECT_TRUE(LogHas("ERROR: Command window notAButton not a derived class of TButton"));
        EXPECT_TRUE(LogHas("ERROR: Command window nowhere not found"));
    });
}

TEST_F(TextTest, AReleaseAwayFromThePressedLinkPressesNothing)
{
    RunWindows([](TWindowManager*) {
        Build("Button{ name = 'go', x = 200, y = 100, w = 20, h = 10 }()"
              "Text{ name = 'links', w = 300, h = 30, label = '#<a id=\"go\">go</a> <a id=\"go2\">other</a> plain' }()");
        auto* text = Find<TText>("links");
        // Run 1 is the space between the links. A link fires only if press and release hit the
        // same one, so both another link and plain text are tried as the place of release.
        TPoint link = RunMiddle(text, 0), other = RunMiddle(text, 2), plain = RunMiddle(text, 3);
        for (TPoint away : {other, plain}) {
            Send(kEventMouseDown, link.x, link.y);
            Send(kEventMouseUp, away.x, away.y);
        }
        // The pressed link was forgotten: a release alone presses nothing.
        Send(kEventMouseUp, link.x, link.y);
        EXPECT_EQ(ScriptQueue().find("3 go"), std::string::npos);
    });
}

TEST_F(TextTest, HoverRedrawsOnlyBetweenALinkAndPlainText)
{
    RunWindows([](TWindowManager* manager) {
        Build("Text{ name = 'hover', w = 300, h = 30, label = '#<a id=\"go\">one<b>two</b></a> plain' }()");
        auto* text = Find<TText>("hover");
        // The bold part makes "one" and "two" separate runs, but both belong to link "go". Moving
        // between them therefore leaves the hover as it is and needs no redraw.
        TPoint one = RunMiddle(text, 0), two = RunMiddle(text, 1), plain = RunMiddle(text, 2);
        struct Step {
            TPoint at;
            bool redraws;
        } steps[] = {{one, true}, {two, false}, {plain, true}, {plain, false}, {two, true}};
        for (const Step& step : steps) {
            // Drawing clears the dirty flag, so that what is read after the move comes from this
            // step alone.
            DrawFrame();
            ASSERT_FALSE(manager->IsDirty());
            MouseTo(step.at.x, step.at.y);
            EXPECT_EQ(manager->IsDirty(), step.redraws) << step.at.x;
        }
        EXPECT_EQ(std::string(text->GetLayout()->GetHoverLinkId().CStr()), "go");
        // Leaving the window clears the hover.
        MouseTo(310, 200);
        EXPECT_EQ(std::string(text->GetLayout()->GetHoverLinkId().CStr()), "");
        EXPECT_FALSE(manager->IsMouseListener(text));
    });
}

TEST_F(TextTest, SettingTheSameTextAgainDoesNotLayItOut)
{
    RunWindows([](TWindowManager* manager) {
        Build("Text{ name = 'first', w = 100, h = 40, label = '' }()"
              "Text{ name = 'once', w = 100, h = 40, label = '#same' }()");
        auto* once = Find<TText>("once");
        // Laying out the text makes new line objects, so finding this same line afterwards shows
        // that the layout was left alone.
        TTextLineRef line = once->GetLayout()->GetLines().at(0);
        once->SetText("same");
        EXPECT_EQ(once->GetLayout()->GetLines().at(0), line);
        // The first text of an empty window waits for another redraw.
        DrawFrame();
        Find<TText>("first")->SetText("now");
        EXPECT_FALSE(manager->IsDirty());
        once->SetText("changed");
        EXPECT_TRUE(manager->IsDirty());
        EXPECT_NE(once->GetLayout()->GetLines().at(0), line);
    });
}

TEST_F(TextTest, ScrollingMovesTheFirstVisibleLine)
{
    RunWindows([](TWindowManager*) {
        Build("Text{ name = 'long', w = 200, h = 40, label = '#one<br>two<br>three<br>four<br>five<br>six' }()");
        auto* text = Find<TText>("long");
        TTextLayout* layout = text->GetLayout();
        // The six lines must not fit in a height of 40, or there would be nothing to scroll. Scale
        // 1 goes half a line past the last first line, and other scales are a share of that: if
        // last were 3, then 1 gives 3.5 and 0.5 gives 1.75.
        int last = layout->GetMaxFirstLine(1.0f, 0);
        ASSERT_GT(last, 0);
        text->SetScale(0.0f, 0);
        EXPECT_EQ(layout->GetFirstVisibleLine(), 0.0f);
        text->SetScale(1.0f, 0);
        EXPECT_EQ(layout->GetFirstVisibleLine(), float(last) + 0.5f);
        text->SetScale(0.5f, 0);
        EXPECT_EQ(layout->GetFirstVisibleLine(), (float(last) + 0.5f) / 2);
    });
}

TEST_F(TextTest, ARotatedTextTurnsAboutItsResolvedOrigin)
{
    RunWindows([](TWindowManager*) {
        // The origin is resolved against the 100 x 40 box: centring gives 10 - 100 / 2 = -40
        // across, and bottom alignment gives 0 - 40 = -40 down.
        Build("Text{ name = 'turned', w = 100, h = 40, label = '#up', rotation = 90, rotationOriginX = 10,"
              " rotationOriginY = 0, rotationAlign = kHAlignCenter + kVAlignBottom }()");
        TTextLayout* layout = Find<TText>("turned")->GetLayout();
        // Centred on x 10 and ending at y 0: the window's centre and bottom there.
        EXPECT_EQ(layout->GetRotationOrigin().x, -40);
        EXPECT_EQ(layout->GetRotationOrigin().y, -40);
        EXPECT_NEAR(layout->GetRotationSin(), 1.0f, 1e-6);
    });
}

}  // namespace

namespace {

// The window draws its layout in its box with its scale, spacing and alpha:
// the same pixels as the layout drawn there directly.
TEST_F(TextTest, TheWindowDrawsItsLayoutInItsBox)
{
    RunWindows([](TWindowManager*) {
        Build("Text{ name = 'hello', x = 30, y = 40, w = 200, h = 40, label = '#Hello, <b>world</b>' }()");
        auto* text = Find<TText>("hello");
        text->SetAlpha(0.75f);
        DrawFrame();
        // The frame is copied before the direct drawing below overwrites the back buffer.
        std::vector<uint32_t> drawn = Frame();
        TRenderer* renderer = TRenderer::GetInstance();
        ASSERT_TRUE(renderer->BeginDraw(false));
        ASSERT_TRUE(renderer->Begin2d());
        // The direct pass needs the same black ground as the window's frame, or the blended text
        // edges would differ.
        renderer->FillRect(TRect(0, 0, kWidth, kHeight), TColor(0.0f, 0.0f, 0.0f, 1.0f));
        TTextLayout::DrawInRect(text->GetLayout(), TRect(30, 40, 230, 80), 1.0f, 0, 0.75f, nullptr);
        renderer->End2d();
        renderer->EndDraw(false);
        std::vector<uint32_t> direct = Frame();
        EXPECT_TRUE(drawn == direct);
        // Two empty frames would be equal as well, so this makes sure that text was really drawn.
        int inked = 0;
        for (int y = 40; y < 80; ++y)
            for (int x = 30; x < 230; ++x)
                inked += (drawn[size_t(y) * kWidth + size_t(x)] & 0xFFFFFF) != 0;
        EXPECT_GT(inked, 100);
        // Row 20 lies above the box, which starts at y 40, and has to stay black.
        for (int x = 0; x < kWidth; ++x)
            EXPECT_EQ(drawn[size_t(20) * kWidth + size_t(x)], 0u);
    });
}

}  // namespace
