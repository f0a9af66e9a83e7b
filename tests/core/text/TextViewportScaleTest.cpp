// Text drawn while the platform shows its picture scaled (inside a host
// window): glyphs, strokes and the origin grow by the viewport's factor, as
// the same text drawn at that scale on an unscaled picture.
#include "core/text/TFontCache.h"
#include "core/text/TTextLayout.h"
#include "core/text/TVlMiniVecDraw.h"
#include "platform/renderer/TDisplayEnvironment.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class TScaledHost : public TDisplayEnvironment {
public:
    bool IsEmbedded() override { return embedded; }
    bool embedded = false;
};

// Keeps the vertices as numbers, so two drawings can be compared without a window or a back
// buffer.
class TLineRecorder : public TLineSink {
public:
    // Appends to what is already there, so the list has to be cleared between two drawings.
    void DrawLines(const TVertex* vertices, int count) override
    {
        for (int i = 0; i < count; ++i)
            lines.push_back({vertices[i].x, vertices[i].y, vertices[i].diffuse});
    }
    struct TPoint3 {
        float x, y;
        uint32_t colour;
        // Floats are compared exactly, so both drawings must give the same vertices in the same
        // order.
        bool operator==(const TPoint3&) const = default;
    };
    std::vector<TPoint3> lines;
};

TEST(TextViewportScale, AScaledPictureDrawsTheTextAtItsFactor)
{
    TFontCache cache;
    TFontCache::SetCurrent(&cache);
    TScaledHost host;
    TDisplayEnvironment::Install(&host);
    TVlMiniVecDraw draw;
    TLineRecorder recorder;
    draw.SetLineSink(&recorder);
    TVlMiniVecDraw::SetCurrent(&draw);
    TColor white(1.0f, 1.0f, 1.0f, 1.0f);
    TTextLayout* layout = TTextLayout::Create("Scaled <b>bold</b> <u>under</u>", 300, 40, 0, nullptr, 20, &white);

    host.embedded = true;
    host.SetViewportScale(2.0f);
    TVec2 at(10, 10);
    layout->Render(&at, 40, 1.0f, 0, 1.0f, nullptr);
    std::vector<TLineRecorder::TPoint3> scaled = recorder.lines;
    recorder.lines.clear();

    host.embedded = false;
    host.SetViewportScale(1.0f);
    // Factor 2 worked into the arguments by hand: origin 10 becomes 20, box height 40 becomes 80,
    // scale 1 becomes 2.
    TVec2 twice(20, 20);
    layout->Render(&twice, 80, 2.0f, 0, 1.0f, nullptr);
    // Two empty recordings would also compare equal, so a minimum of vertices is required first.
    EXPECT_GT(scaled.size(), 200u);
    EXPECT_TRUE(scaled == recorder.lines);

    TTextLayout::Destroy(layout);
    // The installed pointers lead to locals of this test and must be reset before those go out of
    // scope.
    TVlMiniVecDraw::SetCurrent(nullptr);
    TDisplayEnvironment::Install(nullptr);
    TFontCache::SetCurrent(nullptr);
}

}  // namespace
