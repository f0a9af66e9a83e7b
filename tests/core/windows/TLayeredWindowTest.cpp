// Layered windows: children grouped into layers, one layer shown at a time.
#include "core/windows/TLayeredWindow.h"

#include "FileLayerFixture.h"

#include <string>
#include <vector>

namespace {

// Drives a three-layer window through layer changes, additions and removals and checks which
// children end up visible. Add picks the layer a child is filed under, and Shown turns the visible
// flags back into a list of names for the tests to compare. Each test starts with layer 0 selected
// and the same four children in place.
class LayeredWindowTest : public FileLayerTest {
protected:
    LayeredWindowTest()
    {
        // Two pictures in layer 0, one in layer 1, one in every layer.
        Add("up", 0);
        Add("up shadow", 0);
        Add("pressed", 1);
        Add("frame", kAllLayers);
        // The last Add left every layer selected, so the tests need this to start from layer 0.
        mLayers.SelectLayer(0);
    }

    TWindow* Add(const char* name, uint32_t layer)
    {
        // AddChild files the child under the layer selected at that moment, so the selection has
        // to come first; it stays changed afterwards.
        mLayers.SelectLayer(layer);
        auto* child = new TWindow();
        child->SetName(name);
        mLayers.AddChild(child, true);
        return child;
    }

    // The names of the visible children, front first.
    std::string Shown() const
    {
        std::string names;
        for (TWindow* child : mLayers.GetChildren())
            if (child->GetFlags() & kWindowVisible)
                names += (names.empty() ? "" : ", ") + std::string(child->GetName().CStr());
        return names;
    }

    TLayeredWindow mLayers{3};
};

TEST_F(LayeredWindowTest, SelectingALayerShowsItsChildrenAndThoseOfEveryLayer)
{
    EXPECT_EQ(Shown(), "frame, up shadow, up");
    mLayers.SelectLayer(1);
    EXPECT_EQ(Shown(), "frame, pressed");
    mLayers.SelectLayer(2);
    EXPECT_EQ(Shown(), "frame");
    // All layers show layer 0's children.
    mLayers.SelectLayer(kAllLayers);
    EXPECT_EQ(mLayers.GetCurrentLayer(), kAllLayers);
    EXPECT_EQ(Shown(), "frame, up shadow, up");
}

TEST_F(LayeredWindowTest, SelectingTheCurrentLayerAgainChangesNothing)
{
    // Hidden by hand, this child would come back if SelectLayer set the flags again; its absence
    // shows that selecting the current layer touches none.
    mLayers.FindChild("up", 1)->SetFlags(0);
    mLayers.SelectLayer(0);
    EXPECT_EQ(Shown(), "frame, up shadow");
}

TEST_F(LayeredWindowTest, ALayerBeyondTheCountIsIgnored)
{
    mLayers.SelectLayer(1);
    // Valid layers are 0 to 2, so 3 is the first one refused; layer 1 must stay current with its
    // children still shown.
    for (uint32_t layer : {3u, 7u, 0x7FFFFFFFu}) {
        mLayers.SelectLayer(layer);
        EXPECT_EQ(mLayers.GetCurrentLayer(), 1u);
        EXPECT_EQ(Shown(), "frame, pressed");
    }
    EXPECT_TRUE(LogHas("SelectLayer: layer 3 of '' is beyond its 3 layers"));
}

TEST_F(LayeredWindowTest, AChildIsListedAtTheFrontOfItsLayersAndLeavesThemAll)
{
    TWindow* frame = mLayers.FindChild("frame", 1);
    for (uint32_t layer = 0; layer < 3; ++layer)
        EXPECT_EQ(mLayers.GetLayer(layer).front(), frame) << layer;
    EXPECT_EQ(mLayers.GetLayer(0).size(), 3u);
    mLayers.RemoveChild(frame);
    for (uint32_t layer = 0; layer < 3; ++layer)
        for (TWindow* listed : mLayers.GetLayer(layer))
            EXPECT_NE(listed, frame) << layer;
    EXPECT_EQ(mLayers.GetLayer(0).size(), 2u);
    EXPECT_EQ(frame->GetParent(), nullptr);
    delete frame;
}

TEST_F(LayeredWindowTest, AChildAddedAgainIsListedAgainAndLeavesOneEntryAtATime)
{
    TWindow* up = mLayers.FindChild("up", 1);
    // The second entry raises layer 0's list from 3 to 4, while the window's own children stay at
    // 4.
    mLayers.AddChild(up, false);
    EXPECT_EQ(mLayers.GetLayer(0).size(), 4u);
    EXPECT_EQ(mLayers.GetChildren().size(), 4u);
    mLayers.RemoveChild(up);
    EXPECT_EQ(mLayers.GetLayer(0).size(), 3u);
    delete up;
}

TEST_F(LayeredWindowTest, WithoutLayersChildrenJoinNoListAndNothingIsShown)
{
    TLayeredWindow none(0);
    auto* child = new TWindow();
    EXPECT_TRUE(none.AddChild(child, true));
    EXPECT_TRUE(none.GetLayer(0).empty());
    // Elsewhere this selection falls back to layer 0's children, but here there is no layer 0, so
    // the child stays hidden.
    none.SelectLayer(kAllLayers);
    EXPECT_EQ(child->GetFlags() & kWindowVisible, 0u);
}

TEST_F(LayeredWindowTest, ScriptsCannotCreateItByName)
{
    EXPECT_EQ(CreateWindowByIdentity(TLayeredWindow::ClassId()), nullptr);
    EXPECT_TRUE(mLayers.IsKindOf(TWindow::ClassId()));
    EXPECT_STREQ(mLayers.GetClassName(), "TLayeredWindow");
}

}  // namespace
