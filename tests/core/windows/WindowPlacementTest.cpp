// Window descriptions: reading them through the default style chain, and
// placing windows from them in their parents.
#include "core/scripthost/ScriptFixture.h"

#include "core/scripthost/TLuaObjectWrapper.h"
#include "core/scripthost/TLuaTable.h"
#include "core/windows/TWindow.h"
#include "core/windows/TWindowStyle.h"

#include <memory>
#include <string>

namespace {

class WindowStyleTest : public ScriptTest {
protected:
    // A style over a table made from Lua text.
    TWindowStyle& Style(const std::string& table)
    {
        Run("gStyleTable = " + table);
        lua_getglobal(L, "gStyleTable");
        mTable = std::make_unique<TLuaTable>(L);
        mStyle = std::make_unique<TWindowStyle>(mTable.get());
        return *mStyle;
    }

    std::unique_ptr<TLuaTable> mTable;
    std::unique_ptr<TWindowStyle> mStyle;
};

// Placement: a window of a size (0 for none) in a parent of a size, placed
// by a description.
struct PlacementCase {
    const char* description;
    int parentWidth, parentHeight;
    TRect before;
    TRect expected;
};

class WindowPlacementTest : public WindowStyleTest, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(WindowPlacementTest, InitPlacesTheWindowInItsParent)
{
    Run("kCenter, kMax = 80000, 160000");
    const PlacementCase& c = GetParam();
    TWindow parent;
    parent.Resize(c.parentWidth, c.parentHeight);
    auto* window = new TWindow;
    window->MoveTo(c.before.left, c.before.top);
    window->Resize(c.before.Width(), c.before.Height());
    parent.AddChild(window, false);
    window->Init(Style(c.description));
    EXPECT_EQ(window->GetRect(), c.expected) << c.description;
}

INSTANTIATE_TEST_SUITE_P(
    Placement, WindowPlacementTest,
    ::testing::Values(
        PlacementCase{"{ x = kCenter, w = 100, h = 50 }", 1024, 768, TRect(), TRect(462, 0, 562, 50)},
        PlacementCase{"{ x = kCenter + 10, w = 100 }", 1024, 768, TRect(), TRect(472, 0, 572, 0)},
        PlacementCase{"{ x = -10, w = 100 }", 1024, 768, TRect(), TRect(1014, 0, 1114, 0)},
        PlacementCase{"{ x = -10, w = 100, align = 0 }", 1024, 768, TRect(), TRect(-10, 0, 90, 0)},
        PlacementCase{"{ x = -10, w = 100, align = 8 }", 1024, 768, TRect(), TRect(-10, 0, 90, 0)},
        PlacementCase{"{ x = kMax, w = 100, align = 2 }", 1024, 768, TRect(), TRect(924, 0, 1024, 0)},
        PlacementCase{"{ x = 300, w = 100, align = 1 }", 1024, 768, TRect(), TRect(250, 0, 350, 0)},
        PlacementCase{"{ x = 20, w = kMax }", 1024, 768, TRect(), TRect(20, 0, 1024, 0)},
        PlacementCase{"{ x = 20, w = kMax - 30 }", 1024, 768, TRect(), TRect(20, 0, 994, 0)},
        PlacementCase{"{ x = 500, w = -100 }", 1024, 768, TRect(), TRect(400, 0, 500, 0)},
        PlacementCase{"{ x = kCenter, w = kMax }", 1024, 768, TRect(), TRect(0, 0, 1024, 0)},
        PlacementCase{"{ x = kCenter + 10, w = kMax - 20 }", 1024, 768, TRect(), TRect(20, 0, 1004, 0)},
        PlacementCase{"{ x = kMax - 10, w = 30, y = kCenter, h = 68 }", 1024, 768, TRect(),
                      TRect(1014, 350, 1044, 418)},
        PlacementCase{"{ y = -20, h = 10, align = 8 }", 1024, 768, TRect(), TRect(0, -30, 0, -20)},
        // Centred without a size: left for PostInit.
        PlacementCase{"{ x = kCenter }", 1024, 768, TRect(), TRect()},
        // A parent without a width cannot centre anything yet.
        PlacementCase{"{ x = kCenter, w = 100 }", 0, 768, TRect(), TRect()},
        // A window that already has a position or a size keeps it.
        PlacementCase{"{ x = 100, y = 5, w = 10, h = 10 }", 1024, 768, TRect(30, 0, 130, 40),
                      TRect(30, 5, 130, 45)},
        // Numbers far beyond the screen neither overflow nor wrap.
        PlacementCase{"{ x = 2147483000, w = 100 }", 1024, 768, TRect(),
                      TRect(1000000000, 0, 1000000100, 0)},
        PlacementCase{"{ x = -2147483000, w = 2147483000, align = 0 }", 1024, 768, TRect(),
                      TRect(-1000000000, 0, 0, 0)}));

TEST_F(WindowStyleTest, ACentredWindowIsPlacedOnceFitGaveItASize)
{
    Run("kCenter = 80000");
    TWindow parent;
    parent.Resize(1024, 768);
    auto* window = new TWindow;
    parent.AddChild(window, false);
    TWindowStyle& style = Style("{ name = 'box', x = kCenter, y = kCenter, fit = true }");
    window->Init(style);
    EXPECT_EQ(window->GetName(), "box");
    EXPECT_EQ(window->GetRect(), TRect());
    auto* child = new TWindow;
    child->Resize(200, 100);
    window->AddChild(child, false);
    window->PostInit(style);
    EXPECT_EQ(window->GetRect(), TRect(412, 334, 612, 434));
}

}  // namespace
