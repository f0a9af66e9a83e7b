// Texts drawn again unchanged hand the renderer their recorded calls instead
// of being rasterised again: every frame must equal the same frame drawn by a
// cold rasteriser that records nothing, and any change of what a text's
// pixels depend on must show at once, never the recording of before.
#include "core/text/TextRenderFixture.h"

#include <functional>

namespace {

const TColor kWhite(1.0f, 1.0f, 1.0f, 1.0f);
const TColor kAmber(1.0f, 0.7f, 0.1f, 1.0f);
const TColor kSky(0.4f, 0.7f, 1.0f, 0.8f);
const TColor kRose(0.9f, 0.3f, 0.5f, 1.0f);
const TColor kDusk(0.15f, 0.2f, 0.3f, 1.0f);

class TextReuseTest : public TextRenderTest {
protected:
    static constexpr int kFrameWidth = 400;
    static constexpr int kFrameHeight = 260;

    // A text and where and how it is drawn.
    struct TPlaced {
        TRenderLayoutPtr layout;
        TVec2 position;
        int boxHeight = 0;
        float scale = 1;
        int spacing = 0;
        float alpha = 1;
    };

    TextReuseTest()
    {
        // Several fonts, sizes, colours, alignments and styles, single and
        // multi-line, a link, a scrolled text.
        Add(Lay("Still text, plain and small", 220, 20, 12), 6, 4);
        Add(Lay("<b>Bold</b> and <i>italic</i> and <u>underlined</u>", 300, 30, 18, kAmber), 6, 22);
        Add(Lay("Centred in the round font<br>over two lines", 260, 60, 20, kSky, kHAlignCenter | kVAlignCenter,
                "fonts/round.mvec"),
            70, 50);
        Add(Lay("<outline size='1.5' color='#203080'>Outlined</outline> right", 380, 30, 22, kRose, kHAlignRight),
            10, 110);
        Add(Lay("A long text that wraps in its narrow box into several lines, one under the other, and is "
                "scrolled by a part of a line",
                150, 60, 14, kWhite),
            12, 145, 1.0f, 2, 0.9f);
        Add(Lay("<a id='go' color='#40ff40'>A link</a> beside text", 200, 24, 16, kWhite), 200, 150);
        Add(Lay("Day 1", 120, 30, 24, kAmber), 220, 190);
        mPlaced[4].layout->SetFirstVisibleLine(1.5f);
    }

    void Add(TRenderLayoutPtr layout, float x, float y, float scale = 1.0f, int spacing = 0, float alpha = 1.0f)
    {
        int height = layout->GetHeight();
        mPlaced.push_back(TPlaced{std::move(layout), TVec2(x, y), height, scale, spacing, alpha});
    }

    void DrawTexts()
    {
        for (const TPlaced& p : mPlaced)
            p.layout->Render(&p.position, p.boxHeight, p.scale, p.spacing, p.alpha, nullptr);
    }

    // The frame drawn with the fixture's rasteriser (recording and reusing).
    TPicture DrawnFrame()
    {
        DrawFrame(TRect(0, 0, kFrameWidth, kFrameHeight), [&] { DrawTexts(); }, kDusk);
        return FrameShot();
    }

    // The same frame drawn by a fresh rasteriser with the same line offsets,
    // an empty glyph cache and no recordings.
    TPicture ColdFrame()
    {
        TVlMiniVecDraw cold;
        cold.SetLineOffsets(mDraw.GetLineOffsets());
        cold.SetTextReuse(false);
        TVlMiniVecDraw::SetCurrent(&cold);
        TPicture picture = DrawnFrame();
        TVlMiniVecDraw::SetCurrent(&mDraw);
        return picture;
    }

    // The back buffer's frame area, read under one lock.
    TPicture FrameShot()
    {
        const std::shared_ptr<DisplaySurface>& back = State().mBackBuffer;
        TPicture picture{kFrameWidth, kFrameHeight, {}};
        LockedRect locked;
        EXPECT_EQ(back->Lock(nullptr, locked), kDisplayOk);
        EXPECT_EQ(back->GetDesc().format.bitCount, 32);
        for (int y = 0; y < kFrameHeight; ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(locked.bits) +
                                                                size_t(y) * size_t(locked.pitch));
            picture.argb.insert(picture.argb.end(), row, row + kFrameWidth);
        }
        back->Unlock();
        return picture;
    }

    // The frame drawn with reuse, the cold frame, and whether they are equal.
    ::testing::AssertionResult FrameEqualsCold(TPicture* drawn = nullptr)
    {
        TPicture warm = DrawnFrame();
        TPicture cold = ColdFrame();
        if (drawn)
            *drawn = warm;
        if (warm.argb == cold.argb)
            return ::testing::AssertionSuccess();
        size_t differing = 0;
        for (size_t i = 0; i < warm.argb.size(); ++i)
            differing += warm.argb[i] != cold.argb[i];
        return ::testing::AssertionFailure() << differing << " pixels differ from the cold drawing";
    }

    std::vector<TPlaced> mPlaced;
};

