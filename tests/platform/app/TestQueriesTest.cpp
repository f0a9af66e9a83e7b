// The table that a test harness asks the running program through: which
// shown window has a name (the top layer first), where a press reaches it,
// what a text window shows and the values the game names.
#include "core/windows/ScriptedWindowFixture.h"

#include "core/windows/TButton.h"
#include "core/windows/TText.h"
#include "platform/app/TestQueries.h"

#include <cstring>
#include <string>

namespace {

using TestQueriesTest = ScriptedWindowTest;

// The names stay relative, and the tests append this text inside a Button{ } script call, so it
// holds one complete table field without a trailing comma.
const char kFourPictures[] = "graphics = { 'buttons/up.png', 'buttons/pressed.png', 'buttons/rollover.png', "
                             "'buttons/checked.png' }";

// Clears the visible bit alone and keeps the other flags. The children's own flags stay set, so a
// child of a hidden window still looks visible by itself.
void Hide(TWindow* window)
{
    window->SetFlags(window->GetFlags() & ~uint32_t(kWindowVisible));
}

// Creates a window and hangs it under the parent. The rectangle is relative to that parent, and
// the returned pointer is only for looking at the window later, as no test deletes it.
TestWindow* AddWindow(TWindow* parent, const char* name, TRect rect)
{
    auto* window = new TestWindow(name, rect);
    parent->AddChild(window, true);
    return window;
}

TEST_F(TestQueriesTest, TheTopLayersShownWindowOfTheNameIsFoundWithItsScreenRectangle)
{
    RunWindows([](TWindowManager* manager) {
        TWindow* screen = manager->GetScreen();
        TestWindow* panel = AddWindow(screen, "panel", TRect(20, 30, 120, 130));
        // Offsets add up through the parents: left 20 + 5 = 25, top 30 + 6 = 36, right 20 + 25 =
        // 45, bottom 30 + 16 = 46.
        TestWindow* below = AddWindow(panel, "ok", TRect(5, 6, 25, 16));
        const TTestQueries* queries = GetTestQueries();
        // The table states its own size in bytes. A larger one is accepted, but a smaller one
        // would lack entries that are called below.
        ASSERT_GE(queries->size, int(sizeof(TTestQueries)));
        int rect[4] = {};
        ASSERT_EQ(queries->findWindow("ok", rect), 1);
        EXPECT_EQ(std::vector<int>(rect, rect + 4), (std::vector<int>{25, 36, 45, 46}));

        auto* dialog = new TestModal("dialog");
        manager->PushModal(dialog);
        dialog->Resize(200, 100);
        // Both layers now show a window of this name, so the result depends on the search order
        // alone.
        TestWindow* above = AddWindow(dialog, "ok", TRect(50, 60, 70, 70));
        EXPECT_EQ(FindShownWindow("ok"), above);
        // A hidden window is passed over for the next layer's.
        Hide(above);
        // The dialog is still open here: a modal layer does not stop a search by name, though it
        // does stop a press point.
        EXPECT_EQ(FindShownWindow("ok"), below);
        // A window inside a hidden one is not shown either.
        Hide(panel);
        EXPECT_EQ(FindShownWindow("ok"), nullptr);
        EXPECT_EQ(queries->findWindow("ok", rect), 0);
        EXPECT_EQ(queries->findWindow("nowhere", rect), 0);
        // A null name is answered as not found.
        EXPECT_EQ(queries->findWindow(nullptr, rect), 0);
    });
}

TEST_F(TestQueriesTest, APressPointLiesOnTheButtonsMaskNearestItsCentreAndNotUnderADialog)
{
    // A 20 x 10 mask, dark but for the column x = 16 to 17.
    TPngSpec mask;
    mask.width = 20;
    mask.height = 10;
    mask.colorType = PNG_COLOR_TYPE_RGB;
    mask.data.assign(20 * 10 * 3, 0);
    for (int y = 0; y < 10; ++y)
        for (int x = 16; x < 18; ++x)
            for (int c = 0; c < 3; ++c)
                mask.data[size_t((y * 20 + x) * 3 + c)] = 255;
    // The mask has to be on disk before the script below builds the button that names it.
    mTemp.Write("wd/assets/buttons/column.png", EncodePng(mask));
    RunWindows([](TWindowManager* manager) {
        Build("Button{ name = 'masked', x = 40, y = 40, mask = 'buttons/column.png', " + std::string(kFourPictures) +
              " }()");
        Build("Button{ name = 'plain', x = 100, y = 40, " + std::string(kFourPictures) + " }()");
        const TTestQueries* queries = GetTestQueries();
        int point[2] = {};
        // Without a mask the point is the centre of the 20 x 10 button: 100 + 10 = 110 and 40 + 5
        // = 45.
        ASSERT_EQ(queries->clickPoint("plain", point), 1);
        EXPECT_EQ(point[0], 110);
        EXPECT_EQ(point[1], 45);
        // The centre, 10, 5 within the button, is dark in the mask. The nearest lit column is 16,
        // which gives 40 + 16 = 56 on the screen.
        ASSERT_EQ(queries->clickPoint("masked", point), 1);
        // The nearest point of the column's in the centre's row.
        EXPECT_EQ(point[0], 56);
        EXPECT_EQ(point[1], 45);
        auto* button = Find<TButton>("masked");
        // TakesClickAt expects client coordinates, so the screen point 56, 45 is first turned back
        // into 16, 5.
        EXPECT_TRUE(button->TakesClickAt(button->ScreenToClient(TPoint{point[0], point[1]})));
        EXPECT_FALSE(button->TakesClickAt(TPoint{10, 5}));

        // Under a dialog no press reaches the screen's buttons.
        manager->PushModal(new TestModal("dialog"));
        EXPECT_EQ(queries->clickPoint("plain", point), 0);
        EXPECT_EQ(queries->clickPoint("nowhere", point), 0);
    });
}

TEST_F(TestQueriesTest, TextsAndGameValuesAreCopiedCutToTheBuffer)
{
    RunWindows([](TWindowManager* manager) {
        auto* text = new TText();
        text->SetName("name");
        manager->GetScreen()->AddChild(text, true);
        text->Setup("Vintner's", 100, 20, 0, nullptr, 12, nullptr);
        AddWindow(manager->GetScreen(), "plain", TRect(0, 0, 10, 10));
        const TTestQueries* queries = GetTestQueries();
        char buffer[6] = {};
        // Six bytes hold five characters and the terminator. A text that is cut still counts as
        // found and returns 1.
        ASSERT_EQ(queries->windowText("name", buffer, int(sizeof buffer)), 1);
        EXPECT_STREQ(buffer, "Vintn");
        EXPECT_EQ(queries->windowText("plain", buffer, int(sizeof buffer)), 0) << "no text window";
        // With no room even for the terminator the query fails, although the window exists.
        EXPECT_EQ(queries->windowText("name", buffer, 0), 0);

        EXPECT_EQ(queries->gameValue("money", buffer, int(sizeof buffer)), 0) << "no game has named values yet";
        // The reader answers an unknown name with an empty string, which the query reports as 0,
        // as for "weather" below.
        SetTestValueReader([](const TString& name) { return name == "money" ? TString("2250") : TString(); });
        ASSERT_EQ(queries->gameValue("money", buffer, int(sizeof buffer)), 1);
        EXPECT_STREQ(buffer, "2250");
        EXPECT_EQ(queries->gameValue("weather", buffer, int(sizeof buffer)), 0);
        // The reader is set outside the fixture and would outlast this test, while the check above
        // relies on starting with none.
        SetTestValueReader(nullptr);
    });
}

}  // namespace