// Frame after frame: a counter that changes among still texts, a colour
// change, a move by a fraction of a pixel and by whole pixels, a scroll, an
// alpha change, a hovered link. Every frame equals the cold drawing; the
// still texts are not rasterised again (the emptied glyph cache stays empty
// on frames where nothing changed).
TEST_F(TextReuseTest, FramesEqualAColdDrawingWhileTextsChangeAmongStillOnes)
{
    TPicture previous;
    ASSERT_TRUE(FrameEqualsCold(&previous));
    TVlMiniVecDraw* const draw = &mDraw;
    for (int frame = 2; frame <= 12; ++frame) {
        SCOPED_TRACE(frame);
        TPlaced& counter = mPlaced[6];
        if (frame % 3 == 0)
            counter.layout->SetText(TString(("Day " + std::to_string(frame)).c_str()));
        if (frame == 4)
            mPlaced[1].layout->SetColor(&kSky);
        if (frame == 5)
            mPlaced[2].position += TVec2(0.5f, 0.25f);
        if (frame == 7)
            mPlaced[3].position += TVec2(3, -2);
        if (frame == 8)
            mPlaced[4].layout->SetFirstVisibleLine(2.0f);
        if (frame == 10)
            mPlaced[0].alpha = 0.5f;
        if (frame == 11) {
            TPoint over{4, 4};
            ASSERT_TRUE(mPlaced[5].layout->UpdateHoverLink(&over, 0));
        }
        bool changed = frame % 3 == 0 || frame == 4 || frame == 5 || frame == 7 || frame == 8 || frame == 10 ||
                       frame == 11;
        draw->GetGlyphCache().Clear();
        TPicture picture;
        ASSERT_TRUE(FrameEqualsCold(&picture));
        EXPECT_EQ(picture.argb != previous.argb, changed);
        if (!changed)
            EXPECT_EQ(draw->GetGlyphCache().GetGlyphCount(), 0u) << "an unchanged text was rasterised again";
        else
            EXPECT_GT(draw->GetGlyphCache().GetGlyphCount(), 0u);
        previous = picture;
    }
}

// Each input a text's pixels depend on, changed after the text was drawn and
// recorded: the next frame shows the change (it differs from the frame of
// before) and equals the cold drawing.
TEST_F(TextReuseTest, AChangedInputIsNeverServedStale)
{
    struct TCase {
        const char* name;
        std::function<void()> change;
    };
    auto layout = [this](size_t i) -> TTextLayout& { return *mPlaced[i].layout; };
    const TCase cases[] = {
        {"text", [&] { layout(0).SetText("Still text, plain and smalL"); }},
        {"colour", [&] { layout(3).SetColor(&kAmber); }},
        {"colour's alpha", [&] { layout(0).SetColor(&kSky); }},
        {"size", [&] { layout(1).SetSize(19); }},
        {"font", [&] { layout(0).SetFont("fonts/round.mvec"); }},
        {"alignment", [&] { layout(2).SetAlignment(kHAlignRight | kVAlignCenter); }},
        {"rotation", [&] { layout(6).SetRotation(10, 0, 0); }},
        {"scroll", [&] { layout(4).SetFirstVisibleLine(1.75f); }},
        {"hover", [&] {
             TPoint over{4, 4};
             EXPECT_TRUE(layout(5).UpdateHoverLink(&over, 0));
         }},
        {"quarter pixel", [this] { mPlaced[0].position.x += 0.25f; }},
        {"whole pixel", [this] { mPlaced[6].position.y += 1; }},
        {"scale", [this] { mPlaced[1].scale = 1.1f; }},
        {"spacing", [this] { mPlaced[4].spacing = 5; }},
        {"alpha", [this] { mPlaced[3].alpha = 0.6f; }},
        {"box height", [this] { mPlaced[4].boxHeight = 30; }},
        {"viewport", [this] { Renderer().PushViewport(TRect(5, 3, kScreenWidth, kScreenHeight)); }},
        {"viewport scale", [this] {
             environment.embedded = true;
             environment.SetViewportScale(1.25f);
         }},
        {"line offsets", [this] {
             TLineOffsets offsets = mDraw.GetLineOffsets();
             offsets.y += 0.5f;
             mDraw.SetLineOffsets(offsets);
         }},
    };
    TPicture before;
    ASSERT_TRUE(FrameEqualsCold(&before));
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        TPicture after;
        EXPECT_TRUE(FrameEqualsCold(&after));
        EXPECT_NE(after.argb, before.argb) << "the change does not show";
        // Drawn again from its new recording.
        EXPECT_EQ(DrawnFrame().argb, after.argb);
        before = after;
    }
}

// A text drawn into a texture or with its lines taken by a sink is not
// recorded, and recordings are made again after a calibration.
TEST_F(TextReuseTest, OnlyTextsDrawnThroughTheRendererAreRecorded)
{
    TTextureRef target = TTexture::Create(128, 64, true);
    ASSERT_TRUE(target);
    EXPECT_FALSE(mDraw.CanRecord(target));
    struct TCountingSink : TLineSink {
        void DrawLines(const TVertex*, int count) override { vertices += count; }
        int vertices = 0;
    } sink;
    mDraw.SetLineSink(&sink);
    EXPECT_FALSE(mDraw.CanRecord(nullptr));
    TVec2 at(0, 0);
    Frame2d([&] {
        for (int i = 0; i < 2; ++i)
            mPlaced[0].layout->Render(&at, 20, 1.0f, 0, 1.0f, nullptr);
    });
    int perDrawing = sink.vertices / 2;
    EXPECT_GT(perDrawing, 0);
    mDraw.SetLineSink(nullptr);
    EXPECT_TRUE(mDraw.CanRecord(nullptr));

    ASSERT_TRUE(FrameEqualsCold());
    uint64_t revision = mDraw.GetRevision();
    mDraw.Calibrate();
    EXPECT_NE(mDraw.GetRevision(), revision);
    mDraw.GetGlyphCache().Clear();
    EXPECT_TRUE(FrameEqualsCold());
    EXPECT_GT(mDraw.GetGlyphCache().GetGlyphCount(), 0u) << "a recording of before the calibration was replayed";
}

}  // namespace
